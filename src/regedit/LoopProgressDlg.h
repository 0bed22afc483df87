#pragma once
// The progress of a repeated register command that runs long. The loop
// reports each pass it finishes; once it has run for about a second a small
// window opens that shows the passes done, keeps the program's windows
// painted and takes "Stop" (or Escape, or its close box), after which the
// loop ends at the end of the pass that is running. While it is open the
// program's other windows take no input, so nothing starts beside the loop.
// A pass that met an I2C failure opens it at once: the user, told of the
// failure by its one report, can stop the loop there. The passes after it
// that failed too are counted and told once, at the end.
#include "common/Dialog.h"

#include <chrono>
#include <string>

class CLoopProgressDlg : public CDialog {
public:
    static constexpr std::chrono::milliseconds kShowAfter{1000};
    // How often the open window shows the count and takes the user's input.
    static constexpr std::chrono::milliseconds kRefreshEvery{20};

    // title: the caption of the window, when it opens.
    CLoopProgressDlg(int passes, std::string title);

    // Called after each pass with the number done so far and whether it
    // met an I2C failure; false once the user has asked the loop to stop.
    bool PassDone(int done, bool failed = false);
    // "The next 998 passes failed too." (or "3 of the next 5 passes failed
    // too.") of the passes after the first failed one; empty when none of
    // them failed.
    std::string LaterFailuresText() const;

protected:
    bool OnInitDialog() override;
    void OnCancel() override { m_stop = true; }
    void OnOK() override {}

private:
    void ShowPasses(int done);

    int m_passes;
    std::string m_title;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastRefresh;
    bool m_stop = false;
    bool m_failedOnce = false;
    int m_laterPasses = 0;
    int m_laterFailed = 0;
};
