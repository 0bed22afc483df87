#include "shell/AboutDlg.h"

#include "common/DataExchange.h"
#include "res/ShellIds.h"
#include "shell/Version.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(IDD_ABOUTBOX, parent), m_version(VersionText()) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_ABOUT_VERSION, m_version);
}
