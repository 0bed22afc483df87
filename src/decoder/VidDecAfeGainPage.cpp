/*
 * Shows and edits the gains of eight channels, 0 to 3 coarse and 4 to 7 fine, with manual or
 * automatic modes for luma and chroma. Four conversion methods link slider positions, gain values
 * and field codes. FieldsToChannels loads the members from the register banks and ChannelsToFields
 * stores them. UpdateChannelLayout looks up the channels of the current input, settles the modes
 * and then shows or hides controls, in that order. Handlers change the controls and then call
 * ApplyToDevice, while a capture shows the automatic gains latched in a register pair.
 */
#include "decoder/VidDecAfeGainPage.h"

#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "common/SliderScale.h"
#include "common/Util.h"
#include "decoder/VidDecPage.h"
#include "decoder/VidDecStatusTexts.h"
#include "decoder/VidDecSyncPage.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "platform/AppContext.h"
#include "res/RegEditIds.h"
#include "res/VidDecIds.h"
#include "shell/ConfigTable.h"
#include "shell/LumbraView.h"

#include <QLabel>
#include <QSlider>
#include <cstdlib>
#include <iterator>

// Shared by all pages of this class: OnEditChanged works at a depth of exactly 1, so a change
// handler that runs inside another one returns at once.
int CVidDecAfeGainPage::s_nesting = 0;

