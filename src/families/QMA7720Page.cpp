/*
 * Supplies what the derived pages share: field access through bank 0, lambdas bound to control
 * events, and the mapping between a value and override bit pair and a radio choice. A bound lambda
 * keeps the page pointer and, for a toggle, the address of the caller's bool, so both must outlive
 * the binding.
 */
#include "families/QMA7720Page.h"

#include "device/DataXfer.h"
#include "families/FamQMA7720.h"
#include "res/RegEditIds.h"

CQMA7720Page::CQMA7720Page(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CMyPage(templateId, device, pageIndex, sheet)
{
    OnClicked(IDC_READ_ALL, [this] { RefreshFromDevice(); });
}

int CQMA7720Page::ChoiceOf(DWORD value, DWORD override)
{
    // A clear override decides alone: v 1 with o 0 reads as 2, and storing choice 2 again turns v
    // into 0.
    if (override == 0)
        return 2;
    return value != 0 ? 1 : 0;
}

void CQMA7720Page::BitsOfChoice(int choice, DWORD* value, DWORD* override)
{
    switch (choice) {
    case 0: *value = 0, *override = 1; break;
    case 1: *value = 1, *override = 1; break;
    case 2: *value = 0, *override = 0; break;
    default: break;
    }
}

DWORD CQMA7720Page::Field(DWORD field) const
{
    return m_bank0->GetField(field);
}

void CQMA7720Page::SetFieldValue(DWORD field, DWORD value)
{
    m_bank0->SetField(field, value);
}

bool CQMA7720Page::IsDvbBoard() const
{
    const auto* family = dynamic_cast<const CFamQMA7720*>(m_device);
    return family != nullptr && family->IsDvbBoard();
}

void CQMA7720Page::BindSpinBox(int spinId, int boxId)
{
    OnEditChange(boxId, [this, spinId, boxId] { EditToSpinPos(spinId, boxId); });
    OnScroll(spinId, [this, spinId, boxId](int, int) {
        SetControlText(std::to_string(GetPos(spinId)), boxId);
        ApplyToDevice();
    });
}

void CQMA7720Page::BindToggle(int id, bool* state, const char* onText, const char* offText)
{
    OnClicked(id, [this, id, state, onText, offText] {
        *state = !*state;
        SetToggleText(id, *state, onText, offText);
        ApplyToDevice();
    });
}
