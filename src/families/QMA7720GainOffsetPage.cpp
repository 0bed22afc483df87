/*
 * Drives twelve slider and box pairs from one table, so the handlers and conversions work on a
 * channel number instead of on single controls. The register codes come from m_position, which
 * DoDataExchange reads from the sliders, so whatever changes a box must also get its slider moved
 * before ApplyToDevice. Sliders write their boxes, and box changes move the sliders through
 * OnBoxChanged; m_boxChangeDepth stops that exchange from feeding itself. With the lock on, a
 * change to a green channel is copied to the red and blue ones of its group.
 */
#include "families/QMA7720GainOffsetPage.h"

#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "families/QMA7720Fields.h"
#include "res/QMA7720Ids.h"

#include <cstdlib>

namespace {

// The order must match the groups of kChannels, because GroupOf casts channel / 3 to this type:
// channel 7 gives 2, kCoarseOffset.
enum class ChannelGroup { kCoarseGain, kFineGain, kCoarseOffset, kFineOffset };

struct CChannel {
    int slider;
    int box;
    // Field number in the QMA7720 catalogue, not a register address.
    DWORD field;
    // The slider runs from 0 to this, so it is the value range less one step: 62 for -31 to 31,
    // 1023 for -512 to 511.
    int maxPosition;
    double minValue;
    double maxValue;
    int chars;
    double defaultValue;
};

// Channel c is group c / 3, colour c % 3 (red, green, blue).
constexpr CChannel kChannels[CQMA7720GainOffsetPage::kChannelCount] = {
    {1994, 1998, 6, 10, 0.0, 15.0, 2, 5.0},
    {1995, 1999, 7, 10, 0.0, 15.0, 2, 5.0},
    {1996, 2000, 8, 10, 0.0, 15.0, 2, 5.0},
    {1787, 1790, 0, 255, 0.0, 255.0, 3, 128.0},
    {1788, 1791, 1, 255, 0.0, 255.0, 3, 128.0},
    {1789, 1792, 2, 255, 0.0, 255.0, 3, 128.0},
    {2204, 2205, 9, 62, -31.0, 31.0, 3, 0.0},
    {2005, 2006, 10, 62, -31.0, 31.0, 3, 0.0},
    {2007, 2008, 11, 62, -31.0, 31.0, 3, 0.0},
    {1793, 1794, 3, 1023, -512.0, 511.0, 4, 0.0},
    {1795, 1796, 4, 1023, -512.0, 511.0, 4, 0.0},
    {1797, 1798, 5, 1023, -512.0, 511.0, 4, 0.0},
};

constexpr int kDefaultButtons[CQMA7720GainOffsetPage::kGroupCount] = {
    IDC_GAIN_COARSE_GAIN_DEFAULT, IDC_GAIN_FINE_GAIN_DEFAULT, IDC_GAIN_COARSE_OFFSET_DEFAULT,
    IDC_GAIN_FINE_OFFSET_DEFAULT};

const char* const kAlcOnText = "ENABLED";
const char* const kAlcOffText = "DISABLED";

// Coarse gain codes below this read as it.
constexpr int kLowestCoarseGain = 5;

ChannelGroup GroupOf(int channel)
{
    return static_cast<ChannelGroup>(channel / 3);
}

bool IsGreen(int channel)
{
    return channel % 3 == 1;
}

// The red and blue channels of a green channel's group.
int Red(int green)
{
    return green - 1;
}
int Blue(int green)
{
    return green + 1;
}

bool ValidChannel(int channel)
{
    return channel >= 0 && channel < CQMA7720GainOffsetPage::kChannelCount;
}

// Counts one level of box changes the page makes itself, while it lives.
class CDepth {
public:
    // With counts false the object does nothing, which lets DoDataExchange declare one for both
    // directions. The destructor tests the same flag, so the count stays balanced, also when a
    // range check throws.
    explicit CDepth(int& depth, bool counts = true) : m_depth(depth), m_counts(counts)
    {
        if (m_counts)
            ++m_depth;
    }
    ~CDepth()
    {
        if (m_counts)
            --m_depth;
    }
    // A copy would lower the count a second time for a single increase.
    CDepth(const CDepth&) = delete;
    CDepth& operator=(const CDepth&) = delete;

private:
    int& m_depth;
    bool m_counts;
};

} // namespace

