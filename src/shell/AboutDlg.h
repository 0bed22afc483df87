#pragma once
// Help / About Lumbra: the program's version.
#include "common/Dialog.h"

#include <string>

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string m_version;
};
