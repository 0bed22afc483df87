#include "common/PromptDlg.h"

#include "common/TextFit.h"
#include "res/CommonIds.h"

#include <QLabel>

CPromptDlg::CPromptDlg(int buttonMask, QWidget* parent) : CDialog(IDD_PROMPT, parent), m_buttonMask(buttonMask)
{
    OnClicked(IDC_PROMPT_CONTINUE, [this] { Finish(kContinue); });
    OnClicked(IDCANCEL, [this] { Finish(kAbort); });
    OnClicked(IDC_EXIT_PROGRAM, [this] { Finish(kExitProgram); });
}

bool CPromptDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PROMPT_TEXT, m_message);
    FitLabelText(Controls().As<QLabel>(IDC_PROMPT_TEXT));
    EnableDlgItem(IDC_PROMPT_CONTINUE, m_buttonMask & 1);
    EnableDlgItem(IDCANCEL, m_buttonMask & 2);
    EnableDlgItem(IDC_EXIT_PROGRAM, m_buttonMask & 4);
    return true;
}

void CPromptDlg::Finish(int result)
{
    m_result = result;
    EndDialog(result);
}
