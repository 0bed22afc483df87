/*
 * Runs the sync page's up-downs, sliders and line-count measurement. A scroll writes its number
 * beside the control and applies the page, while a typed number only moves its up-down. Eight
 * up-downs take their numbers from the device's SpinToEdit and EditToSpin; the two thresholds show
 * the position itself. UpdateControls and UpdateFields convert the fields between chip codes and
 * positions. The line count comes from field 41 or, on a chip that can measure, from m_capture
 * through OnIdleUpdate.
 */
#include "decoder/VidDecSyncPage.h"

#include "chips/QMD6634.h"
#include "chips/QMD6637.h"
#include "common/NumberText.h"
#include "common/ScrollCodes.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "res/VidDecIds.h"

#include <cstdlib>

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr const char* kOn = "Enabled";
constexpr const char* kOff = "Disabled";
constexpr const char* kInverted = "Inverted";
constexpr const char* kNormal = "Normal";

constexpr M kSyncMembers[] = {
    {1001, D::Combo, -1},
    {1030, D::Int}, {1035, D::Int}, {1031, D::Int}, {1033, D::Int},
    {1017, D::Int}, {1019, D::Int}, {1037, D::Int}, {1039, D::Int},
    {1685, D::Check},
    {1675, D::Radio, -1}, {1677, D::Radio, -1}, {1684, D::Radio, -1},
    {1680, D::Radio, -1}, {1682, D::Radio, -1}, {1676, D::Radio, -1},
    {2141, D::Slider}, {1047, D::Slider},
    {2137, D::Radio, -1},
    {2143, D::Text, 0, "0"}, {1061, D::Text, 0, "0"},
    {1734, D::Radio, -1},
    {1043, D::Int}, {1041, D::Int},
    {1029, D::Spin}, {1036, D::Spin}, {1032, D::Spin}, {1034, D::Spin}, {1016, D::Spin},
    {1018, D::Spin}, {1038, D::Spin}, {1040, D::Spin}, {1042, D::Spin}, {1044, D::Spin},
    {2133, D::Toggle, 0, kOn, kOff}, {2144, D::Toggle, 0, kOn, kOff}, {2132, D::Toggle, 0, kOn, kOff},
    {2134, D::Toggle, 0, kOn, kOff}, {2135, D::Toggle, 0, kOn, kOff}, {2131, D::Toggle, 0, kOn, kOff},
    {2140, D::Toggle, 0, kOn, kOff},
    {2348, D::Toggle, 0, kInverted, kNormal}, {2349, D::Toggle, 0, kInverted, kNormal},
    {2277, D::Toggle, 0, kInverted, kNormal}, {2278, D::Toggle, 0, kInverted, kNormal},
    {CVidDecSyncPage::kLinesPerFrame, D::Int},
};

// Up-down controls and the edit boxes beside them. The first eight convert
// through the chip class; the two thresholds are plain numbers.
struct CSpinEdit {
    int spin;
    int edit;
    bool chipConverts;
};
// The up-down has the lower id in some pairs (1029 beside 1030) and the higher in others (1036
// beside 1035), so the partner has to be looked up here, not computed.
constexpr CSpinEdit kPairs[] = {
    {1029, 1030, true}, {1036, 1035, true}, {1032, 1031, true}, {1034, 1033, true}, {1016, 1017, true},
    {1018, 1019, true}, {1038, 1037, true}, {1040, 1039, true}, {1042, 1041, false}, {1044, 1043, false},
};

// The line count a status request latches: ten bits, the low byte first.
constexpr BYTE kLinesLow = 0x9A;
constexpr BYTE kLinesHigh = 0x9B;

// A byte with its top bit flipped: a signed byte as a position 0..255.
DWORD FlipTopBit(DWORD value)
{
    // Its own inverse, so it serves both reading and writing: 228, the byte for -28, gives
    // position 100, and 100 gives 228 again. The value must be within 0 to 255, which the callers
    // ensure with a mask.
    return value < 128 ? value + 128 : value - 128;
}

} // namespace

CVidDecSyncPage::CVidDecSyncPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_SYNC, device, pageIndex, sheet, kSyncMembers), m_capture(this, device->GetI2CAddress())
{
    SetValueRange(1043, 0, 255);
    SetValueRange(1041, 0, 255);
    for (const CSpinEdit& pair : kPairs) {
        RouteVScroll(pair.spin);
        const int edit = pair.edit;
        OnEditChange(edit, [this, edit] { EditChanged(edit); });
    }
    RouteHScroll(2141);
    RouteHScroll(1047);
    OnClicked(2142, [this] { SetSliderDefault(2141, 2143, 10); });
    OnClicked(1396, [this] { SetSliderDefault(1047, 1061, 100); });
    OnClicked(IDC_VIDDEC_CAPTURE, [this] { m_capture.Start(kLinesPerFrame); });
    OnClicked(IDC_VIDDEC_CAPTURE_CANCEL, [this] { m_capture.Cancel(); });
}

bool CVidDecSyncPage::CanMeasure(CDevice* device)
{
    // The chip number decides which class to try. For chips 5 and 6 the firmware version has the
    // last word, and a device that is not of the expected class cannot measure.
    switch (device->GetChipNumber()) {
    case 11: return true;
    case 5:
        if (auto* chip = dynamic_cast<CQMD6634*>(device))
            return chip->CheckFirmwareVersion();
        return false;
    case 6:
        // The QMD6637 has a version test of its own.
        if (auto* chip = dynamic_cast<CQMD6637*>(device))
            return chip->CheckFirmwareVersion();
        return false;
    default: return false;
    }
}