CQMA7720GainOffsetPage::CQMA7720GainOffsetPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMA7720Page(IDD_QMA7720_GAIN_OFFSET, device, pageIndex, sheet)
{
    // The lambdas capture c by value, so each handler keeps its own channel after the loop has
    // moved on.
    for (int c = 0; c < kChannelCount; ++c) {
        m_value[c] = kChannels[c].defaultValue;
        OnScroll(kChannels[c].slider, [this, c](int, int) { OnSliderMoved(c); });
        OnEditChange(kChannels[c].box, [this, c] { OnBoxChanged(c); });
    }
    for (int g = 0; g < kGroupCount; ++g)
        OnClicked(kDefaultButtons[g], [this, g] { OnDefault(g); });
    OnClicked(IDC_GAIN_LOCK, [this] { OnLock(); });
    BindToggle(IDC_GAIN_ALC_ENABLE, &m_alcEnable, kAlcOnText, kAlcOffText);
    BindSpinBox(IDC_GAIN_ALC_PLACEMENT_SPIN, IDC_GAIN_ALC_PLACEMENT);
}

// ---------------------------------------------------------------- conversions

int CQMA7720GainOffsetPage::ValueToCode(int channel, int, const double* value)
{
    switch (GroupOf(channel)) {
    case ChannelGroup::kCoarseGain:
    case ChannelGroup::kFineGain: return static_cast<int>(*value);
    case ChannelGroup::kCoarseOffset: {
        // Sign and magnitude: 0..31 for 0..31, 33..63 for -1..-31.
        const int t = static_cast<int>(31 + *value);
        // For -5, t is 26 and the code 37, which is 32 plus the magnitude 5; for 5, t is 36 and
        // the code 5. Zero gives code 0, so values in range do not produce code 32.
        return t < 31 ? 63 - t : t - 31;
    }
    // Offset binary: -512 is code 0, 0 is code 512 and 511 is code 1023.
    case ChannelGroup::kFineOffset: return static_cast<int>(512 + *value);
    }
    return 0;
}

int CQMA7720GainOffsetPage::CodeToValue(int channel, int code, double* value)
{
    switch (GroupOf(channel)) {
    // Codes 0 to 4 are raised to 5 so that ValueToPosition cannot return a negative position. Code
    // 3 shows as 5 at position 0, and the next ChannelsToFields writes 5.
    case ChannelGroup::kCoarseGain: *value = code < kLowestCoarseGain ? kLowestCoarseGain : code; break;
    case ChannelGroup::kFineGain: *value = code; break;
    // Code 37 reads as -5. Code 32, a negative zero, reads as 0 just as code 0 does.
    case ChannelGroup::kCoarseOffset: *value = code < 32 ? code : -(code - 32); break;
    case ChannelGroup::kFineOffset: *value = code - 512; break;
    }
    return 1;
}

int CQMA7720GainOffsetPage::ValueToPosition(int channel, int, const double* value)
{
    switch (GroupOf(channel)) {
    // Positions 0 to 10 stand for gains 5 to 15.
    case ChannelGroup::kCoarseGain: return static_cast<int>(*value) - kLowestCoarseGain;
    case ChannelGroup::kFineGain: return static_cast<int>(*value);
    // The shift comes before the cast, so within the range the cast rounds down instead of towards
    // zero: -0.5 becomes 30.5, position 30, which is the value -1.
    case ChannelGroup::kCoarseOffset: return static_cast<int>(*value + 31);
    case ChannelGroup::kFineOffset: return static_cast<int>(*value + 512);
    }
    return 0;
}

int CQMA7720GainOffsetPage::PositionToValue(int channel, int position, double* value)
{
    switch (GroupOf(channel)) {
    case ChannelGroup::kCoarseGain: *value = position + kLowestCoarseGain; break;
    case ChannelGroup::kFineGain: *value = position; break;
    case ChannelGroup::kCoarseOffset: *value = position - 31; break;
    case ChannelGroup::kFineOffset: *value = position - 512; break;
    }
    return 1;
}