namespace {

constexpr int kChromaGroup = 2020;
constexpr int kLumaGroup = 2021;
constexpr int kChromaManual = 1796;
constexpr int kChromaAuto = 1797;
constexpr int kLumaManual = 1798;
constexpr int kLumaAuto = 1799;
constexpr int kCoarseStatusBox = 2032;
constexpr int kFineStatusBox = 2033;
constexpr DWORD kLumaModeField = 347;
constexpr DWORD kChromaModeField = 348;
constexpr DWORD kFineStatusField = 400;
constexpr DWORD kCoarseStatusField = 401;
constexpr BYTE kGainLow = 0x3C;
constexpr BYTE kGainHigh = 0x3D;
constexpr DWORD kQmd6650Chip = 11;
constexpr int kFirstDecoderRow = 2;

// The scale labels: two under the coarse sliders, two under the fine ones.
constexpr int kScaleLabels[] = {2008, 2009, 2010, 2011};

// The controls the label table writes, in its order.
constexpr int kLabelControls[] = {1745, 2008, 2009, 2022, 2010, 2011, 2020, 1796, 1797, 2021, 1798, 1799};
// OnInitDialog pairs these texts with kLabelControls by index, so the two arrays need the same
// length, twelve, and the same order.
const char* const kGainLabels[] = {"AFE Coarse (Analog) Gain",
                                   "0.5         1.0         1.5        2.0",
                                   "",
                                   "AFE Fine (Digital) Gain",
                                   "0.5         1.0         1.5        2.0",
                                   "",
                                   "Chroma Gain Control",
                                   "Manual",
                                   "Auto (AGC)",
                                   "Luma Gain Control",
                                   "Manual",
                                   "Auto (AGC)"};

// The slider ends follow from the conversions: coarse position 15 is 15 / 10 + 0.5 = 2.0, and fine
// position 3071 is 3071 / 2048 + 0.5, just under 2.0. From field 418 on, the eight channels take
// fields 418 to 425.
const CVidDecAfeGainPage::CVariant kGainVariant = {kGainLabels, 15,  3071, 3,          3,           0.7,
                                                   1.125,       0.5, 2.0,  0.5,        2.0, kBankDirect, 418};

// A cell of a channel table: the name of a channel in use (null: not in
// use) and whether it is a luma channel.
struct CCell {
    const char* name;
    bool luma;
};
using CRow = CCell[CVidDecAfeGainPage::kChannels];
// A table row is picked by the analog input number. Its cells 0 to 3 are the coarse channels and 4
// to 7 the fine ones.
constexpr CCell o = {nullptr, false};
// The luma flag decides which mode hides a channel in IsShown. In the last row of kTableA, B, G
// and R follow the chroma mode and CVBS the luma mode.
constexpr CCell Y(const char* name) { return {name, true}; }
constexpr CCell C(const char* name) { return {name, false}; }

// QMD6634 and QMD6637.
constexpr CRow kTableA[] = {
    {Y("CVBS(1B)"), o, o, o, o, o, o, Y("CVBS/Y")},
    {o, Y("CVBS(2B)"), o, o, o, o, o, Y("CVBS/Y")},
    {o, o, Y("CVBS(3B)"), o, o, o, o, Y("CVBS/Y")},
    {o, o, o, Y("CVBS(4A)"), o, o, o, Y("CVBS/Y")},
    {C("C(1C)"), Y("Y(2C)"), o, o, o, C("C"), o, Y("Y")},
    {C("B(1B)"), Y("G(2B)"), C("R(3B)"), o, C("B"), Y("G"), C("R"), o},
    {C("Pb(1B)"), Y("Y (2B)"), C("Pr(3B)"), o, C("Pb"), Y("Y"), C("Pr"), o},
    {C("B   (1B)"), C("G   (2B)"), C("R   (3B)"), Y("CVBS(4A)"), C("B"), C("G"), C("R"), Y("CVBS")},
};
// QMD6650 on the standard board.
constexpr CRow kTableB[] = {
    {Y("CVBS(VI_1)"), o, o, o, o, o, o, Y("CVBS/Y")},
    {Y("CVBS(VI_2)"), o, o, o, o, o, o, Y("CVBS/Y")},
    {o, Y("CVBS(VI_5)"), o, o, o, o, o, Y("CVBS/Y")},
    {o, o, Y("VI_8"), o, o, o, o, Y("CVBS/Y")},
    {o, o, o, Y("CVBS(VI_11)"), o, o, o, Y("CVBS/Y")},
    {Y("Y(VI_3)"), o, C("C(VI_9)"), o, o, C("C"), o, Y("Y")},
    {o, Y("Y (VI_5)"), C("Pr(VI_8)"), C("Pb(VI_11)"), C("Pb"), Y("Y"), C("Pr"), o},
    {Y("CVBS(VI_3)"), C("G   (VI_5)"), C("R   (VI_8)"), C("B   (VI_11)"), C("B"), C("G"), C("R"), Y("CVBS")},
    {Y("CVBS(VI_1)"), C("G(VI_4)"), C("R(VI_7)"), C("B(VI_10)"), C("B"), C("G"), C("R"), Y("CVBS")},
};
// QMD6650 on the device verification board.
constexpr CRow kTableC[] = {
    {Y("CVBS(VI_1)"), o, o, o, o, o, o, Y("CVBS/Y")},
    {o, Y("CVBS(VI_4)"), o, o, o, o, o, Y("CVBS/Y")},
    {o, o, Y("CVBS(VI_7)"), o, o, o, o, Y("CVBS/Y")},
    {o, o, o, Y("CVBS(VI_10)"), o, o, o, Y("CVBS/Y")},
    {o, Y("Y(VI_5)"), C("C(VI_8)"), o, o, C("C"), o, Y("Y")},
    {o, Y("Y (VI_4)"), C("Pr(VI_7)"), C("Pb(VI_10)"), C("Pb"), Y("Y"), C("Pr"), o},
    {o, Y("Y (VI_6)"), C("Pr(VI_9)"), C("Pb(VI_12)"), C("Pb"), Y("Y"), C("Pr"), o},
    {Y("CVBS(VI_1)"), C("G   (VI_4)"), C("R   (VI_7)"), C("B   (VI_10)"), C("B"), C("G"), C("R"), Y("CVBS")},
};

// The decoder model of the configuration's first decoder row, which picks
// the channel table and the group texts.
enum class Board { None, Qmd6634, Qmd6650, Qmd6650Dvb };

Board ConfiguredBoard()
{
    const CConfigTable* config = Ctx().ConfigTable();
    // Without a configuration table the chip number is 0, which ends in Board::None.
    const int chip = config != nullptr ? config->GetChipNumber(kFirstDecoderRow) : 0;
    if (chip == 5 || chip == 6)
        return Board::Qmd6634;
    if (chip == static_cast<int>(kQmd6650Chip)) {
        CLumbraView* view = CLumbraView::Get();
        // With no view to ask, the standard board is assumed.
        return view != nullptr && view->GetConfigDlg().IsDecoderDvb() ? Board::Qmd6650Dvb : Board::Qmd6650;
    }
    return Board::None;
}

// Codes inside the limits pass unchanged; with limits 1024 and 4095, 500 becomes 1024 and 5000
// becomes 4095.
double ClampCode(int code, int low, int high)
{
    return code < low ? low : code > high ? high : code;
}

} // namespace