bool CVidDecSyncPage::OnInitDialog()
{
    SetSpinRange(1029, 0, 255, 1030, 4);
    SetSpinRange(1016, 0, 255, 1017, 4);
    SetSpinRange(1018, 0, 255, 1019, 4);
    SetSliderRange(2141, 0, 127, 2143, 0);
    SetSliderRange(1047, 0, 255, 1061, 0);
    // The result is kept so that the capture controls can be put in their idle state after the
    // base has initialised the page.
    const bool done = CVidDecPage::OnInitDialog();
    m_capture.ShowIdle();
    return done;
}

// A measured line count is shown by the measurement, not by the exchange.
bool CVidDecSyncPage::Exchanges(int controlId) const
{
    // UpdateControls stores field 41 in the value whatever the chip; refusing the exchange here
    // keeps that number from replacing a measured one in the box.
    return controlId != kLinesPerFrame || !CanMeasure(m_device);
}

void CVidDecSyncPage::UpdateFields()
{
    // Field 39 runs against its up-down: position 255 is code 0 and position 0 is code 255.
    SetFieldValue(39, static_cast<DWORD>(255 - Value(1029)));
    // The position is turned back into a signed byte: 128, shown as 0, becomes code 0.
    SetFieldValue(37, FlipTopBit(static_cast<DWORD>(Value(1016)) & 0xFF));
    SetFieldValue(38, FlipTopBit(static_cast<DWORD>(Value(1018)) & 0xFF));
    SetFieldValue(40, static_cast<DWORD>(Value(1001)));
}

void CVidDecSyncPage::UpdateControls()
{
    Value(1029) = 255 - static_cast<int>(Field(39) & 0xFF);
    // The shown number works out as 128 minus the code: code 128 gives position 127 and shows 0,
    // code 0 shows 128 and code 255 shows -127.
    Value(1030) = Value(1029) - 127;
    Value(1016) = static_cast<int>(FlipTopBit(Field(37) & 0xFF));
    // Field value 228 gives position 100, shown as -28.
    Value(1017) = Value(1016) - 128;
    Value(1018) = static_cast<int>(FlipTopBit(Field(38) & 0xFF));
    Value(1019) = Value(1018) - 128;
    Value(kLinesPerFrame) = static_cast<int>(Field(41));
    Value(1001) = static_cast<int>(Field(40));
}

void CVidDecSyncPage::EditChanged(int editId)
{
    for (const CSpinEdit& pair : kPairs) {
        // Before the page's window exists there is no up-down to move, so early edit changes are
        // passed over.
        if (pair.edit != editId || !IsCreated())
            continue;
        // An up-down the chip hides has no value of the chip's to convert.
        if (!IsDlgItemVisible(pair.spin))
            continue;
        // The chip's class knows how the text maps to a position; the thresholds need no
        // conversion and go the direct way.
        if (pair.chipConverts)
            SetPos(pair.spin, m_device->EditToSpin(static_cast<DWORD>(pair.spin), GetDlgItemText(editId)));
        else
            EditToSpinPos(pair.spin, editId);
    }
}

std::optional<std::string> CVidDecSyncPage::PositionText(int controlId, int position)
{
    // Uses the same conversion as OnVScroll, so both give the same number for a position. Controls
    // outside the table get no text from here.
    for (const CSpinEdit& pair : kPairs)
        if (pair.spin == controlId)
            return pair.chipConverts ? m_device->SpinToEdit(static_cast<DWORD>(pair.spin), position)
                                     : FormatNumber("%d", position);
    return std::nullopt;
}

// Up-downs take effect when the thumb comes to rest, not while it moves.
void CVidDecSyncPage::OnVScroll(int code, int position, int controlId)
{
    if (code != SB_THUMBPOSITION)
        return;
    for (const CSpinEdit& pair : kPairs) {
        if (pair.spin != controlId)
            continue;
        SetControlText(pair.chipConverts ? m_device->SpinToEdit(static_cast<DWORD>(pair.spin), position)
                                         : FormatNumber("%d", position),
                       pair.edit);
        // Applied only for an up-down found in the table, after its edit has the new number; any
        // other control id falls through without an apply.
        ApplyToDevice();
        return;
    }
}

void CVidDecSyncPage::OnHScroll(int, int position, int controlId)
{
    // Only sliders 2141 and 1047 are routed here, so whatever is not 2141 is 1047. The scroll code
    // is ignored, so unlike the up-downs a slider applies on each message that arrives.
    SetControlText(FormatNumber("%d", position), controlId == 2141 ? 2143 : 1061);
    ApplyToDevice();
}

void CVidDecSyncPage::SetSliderDefault(int slider, int text, int position)
{
    // Does for a button what OnHScroll does for a moved slider: position, number beside it, then
    // the apply.
    SliderPos(slider, position);
    SetControlText(FormatNumber("%d", position), text);
    ApplyToDevice();
}

// Ten bits of line count: the low byte, and two bits of the high byte.
int CVidDecSyncPage::OnIdleUpdate()
{
    int latched = 0;
    // Without a latched count the function returns 0 and leaves both the box and the capture as
    // they are.
    if (!m_capture.ReadLatched(kLinesLow, kLinesHigh, &latched, {kLinesPerFrame}))
        return 0;
    // The bits above the tenth are dropped: a low byte of 0x0D and a high byte of 0x02 make 525
    // lines.
    const long lines = latched & 0x3FF;
    SetControlText(FormatNumber("%ld", lines), kLinesPerFrame);
    m_capture.End();
    return static_cast<int>(lines);
}

void CVidDecSyncPage::OnIdleFailed()
{
    // Ends the capture as a successful reading does, but writes no number to the box.
    m_capture.End();
}
