/*
 * Moves values between the fields of bank 1, found by name in the sheet's field database, and the
 * dialog's check boxes and hexadecimal edits, by way of two member arrays. UpdateControls fills
 * the arrays from the fields, DoDataExchange carries them to or from the controls, and
 * UpdateFields puts them back into the fields. A member and its table row share one index, so the
 * tables need at least as many rows as the arrays, in matching order.
 */
#include "regedit/Prototype3DYCPage.h"

#include "common/DataExchange.h"
#include "device/DataXfer.h"
#include "regedit/MySheet.h"
#include "res/PrototypeIds.h"
#include "res/RegEditIds.h"

#include <cstdio>
#include <cstdlib>

CPrototype3DYCPage::CPrototype3DYCPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CMyPage(IDD_PROTOTYPE_3DYC, device, pageIndex, sheet)
{
    OnClicked(IDC_READ_ALL, [this] { RefreshFromDevice(); });
}

bool CPrototype3DYCPage::OnInitDialog()
{
    for (const C3DYCEdit& edit : k3DYCEdits)
        LimitText(edit.id, edit.chars);
    return CMyPage::OnInitDialog();
}

void CPrototype3DYCPage::DoDataExchange(CDataExchange* pDX)
{
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        DDX_Check(pDX, k3DYCChecks[i].id, m_checks[i]);
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        DDX_Text(pDX, k3DYCEdits[i].id, m_edits[i]);
}

void CPrototype3DYCPage::UpdateControls()
{
    CRegDB* db = m_sheet->GetRegDB();
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i] = m_bank1->GetFieldByName(db, k3DYCChecks[i].field) != 0 ? 1 : 0;
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        char text[16];
        std::snprintf(text, sizeof text, k3DYCEdits[i].format,
                      static_cast<unsigned long>(m_bank1->GetFieldByName(db, k3DYCEdits[i].field)));
        m_edits[i] = text;
    }
}

void CPrototype3DYCPage::UpdateFields()
{
    CRegDB* db = m_sheet->GetRegDB();
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        m_bank1->SetFieldByName(db, k3DYCChecks[i].field, m_checks[i] != 0 ? 1 : 0);
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        unsigned value = 0;
        // Text that starts with no hexadecimal number, an empty box among them, leaves its field
        // as it was; "1G" stores 1.
        if (std::sscanf(m_edits[i].c_str(), "%X", &value) == 1)
            m_bank1->SetFieldByName(db, k3DYCEdits[i].field, value);
    }
}
