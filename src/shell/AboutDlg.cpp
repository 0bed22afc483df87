/*
 * Fetches the version text at construction, so the data exchange has it to show, and sets the icon
 * only if the IDC_ABOUT_ICON control is a QLabel.
 */
#include "shell/AboutDlg.h"

#include "common/DataExchange.h"
#include "res/Icons.h"
#include "res/ShellIds.h"
#include "shell/Version.h"

#include <QLabel>
#include <QPixmap>

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(IDD_ABOUTBOX, parent), m_version(VersionText()) {}

bool CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* icon = qobject_cast<QLabel*>(GetDlgItem(IDC_ABOUT_ICON)))
        icon->setPixmap(QPixmap::fromImage(LoadIconImage(IDR_MAINFRAME)));
    return true;
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_ABOUT_VERSION, m_version);
}
