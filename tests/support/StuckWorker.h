#pragma once
// A polling worker that sits inside a pass with no sign of life on the bus,
// never coming to its wait point, until the test lets it go.
#include "vbi/Poller.h"

#include <atomic>
#include <thread>

class CStuckWorker {
public:
    CStuckWorker()
    {
        m_poller.Worker().StartPolling([this] {
            m_inPass = true;
            while (!m_release)
                std::this_thread::yield();
        });
        while (!m_inPass)
            std::this_thread::yield();
    }
    ~CStuckWorker() { Release(); }
    CStuckWorker(const CStuckWorker&) = delete;
    CStuckWorker& operator=(const CStuckWorker&) = delete;

    // Lets the pass end and the worker stop.
    void Release()
    {
        if (m_release.exchange(true))
            return;
        m_poller.StopWorker();
    }

private:
    std::atomic<bool> m_inPass{false};
    std::atomic<bool> m_release{false};
    CDatasetPoller m_poller;
};
