#pragma once
// Asks for one of the caller's silicon revision names, under the caller's
// caption. The list opens on the second name (on the only one when there is
// just one).
#include "common/Dialog.h"

class CSiliconRevDlg : public CDialog {
public:
    CSiliconRevDlg(int itemCount, const char** items, const std::string& caption, QWidget* parent = nullptr);
    int GetRevision() const { return m_selection; }
    void FillCombo(int id, const char** items, int count, int initialIndex);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_selection = -1;
    std::string m_caption;
    const char** m_items;
    int m_itemCount;
};
