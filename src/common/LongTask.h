#pragma once
// A task that runs long on the window's thread (a loop of register commands,
// the system I2C test, the records of a dataset) names its progress window
// here while it runs. A step within it that may take long by itself (a
// WAIT, the wait after a reset, one device's register test) pulses it, so
// that the windows go on painting and the user's Stop is taken; a wait
// asks whether the user stopped the task and ends early when so. Off the
// window's thread, or with no task running, both do nothing.
class ILongTaskProgress {
public:
    virtual ~ILongTaskProgress() = default;
    // Opens the window once the task has run for a while, shows it and
    // takes the user's input now and then.
    virtual void Pulse() = 0;
    virtual bool StopAsked() const = 0;
    // One step of the task is done (`done` of them so far); false once the
    // user has asked the task to stop.
    virtual bool PassDone(int done, bool failed) = 0;
};

namespace LongTask {
// Keeps the windows painting while a long step runs.
void Pulse();
// Whether the user asked the running task to stop.
[[nodiscard]] bool StopAsked();
// A step of the running task is done (`done` so far): its count is shown;
// false once the user has asked the task to stop, true with no task.
[[nodiscard]] bool StepDone(int done);
} // namespace LongTask

// Names `progress` as the running task's for its lifetime; the task it
// interrupted (a loop within a loop) is named again after it.
class CLongTaskScope {
public:
    explicit CLongTaskScope(ILongTaskProgress* progress);
    ~CLongTaskScope();
    CLongTaskScope(const CLongTaskScope&) = delete;
    CLongTaskScope& operator=(const CLongTaskScope&) = delete;

private:
    ILongTaskProgress* m_previous;
};
