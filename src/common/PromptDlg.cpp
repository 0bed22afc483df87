/*
 * Shows a message with three buttons, each ending the dialog through Finish with its own result,
 * while the constructor's mask decides at opening which are enabled.
 */
#include "common/PromptDlg.h"

#include "common/TextFit.h"
#include "res/CommonIds.h"

#include <QLabel>
#include <QPushButton>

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
    // Continue is the default; a prompt without it takes Return as Abort.
    const bool abortByDefault = !(m_buttonMask & kContinue) && (m_buttonMask & kAbort);
    // With mask 6 Abort is the default; with mask 4 the default falls to the disabled Continue, so
    // Return does nothing.
    if (auto* abort = Controls().As<QPushButton>(IDCANCEL))
        abort->setDefault(abortByDefault);
    if (auto* carryOn = Controls().As<QPushButton>(IDC_PROMPT_CONTINUE))
        carryOn->setDefault(!abortByDefault);
    return true;
}

void CPromptDlg::Finish(int result)
{
    // Stored before the dialog ends, so GetResult has it once the modal call returns.
    m_result = result;
    EndDialog(result);
}
