#pragma once
// Time for every busy wait, time-out and delay: the steady clock in the
// program, a manual clock in tests. Never clock(), which counts CPU time here.
#include <atomic>
#include <chrono>
#include <cstdint>

class IClock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~IClock() = default;
    virtual time_point Now() = 0;
    // The caller has just spent d (a port access, say). A real clock has
    // moved by itself; a manual clock moves now.
    virtual void Spend(std::chrono::nanoseconds d) = 0;
};

class CSteadyClock final : public IClock {
public:
    time_point Now() override { return std::chrono::steady_clock::now(); }
    void Spend(std::chrono::nanoseconds) override {}
};

// Moves only when told: by Advance, by Spend, or by a fixed step on every
// reading when an automatic step is set. Safe to read from several threads.
class CManualClock final : public IClock {
public:
    time_point Now() override;
    void Spend(std::chrono::nanoseconds d) override { Advance(d); }
    void Advance(std::chrono::nanoseconds d) { m_ns.fetch_add(d.count()); }
    void SetAutoStep(std::chrono::nanoseconds step) { m_autoStep.store(step.count()); }
    std::chrono::nanoseconds Elapsed() const { return std::chrono::nanoseconds(m_ns.load()); }
    long long Readings() const { return m_readings.load(); }

private:
    std::atomic<std::int64_t> m_ns{0};
    std::atomic<std::int64_t> m_autoStep{0};
    std::atomic<long long> m_readings{0};
};
