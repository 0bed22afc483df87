/*
 * Offers the caller's names in a combo box and, through the data exchange, keeps the chosen index,
 * which is -1 until then.
 */
#include "common/SiliconRevDlg.h"

#include "common/DataExchange.h"
#include "res/CommonIds.h"

// Only the pointer to the names is kept, so the array must last until the list is filled.
CSiliconRevDlg::CSiliconRevDlg(int itemCount, const char** items, const std::string& caption, QWidget* parent)
    : CDialog(IDD_SILICON_REV, parent), m_caption(caption), m_items(items), m_itemCount(itemCount)
{
}

bool CSiliconRevDlg::OnInitDialog()
{
    // The second entry is the usual choice; a one-entry list has only the first.
    FillCombo(IDC_SILICON_REV_LIST, m_items, m_itemCount, m_itemCount > 1 ? 1 : 0);
    SetWindowText(m_caption);
    return true;
}

void CSiliconRevDlg::FillCombo(int id, const char** items, int count, int initialIndex)
{
    ResetContent(id);
    // A null entry goes in as blank; skipping it would shift the later indexes.
    for (int i = 0; i < count && items; ++i)
        AddString(id, items[i] ? items[i] : "");
    SetCurSel(id, initialIndex);
}

void CSiliconRevDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_SILICON_REV_LIST, m_selection);
}