CVidDecAfeGainPage::CVidDecAfeGainPage(CDevice* device, DWORD pageIndex, CMySheet* sheet, int captionId)
    : CVidDecAfeGainPage(device, pageIndex, sheet, kGainVariant)
{
    // String 129 is the one caption the page is built with.
    (void)captionId;
}

CVidDecAfeGainPage::CVidDecAfeGainPage(CDevice* device, DWORD pageIndex, CMySheet* sheet, const CVariant& variant)
    : CMyPage(IDD_VIDDEC_AFE_GAIN, device, pageIndex, sheet, kCaption), m_variant(variant),
      m_capture(this, device->GetI2CAddress())
{
    // Until an input is looked up, the channels count as in use and hold their default gains.
    for (int ch = 0; ch < kChannels; ++ch) {
        m_value[ch] = ch < 4 ? variant.coarseDefault : variant.fineDefault;
        m_inUse[ch] = true;
    }
    Wire();
}

void CVidDecAfeGainPage::Wire()
{
    OnClicked(IDC_READ_ALL, [this] { RefreshFromDevice(); });
    for (int ch = 0; ch < kChannels; ++ch) {
        // The channel number is copied into the handler, as the loop variable is gone by the time
        // a slider moves.
        OnScroll(kSliders[ch], [this, ch](int, int position) { OnSlider(ch, position); });
        OnEditChange(kEdits[ch], [this, ch] { OnEditChanged(ch); });
    }
    // The first button resets the coarse channels and the second the fine ones; ResetToDefaults
    // just sets controls, so the handlers apply.
    OnClicked(2002, [this] {
        ResetToDefaults(0, 3);
        ApplyToDevice();
    });
    OnClicked(2003, [this] {
        ResetToDefaults(4, 7);
        ApplyToDevice();
    });
    OnClicked(2004, [this] { SweepChannels(0); });
    OnClicked(2005, [this] { SweepChannels(4); });
    for (int id : {kChromaManual, kChromaAuto, kLumaManual, kLumaAuto})
        OnClicked(id, [this] { OnModeRadio(); });
    OnClicked(IDC_VIDDEC_CAPTURE, [this] {
        // Start is given the coarse box alone, so the old fine reading is cleared here.
        SetControlText("", kFineStatusBox);
        m_capture.Start(kCoarseStatusBox);
    });
    OnClicked(IDC_VIDDEC_CAPTURE_CANCEL, [this] { m_capture.Cancel(); });
}

bool CVidDecAfeGainPage::IsQmd6650() const
{
    // This asks the device for its chip, while ConfiguredBoard asks the configuration table; the
    // layout code depends on both answers.
    return m_device->GetChipNumber() == kQmd6650Chip;
}

CDataXfer* CVidDecAfeGainPage::ChannelBank() const
{
    // Just the eight gain fields go through this choice. The mode and status fields are reached
    // through m_bank0 whatever the variant.
    return m_variant.bank == kBankIndirect ? m_bank1 : m_bank0;
}

bool CVidDecAfeGainPage::CanCapture() const
{
    return CVidDecSyncPage::CanMeasure(m_device);
}

