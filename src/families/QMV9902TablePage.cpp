/*
 * Runs a whole page from its binding table, with m_values[i] holding the value of m_bindings[i]
 * throughout. UpdateControls copies the bank's fields into m_values and a loading DoDataExchange
 * shows them; a saving exchange reads the controls back, and UpdateFields puts the values into the
 * bank. Toggles and up-downs start an apply themselves, while other edits wait for the next one.
 */
#include "families/QMV9902TablePage.h"

#include "common/DataExchange.h"
#include "common/ScrollCodes.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "res/RegEditIds.h"

namespace {
constexpr const char* kPlus = "+";
constexpr const char* kMinus = "-";
} // namespace

// The span does not copy the table, so the caller's array must live as long as the page.
CQMV9902TablePage::CQMV9902TablePage(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet,
                                     std::span<const CFieldBinding> bindings)
    : CMyPage(templateId, device, pageIndex, sheet), m_bindings(bindings), m_values(bindings.size(), 0)
{
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        const CFieldBinding& b = m_bindings[i];
        if (b.kind == CBindKind::Radio)
            m_values[i] = -1; // nothing checked until the fields arrive
        if (b.kind == CBindKind::Toggle) {
            // The handler captures the index by value and looks the row up again; this holds
            // because neither the table nor m_values changes size.
            OnClicked(b.id, [this, i] {
                const int before = m_values[i];
                m_values[i] = before ? 0 : 1;
                // The button text must change together with the member, since a save takes the
                // toggle's state back through DDX_ToggleText.
                SetToggleText(m_bindings[i].id, m_values[i] != 0, kPlus, kMinus);
                ApplyToDevice();
                // A click the chip did not take (reported) shows what it showed.
                if (ApplyFailed()) {
                    m_values[i] = before;
                    SetToggleText(m_bindings[i].id, before != 0, kPlus, kMinus);
                }
            });
        }
        if (b.kind == CBindKind::SpinEdit)
            OnScroll(b.spin, [this, spin = b.spin](int code, int pos) { OnSpinScroll(spin, code, pos); });
    }
    OnClicked(IDC_READ_ALL, [this] { RefreshFromDevice(); });
}

bool CQMV9902TablePage::HasReadOut(const CFieldBinding& binding) const
{
    // A limit of 0 means that every revision has the field. With a limit of 4, a revision 3 chip
    // gives false, so UpdateControls leaves the value at 0 and the exchange leaves the edit alone.
    return binding.minRevision == 0 || m_device->GetRomVersion() >= binding.minRevision;
}

void CQMV9902TablePage::UpdateControls()
{
    for (std::size_t i = 0; i < m_bindings.size(); ++i)
        if (HasReadOut(m_bindings[i]))
            m_values[i] = static_cast<int>(m_bank0->GetField(static_cast<DWORD>(m_bindings[i].field)));
}

void CQMV9902TablePage::UpdateFields()
{
    // Read-outs are skipped so that a value taken from the chip is not written back to it.
    for (std::size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].kind != CBindKind::ReadOnly)
            m_bank0->SetField(static_cast<DWORD>(m_bindings[i].field), static_cast<DWORD>(m_values[i]));
}

bool CQMV9902TablePage::ExchangeData(bool save)
{
    return UpdateData(save);
}

std::vector<DWORD> CQMV9902TablePage::BoundFields() const
{
    std::vector<DWORD> fields;
    for (const CFieldBinding& b : m_bindings)
        fields.push_back(static_cast<DWORD>(b.field));
    return fields;
}

bool CQMV9902TablePage::OnInitDialog()
{
    for (const CFieldBinding& b : m_bindings) {
        if (b.kind == CBindKind::SpinEdit)
            SetSpinRange(b.spin, b.min, b.max, b.id, b.chars);
        else if (b.kind == CBindKind::Edit)
            LimitText(b.id, b.chars);
    }
    return CMyPage::OnInitDialog();
}

void CQMV9902TablePage::DoDataExchange(CDataExchange* pDX)
{
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        const CFieldBinding& b = m_bindings[i];
        int& value = m_values[i];
        switch (b.kind) {
        case CBindKind::Combo: DDX_CBIndex(pDX, b.id, value); break;
        case CBindKind::Radio: DDX_Radio(pDX, b.id, value); break;
        case CBindKind::Check: DDX_Check(pDX, b.id, value); break;
        case CBindKind::Toggle: {
            // DDX_ToggleText works on a bool, so the member passes through one and comes back as
            // exactly 0 or 1.
            bool state = value != 0;
            DDX_ToggleText(this, pDX, b.id, &state, kPlus, kMinus);
            value = state ? 1 : 0;
            break;
        }
        case CBindKind::SpinEdit:
            if (!pDX->m_bSaveAndValidate)
                SetPos(b.spin, value); // where the next step starts; the edit shows the value itself
            // From here an edit with an up-down is handled like a plain edit, text first and then
            // the range check.
            [[fallthrough]];
        case CBindKind::Edit:
            DDX_Text(pDX, b.id, value);
            DDV_MinMaxInt(pDX, value, b.min, b.max);
            break;
        case CBindKind::ReadOnly:
            if (!pDX->m_bSaveAndValidate && HasReadOut(b))
                DDX_Text(pDX, b.id, value);
            break;
        }
    }
}

void CQMV9902TablePage::OnSpinScroll(int spinId, int code, int position)
{
    // Holding an arrow sends a run of position codes and one end code; acting on the end alone
    // gives one apply per move.
    if (code != SB_ENDSCROLL)
        return;
    OnVScroll(code, position, spinId);
    ApplyToDevice();
}
