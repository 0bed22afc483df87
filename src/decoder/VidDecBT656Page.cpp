/*
 * Exchanges the BT.656 options with their device fields, the switch and check boxes through one
 * table and the output mode separately because it needs a range check.
 */
#include "decoder/VidDecBT656Page.h"

#include "res/VidDecIds.h"

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr M kBT656Members[] = {
    {CVidDecBT656Page::kOutputMode, D::Combo, -1},
    {CVidDecBT656Page::kAncillary, D::Toggle, 0, "ENABLED", "DISABLED"},
    {2544, D::Check},
    {2545, D::Check},
    {2546, D::Check},
};

struct CField {
    int id;
    DWORD field;
};
// Both directions loop over this table, so an entry added here is read and written alike.
constexpr CField kFields[] = {{CVidDecBT656Page::kAncillary, 564}, {2544, 565}, {2545, 566}, {2546, 567}};
constexpr DWORD kOutputModeField = 568;

} // namespace

CVidDecBT656Page::CVidDecBT656Page(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_BT656, device, pageIndex, sheet, kBT656Members)
{
}

void CVidDecBT656Page::UpdateControls()
{
    for (const CField& f : kFields)
        Value(f.id) = static_cast<int>(Field(f.field));
    const DWORD mode = Field(kOutputModeField);
    // Modes 0 to 4 select an entry; 5 or more leaves the combo without a selection.
    Value(kOutputMode) = mode < 5 ? static_cast<int>(mode) : -1;
}

// An output mode no entry stands for stays as the chip has it.
void CVidDecBT656Page::UpdateFields()
{
    for (const CField& f : kFields)
        SetFieldValue(f.field, static_cast<DWORD>(Value(f.id)));
    // Cast to DWORD, -1 would become 0xFFFFFFFF, so it must not reach the field.
    if (Value(kOutputMode) >= 0)
        SetFieldValue(kOutputModeField, static_cast<DWORD>(Value(kOutputMode)));
}