// ---------------------------------------------------------------- conversions

int CVidDecAfeGainPage::PositionToValue(int channel, int position, double* value)
{
    *value = channel < 4 ? position / 10.0 + 0.5 : position / 2048.0 + 0.5;
    // A coarse position of 2 has given 0.7 and a fine position of 1280 has given 1.125, the two
    // default gains.
    return 0;
}

int CVidDecAfeGainPage::ValueToPosition(int channel, int, const double* value)
{
    // Rounding comes before the cast because a difference such as 0.7 - 0.5 falls a little short
    // of 0.2 in binary; cutting it off would give position 1 instead of 2. The result is not
    // limited to the slider's range.
    return static_cast<int>(CUtil::RoundHalfUp((*value - 0.5) * (channel < 4 ? 10.0 : 2048.0)));
}

int CVidDecAfeGainPage::ValueToCode(int channel, int ignored, const double* value)
{
    // A coarse code equals its position. Fine codes lie 1024 higher, so positions 0, 1280 and 3071
    // become codes 1024, 2304 and 4095.
    return ValueToPosition(channel, ignored, value) + (channel < 4 ? 0 : 1024);
}

int CVidDecAfeGainPage::CodeToValue(int channel, int code, double* value)
{
    // Codes outside the scale are pulled to its ends: a coarse code above 15 reads as 2.0, and a
    // fine code below 1024 reads as 0.5.
    if (channel < 4)
        *value = (code > 15 ? 15 : code) / 10.0 + 0.5;
    else
        *value = (ClampCode(code, 1024, 4095) - 1024) / 2048.0 + 0.5;
    return 0;
}

// ---------------------------------------------------------------- fields

void CVidDecAfeGainPage::ChannelsToFields()
{
    CDataXfer* bank = ChannelBank();
    for (int ch = 0; ch < kChannels; ++ch) {
        double value = 0.0;
        // The slider position decides what is stored, not m_value: fine position 1280 becomes
        // 1.125 and then code 2304.
        PositionToValue(ch, m_position[ch], &value);
        bank->SetField(m_variant.firstField + static_cast<DWORD>(ch), static_cast<DWORD>(ValueToCode(ch, 0, &value)));
    }
    // The luma mode is stored for any chip. An input that forces manual luma also has the field
    // forced, the same treatment chroma gets below.
    m_bank0->SetField(kLumaModeField, static_cast<DWORD>(m_lumaMode));
    if (m_inputForcesLuma)
        m_bank0->ForceField(kLumaModeField);
    // On the QMD6650 chroma has no mode field of its own here; FieldsToChannels copies the luma
    // mode instead.
    if (!IsQmd6650()) {
        m_bank0->SetField(kChromaModeField, static_cast<DWORD>(m_chromaMode));
        // Manual luma takes manual chroma with it, and so does an RGB input,
        // whatever the chip holds.
        if (m_lumaMode == 0 || m_inputForcesChroma)
            m_bank0->ForceField(kChromaModeField);
    }
}

void CVidDecAfeGainPage::FieldsToChannels()
{
    CDataXfer* bank = ChannelBank();
    for (int ch = 0; ch < kChannels; ++ch) {
        int code = static_cast<int>(bank->GetField(m_variant.firstField + static_cast<DWORD>(ch)));
        if (ch >= 4 && m_variant.bank == kBankDirect)
            code = static_cast<int>(ClampCode(code, 1024, 4095));
        CodeToValue(ch, code, &m_value[ch]);
        // Position and value both come from the same code, so slider and edit agree after a load.
        m_position[ch] = ValueToPosition(ch, 0, &m_value[ch]);
    }
    m_lumaMode = static_cast<int>(m_bank0->GetField(kLumaModeField));
    // The early return also skips the status fields, so on this chip m_fineStatus and
    // m_coarseStatus keep their earlier values.
    if (IsQmd6650()) {
        m_chromaMode = m_lumaMode;
        return;
    }
    m_chromaMode = static_cast<int>(m_bank0->GetField(kChromaModeField));
    // Channels 7 and 0 merely select the fine and the coarse scale for the two status codes; no
    // gain of those channels is read.
    CodeToValue(7, static_cast<int>(m_bank0->GetField(kFineStatusField)), &m_fineStatus);
    CodeToValue(0, static_cast<int>(m_bank0->GetField(kCoarseStatusField)), &m_coarseStatus);
}

