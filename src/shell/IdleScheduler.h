#pragma once
// The long-running tools (the continuous I2C test, the VBI FIFO upload, live
// VBI capture, the patch-code verification, the tuner's channel scan and a
// property page's status-bit watch) advance by one bounded step per idle
// call, in a fixed order, on the user-interface thread. A zero-interval
// timer makes the idle calls; it runs only while some step has work and no
// modal dialog is open, so the program uses no processor time when nothing
// is going on. The continuous I2C test yields to the others: it steps only
// after more than 256 idle calls without a user event in between.
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

class CIdleScheduler : public QObject {
public:
    enum class Step {
        ContinuousI2CTest,
        VbiFifoUpload,
        LiveCapture,
        PatchCodeVerification,
        TunerScan,
        StatusWatch,
    };
    static constexpr int kStepCount = 6;
    // Idle calls the continuous I2C test waits for since the last user event.
    static constexpr long kContinuousTestIdleCount = 257;

    // hasWork: whether the tool has something to do now. run: one bounded
    // step of it. A step's I2C errors (CUserException) end that step only;
    // the bus has already reported them. The tuner's scan is one action over
    // many steps: a held bus one of its steps met ends the action, so the
    // steps after it, until the tool has no work, go no further onto the
    // bus (its own failure path then ends it). The other tools' steps are
    // passes of a repeating task, each a run of its own.
    using HasWork = std::function<bool()>;
    using Run = std::function<void()>;

    CIdleScheduler();
    ~CIdleScheduler() override;

    void SetStep(Step step, HasWork hasWork, Run run);
    void ClearStep(Step step);

    // A tool that has just been given work calls this; the idle calls start
    // (counting from 0) unless a modal dialog is open, and then start when it
    // closes.
    void Wake();

    // One idle call with the count of idle calls since the last event; the
    // first (count 0) belongs to the framework. Returns true: the idle loop
    // always asks for more.
    bool OnIdle(long count);

    bool IsRunning() const { return m_timer.isActive(); }
    long IdleCount() const { return m_count; }

protected:
    // Every event from the window system (a key, the mouse) starts the idle
    // count again; a modal dialog that closes lets the idle calls resume.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        HasWork hasWork;
        Run run;
    };
    void Tick();
    // Starts the idle calls where there is work and no modal dialog.
    void Resume();
    bool AnyWork() const;
    void RunStep(Step step);

    std::array<Entry, kStepCount> m_steps;
    // Per step: its action met a held bus and has not ended yet.
    std::array<bool, kStepCount> m_actionHeld{};
    QTimer m_timer;
    long m_count = 0;
    bool m_inStep = false;
    bool m_resumePending = false;
};
