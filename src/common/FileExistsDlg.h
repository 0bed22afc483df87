#pragma once
// "The specified file already exists." / "Replace existing file?" with No
// (the default) and Yes. The result is 1 for No, 0 for Yes, -1 before a
// button was pressed.
#include "common/Dialog.h"

class CFileExistsDlg : public CDialog {
public:
    explicit CFileExistsDlg(QWidget* parent = nullptr);
    int GetResult() const { return m_result; }

private:
    int m_result = -1;
};
