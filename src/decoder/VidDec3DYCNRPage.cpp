/*
 * Shows and edits the 3D comb, noise reduction, time base correction and SDRAM fields, with tables
 * for the sliders and the up-downs. UpdateControls and UpdateFields mirror each other and both ask
 * HasAutoFirmware which layout fields 497 to 499 have, so a change to one needs the same change in
 * the other. A noise capture runs beside this: a button starts it, OnIdleUpdate polls for the
 * latched value, and success or failure ends it.
 */
#include "decoder/VidDec3DYCNRPage.h"

#include "common/NumberText.h"
#include "common/ScrollCodes.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "res/VidDecIds.h"

#include <cstdlib>

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;
using P = CVidDec3DYCNRPage;

constexpr M k3DYCNRMembers[] = {
    {P::k3DYC, D::Toggle, 0, "ENABLED", "DISABLED"},
    {P::k3DNR, D::Toggle, 0, "ENABLED", "DISABLED"},
    {P::kSdramController, D::Toggle, 0, "ENABLED", "DISABLED"},
    {P::kTbc, D::Combo, -1},
    {P::kSdramSize, D::Combo, -1},
    {2150, D::Slider}, {2153, D::Text}, {2158, D::Slider}, {2161, D::Text}, {2154, D::Slider}, {2156, D::Text},
    {2144, D::Slider}, {2146, D::Text}, {2147, D::Slider}, {2149, D::Text},
    {2192, D::Text}, {2193, D::Text},
    {2314, D::Int}, {2316, D::Spin}, {2315, D::Int}, {2317, D::Spin}, {2318, D::Int}, {2319, D::Spin},
};

// Noise-reduction sliders: slider, value text, Default, field, default.
struct CNoiseSlider {
    int slider;
    int text;
    int defaultButton;
    DWORD field;
    int defaultPosition;
};
constexpr CNoiseSlider kNoiseSliders[] = {
    {2150, 2153, 2152, 491, 128}, {2158, 2161, 2159, 492, 128}, {2154, 2156, 2155, 493, 128},
    {2144, 2146, 2145, 494, 128}, {2147, 2149, 2148, 495, 64},
};
// VCR thresholds and SDRAM delay: edit, up-down, field, largest value.
struct CSpin {
    int edit;
    int spin;
    DWORD field;
    int max;
};
constexpr CSpin kSpins[] = {{2314, 2316, 537, 255}, {2315, 2317, 538, 255}, {2318, 2319, 545, 15}};

constexpr DWORD kRomMajor = 426;
constexpr DWORD kRomMinor = 80;
constexpr BYTE kNoiseLow = 0x64;
constexpr BYTE kNoiseHigh = 0x65;

} // namespace

CVidDec3DYCNRPage::CVidDec3DYCNRPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_3DYC_NR, device, pageIndex, sheet, k3DYCNRMembers),
      m_capture(this, device->GetI2CAddress())
{
    // The TBC list's code spans both bits on the firmware with Auto.
    m_bank0->CoupleFields({497, 498});
    for (const CNoiseSlider& s : kNoiseSliders) {
        RouteHScroll(s.slider);
        // The handler takes its own copy of the table row, and sets slider and text before it
        // applies them.
        OnClicked(s.defaultButton, [this, s] {
            SliderPos(s.slider, s.defaultPosition);
            SetControlText(FormatNumber("%d", s.defaultPosition), s.text);
            ApplyToDevice();
        });
    }
    for (const CSpin& s : kSpins) {
        SetValueRange(s.edit, 0, s.max);
        RouteVScroll(s.spin);
        // UpdateFields reads the up-down and not the edit, so a typed number has to be carried
        // over to it.
        OnEditChange(s.edit, [this, s] { EditToSpinPos(s.spin, s.edit); });
    }
    OnClicked(IDC_VIDDEC_CAPTURE, [this] { m_capture.Start(kNoise); });
    OnClicked(IDC_VIDDEC_CAPTURE_CANCEL, [this] { m_capture.Cancel(); });
}

bool CVidDec3DYCNRPage::OnInitDialog()
{
    for (const CNoiseSlider& s : kNoiseSliders)
        SetSliderRange(s.slider, 0, 255, s.text, 0);
    const bool done = CVidDecPage::OnInitDialog();
    m_capture.ShowIdle();
    return done;
}

bool CVidDec3DYCNRPage::HasAutoFirmware() const
{
    const DWORD major = Field(kRomMajor) & 0xFF;
    const DWORD minor = Field(kRomMinor) & 0xFF;
    // The minor number counts only when the major one is 2: 2.15 fails, 2.16 passes, and so does
    // 3.0.
    return !(major < 2 || (major == 2 && minor < 16));
}