// ---------------------------------------------------------------- channels in use

void CVidDecAfeGainPage::SetInputChannels(int analogInput)
{
    std::span<const CRow> table;
    // With no known board the method returns before it clears anything, so the channels stay as
    // they were.
    switch (ConfiguredBoard()) {
    case Board::Qmd6634: table = kTableA; break;
    case Board::Qmd6650: table = kTableB; break;
    case Board::Qmd6650Dvb: table = kTableC; break;
    case Board::None: return;
    }
    // This reset is what remains when the input lies outside the table, such as input 8 with the
    // eight rows of kTableA: channels in use, with no names, following the chroma mode.
    for (int ch = 0; ch < kChannels; ++ch) {
        m_inUse[ch] = true;
        m_luma[ch] = false;
        m_name[ch].clear();
    }
    if (analogInput < 0 || static_cast<std::size_t>(analogInput) >= table.size())
        return;
    const CRow& row = table[static_cast<std::size_t>(analogInput)];
    for (int ch = 0; ch < kChannels; ++ch) {
        // A null name marks an unused channel and must be replaced by an empty text, as a string
        // cannot be made from a null pointer.
        m_inUse[ch] = row[ch].name != nullptr;
        m_luma[ch] = row[ch].luma;
        m_name[ch] = row[ch].name != nullptr ? row[ch].name : "";
    }
}

void CVidDecAfeGainPage::ForceModes(int analogInput)
{
    // The flags are worked out anew for each input, since ChannelsToFields uses them later to
    // force the mode fields.
    m_inputForcesChroma = false;
    m_inputForcesLuma = false;
    switch (ConfiguredBoard()) {
    case Board::Qmd6634:
        // Input 7 is the row of kTableA with CVBS beside B, G and R. It fixes chroma to manual and
        // leaves the luma mode free.
        m_inputForcesChroma = analogInput == 7;
        break;
    case Board::Qmd6650:
    case Board::Qmd6650Dvb:
        // Input 8 counts on the standard board alone, where kTableB has a ninth row with RGB;
        // kTableC ends at input 7.
        m_inputForcesChroma = m_inputForcesLuma =
            analogInput == 7 || (analogInput == 8 && ConfiguredBoard() == Board::Qmd6650);
        break;
    case Board::None: break;
    }
    if (m_inputForcesChroma)
        m_chromaMode = 0;
    // Luma is settled before the test below, so that forcing it to manual takes chroma along.
    if (m_inputForcesLuma)
        m_lumaMode = 0;
    // Without manual luma the chroma gains are the AGC's as well.
    if (m_lumaMode == 0)
        m_chromaMode = 0;
}

void CVidDecAfeGainPage::SetGroupTexts(int analogInput)
{
    const Board board = ConfiguredBoard();
    bool rgb = false;
    switch (board) {
    case Board::Qmd6634:
        rgb = analogInput == 7;
        SetControlText(rgb ? "CVBS" : "Luma Gain Control", kLumaGroup);
        SetControlText(rgb ? "RGB" : "Chroma Gain Control", kChromaGroup);
        break;
    case Board::Qmd6650:
    case Board::Qmd6650Dvb:
        // This test must stay the same as the one in ForceModes, or the texts and the forced modes
        // would disagree.
        rgb = analogInput == 7 || (analogInput == 8 && board == Board::Qmd6650);
        SetControlText("Auto Gain Control", kLumaGroup);
        SetControlText(rgb ? "RGB" : "Chroma Gain Control", kChromaGroup);
        break;
    case Board::None: return;
    }
    // An RGB input leaves no choice of chroma mode, so the radios are disabled and show Manual.
    if (rgb) {
        EnableControl(false, kChromaManual);
        EnableControl(false, kChromaAuto);
        if (Control(kChromaManual))
            CheckRadioButton(kChromaManual, kChromaAuto, kChromaManual);
    }
}

