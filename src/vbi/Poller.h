#pragma once
// The real-time poller: owns the polling worker and offers the bus the pause
// handshake (hold the worker at its wait point, see it idle, let it go).
#include "vbi/MyWinThread.h"

#include <atomic>
#include <memory>

class CPoller {
public:
    CPoller();
    virtual ~CPoller();
    CPoller(const CPoller&) = delete;
    CPoller& operator=(const CPoller&) = delete;

    // The worker has been started and its thread still runs.
    bool IsRunning() const { return m_worker->IsStarted() && m_worker->HasThread(); }
    bool IsOnWorkerThread() const { return m_worker->IsWorkerThread(); }

    // Whether polling may switch the decoder's outputs, and whether they
    // have been set up for the standard last detected.
    void SetPollingAllowed(bool allowed) { m_pollingAllowed = allowed; }
    bool IsPollingAllowed() const { return m_pollingAllowed; }
    void SetStandardApplied(bool applied) { m_standardApplied = applied; }
    bool IsStandardApplied() const { return m_standardApplied; }

protected:
    std::unique_ptr<CMyWinThread> m_worker;

private:
    std::atomic<bool> m_pollingAllowed{false};
    std::atomic<bool> m_standardApplied{false};
};

class CDatasetPoller : public CPoller {
public:
    // Registers with the one I2C bus so that its transactions can pause this
    // poller's worker.
    CDatasetPoller();
    ~CDatasetPoller() override;

    void HoldPolling(bool hold) { m_worker->SetHold(hold); }
    bool IsPollingIdle() const { return m_worker->IsIdle(); }
    void StopWorker() { m_worker->StopPolling(); }
    CMyWinThread& Worker() { return *m_worker; }
};
