/*
 * Shows the message given before the dialog opens and ends with the constant of the button
 * pressed; ticking the box acts at once, whichever button follows.
 */
#include "common/I2CErrorDlg.h"

#include "common/TextFit.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "res/CommonIds.h"

#include <QLabel>

CI2CErrorDlg::CI2CErrorDlg(bool showIgnoreBox, QWidget* parent)
    : CDialog(IDD_I2C_ERROR, parent), m_showIgnoreBox(showIgnoreBox)
{
    OnClicked(IDC_I2C_ERROR_IGNORE_ACK, [this] { OnIgnoreAck(); });
    OnClicked(IDCANCEL, [this] { Finish(kContinue); });
    OnClicked(IDC_EXIT_PROGRAM, [this] { Finish(kExitProgram); });
}

bool CI2CErrorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_I2C_ERROR_TEXT, m_message);
    // Fitting needs the final text, so it comes after SetDlgItemText.
    FitLabelText(Controls().As<QLabel>(IDC_I2C_ERROR_TEXT));
    ShowDlgItem(IDC_I2C_ERROR_IGNORE_ACK, m_showIgnoreBox);
    return true;
}

void CI2CErrorDlg::OnIgnoreAck()
{
    m_ignoreAck = !m_ignoreAck;
    if (!m_ignoreAck)
        return;
    // A custom action replaces the two bus calls rather than adding to them.
    if (m_ignoreAction) {
        m_ignoreAction();
    } else if (CI2CBus* bus = Ctx().Bus()) {
        bus->SetCheckAck(false);
        bus->SetReportErrors(false);
    }
}

void CI2CErrorDlg::Finish(int result)
{
    m_result = result;
    EndDialog(result);
}