bool CVidDecAfeGainPage::IsShown(int channel) const
{
    // A channel's gain can be set by hand just when it is in use and the mode of its own kind,
    // luma or chroma, is 0 (manual).
    return m_inUse[channel] && (m_luma[channel] ? m_lumaMode == 0 : m_chromaMode == 0);
}

void CVidDecAfeGainPage::UpdateChannelLayout()
{
    UpdateChannelLayout(CVidDecPage::FirstDecoderInput());
}

void CVidDecAfeGainPage::UpdateChannelLayout(int analogInput)
{
    SetInputChannels(analogInput);
    // The modes the input and the luma mode force count before anything
    // is shown, so that the sliders agree with the radios.
    ForceModes(analogInput);
    for (int ch = 0; ch < kChannels; ++ch) {
        // A hidden channel also gets an empty label, so no name stands over the missing slider.
        const bool shown = IsShown(ch);
        SetControlText(shown ? m_name[ch] : "", kLabels[ch]);
        ShowControl(shown ? 1 : 0, kSliders[ch]);
        ShowControl(shown ? 1 : 0, kEdits[ch]);
    }
    bool anyChroma = false;
    for (int ch = 0; ch < kChannels; ++ch)
        anyChroma = anyChroma || (m_inUse[ch] && !m_luma[ch]);
    // The chroma group needs at least one chroma channel in use. Inputs 0 to 3 of kTableA have
    // none, so the group is hidden for them.
    const int showChroma = !IsQmd6650() && anyChroma ? 1 : 0;
    for (int id : {kChromaGroup, kChromaManual, kChromaAuto})
        ShowControl(showChroma, id);
    // This has to run before SetGroupTexts: it enables the chroma radios under automatic luma, and
    // an RGB input must disable them again.
    UpdateAgcStatusControls();
    SetGroupTexts(analogInput);
    ShowScaleControls();
}

void CVidDecAfeGainPage::UpdateAgcStatusControls()
{
    // Manual luma leaves no automatic gain to report, so the status boxes and the capture controls
    // go away with it.
    const bool automatic = m_lumaMode != 0;
    if (!automatic)
        m_chromaMode = 0;
    EnableControl(automatic, kChromaManual);
    EnableControl(automatic, kChromaAuto);
    for (int id : {2041, 2042, kCoarseStatusBox, kFineStatusBox})
        ShowControl(automatic ? 1 : 0, id);
    const int showCapture = automatic && CanCapture() ? 1 : 0;
    for (int id : {IDC_VIDDEC_CAPTURE_NOTE, IDC_VIDDEC_CAPTURE, IDC_VIDDEC_CAPTURE_CANCEL})
        ShowControl(showCapture, id);
    // A group that shows nothing (its byte is not known) goes on showing
    // nothing: the mode the layout works with is no reading.
    if (Control(kChromaManual) && (IsDlgButtonChecked(kChromaManual) || IsDlgButtonChecked(kChromaAuto)))
        CheckRadioButton(kChromaManual, kChromaAuto, m_chromaMode == 0 ? kChromaManual : kChromaAuto);
}

void CVidDecAfeGainPage::ShowScaleControls()
{
    bool coarse = false;
    bool fine = false;
    // One pass covers both halves: channel ch is coarse and ch + 4 is its fine counterpart.
    for (int ch = 0; ch < 4; ++ch) {
        coarse = coarse || IsShown(ch);
        fine = fine || IsShown(ch + 4);
    }
    // The scale labels and the Default button of a half stay as long as one of its four channels
    // is shown.
    for (int id : {2008, 2009, 2002})
        ShowControl(coarse ? 1 : 0, id);
    for (int id : {2010, 2011, 2003})
        ShowControl(fine ? 1 : 0, id);
}

