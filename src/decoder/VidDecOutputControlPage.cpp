/*
 * Drives the output settings, the embedded sync offsets and the list of F and V bit schemes.
 * UpdateControls and UpdateFields move only the fields paired in kOutputPlainFields; the other
 * members are exchanged with their controls without a field being moved here. The scheme list
 * depends on the detection method, so it is refilled both when the detection selection changes and
 * before members are shown. An offset exists as an up-down position and as a signed number in an
 * edit, and the handlers keep the two in step.
 */
#include "decoder/VidDecOutputControlPage.h"

#include "chips/QMD6634.h"
#include "chips/QMD6650.h"
#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "common/ScrollCodes.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "res/VidDecIds.h"

#include <cstdlib>

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

// A toggle's first caption belongs to state 1, and the senses differ: 2182 reads "Disabled" at 1,
// while 2184 reads "Enabled" at 1.
constexpr M kOutputControlMembers[] = {
    {1054, D::Combo, -1},
    {1004, D::Combo, -1},
    {1055, D::Check},
    {1016, D::Check},
    {1013, D::Check},
    {1014, D::Check},
    {1007, D::Combo, -1},
    {1005, D::Combo, -1},
    {1015, D::Check},
    {1057, D::Combo, -1},
    {1011, D::Combo, -1},
    {1017, D::Check},
    {1010, D::Combo, -1},
    {1020, D::Combo, -1},
    {1839, D::Combo, -1},
    {1012, D::Combo, -1},
    {2098, D::Radio, 0},
    {1767, D::Text, 0, "0"},
    {1768, D::Text, 0, "0"},
    {2188, D::Text, 0, "0"},
    {2099, D::Radio, 0},
    {2191, D::Combo, 0},
    {2306, D::Int},
    {2303, D::Int},
    {CVidDecOutputControlPage::kFVDetection, D::Combo, -1},
    {CVidDecOutputControlPage::kFVScheme, D::Combo, -1},
    {2304, D::Spin},
    {2307, D::Spin},
    {2182, D::Toggle, 0, "Disabled", "Enabled"},
    {2324, D::Toggle, 0, "FIXED", "ADAPTIVE"},
    {2184, D::Toggle, 0, "Enabled", "Disabled"},
    {2183, D::Toggle, 0, "RISING", "FALLING"},
    {2185, D::Toggle, 0, "RISING", "FALLING"},
};

// Both directions walk this one table, so a pair added here is read and written alike; its control
// id also needs an entry in kOutputControlMembers.
constexpr CFieldControl kOutputPlainFields[] = {{26, 1054}, {28, 1004}, {29, 1055}, {33, 1016}, {30, 1013},
                                                {31, 1014}, {34, 1007}, {27, 1005}, {32, 1015}, {35, 1020}};

// Embedded sync offsets: up-down, its edit; the position stands for
// offset + 128.
struct COffset {
    int spin;
    int edit;
};
constexpr COffset kOffsets[] = {{2304, 2303}, {2307, 2306}};
// Position 0 is offset -128, position 128 offset 0 and position 255 offset 127.
constexpr int kOffsetZero = 128;

const char* const kSchemesByLineCount[] = {"F=Toggle if Odd LPF, V=Switch", "F=Toggle, V=Switch9", "F=Pulse, V=0"};
const char* const kSchemes[] = {"Reserved", "F=Toggle, V=Switch9", "F=Pulse, V=0"};
// The detection entry "QMD6634 Mode (Line Count)".
constexpr int kLineCountDetection = 2;

} // namespace

CVidDecOutputControlPage::CVidDecOutputControlPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_OUTPUT_CONTROL, device, pageIndex, sheet, kOutputControlMembers)
{
    OnClicked(2153, [this] { OnDefaultValues(); });
    // Works from the selections in the controls, since the members may not have taken them yet,
    // and passes the current scheme on so that it stays selected in the new list.
    OnSelChange(kFVDetection, [this] {
        if (IsCreated())
            FillFVBitCombo(GetCurSel(kFVDetection), GetCurSel(kFVScheme));
    });
    for (const COffset& offset : kOffsets) {
        RouteVScroll(offset.spin);
        // Text without a leading number reads as 0 and centres the up-down at 128; a typed -5
        // moves it to 123.
        OnEditChange(offset.edit, [this, offset] {
            if (IsCreated())
                SetPos(offset.spin,
                       static_cast<int>(std::strtol(GetDlgItemText(offset.edit).c_str(), nullptr, 10)) + kOffsetZero);
        });
    }
}

