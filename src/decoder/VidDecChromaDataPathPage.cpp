/*
 * Converts the chroma fields of a decoder into slider, up-down and text box states and back.
 * UpdateControls computes positions and shown texts from the fields and UpdateFields reverses
 * that, while the scroll handlers refresh the box beside a control and then call ApplyToDevice.
 * Two values are not held as shown: the threshold runs backwards and the hue is shifted by half
 * its range. Text typed in a box goes through an edit-change handler that moves the partner
 * control. HasWideIndirect decides whether typed thresholds are taken as codes or as decibels.
 */
#include "decoder/VidDecChromaDataPathPage.h"

#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "common/ScrollCodes.h"
#include "common/UpDownCtrl.h"
#include "common/Util.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "res/VidDecIds.h"

#include <cstdlib>

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr int kThresholdText = 1045;
// The colour killer's threshold in decibels, as the page shows it.
constexpr double kThresholdLowest = -30.0;
constexpr double kThresholdHighest = -18.0;
constexpr int kThreshold = 1059;
constexpr int kSaturation = 1046;
constexpr int kSaturationText = 1060;
constexpr int kHue = 1047;
constexpr int kHueText = 1061;
constexpr int kPllSpeed = 2312;
constexpr int kPllSpeedText = 2311;

constexpr M kChromaDataPathMembers[] = {
    {1042, D::Combo, -1},
    {1043, D::Combo, -1},
    {1044, D::Combo, -1},
    {1394, D::Check},
    {1048, D::Combo, -1},
    {1666, D::Check},
    {2023, D::Check},
    {kThresholdText, D::Text, 0, "16"},
    {1988, D::Radio, -1},
    {kPllSpeedText, D::Int},
    {kSaturationText, D::Text},
    {kHueText, D::Text},
    {kSaturation, D::Slider, 128},
    {kHue, D::Slider},
    {kThreshold, D::Spin, 16},
    {1987, D::Toggle, 0, "Disabled", "AUTO"},
    {kPllSpeed, D::Spin},
};

// The fields the family moves as they are, and their members.
constexpr CFieldControl kChromaPlainFields[] = {{7, 1043}, {8, 1044}, {16, 1394}, {12, 1048}, {59, 1666}, {427, 2023}};

// The threshold code runs the other way from the control: 31 - code.
int InvertThreshold(int value)
{
    // Flipping the five low bits equals 31 - value for 0 to 31: 16 gives 15, 31 gives 0. Applying
    // it twice returns the original, so one function serves both directions. Higher bits are
    // dropped, which keeps the result within 0 to 31.
    return ~value & 31;
}

} // namespace

CVidDecChromaDataPathPage::CVidDecChromaDataPathPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_CHROMA, device, pageIndex, sheet, kChromaDataPathMembers)
{
    SetValueRange(kPllSpeedText, 0, 15);
    RouteHScroll(kSaturation);
    RouteHScroll(kHue);
    RouteVScroll(kThreshold);
    RouteVScroll(kPllSpeed);
    OnEditChange(kThresholdText, [this] { ThresholdTyped(); });
    OnEditChange(kPllSpeedText, [this] { EditToSpinPos(kPllSpeed, kPllSpeedText); });
    OnClicked(1395, [this] { SetTrackbar(kSaturation, kSaturationText, 128, "128"); });
    // Position 128 is the middle of the trackbar and is stored as field value 0, hence the shown
    // "0" beside a position of 128.
    OnClicked(1386, [this] { SetTrackbar(kHue, kHueText, 128, "0"); });
    OnClicked(1384, [this] { m_device->PulseControlBit(1); });
}

int CVidDecChromaDataPathPage::HueDegrees(int position)
{
    // Position 0 gives -180 and 255 gives 180. Position 128 gives about 0.7, which the cast cuts
    // to 0, so the neutral hue reads as zero degrees.
    return static_cast<int>(position * 360 / 255.0 - 180.0);
}

bool CVidDecChromaDataPathPage::OnInitDialog()
{
    // The ranges are set before the base class initialises the page, so positions it loads meet
    // the limits meant for them.
    SetSpinRange(kThreshold, 0, 31, kThresholdText, 2);
    SetSliderRange(kHue, 0, 255, kHueText, 0);
    SetSliderRange(kSaturation, 0, 255, kSaturationText, 0);
    ShowControl(1, 1394);
    return CVidDecPage::OnInitDialog();
}

std::string CVidDecChromaDataPathPage::ThresholdDb(int position)
{
    // These limits stand in when the up-down control cannot be found, and match the range
    // OnInitDialog gives it.
    int lower = 0;
    int upper = 31;
    if (auto* upDown = dynamic_cast<CUpDownCtrl*>(Control(kThreshold))) {
        lower = upDown->GetLower();
        upper = upDown->GetUpper();
    }
    // The formula works on the code, not the position. Position 16 is code 15, so the text is -18
    // - 12 * 15 / 31 = -23.806.
    const int n = InvertThreshold(position);
    return FormatNumber("%5.3lf", -18.0 - 12.0 * n / (upper - lower));
}

