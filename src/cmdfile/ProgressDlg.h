#pragma once
// The small modeless window that shows how far the loading of a command file
// has come: a bar in percent, "Read" N "of" M "bytes." and a message line.
// Its owner creates it and destroys it; the user cannot close it. Values set
// while the window is closed show when it opens.
#include "common/Dialog.h"

#include <string>

class CProgressDlg : public CDialog {
public:
    CProgressDlg();

    // Builds and shows the window, without a parent. Returns true when the
    // window exists.
    bool Create();

    void SetTotal(unsigned total);
    // Ignored while the total is 0.
    void SetPosition(unsigned position);
    void SetMessage(const std::string& message);
    // Shows or hides the bar and the counters together.
    void ShowCounters(bool show);

    unsigned GetPosition() const { return m_position; }
    unsigned GetTotal() const { return m_total; }
    int GetPercent() const { return m_percent; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    std::string m_positionText = "0";
    std::string m_totalText = "1";
    std::string m_message;
    unsigned m_position = 0;
    unsigned m_total = 1;
    int m_percent = 0;
};
