#include "cmdfile/SaveDatasetDlg.h"

#include "cmdfile/CmdFile.h"
#include "common/DataExchange.h"
#include "res/CmdFileIds.h"

CSaveDatasetDlg::CSaveDatasetDlg(const CCmdFile& cmdFile, QWidget* parent)
    : CDialog(IDD_SAVE_DATASET, parent), m_cmdFile(cmdFile)
{
    OnSelChange(IDC_SAVE_EXISTING, [this] { OnExistingChosen(); });
}

bool CSaveDatasetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int count = m_cmdFile.GetDatasetCount();
    if (count == 0)
        return true;
    for (int i = 0; i < count; ++i)
        AddString(IDC_SAVE_EXISTING, m_cmdFile.GetDatasetName(i));
    SetCurSel(IDC_SAVE_EXISTING, 0);
    if (m_preselected >= 0 && m_preselected < count) {
        SetCurSel(IDC_SAVE_EXISTING, m_preselected);
        m_description = m_cmdFile.GetDatasetName(m_preselected);
        SetDlgItemText(IDC_SAVE_DESCRIPTION, m_description);
    }
    GotoDlgCtrl(IDC_SAVE_DESCRIPTION);
    return true;
}

void CSaveDatasetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SAVE_DESCRIPTION, m_description);
    DDX_Radio(pDX, IDC_SAVE_NON_DEFAULT, m_registerChoice);
}

void CSaveDatasetDlg::OnExistingChosen()
{
    const int selected = GetCurSel(IDC_SAVE_EXISTING);
    if (selected < 0)
        return;
    m_existing = GetItemText(IDC_SAVE_EXISTING, selected);
    m_description = m_existing;
    SetDlgItemText(IDC_SAVE_DESCRIPTION, m_description);
}