void CQMA7720GainOffsetPage::ChannelsToFields()
{
    for (int c = 0; c < kChannelCount; ++c) {
        // The value is taken anew from the slider, so a fraction typed in the box does not reach
        // the code: a fine gain of 12.7 has put the slider at 12, and 12 is written.
        PositionToValue(c, m_position[c], &m_value[c]);
        const int code = ValueToCode(c, 0, &m_value[c]);
        SetFieldValue(kChannels[c].field, static_cast<DWORD>(code));
    }
}

void CQMA7720GainOffsetPage::FieldsToChannels()
{
    for (int c = 0; c < kChannelCount; ++c) {
        // Value and position both come from the code, so box and slider agree after a read.
        CodeToValue(c, static_cast<int>(Field(kChannels[c].field)), &m_value[c]);
        m_position[c] = ValueToPosition(c, 0, &m_value[c]);
    }
}

void CQMA7720GainOffsetPage::UpdateControls()
{
    FieldsToChannels();
    m_alcEnable = Field(QMA7720Field::kAlcEnable) != 0;
    // The placement is held twice, for the box and for its spin control, and both copies must be
    // loaded from the field. UpdateFields writes the box's copy.
    m_alcPlacement = static_cast<int>(Field(QMA7720Field::kAlcPlacement));
    m_alcPlacementSpin = Field(QMA7720Field::kAlcPlacement);
    m_alcVertical = static_cast<int>(Field(QMA7720Field::kAlcVertical));
    m_alcHorizontal = static_cast<int>(Field(QMA7720Field::kAlcHorizontal));
}

void CQMA7720GainOffsetPage::UpdateFields()
{
    ChannelsToFields();
    SetFieldValue(QMA7720Field::kAlcEnable, m_alcEnable ? 1 : 0);
    SetFieldValue(QMA7720Field::kAlcPlacement, static_cast<DWORD>(m_alcPlacement));
    // A negative index is an empty selection, and the field is left as it is.
    if (m_alcVertical >= 0)
        SetFieldValue(QMA7720Field::kAlcVertical, static_cast<DWORD>(m_alcVertical));
    if (m_alcHorizontal >= 0)
        SetFieldValue(QMA7720Field::kAlcHorizontal, static_cast<DWORD>(m_alcHorizontal));
}

// ---------------------------------------------------------------- the window

bool CQMA7720GainOffsetPage::OnInitDialog()
{
    SetSpinRange(IDC_GAIN_ALC_PLACEMENT_SPIN, 0, 255, IDC_GAIN_ALC_PLACEMENT, 3);
    for (const CChannel& channel : kChannels)
        SetSliderRange(channel.slider, 0, channel.maxPosition, channel.box, channel.chars);
    // The lock starts off: set, then switched once.
    m_lock = 1;
    // OnLock turns the 1 into 0, enables the red and blue controls and returns before its
    // ApplyToDevice, so opening the page applies nothing here.
    OnLock();
    return CMyPage::OnInitDialog();
}

void CQMA7720GainOffsetPage::DoDataExchange(CDataExchange* pDX)
{
    // Loading sets the boxes and the sliders alike; a box change it makes
    // is not taken for typing.
    CDepth loading(m_boxChangeDepth, !pDX->m_bSaveAndValidate);
    for (int c = 0; c < kChannelCount; ++c) {
        // The range check must directly follow its own box's exchange, because it reports against
        // the control exchanged last.
        DDX_Text(pDX, kChannels[c].box, m_value[c]);
        DDV_MinMaxDouble(pDX, m_value[c], kChannels[c].minValue, kChannels[c].maxValue);
    }
    DDX_Check(pDX, IDC_GAIN_LOCK, m_lock);
    DDX_CBIndex(pDX, IDC_GAIN_ALC_VERTICAL, m_alcVertical);
    DDX_CBIndex(pDX, IDC_GAIN_ALC_HORIZONTAL, m_alcHorizontal);
    DDX_Text(pDX, IDC_GAIN_ALC_PLACEMENT, m_alcPlacement);
    DDV_MinMaxInt(pDX, m_alcPlacement, 0, 255);
    // On saving, a failed range check has thrown before this point, and m_position keeps its
    // earlier contents.
    for (int c = 0; c < kChannelCount; ++c)
        DDX_SliderPos(this, pDX, kChannels[c].slider, &m_position[c]);
    DDX_SpinPos(this, pDX, IDC_GAIN_ALC_PLACEMENT_SPIN, &m_alcPlacementSpin);
    DDX_ToggleText(this, pDX, IDC_GAIN_ALC_ENABLE, &m_alcEnable, kAlcOnText, kAlcOffText);
}

