/*
 * Shows six gains as slider positions in quarter steps, with a box beside each slider, plus three
 * toggles and a mode. The slider position is the value that travels to and from the chip field;
 * the box is derived from it. Typing moves the slider through GainTyped, while dragging or
 * pressing a default button updates the pair and applies. The kGains table ties slider, box, field
 * and default button together, and the methods loop over it.
 */
#include "decoder/VidDecIfCompensationPage.h"

#include "common/NumberText.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "res/VidDecIds.h"

#include <cmath>

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr int kMode = 2282;

constexpr M kIfCompensationMembers[] = {
    {kMode, D::Radio, -1},
    {2301, D::Real, 0, "", "", 0.25},
    {2306, D::Real, 0, "", "", 0.25},
    {2303, D::Real, 0, "", "", 0.0},
    {2302, D::Real, 0, "", "", 1.0},
    {2304, D::Real, 0, "", "", 0.0},
    {2305, D::Real, 0, "", "", 1.0},
    {2281, D::Toggle, 0, "Enabled", "Disabled"},
    {2294, D::Toggle, 0, "Enabled", "Disabled"},
    {2295, D::Toggle, 0, "Enabled", "Disabled"},
    {2284, D::Slider},
    {2288, D::Slider},
    {2292, D::Slider},
    {2286, D::Slider},
    {2289, D::Slider},
    {2151, D::Slider},
};

// Each gain: its slider, the edit that shows the gain, its field, and the
// default button with its position.
struct CGain {
    int slider;
    int edit;
    DWORD field;
    int defaultButton;
    // In quarter steps, like the field: 2 stands for a gain of 0.50 and 4 for 1.00.
    int defaultPosition;
};
// In field order of the exchange: 513, 515, 517, 514, 516, 518.
constexpr CGain kGains[] = {
    {2284, 2301, 513, 2285, 2}, {2288, 2302, 515, 2290, 4}, {2292, 2303, 517, 2293, 0},
    {2286, 2306, 514, 2287, 2}, {2289, 2305, 516, 2291, 4}, {2151, 2304, 518, 2157, 0},
};
// The ninth position, counting from 0; 8 / 4.0 is the largest gain, 2.00.
constexpr int kMaxPosition = 8;

struct CToggleField {
    int id;
    DWORD field;
};
constexpr CToggleField kToggles[] = {{2281, 511}, {2294, 519}, {2295, 520}};
constexpr DWORD kModeField = 512;

} // namespace

CVidDecIfCompensationPage::CVidDecIfCompensationPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_IF_COMPENSATION, device, pageIndex, sheet, kIfCompensationMembers)
{
    for (const CGain& gain : kGains) {
        RouteHScroll(gain.slider);
        // The handlers capture a copy of the table row, so they do not rely on the loop variable
        // after construction.
        OnEditChange(gain.edit, [this, gain] { GainTyped(gain.slider, gain.edit); });
        OnClicked(gain.defaultButton, [this, gain] {
            SetSliderAndApply(gain.slider, gain.edit, gain.defaultPosition, gain.defaultPosition / 4.0);
        });
    }
}

bool CVidDecIfCompensationPage::OnInitDialog()
{
    for (const CGain& gain : kGains)
        SetSliderRange(gain.slider, 0, kMaxPosition, gain.edit, 1);
    return CVidDecPage::OnInitDialog();
}

std::optional<std::string> CVidDecIfCompensationPage::PositionText(int controlId, int position)
{
    for (const CGain& gain : kGains)
        if (gain.slider == controlId)
            return GainText(position);
    // No value tells the caller that the control is not one of the gain sliders.
    return std::nullopt;
}

std::string CVidDecIfCompensationPage::GainText(int position)
{
    // Position 3 gives "0.75"; two decimals show a quarter step exactly.
    return FormatNumber("%4.2lf", position / 4.0);
}

// A typed gain moves its slider to the step that shows it; the apply takes
// the slider (a gain between its steps or past its ends is refused there).
void CVidDecIfCompensationPage::GainTyped(int slider, int edit)
{
    double gain = 0.0;
    // Text that does not parse as a number leaves the slider where it is.
    if (!IsCreated() || !ParseWholeNumber(GetDlgItemText(edit), &gain))
        return;
    const double steps = gain * 4.0;
    // Gains outside the range are passed on as -1 or 9, just past either end, instead of as their
    // real step count. Within the range the nearest step is taken: 0.6 gives 2.4 and then 2, while
    // 2.5 gives 10 and is passed on as 9. Testing the range first also keeps a huge number away
    // from the conversion to int.
    SetPos(slider, steps < 0.0 ? -1 : steps > kMaxPosition ? kMaxPosition + 1 : static_cast<int>(std::lround(steps)));
}

void CVidDecIfCompensationPage::UpdateControls()
{
    for (const CToggleField& toggle : kToggles)
        Value(toggle.id) = static_cast<int>(Field(toggle.field));
    Value(kMode) = static_cast<int>(Field(kModeField));
    for (const CGain& gain : kGains) {
        // A field can hold more than the slider can show, so it is limited first: 12 becomes
        // position 8. The box is computed from the limited position, which keeps the two in
        // agreement.
        Value(gain.slider) = Clamp(static_cast<int>(Field(gain.field)), 0, kMaxPosition);
        Real(gain.edit) = Value(gain.slider) / 4.0;
    }
}

void CVidDecIfCompensationPage::UpdateFields()
{
    for (const CToggleField& toggle : kToggles)
        SetFieldValue(toggle.field, static_cast<DWORD>(Value(toggle.id)));
    SetFieldValue(kModeField, static_cast<DWORD>(Value(kMode)));
    // The slider is written, not the box. A field that was limited when loaded therefore goes back
    // as the limited value.
    for (const CGain& gain : kGains)
        SetFieldValue(gain.field, static_cast<DWORD>(Value(gain.slider)));
}

void CVidDecIfCompensationPage::OnHScroll(int, int position, int controlId)
{
    // The box takes the new gain before the apply, so that it agrees with the slider when the page
    // is checked.
    for (const CGain& gain : kGains)
        if (gain.slider == controlId)
            SetControlText(GainText(position), gain.edit);
    ApplyToDevice();
}