void CVidDecChromaDataPathPage::UpdateControls()
{
    const int n = static_cast<int>(Field(9));
    Value(kThreshold) = InvertThreshold(n);
    Text(kThresholdText) = FormatNumber("%5.3lf", -18.0 - 12.0 * n / 31.0);
    const int hue = static_cast<int>(Field(11) & 0xFF);
    // The field holds the hue as an offset from neutral that wraps at 256, while the trackbar has
    // neutral in the middle. Field 0 becomes position 128, 127 becomes 255, and 128 becomes 0.
    Value(kHue) = hue >= 128 ? hue - 128 : hue + 128;
    Text(kHueText) = FormatNumber("%d", HueDegrees(Value(kHue)));
    Value(kSaturation) = static_cast<int>(Field(10));
    Text(kSaturationText) = FormatNumber("%d", Value(kSaturation));
    for (const CFieldControl& plain : kChromaPlainFields)
        Value(plain.id) = static_cast<int>(Field(plain.field));
}

void CVidDecChromaDataPathPage::UpdateFields()
{
    SetFieldValue(9, static_cast<DWORD>(InvertThreshold(Value(kThreshold))));
    // Reverses the shift in UpdateControls: position 128 gives 0 and position 0 gives 128. The
    // modulo wraps the upper half, so 255 becomes 383 and then 127.
    SetFieldValue(11, static_cast<DWORD>((Value(kHue) + 128) % 256));
    SetFieldValue(10, static_cast<DWORD>(Value(kSaturation)));
    for (const CFieldControl& plain : kChromaPlainFields)
        SetFieldValue(plain.field, static_cast<DWORD>(Value(plain.id)));
}

void CVidDecChromaDataPathPage::OnHScroll(int, int position, int controlId)
{
    if (controlId == kHue)
        SetControlText(FormatNumber("%d", HueDegrees(position)), kHueText);
    else if (controlId == kSaturation)
        SetControlText(FormatNumber("%d", position), kSaturationText);
    ApplyToDevice();
}

void CVidDecChromaDataPathPage::OnVScroll(int code, int position, int controlId)
{
    // Other scroll codes are ignored, so the steps on the way to a resting position cause no bus
    // traffic.
    if (code != SB_THUMBPOSITION)
        return;
    // Keeps the low 16 bits, the part that carries the position.
    position &= 0xFFFF;
    if (controlId == kThreshold) {
        if (m_device->HasWideIndirect()) {
            SetControlText(FormatNumber("%d", position % 32), kThresholdText);
        } else {
            Value(kThreshold) = position;
            SetControlText(ThresholdDb(position), kThresholdText);
        }
        ApplyToDevice();
    } else if (controlId == kPllSpeed) {
        SetControlText(FormatNumber("%d", position), kPllSpeedText);
        ApplyToDevice();
    }
}

// A typed threshold moves the up-down: a number on chips that show the
// code, else decibels back to the nearest code.
void CVidDecChromaDataPathPage::ThresholdTyped()
{
    // An edit change can arrive before the page exists, when there is no up-down to move.
    if (!IsCreated())
        return;
    // A text that is no threshold (yet) leaves the up-down where it is; an
    // apply refuses it.
    const std::string text = GetDlgItemText(kThresholdText);
    double typed = 0.0;
    if (!ParseWholeNumber(text, &typed))
        return;
    if (m_device->HasWideIndirect()) {
        // The range test comes first so that the cast to int is defined for large input. The
        // comparison after it rejects fractions: 12 moves the up-down, 12.5 does not.
        if (typed >= 0.0 && typed <= 31.0 && typed == static_cast<int>(typed))
            SetPos(kThreshold, static_cast<int>(typed));
        return;
    }
    auto* upDown = dynamic_cast<CUpDownCtrl*>(Control(kThreshold));
    if (upDown == nullptr || typed < kThresholdLowest || typed > kThresholdHighest)
        return;
    const double decibels = typed;
    // Inverts the formula in ThresholdDb. For -23.806 the product is 31 * 5.806 / 12 = 14.998,
    // which rounds to code 15 and then becomes position 16. The rounding is needed because the
    // shown text has just three decimals.
    const int n = static_cast<int>(
        CUtil::RoundHalfUp((upDown->GetUpper() - upDown->GetLower()) * (-18.0 - decibels) / 12.0));
    SetPos(kThreshold, InvertThreshold(n));
}

// A typed threshold is checked before anything of the page is taken: a
// code from 0 to 31 on chips that show the code, else decibels from -30 to
// -18; else refused naming the box.
void CVidDecChromaDataPathPage::DoDataExchange(CDataExchange* pDX)
{
    // The check applies when saving, and when the page has the threshold box at all.
    if (pDX->m_bSaveAndValidate && Controls().Has(kThresholdText)) {
        if (m_device->HasWideIndirect()) {
            int code = 0;
            DDX_Text(pDX, kThresholdText, code);
            DDV_MinMaxInt(pDX, code, 0, 31);
        } else {
            // The text is fetched directly here, so the box is registered with the exchange first;
            // a failed check can then point to it.
            pDX->PrepareEditCtrl(kThresholdText);
            DDV_NumberText(pDX, GetDlgItemText(kThresholdText), kThresholdLowest, kThresholdHighest);
        }
    }
    CVidDecPage::DoDataExchange(pDX);
}

void CVidDecChromaDataPathPage::SetTrackbar(int trackbar, int text, int position, const std::string& shown)
{
    // The slider and its box are both updated before the apply, so the two agree when the page is
    // taken. The text comes from the caller because it need not equal the position.
    SliderPos(trackbar, position);
    SetControlText(shown, text);
    ApplyToDevice();
}
