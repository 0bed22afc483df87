#pragma once
// A clock for tests of threads that wait on the module's clock.
#include "platform/Clock.h"

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

// The module's clock, read through this: on one thread, at its n-th reading
// after Arm, the thread is away (the hook runs) before or after it reads.
class CAwayClock final : public IClock {
public:
    explicit CAwayClock(IClock& inner) : m_inner(inner) {}
    void Arm(int reading, bool afterReading, std::function<void()> away, std::function<void()> everyLater)
    {
        m_thread = std::this_thread::get_id();
        m_readings = 0;
        m_at = reading;
        m_after = afterReading;
        m_away = std::move(away);
        m_later = std::move(everyLater);
    }
    time_point Now() override
    {
        if (std::this_thread::get_id() != m_thread)
            return m_inner.Now();
        const int reading = ++m_readings;
        if (reading > m_at && m_later)
            m_later();
        if (reading == m_at && !m_after)
            m_away();
        const time_point now = m_inner.Now();
        if (reading == m_at && m_after)
            m_away();
        return now;
    }
    void Spend(std::chrono::nanoseconds d) override { m_inner.Spend(d); }
    void Sleep(std::chrono::nanoseconds d) override { m_inner.Sleep(d); }
    std::chrono::nanoseconds SleepOvershoot() override { return m_inner.SleepOvershoot(); }
    std::chrono::nanoseconds ThreadCpuTime() override { return m_inner.ThreadCpuTime(); }

private:
    IClock& m_inner;
    std::atomic<std::thread::id> m_thread{};
    int m_readings = 0;
    int m_at = 0;
    bool m_after = false;
    std::function<void()> m_away;
    std::function<void()> m_later;
};
