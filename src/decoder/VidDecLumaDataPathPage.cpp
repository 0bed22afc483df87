/*
 * Converts the luminance delay, brightness and contrast between decoder fields and the controls
 * that show them. UpdateControls fills the members from fields 17 and 20 to 25, and UpdateFields
 * writes the same fields back. Scrolling and the two click handlers put the new number in the text
 * beside the control first and then call ApplyToDevice. A typed delay only moves the up-down,
 * whose position is what UpdateFields encodes.
 */
#include "decoder/VidDecLumaDataPathPage.h"

#include "common/NumberText.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "res/VidDecIds.h"

#include <cstdlib>

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr int kBrightness = 1029;
constexpr int kBrightnessText = 1062;
constexpr int kContrast = 1030;
constexpr int kContrastText = 1063;
// The chip whose delay runs from -3.
constexpr DWORD kChipShortDelay = 11;

// Members 1672 and 1054 are exchanged with their controls, but UpdateControls and UpdateFields of
// this class move no field for them.
constexpr M kLumaDataPathMembers[] = {
    {CVidDecLumaDataPathPage::kDelayPosition, D::Spin},
    {1049, D::Combo, -1},
    {1053, D::Check},
    {1050, D::Combo, -1},
    {1032, D::Combo, -1},
    {1672, D::Radio, -1},
    {1054, D::Check},
    {CVidDecLumaDataPathPage::kDelayValue, D::Int},
    {kContrastText, D::Text},
    {kBrightnessText, D::Text},
    {kContrast, D::Slider},
    {kBrightness, D::Slider},
};

struct CFieldMember {
    DWORD field;
    int id;
};
constexpr CFieldMember kPlainFields[] = {{21, 1053}, {17, 1049}, {25, 1032}, {24, 1050}};

} // namespace

CVidDecLumaDataPathPage::CVidDecLumaDataPathPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_LUMA, device, pageIndex, sheet, kLumaDataPathMembers)
{
    SetValueRange(kDelayValue, m_rangeMin, m_rangeMax);
    RouteVScroll(kDelayPosition);
    RouteHScroll(kBrightness);
    RouteHScroll(kContrast);
    // An empty box or text without a leading number reads as 0 and moves the up-down to the
    // position of delay 0; a typed -3 with offset 8 goes to position 5.
    OnEditChange(kDelayValue, [this] {
        if (IsCreated())
            SetPos(kDelayPosition,
                   static_cast<int>(std::strtol(GetDlgItemText(kDelayValue).c_str(), nullptr, 10)) + DelayOffset());
    });
    OnClicked(1384, [this] { SetTrackbar(kBrightness, kBrightnessText, 128); });
    OnClicked(1385, [this] { SetTrackbar(kContrast, kContrastText, 128); });
}

void CVidDecLumaDataPathPage::SetRangeMin(int value)
{
    m_rangeMin = value;
    SetValueRange(kDelayValue, m_rangeMin, m_rangeMax);
}

void CVidDecLumaDataPathPage::SetRangeMax(int value)
{
    m_rangeMax = value;
    SetValueRange(kDelayValue, m_rangeMin, m_rangeMax);
}

int CVidDecLumaDataPathPage::DelayOffset() const
{
    // Position 5 stands for delay 2 with offset 3, and for delay -3 with offset 8.
    return m_device->GetChipNumber() == kChipShortDelay ? 3 : 8;
}

bool CVidDecLumaDataPathPage::OnInitDialog()
{
    SetSpinRange(kDelayPosition, 0, 15, kDelayValue, 2);
    SetSliderRange(kContrast, 0, 255, kContrastText, 0);
    SetSliderRange(kBrightness, 0, 255, kBrightnessText, 0);
    for (int id : {1050, 1398, 1032, 1031})
        ShowControl(1, id);
    return CVidDecPage::OnInitDialog();
}

// Codes 0..7 are delays 0..7, codes 8..15 delays -1..-8.
void CVidDecLumaDataPathPage::UpdateControls()
{
    const int code = static_cast<int>(Field(20) & 0x0F);
    // Code 15 gives position 0 and delay -8, code 8 position 7 and delay -1, code 0 position 8 and
    // delay 0, so the position rises steadily with the delay.
    Value(kDelayPosition) = code >= 8 ? 15 - code : code + 8;
    Value(kDelayValue) = Value(kDelayPosition) - 8;
    Value(kBrightness) = static_cast<int>(Field(22));
    Text(kBrightnessText) = FormatNumber("%d", Value(kBrightness));
    Value(kContrast) = static_cast<int>(Field(23));
    Text(kContrastText) = FormatNumber("%d", Value(kContrast));
    for (const CFieldMember& plain : kPlainFields)
        Value(plain.id) = static_cast<int>(Field(plain.field));
}

void CVidDecLumaDataPathPage::UpdateFields()
{
    const int position = Value(kDelayPosition);
    // Inverse of the mapping in UpdateControls: position 7 becomes code 8, position 15 code 7. The
    // result fits four bits only for positions 0 to 15, the range OnInitDialog sets.
    SetFieldValue(20, static_cast<DWORD>(position < 8 ? 15 - position : position - 8));
    SetFieldValue(22, static_cast<DWORD>(Value(kBrightness)));
    SetFieldValue(23, static_cast<DWORD>(Value(kContrast)));
    for (const CFieldMember& plain : kPlainFields)
        SetFieldValue(plain.field, static_cast<DWORD>(Value(plain.id)));
}

// Every scroll message of the delay up-down applies.
void CVidDecLumaDataPathPage::OnVScroll(int, int position, int controlId)
{
    if (controlId != kDelayPosition)
        return;
    SetControlText(FormatNumber("%d", (position & 0xFFFF) - DelayOffset()), kDelayValue);
    ApplyToDevice();
}

void CVidDecLumaDataPathPage::OnHScroll(int, int position, int controlId)
{
    // The constructor routes only brightness and contrast here, so any id but brightness is taken
    // for contrast; another trackbar needs its own case.
    SetControlText(FormatNumber("%d", position), controlId == kBrightness ? kBrightnessText : kContrastText);
    ApplyToDevice();
}

void CVidDecLumaDataPathPage::SetTrackbar(int trackbar, int text, int position)
{
    SliderPos(trackbar, position);
    SetControlText(FormatNumber("%d", position), text);
    ApplyToDevice();
}
