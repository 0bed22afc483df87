#pragma once
// Help / About Lumbra: the product icon and the program's version.
#include "common/Dialog.h"

#include <string>

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string m_version;
};