void CQMA7720GainOffsetPage::SetBoxText(int channel, const char* format, double value)
{
    SetControlText(FormatNumber(format, value), kChannels[channel].box);
}

void CQMA7720GainOffsetPage::OnSliderMoved(int channel)
{
    if (!ValidChannel(channel))
        return;
    // A position of -1 only reads the slider.
    const int position = SliderPos(kChannels[channel].slider, -1);
    double value = 0.0;
    PositionToValue(channel, position, &value);
    SetBoxText(channel, "%4.0lf", value);
    // The lock works from green alone; red and blue are disabled while it is on.
    if (m_lock && IsGreen(channel)) {
        for (int other : {Red(channel), Blue(channel)}) {
            SliderPos(kChannels[other].slider, position);
            SetBoxText(other, "%4.0lf", value);
        }
    }
    ApplyToDevice();
}

// Typing moves the slider (and with the lock on a green box its red and blue
// ones); nothing is applied.
void CQMA7720GainOffsetPage::OnBoxChanged(int channel)
{
    // A depth above zero means that the page itself is changing boxes, in a load or in an outer
    // call of this handler.
    if (m_boxChangeDepth > 0 || !ValidChannel(channel))
        return;
    // Covers the writes to the red and blue boxes below, whose change handlers then return at
    // once. The typed box is not rewritten, so the user's text stays as entered.
    CDepth depth(m_boxChangeDepth);
    const double value = ParseNumber(GetDlgItemText(kChannels[channel].box));
    const int position = ValueToPosition(channel, 0, &value);
    SliderPos(kChannels[channel].slider, position);
    if (m_lock && IsGreen(channel)) {
        for (int other : {Red(channel), Blue(channel)}) {
            SliderPos(kChannels[other].slider, position);
            SetBoxText(other, "%4.0lf", value);
        }
    }
}

// Sets only the boxes and leaves it to OnBoxChanged to move the sliders. A CDepth here would
// suppress that, and the apply would send the old positions. Group 2 covers channels 6 to 8.
void CQMA7720GainOffsetPage::OnDefault(int group)
{
    for (int i = 0; i < 3; ++i) {
        const int channel = group * 3 + i;
        SetBoxText(channel, "%lf", kChannels[channel].defaultValue);
    }
    ApplyToDevice();
}

void CQMA7720GainOffsetPage::EnableRedAndBlue(bool enable)
{
    // The green channels are 1, 4, 7 and 10.
    for (int green = 1; green < kChannelCount; green += 3) {
        for (int other : {Red(green), Blue(green)}) {
            EnableControl(enable, kChannels[other].slider);
            EnableControl(enable, kChannels[other].box);
        }
    }
}

// Flips m_lock itself instead of reading the check box. Switching on copies green's position and
// value to red and blue in all four groups and applies the result; switching off only enables the
// controls again.
void CQMA7720GainOffsetPage::OnLock()
{
    m_lock = !m_lock;
    EnableRedAndBlue(!m_lock);
    if (!m_lock)
        return;
    for (int green = 1; green < kChannelCount; green += 3) {
        const int position = SliderPos(kChannels[green].slider, -1);
        double value = 0.0;
        PositionToValue(green, position, &value);
        for (int other : {Red(green), Blue(green)}) {
            SliderPos(kChannels[other].slider, position);
            SetBoxText(other, "%4.0lf", value);
        }
    }
    ApplyToDevice();
}
