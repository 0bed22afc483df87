/*
 * Shows and edits the coring and gain fields of the motion detectors, driven by two tables that
 * tie controls to fields. UpdateControls splits the fields into list and slider values, and
 * UpdateFields joins them again. Slider moves and Default buttons change what the controls show
 * first and call ApplyToDevice last.
 */
#include "decoder/VidDec3DYCMotionPage.h"

#include "common/NumberText.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/Device.h"
#include "res/VidDecIds.h"

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr int kLumaList = 2229;
constexpr int kChromaList = 2230;
constexpr int kLumaCoring = 2232;
constexpr int kChromaCoring = 2233;
constexpr int kLumaGain = 2238;
constexpr int kChromaGain = 2239;
constexpr int kQualityCoring = 2160;
constexpr int kQualityGain = 2147;

constexpr M k3DYCMotionMembers[] = {
    {kLumaList, D::Combo, -1}, {kChromaList, D::Combo, -1}, {kLumaCoring, D::Slider},   {2234, D::Text},
    {kChromaCoring, D::Slider}, {2235, D::Text},           {kLumaGain, D::Slider},     {2240, D::Text},
    {kChromaGain, D::Slider},   {2241, D::Text},           {kQualityCoring, D::Slider}, {2167, D::Text},
    {kQualityGain, D::Slider},  {2149, D::Text},
};

// Sliders: the text that shows them, range, whether shown in eighths, and
// the field of those that are whole fields.
struct CMotionSlider {
    int slider;
    int text;
    int max;
    bool eighths;
    DWORD field; // 0: part of a coring field
};
constexpr CMotionSlider kMotionSliders[] = {
    {kLumaCoring, 2234, 63, false, 0},          {kChromaCoring, 2235, 63, false, 0},
    {kLumaGain, 2240, 255, true, 507},          {kChromaGain, 2241, 255, true, 508},
    {kQualityCoring, 2167, 65535, false, 506}, {kQualityGain, 2149, 255, true, 509},
};
// Coring: list, slider, field.
struct CCoring {
    int list;
    int slider;
    DWORD field;
};
constexpr CCoring kCorings[] = {{kLumaList, kLumaCoring, 504}, {kChromaList, kChromaCoring, 505}};

std::string SliderText(const CMotionSlider& s, int position)
{
    // In eighths, position 8 reads 1.000 and the largest gain position, 255, reads 31.875.
    return s.eighths ? FormatNumber("%6.3lf", position * 0.125) : FormatNumber("%d", position);
}

} // namespace

CVidDec3DYCMotionPage::CVidDec3DYCMotionPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_3DYC_MOTION, device, pageIndex, sheet, k3DYCMotionMembers)
{
    for (const CMotionSlider& s : kMotionSliders)
        RouteHScroll(s.slider);
    OnClicked(2236, [this] {
        // List entry 0 with slider 32 stands for a coring value of 0 * 64 + 32 = 32.
        SetCoring(kLumaList, kLumaCoring, 0, 32);
        ApplyToDevice();
    });
    OnClicked(2237, [this] {
        SetCoring(kChromaList, kChromaCoring, 0, HasHighCoringDefaults() ? 42 : 32);
        ApplyToDevice();
    });
    OnClicked(2242, [this] {
        SetSlider(kLumaGain, 8);
        ApplyToDevice();
    });
    OnClicked(2243, [this] {
        SetSlider(kChromaGain, 8);
        ApplyToDevice();
    });
    OnClicked(2162, [this] {
        SetSlider(kQualityCoring, HasHighCoringDefaults() ? 896 : 808);
        ApplyToDevice();
    });
    OnClicked(2148, [this] {
        SetSlider(kQualityGain, 2);
        ApplyToDevice();
    });
}

bool CVidDec3DYCMotionPage::OnInitDialog()
{
    for (const CMotionSlider& s : kMotionSliders)
        SetSliderRange(s.slider, 0, s.max, s.text, 0);
    return CVidDecPage::OnInitDialog();
}

bool CVidDec3DYCMotionPage::HasHighCoringDefaults()
{
    // The zero start matches none of the cases below, so a decode that writes nothing gives the
    // lower defaults.
    BYTE decoded[3] = {};
    // Only the standard is needed, which the status code gives whole; an
    // output-format flag the chip would not send has been reported.
    static_cast<void>(m_device->DecodeStandardStatus(static_cast<BYTE>(Field(62) & 0xFF), decoded));
    switch (decoded[0]) {
    case 2:
    case 4:
    case 6:
    case 7:
    case 10: return true;
    default: return false;
    }
}

void CVidDec3DYCMotionPage::UpdateControls()
{
    // A field of 0x145 gives list entry 5 (0x140 / 64) and slider position 5 (0x145 & 0x3F).
    for (const CCoring& c : kCorings) {
        const DWORD field = Field(c.field);
        Value(c.list) = static_cast<int>((field & 0x3C0) / 64);
        Value(c.slider) = static_cast<int>(field & 0x3F);
    }
    for (const CMotionSlider& s : kMotionSliders) {
        // The two coring sliders have field 0 and were filled by the loop above, which must
        // therefore run first; their texts are still made here.
        if (s.field != 0)
            Value(s.slider) = static_cast<int>(Field(s.field));
        Text(s.text) = SliderText(s, Value(s.slider));
    }
}

void CVidDec3DYCMotionPage::UpdateFields()
{
    // A list with no selection holds -1 and leaves its field alone, since -1 * 64 would turn into
    // a huge DWORD. Otherwise entry 5 and position 5 join to 325, the 0x145 that UpdateControls
    // takes apart.
    for (const CCoring& c : kCorings)
        if (Value(c.list) >= 0)
            SetFieldValue(c.field, static_cast<DWORD>(Value(c.list) * 64 + Value(c.slider)));
    for (const CMotionSlider& s : kMotionSliders)
        if (s.field != 0)
            SetFieldValue(s.field, static_cast<DWORD>(Value(s.slider)));
}

void CVidDec3DYCMotionPage::OnHScroll(int, int position, int controlId)
{
    // The text is made from the position passed in, so it follows the slider before the change is
    // applied.
    for (const CMotionSlider& s : kMotionSliders)
        if (s.slider == controlId)
            SetControlText(SliderText(s, position), s.text);
    ApplyToDevice();
}

// Moves the slider and rewrites its text but applies nothing; the Default handlers call
// ApplyToDevice once their controls are set.
void CVidDec3DYCMotionPage::SetSlider(int slider, int position)
{
    SliderPos(slider, position);
    for (const CMotionSlider& s : kMotionSliders)
        if (s.slider == slider)
            SetControlText(SliderText(s, position), s.text);
}

void CVidDec3DYCMotionPage::SetCoring(int list, int slider, int listIndex, int position)
{
    // The list is set only if its control exists, while the slider is set in either case.
    if (Control(list))
        SetCurSel(list, listIndex);
    SetSlider(slider, position);
}