// ---------------------------------------------------------------- the dialog

bool CVidDecAfeGainPage::OnInitDialog()
{
    for (int ch = 0; ch < kChannels; ++ch)
        SetSliderRange(kSliders[ch], 0, ch < 4 ? m_variant.coarseMax : m_variant.fineMax, kEdits[ch],
                       ch < 4 ? m_variant.coarseChars : m_variant.fineChars);
    for (std::size_t i = 0; i < std::size(kLabelControls); ++i)
        SetControlText(m_variant.labels[i], kLabelControls[i]);
    // The label table has just written "Luma Gain Control" here, so this chip's text must come
    // after that loop.
    if (IsQmd6650())
        SetControlText("Auto Gain Control", kLumaGroup);
    // The scale labels stand under the sliders they mark: two under the
    // coarse sliders, two under the fine ones.
    for (int scale : {0, 1, 2, 3}) {
        // Scales 0 and 1 collect the sliders of channels 0 to 3, scales 2 and 3 those of channels
        // 4 to 7; controls that are not found are left out.
        const bool fine = scale >= 2;
        std::vector<QSlider*> sliders;
        for (int ch = fine ? 4 : 0; ch < (fine ? 8 : 4); ++ch)
            if (auto* slider = Controls().As<QSlider>(kSliders[ch]))
                sliders.push_back(slider);
        if (auto* label = Controls().As<QLabel>(kScaleLabels[scale]))
            new CSliderScale(label, std::move(sliders));
    }
    const bool done = CMyPage::OnInitDialog();
    m_capture.ShowIdle();
    return done;
}

bool CVidDecAfeGainPage::OnSetActive()
{
    const bool done = CMyPage::OnSetActive();
    // The input is read afresh here, so a choice made while another page was active shows up in
    // the layout.
    UpdateChannelLayout();
    return done;
}

void CVidDecAfeGainPage::DoDataExchange(CDataExchange* pDX)
{
    // The radio value is the button's place in its group, so 0 is Manual and 1 is Auto, the
    // numbers the mode members use throughout.
    DDX_Radio(pDX, kChromaManual, m_chromaMode);
    DDX_Radio(pDX, kLumaManual, m_lumaMode);
    for (int ch = 0; ch < kChannels; ++ch) {
        DDX_Text(pDX, kEdits[ch], m_value[ch]);
        if (ch < 4)
            DDV_MinMaxDouble(pDX, m_value[ch], m_variant.coarseMin, m_variant.coarseHigh);
        else
            DDV_MinMaxDouble(pDX, m_value[ch], m_variant.fineMin, m_variant.fineHigh);
    }
    // Where a capture is possible, OnIdleUpdate writes the status boxes, so the exchange must
    // leave them alone.
    if (!CanCapture()) {
        DDX_Text(pDX, kCoarseStatusBox, m_coarseStatus);
        DDV_MinMaxDouble(pDX, m_coarseStatus, 0.5, 2.0);
        DDX_Text(pDX, kFineStatusBox, m_fineStatus);
        DDV_MinMaxDouble(pDX, m_fineStatus, 0.5, 2.0);
    }
    for (int ch = 0; ch < kChannels; ++ch)
        DDX_SliderPos(this, pDX, kSliders[ch], &m_position[ch]);
    // When values go to the controls, the layout comes last, because it depends on the modes and
    // may change them.
    if (!pDX->m_bSaveAndValidate)
        UpdateChannelLayout();
}

// ---------------------------------------------------------------- controls

void CVidDecAfeGainPage::OnSlider(int channel, int position)
{
    double value = 0.0;
    PositionToValue(channel, position, &value);
    // The edit is rewritten from the position before the change is applied, so both show the same
    // gain.
    SetControlText(FormatNumber("%lf", value), kEdits[channel]);
    ApplyToDevice();
}

