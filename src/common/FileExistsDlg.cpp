/*
 * Each button stores its answer before EndDialog, so GetResult() is already set when the dialog
 * closes.
 */
#include "common/FileExistsDlg.h"

#include "res/CommonIds.h"

CFileExistsDlg::CFileExistsDlg(QWidget* parent) : CDialog(IDD_FILE_EXISTS, parent)
{
    OnClicked(IDOK, [this] {
        m_result = 1;
        EndDialog(IDOK);
    });
    OnClicked(IDC_FILE_EXISTS_YES, [this] {
        m_result = 0;
        EndDialog(IDC_FILE_EXISTS_YES);
    });
}