void CVidDec3DYCNRPage::UpdateControls()
{
    for (const CNoiseSlider& s : kNoiseSliders) {
        Value(s.slider) = static_cast<int>(Field(s.field));
        Text(s.text) = FormatNumber("%d", Value(s.slider));
    }
    Value(k3DYC) = static_cast<int>(Field(496));
    Value(kSdramController) = static_cast<int>(Field(489));
    Value(kSdramSize) = static_cast<int>(Field(490));
    Text(2192) = FormatNumber("%2.2X", Field(501));
    Text(2193) = FormatNumber("%2.2X", Field(502));
    int tbc = 0;
    // Newer firmware has the 3DNR switch in field 499 and a two-bit TBC code in 497 (high) and 498
    // (low). Older firmware has the switch in 497 and a single TBC bit in 498.
    if (HasAutoFirmware()) {
        Value(k3DNR) = static_cast<int>(Field(499));
        tbc = static_cast<int>(Field(498) + 2 * Field(497));
    } else {
        Value(k3DNR) = static_cast<int>(Field(497));
        tbc = static_cast<int>(Field(498));
    }
    // Codes 2 and 3 both select list entry 2, so a chip that held 3 gets 2 once UpdateFields
    // writes the entry back.
    Value(kTbc) = tbc == 3 ? 2 : tbc;
    // Edit and up-down start from the same field value, so that they agree.
    for (const CSpin& s : kSpins)
        Value(s.spin) = Value(s.edit) = static_cast<int>(Field(s.field));
}

void CVidDec3DYCNRPage::UpdateFields()
{
    for (const CNoiseSlider& s : kNoiseSliders)
        SetFieldValue(s.field, static_cast<DWORD>(Value(s.slider)));
    SetFieldValue(496, static_cast<DWORD>(Value(k3DYC)));
    SetFieldValue(489, static_cast<DWORD>(Value(kSdramController)));
    if (Value(kSdramSize) >= 0)
        SetFieldValue(490, static_cast<DWORD>(Value(kSdramSize)));
    const int tbc = Value(kTbc);
    if (HasAutoFirmware()) {
        // With no selection, -1, both bits keep what they hold. Entry 2 writes 1 to field 497 and
        // 0 to field 498.
        if (tbc >= 0) {
            SetFieldValue(497, static_cast<DWORD>(tbc >> 1) & 1);
            SetFieldValue(498, static_cast<DWORD>(tbc) & 1);
        }
        SetFieldValue(499, static_cast<DWORD>(Value(k3DNR)));
    } else {
        // Here 497 is the switch and not a TBC bit, so the TBC entry must not reach it; just its
        // low bit goes to 498, and 499 is cleared.
        SetFieldValue(497, static_cast<DWORD>(Value(k3DNR)));
        if (tbc >= 0)
            SetFieldValue(498, static_cast<DWORD>(tbc) & 1);
        SetFieldValue(499, 0);
    }
    for (const CSpin& s : kSpins)
        SetFieldValue(s.field, static_cast<DWORD>(Value(s.spin)));
}

void CVidDec3DYCNRPage::OnHScroll(int, int position, int controlId)
{
    for (const CNoiseSlider& s : kNoiseSliders)
        if (s.slider == controlId)
            SetControlText(FormatNumber("%d", position), s.text);
    ApplyToDevice();
}

void CVidDec3DYCNRPage::OnVScroll(int code, int position, int scrollBarId)
{
    // Other scroll codes are dropped, so nothing is applied for them.
    if (code != SB_THUMBPOSITION)
        return;
    for (const CSpin& s : kSpins) {
        if (s.spin != scrollBarId)
            continue;
        // The value is stored as well as shown because UpdateFields takes the field from the
        // up-down's value. The mask keeps the low 16 bits of the position.
        Value(s.spin) = position & 0xFFFF;
        SetControlText(FormatNumber("%d", position & 0xFFFF), s.edit);
    }
    ApplyToDevice();
}

int CVidDec3DYCNRPage::OnIdleUpdate()
{
    int noise = 0;
    // Until a value is latched the method returns 0, which a caller cannot tell from a measured
    // noise of 0.
    if (!m_capture.ReadLatched(kNoiseLow, kNoiseHigh, &noise, {kNoise}))
        return 0;
    SetControlText(FormatNumber("%4.4X", noise), kNoise);
    // The capture is ended once the value is on show, and OnIdleFailed ends it when the reading
    // fails.
    m_capture.End();
    return noise;
}

void CVidDec3DYCNRPage::OnIdleFailed()
{
    m_capture.End();
}
