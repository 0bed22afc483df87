#pragma once
// The progress of a repeated register command that runs long. The loop
// reports each pass it finishes; once it has run for about a second a small
// window opens that shows the passes done, keeps the program's windows
// painted and takes "Stop" (or Escape, or its close box), after which the
// loop ends at the end of the pass that is running. While it is open the
// program's other windows take no input, so nothing starts beside the loop;
// but what the user types goes on to the box he was typing in, in the
// window the loop runs for, those keys typed before it opened too.
// A pass that met an I2C failure opens it at once: the user, told of the
// failure by its one report, can stop the loop there. The passes after it
// that failed too are counted and told once, at the end. While it lives it
// is the running long task's progress: a long step within a pass (a wait, a
// device's register test) keeps the windows painting through it, and a wait
// ends early when the user stops.
#include "common/Dialog.h"
#include "common/LongTask.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>

class CProgressKeys;

class CLoopProgressDlg : public CDialog, public ILongTaskProgress {
public:
    static constexpr std::chrono::milliseconds kShowAfter{1000};
    // How often the open window shows the count and takes the user's input.
    static constexpr std::chrono::milliseconds kRefreshEvery{20};

    // title: the caption of the window, when it opens; unit: what one pass
    // is called in its count ("Pass 3 of 999").
    CLoopProgressDlg(int passes, std::string title, std::string unit = "Pass");
    ~CLoopProgressDlg() override;

    // Called after each pass with the number done so far and whether it
    // met an I2C failure; false once the user has asked the loop to stop.
    bool PassDone(int done, bool failed = false) override;
    // "The next 998 passes failed too." (or "3 of the next 5 passes failed
    // too.") of the passes after the first failed one; empty when none of
    // them failed.
    std::string LaterFailuresText() const;

    void Pulse() override;
    bool StopAsked() const override { return m_stop; }
    // The passes done when the loop last said so.
    int Done() const { return m_done; }
    // Whether the window opened: its closing activates the window the loop
    // runs for again.
    bool WasShown() const { return m_shown; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override { m_stop = true; }
    void OnOK() override {}

private:
    // Opens the window after its time (at once when asked), shows the count
    // and takes the user's input, at most every kRefreshEvery unless asked.
    void Refresh(bool openNow, bool takeInputNow);
    void ShowPasses(int done);

    int m_passes;
    std::string m_title;
    std::string m_unit;
    int m_done = 0;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastRefresh;
    bool m_stop = false;
    bool m_shown = false;
    bool m_failedOnce = false;
    int m_laterPasses = 0;
    int m_laterFailed = 0;
    // The window active when the loop began, and what hands it the keys
    // typed while the progress window is open.
    QPointer<QWidget> m_served;
    std::unique_ptr<CProgressKeys> m_keys;
    CLongTaskScope m_running{this}; // last: named once the rest stands, gone first
};
