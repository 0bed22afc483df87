#pragma once
// The polling worker thread and the flags it shares with the rest of the
// system. The worker loops until told to stop: it waits 1 ms at its wait
// point (idle), and longer after a pass that cost the processor much (at a
// slow bit rate a pass spins through many half-bit waits), stays there
// while a bus transaction holds it or while an I2C report raised earlier
// waits for the user's answer, then runs each job of its job block once. A
// job that hands an I2C failure to the bus's report ends the pass and the
// worker: polling is held, one report for the run, until it is started
// again. So does a clock held past its time-out that another thread met
// while the worker ran.
#include "platform/WinTypes.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class IClock;

class CMyWinThread {
public:
    static constexpr int kStopTimeoutMs = 1000;
    static constexpr int kJobCount = 3;
    static constexpr int kMaxJobSlots = 7;

    // One job: its type (1 video-standard auto-switch, 2 line-count
    // correction, 3 capture log; 0 none) and the device slotList it works on.
    struct CJob {
        DWORD type = 0;
        std::array<DWORD, kMaxJobSlots> slotList{};
        DWORD slotCount = 0;
    };
    using CJobBlock = std::array<CJob, kJobCount>;
    // Runs one job of a pass; an exception that leaves it ends polling.
    using JobRunner = std::function<void(DWORD type, const DWORD* slotList, DWORD count)>;

    CMyWinThread() = default;
    ~CMyWinThread();
    CMyWinThread(const CMyWinThread&) = delete;
    CMyWinThread& operator=(const CMyWinThread&) = delete;

    // Starts the worker on the job block; nothing when it is started or
    // its thread still runs.
    void StartPolling(const CJobBlock& jobs, JobRunner runner);
    // The same with one job whose every pass calls `pass`.
    void StartPolling(std::function<void()> pass);
    // Asks the worker to end and waits for it at most kStopTimeoutMs.
    void StopPolling();
    // Asks the worker to end and waits until its thread has ended, however
    // long the pass it is in takes (a clock a slave stretches is given up at
    // its time-out): for an owner about to go, whose parts the pass uses.
    void EndPolling();
    // Runs on the user-interface thread after a job failed and the worker
    // ended, once the user has been told.
    void SetFailureHandler(std::function<void()> handler) { m_onFailure = std::move(handler); }
    // Runs on the user-interface thread after a job's I2C failure was
    // reported and the worker ended.
    void SetHeldHandler(std::function<void()> handler) { m_onHeld = std::move(handler); }

    // How a pass over the jobs ended: every job ran; a job's I2C failure was
    // reported (polling holds); an exception left a job (polling ends).
    enum class PassEnd { Done, Held, Failed };
    // One pass of the worker: the jobs in order, on the calling thread, as
    // one report run. The first job that fails ends the pass.
    static PassEnd RunPass(const CJobBlock& jobs, const JobRunner& runner);

    // The worker's share of a core: a pass starts no sooner than
    // kPeriodPerCpu times the processor time the worker used since the
    // last pass started (that pass and the waits after it) has gone by
    // since then, so polling keeps under a tenth of a core at every bit
    // rate. A pass that costs little waits kMinWait only.
    static constexpr int kPeriodPerCpu = 13;
    static constexpr std::chrono::milliseconds kMinWait{1};

    bool IsStarted() const { return m_started; }
    bool HasThread() const { return m_alive; }
    void SetHold(bool hold) { m_hold = hold; }
    bool IsHeld() const { return m_hold; }
    bool IsIdle() const { return m_idle; }
    bool IsWorkerThread() const { return std::this_thread::get_id() == m_threadId.load(); }

private:
    // The worker's loop; its rests are measured on `clock`, the program's
    // clock when it was started.
    void Run(CJobBlock jobs, JobRunner runner, IClock* clock);
    // The start of the last pass on the clock, and the thread's processor
    // time then.
    struct CPassStart {
        std::chrono::steady_clock::time_point at{};
        std::chrono::nanoseconds cpu{0};
    };
    // Waits, idle, until that pass has had its period, or a stop.
    void RestAfterPass(IClock& clock, const CPassStart& pass);
    void SetStop();
    // An I2C report or prompt handed to the user interface is not answered.
    static bool AwaitsAnswer();
    // Clock time-outs the bus has met so far, on any thread.
    static unsigned HeldClocks();
    void Join();

    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_alive{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_hold{false};
    std::atomic<bool> m_idle{true};
    std::atomic<bool> m_started{false};
    std::atomic<std::thread::id> m_threadId{};
    // Wakes a resting worker for a stop.
    std::mutex m_restMutex;
    std::condition_variable m_restWake;
    std::function<void()> m_onFailure;
    std::function<void()> m_onHeld;
    std::thread m_thread;
};