void CVidDecAfeGainPage::OnEditChanged(int channel)
{
    // The guard must be alive before s_nesting is tested, since the test counts this call as level
    // 1.
    CEditNesting level;
    if (s_nesting != 1 || !Control(kEdits[channel]))
        return;
    // A typed 1.25 on a fine channel moves its slider to (1.25 - 0.5) * 2048 = 1536. Nothing is
    // applied to the device here.
    const double value = ParseNumber(GetDlgItemText(kEdits[channel]));
    SliderPos(kSliders[channel], ValueToPosition(channel, 0, &value));
}

// Sets slider and edit together without applying, so that SweepChannels can move several channels
// and apply them in one go.
void CVidDecAfeGainPage::SetChannel(int channel, int position)
{
    SliderPos(kSliders[channel], position);
    double value = 0.0;
    PositionToValue(channel, position, &value);
    SetControlText(FormatNumber("%lf", value), kEdits[channel]);
}

// Both ends are included and hidden channels are reset too. Coarse sliders go to position 2 (0.7)
// and fine ones to 1280 (1.125); the caller must apply.
void CVidDecAfeGainPage::ResetToDefaults(int first, int last)
{
    for (int ch = first; ch <= last; ++ch) {
        const double value = ch < 4 ? m_variant.coarseDefault : m_variant.fineDefault;
        SliderPos(kSliders[ch], ValueToPosition(ch, 0, &value));
        SetControlText(FormatNumber("%lf", value), kEdits[ch]);
    }
}

void CVidDecAfeGainPage::OnModeRadio()
{
    // Without a check on Manual the mode counts as automatic, even if neither button is checked.
    m_lumaMode = IsDlgButtonChecked(kLumaManual) ? 0 : 1;
    m_chromaMode = IsQmd6650() ? m_lumaMode : (IsDlgButtonChecked(kChromaManual) ? 0 : 1);
    // The layout comes before the apply because it may turn a chosen mode back to manual for the
    // current input. A mode change also drops the gains set so far, as the eight channels return
    // to their defaults.
    UpdateChannelLayout();
    ResetToDefaults(0, kChannels - 1);
    ApplyToDevice();
}

void CVidDecAfeGainPage::SweepChannels(int first)
{
    int min = 0;
    int max = 0;
    int step = 1;
    // The range of the first slider serves the whole group of four.
    GetSliderStep(kSliders[first], &min, &max, &step, 64);
    // The steps start at min and stop at the last one not above max, so the sweep can end short of
    // max.
    for (int position = min; position <= max; position += step) {
        // Channels that are hidden keep their positions; the shown ones move together and are
        // applied in one step.
        for (int ch = first; ch < first + 4; ++ch)
            if (IsShown(ch))
                SetChannel(ch, position);
        ApplyToDevice();
        WaitClockMs(100);
    }
    // The sliders are not put back: the channels stay at the last position of the sweep.
    ApplyToDevice();
}

int CVidDecAfeGainPage::OnIdleUpdate()
{
    int latched = 0;
    // While nothing is latched the boxes are left as they are and the next idle call can try
    // again.
    if (!m_capture.ReadLatched(kGainLow, kGainHigh, &latched, {kCoarseStatusBox, kFineStatusBox}))
        return 0;
    double coarse = 0.0;
    double fine = 0.0;
    // The top four bits are the coarse code and the low twelve the fine one: 0x2900 splits into 2,
    // shown as 0.700, and 0x900 = 2304, shown as 1.125.
    CodeToValue(0, latched >> 12, &coarse);
    CodeToValue(7, latched & 0xFFF, &fine);
    SetControlText(FormatNumber("%5.3lf", coarse), kCoarseStatusBox);
    SetControlText(FormatNumber("%5.3lf", fine), kFineStatusBox);
    m_capture.End();
    return 0;
}

void CVidDecAfeGainPage::OnIdleFailed()
{
    // A failed reading ends the capture too, just as a successful one does.
    m_capture.End();
}
