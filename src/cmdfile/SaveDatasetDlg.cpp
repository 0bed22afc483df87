/*
 * Asks for the description and register choice of a dataset about to be saved. Picking an existing
 * name copies it into the description box, and OK moves the box's text into m_description and
 * checks it byte by byte, failing the exchange at the first byte a command file line cannot hold.
 * Preselect has to come before the dialog runs, since OnInitDialog reads it.
 */
#include "cmdfile/SaveDatasetDlg.h"

#include "cmdfile/CmdFile.h"
#include "cmdfile/CmdLineReader.h"
#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "res/CmdFileIds.h"

#include <algorithm>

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
    // The default of -1 and an index past the last dataset both skip this block, which leaves the
    // list on its first name.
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
    if (pDX->m_bSaveAndValidate) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed. The
        // message counts from 1: a bad byte at offset 4 is reported as character 5.
        const auto bad = std::ranges::find_if(
            m_description, [](char c) { return !CCmdLineReader::IsTextByte(static_cast<unsigned char>(c)); });
        if (bad != m_description.end()) {
            Ctx().Ui().MessageBox(
                BoxName(IDC_SAVE_DESCRIPTION) +
                    FormatNumber(": the control character 0x%2.2X (character %u) cannot stand in a command file. "
                                 "Type the description without it.",
                                 static_cast<unsigned>(static_cast<unsigned char>(*bad)),
                                 static_cast<unsigned>(bad - m_description.begin() + 1)),
                MsgIcon::Exclamation);
            pDX->Fail();
        }
    }
    DDX_Radio(pDX, IDC_SAVE_NON_DEFAULT, m_registerChoice);
}

std::string CSaveDatasetDlg::BoxName(int id) const
{
    // The description's box has no label of its own beside it.
    return id == IDC_SAVE_DESCRIPTION ? "Description" : CDialog::BoxName(id);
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
