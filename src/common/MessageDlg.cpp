/*
 * Runs a modal message box whose text is stored first, then put in the field by the data exchange
 * and measured there to size it.
 */
#include "common/MessageDlg.h"

#include "common/DataExchange.h"
#include "common/TextFit.h"
#include "res/CommonIds.h"

#include <QPlainTextEdit>

CMessageDlg::CMessageDlg(bool showDontDisplay, QWidget* parent)
    : CDialog(IDD_MESSAGE, parent), m_showDontDisplay(showDontDisplay)
{
}

void CMessageDlg::ShowMessage(const std::string& text)
{
    m_text = text;
    DoModal();
}

bool CMessageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowDlgItem(IDC_MESSAGE_DONT_DISPLAY, m_showDontDisplay);
    FitTextEdit(Controls().As<QPlainTextEdit>(IDC_MESSAGE_TEXT));
    return true;
}

void CMessageDlg::DoDataExchange(CDataExchange* pDX)
{
    // The exchange works on a copy, so nothing read back from the field can alter m_text, which
    // ScriptText returns.
    std::string shown = m_text;
    DDX_Text(pDX, IDC_MESSAGE_TEXT, shown);
    DDX_Check(pDX, IDC_MESSAGE_DONT_DISPLAY, m_dontDisplay);
}

void ReportMessage(const std::string& text)
{
    CMessageDlg dialog(false);
    dialog.ShowMessage(text);
}
