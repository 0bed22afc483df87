#pragma once
// The polling worker thread and the flags it shares with the rest of the
// system. The worker loops until told to stop: it waits 1 ms at its wait
// point (idle), stays there while a bus transaction holds it, then runs one
// pass of its jobs.
#include <atomic>
#include <functional>
#include <thread>

class CMyWinThread {
public:
    using Pass = std::function<void()>;

    static constexpr int kStopTimeoutMs = 1000;

    CMyWinThread() = default;
    ~CMyWinThread();
    CMyWinThread(const CMyWinThread&) = delete;
    CMyWinThread& operator=(const CMyWinThread&) = delete;

    // Starts the worker on one pass of jobs; nothing when it already runs.
    void StartPolling(Pass pass);
    // Asks the worker to end and waits for it at most kStopTimeoutMs.
    void StopPolling();

    bool IsStarted() const { return m_started; }
    bool HasThread() const { return m_alive; }
    void SetHold(bool hold) { m_hold = hold; }
    bool IsIdle() const { return m_idle; }
    bool IsWorkerThread() const { return std::this_thread::get_id() == m_threadId.load(); }

private:
    void Run(Pass pass);
    void Join();

    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_alive{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_hold{false};
    std::atomic<bool> m_idle{true};
    std::atomic<bool> m_started{false};
    std::atomic<std::thread::id> m_threadId{};
    std::thread m_thread;
};