// The offsets run from -128 to 127 lines.
bool CVidDecOutputControlPage::OnInitDialog()
{
    for (const COffset& offset : kOffsets)
        SetSpinRange(offset.spin, 0, 255, offset.edit, 4);
    return CVidDecPage::OnInitDialog();
}

std::optional<std::string> CVidDecOutputControlPage::PositionText(int controlId, int position)
{
    // The base class compares this text with the number typed in the edit. Its values at the two
    // ends of the up-down, "-128" and "127", become the limits named when a typed offset is
    // refused.
    for (const COffset& offset : kOffsets)
        if (offset.spin == controlId)
            return FormatNumber("%d", position - kOffsetZero);
    return std::nullopt;
}

void CVidDecOutputControlPage::FillFVBitCombo(int detection, int scheme)
{
    // The QMD6650 fills the list itself.
    if (auto* qmd6650 = dynamic_cast<CQMD6650*>(m_device)) {
        // The device gets the request and the shared lists below are not used, so a change to
        // kSchemes does not alter what is passed here.
        qmd6650->FillFVBitCombo(detection, scheme);
        return;
    }
    FillSchemeList(*this, detection, scheme);
}

void CVidDecOutputControlPage::FillSchemeList(CMyPage& page, int detection, int scheme)
{
    // Both arrays must keep the same number of entries: with different lengths the conditional
    // would yield a plain pointer, and std::size would not compile.
    const auto& schemes = detection == kLineCountDetection ? kSchemesByLineCount : kSchemes;
    page.FillComboBox(kFVScheme, schemes, static_cast<int>(std::size(schemes)), scheme);
}

bool CVidDecOutputControlPage::HasFVDetection() const
{
    const DWORD chip = m_device->GetChipNumber();
    auto* qmd6634 = dynamic_cast<CQMD6634*>(m_device);
    // The chip number alone is not enough: the device must also be a CQMD6634 that reports the
    // feature. The null test has to come before the call.
    return (chip == 5 || chip == 6 || chip == 11) && qmd6634 != nullptr && qmd6634->IsFeatureSupported();
}

void CVidDecOutputControlPage::DoDataExchange(CDataExchange* pDX)
{
    // A chip without the detection list still shows the signalling list:
    // it offers the schemes of every detection but the line count.
    if (!pDX->m_bSaveAndValidate)
        FillFVBitCombo(HasFVDetection() ? Value(kFVDetection) : -1, Value(kFVScheme));
    // The blue-screen values (where the chip shows them) are 10-bit codes
    // typed in decimal.
    for (int box : {2188, 1767, 1768}) {
        // Runs only when saving, and only for boxes the page's controls include.
        if (!pDX->m_bSaveAndValidate || !Controls().Has(box))
            continue;
        // A scratch number used for the range check alone; the members of these boxes are texts,
        // which the base exchange below takes in.
        int value = 0;
        DDX_Text(pDX, box, value);
        DDV_MinMaxInt(pDX, value, 0, 1023);
    }
    CVidDecPage::DoDataExchange(pDX);
}

void CVidDecOutputControlPage::UpdateControls()
{
    for (const CFieldControl& plain : kOutputPlainFields)
        Value(plain.id) = static_cast<int>(Field(plain.field));
}

void CVidDecOutputControlPage::UpdateFields()
{
    for (const CFieldControl& plain : kOutputPlainFields)
        SetFieldValue(plain.field, static_cast<DWORD>(Value(plain.id)));
}

// The three values are set even where the chip hides them.
void CVidDecOutputControlPage::OnDefaultValues()
{
    // These are written to the controls, not to the members, and must stand there before
    // ApplyToDevice is called. Each lies within the 0 to 1023 checked in DoDataExchange.
    SetControlText("0", 2188);
    SetControlText("512", 1767);
    SetControlText("512", 1768);
    ApplyToDevice();
}

void CVidDecOutputControlPage::OnVScroll(int code, int position, int controlId)
{
    if (code != SB_THUMBPOSITION)
        return;
    for (const COffset& offset : kOffsets) {
        if (offset.spin != controlId)
            continue;
        // Both members and the edit are brought up to date before the apply. A scroll to position
        // 100 stores 100 for the up-down and -28 for the edit.
        Value(offset.spin) = position & 0xFFFF;
        Value(offset.edit) = Value(offset.spin) - kOffsetZero;
        SetControlText(FormatNumber("%d", Value(offset.edit)), offset.edit);
        ApplyToDevice();
        return;
    }
}
