/*
 * Moves the scaler settings between the chip's fields and the page's controls. UpdateControls
 * fills the control values and UpdateFields writes them back; the check boxes and the AVID pair
 * use the page's own field access, the frame lists and the remaining edits use m_bank1. The AVID
 * codes are written from the up-down positions, so a typed number counts only once OnTyped has
 * moved its up-down. A scroll that comes to rest applies the page at once, while typing and the
 * three select-all buttons leave that to a later apply.
 */
#include "decoder/VidDecScalerPage.h"

#include "common/NumberText.h"
#include "common/ScrollCodes.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "res/VidDecIds.h"

#include <cstdlib>

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr DWORD kFirstFrameField = 85;
constexpr DWORD kNoSelection = 3;

constexpr M kScalerMembers[] = {
    {2534, D::Check}, {2536, D::Check}, {2535, D::Check}, {2531, D::Check}, {2533, D::Check}, {2532, D::Check},
    {2537, D::Int},   {2538, D::Spin},  {2539, D::Int},   {2540, D::Spin},  {2508, D::Combo, -1},
    {2509, D::Combo, -1}, {2511, D::Combo, -1}, {2512, D::Combo, -1}, {2513, D::Combo, -1}, {2514, D::Combo, -1},
    {2515, D::Combo, -1}, {2516, D::Combo, -1}, {2517, D::Combo, -1}, {2518, D::Combo, -1}, {2519, D::Combo, -1},
    {2520, D::Combo, -1}, {2521, D::Combo, -1}, {2522, D::Combo, -1}, {2523, D::Combo, -1}, {2524, D::Combo, -1},
    {2529, D::Int},   {2530, D::Int},   {2527, D::Int},   {2528, D::Int},   {2541, D::Int},
};

// Check boxes and their direct fields, in the order of the apply.
struct CCheckField {
    int id;
    DWORD field;
};
constexpr CCheckField kChecks[] = {{2534, 552}, {2536, 553}, {2535, 554}, {2531, 555}, {2533, 556}, {2532, 557}};
// Edits of the indirect bank: data identifiers and the frame count.
constexpr CCheckField kIndirectEdits[] = {{2529, 102}, {2530, 103}, {2527, 104}, {2528, 105}, {2541, 101}};
// AVID edit, up-down and direct field.
struct CAvid {
    int edit;
    int spin;
    DWORD field;
};
constexpr CAvid kAvids[] = {{CVidDecScalerPage::kAvidStartEdit, CVidDecScalerPage::kAvidStartSpin, 558},
                            {CVidDecScalerPage::kAvidStopEdit, CVidDecScalerPage::kAvidStopSpin, 559}};

} // namespace

CVidDecScalerPage::CVidDecScalerPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_SCALER, device, pageIndex, sheet, kScalerMembers)
{
    for (const CCheckField& edit : kIndirectEdits)
        SetValueRange(edit.id, 0, 15);
    for (const CAvid& avid : kAvids) {
        // Adding 512 to this range gives exactly the 0 to 1023 of the up-down set in OnInitDialog;
        // the two ranges have to change together.
        SetValueRange(avid.edit, -512, 511);
        RouteVScroll(avid.spin);
        OnEditChange(avid.edit, [this, avid] { OnTyped(avid.edit, avid.spin); });
    }
    // The button ids do not follow the list entries: 2525 picks entry 2 and 2526 picks entry 1.
    OnClicked(2510, [this] { SelectAll(0); });
    OnClicked(2525, [this] { SelectAll(2); });
    OnClicked(2526, [this] { SelectAll(1); });
}

bool CVidDecScalerPage::OnInitDialog()
{
    for (const CAvid& avid : kAvids)
        SetSpinRange(avid.spin, 0, 1023, avid.edit, 4);
    return CVidDecPage::OnInitDialog();
}

int CVidDecScalerPage::CodeToPosition(DWORD code)
{
    // Only ten bits count. Code 0 gives position 512 (shown 0), code 1023 gives 511 (shown -1) and
    // code 512 gives 0 (shown -512).
    code &= 0x3FF;
    return static_cast<int>(code < 512 ? code + 512 : code - 512);
}

DWORD CVidDecScalerPage::PositionToCode(int position)
{
    // Inverse of CodeToPosition: position 508, shown as -4, gives code 1020. The position is not
    // masked here, so it must already lie in 0 to 1023.
    return static_cast<DWORD>(position < 512 ? position + 512 : position - 512);
}

void CVidDecScalerPage::UpdateControls()
{
    for (const CCheckField& check : kChecks)
        Value(check.id) = static_cast<int>(Field(check.field));
    for (const CAvid& avid : kAvids) {
        Value(avid.spin) = CodeToPosition(Field(avid.field));
        // Derived from the position just stored, so both controls agree: code 1020 gives position
        // 508 and the edit shows -4.
        Value(avid.edit) = Value(avid.spin) - 512;
    }
    for (int frame = 0; frame < 16; ++frame) {
        const DWORD code = m_bank1->GetField(kFirstFrameField + static_cast<DWORD>(frame));
        Value(kFrames[frame]) = code == kNoSelection ? -1 : static_cast<int>(code);
    }
    for (const CCheckField& edit : kIndirectEdits)
        Value(edit.id) = static_cast<int>(m_bank1->GetField(edit.field));
}

void CVidDecScalerPage::UpdateFields()
{
    for (const CCheckField& check : kChecks)
        SetFieldValue(check.field, static_cast<DWORD>(Value(check.id)));
    for (const CAvid& avid : kAvids)
        SetFieldValue(avid.field, PositionToCode(Value(avid.spin)));
    for (int frame = 0; frame < 16; ++frame) {
        const int index = Value(kFrames[frame]);
        // A negative index goes back as 3, so a list without a selection does not turn into entry
        // 0 or an out-of-range code.
        m_bank1->SetField(kFirstFrameField + static_cast<DWORD>(frame),
                          index >= 0 ? static_cast<DWORD>(index) : kNoSelection);
    }
    for (const CCheckField& edit : kIndirectEdits)
        m_bank1->SetField(edit.field, static_cast<DWORD>(Value(edit.id)));
}

// The lists only: nothing goes to the chip before the next apply.
void CVidDecScalerPage::SelectAll(int entry)
{
    for (int list : kFrames)
        if (Control(list))
            SetCurSel(list, entry);
}

void CVidDecScalerPage::OnVScroll(int code, int position, int scrollBarId)
{
    if (code != SB_THUMBPOSITION)
        return;
    for (const CAvid& avid : kAvids) {
        if (avid.spin != scrollBarId)
            continue;
        // Setting the text can raise the edit's change handler; with the flag up OnTyped returns
        // at once instead of moving the up-down from its own text.
        m_typing = true;
        SetControlText(FormatNumber("%d", (position & 0xFFFF) - 512), avid.edit);
        m_typing = false;
    }
    ApplyToDevice();
}

// A typed value is held to -512..511 (and the edit says so); a lone "-" is
// the start of a number and leaves the up-down.
void CVidDecScalerPage::OnTyped(int edit, int spin)
{
    if (m_typing || !Control(edit))
        return;
    const std::string text = GetDlgItemText(edit);
    if (text == "-")
        return;
    // Text without a leading number parses as 0, so an emptied box puts the up-down at 512. Typing
    // 600 moves it to 1023, the position of 511, while the box still reads 600.
    const int typed = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    // The box keeps what was typed: a number past the range is refused by
    // the apply, naming the box.
    SetPos(spin, Clamp(typed, -512, 511) + 512);
}
