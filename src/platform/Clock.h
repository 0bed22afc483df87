#pragma once
// Time for every busy wait, time-out and delay: the steady clock in the
// program, a manual clock in tests. Never clock(), which counts CPU time here.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

class IClock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~IClock() = default;
    virtual time_point Now() = 0;
    // The caller has just spent d (a port access, say). A real clock has
    // moved by itself; a manual clock moves now.
    virtual void Spend(std::chrono::nanoseconds d) = 0;
    // Gives the processor away for at least d. The system may wake the
    // thread later than that: by about SleepOvershoot() as a rule.
    virtual void Sleep(std::chrono::nanoseconds d) = 0;
    // How much later than asked a sleep ends, as a rule: most sleeps end
    // within this of their time.
    virtual std::chrono::nanoseconds SleepOvershoot() = 0;
    // The processor time the calling thread has used so far: what its work
    // cost, its sleeps not counted.
    virtual std::chrono::nanoseconds ThreadCpuTime() = 0;
};

// How much later than asked sleeps end, learnt from the sleeps themselves,
// as the load of the machine changes: a sleep that ends later than the
// estimate raises it by a quarter of the difference, one that ends sooner
// lowers it by a thirty-second, so that most sleeps end within it. With no
// sleep to learn from it halves every second: a burst of load that made it
// too large to sleep at all does not stop the sleeping for good.
class CSleepOvershootEstimate {
public:
    using time_point = IClock::time_point;
    CSleepOvershootEstimate(std::chrono::nanoseconds first, time_point at);
    std::chrono::nanoseconds At(time_point now) const;
    void Learn(std::chrono::nanoseconds overshoot, time_point at);

private:
    double m_ns;
    time_point m_at;
};

class CSteadyClock final : public IClock {
public:
    time_point Now() override { return std::chrono::steady_clock::now(); }
    void Spend(std::chrono::nanoseconds) override {}
    // Sleeps, and learns from how late it woke.
    void Sleep(std::chrono::nanoseconds d) override;
    // Measured with a few short sleeps the first time it is asked for, then
    // learnt from every sleep.
    std::chrono::nanoseconds SleepOvershoot() override;
    std::chrono::nanoseconds ThreadCpuTime() override;

private:
    CSleepOvershootEstimate& Estimate();

    std::mutex m_mutex;
    std::optional<CSleepOvershootEstimate> m_estimate;
};

// Moves only when told: by Advance, by Spend, by Sleep (the time asked plus
// the overshoot set), or by a fixed step on every reading when an automatic
// step is set. Its processor time moves only by AdvanceThreadCpu, for
// whichever thread reads it. Safe to read from several threads.
class CManualClock final : public IClock {
public:
    time_point Now() override;
    void Spend(std::chrono::nanoseconds d) override { Advance(d); }
    void Sleep(std::chrono::nanoseconds d) override;
    std::chrono::nanoseconds SleepOvershoot() override { return std::chrono::nanoseconds(m_overshoot.load()); }
    std::chrono::nanoseconds ThreadCpuTime() override;
    void AdvanceThreadCpu(std::chrono::nanoseconds d) { m_cpuNs.fetch_add(d.count()); }
    void Advance(std::chrono::nanoseconds d) { m_ns.fetch_add(d.count()); }
    void SetAutoStep(std::chrono::nanoseconds step) { m_autoStep.store(step.count()); }
    // How much later than asked every sleep ends, and what SleepOvershoot
    // reports.
    void SetSleepOvershoot(std::chrono::nanoseconds d) { m_overshoot.store(d.count()); }
    std::chrono::nanoseconds Elapsed() const { return std::chrono::nanoseconds(m_ns.load()); }
    long long Readings() const { return m_readings.load(); }
    long long Sleeps() const { return m_sleeps.load(); }
    // The time the sleeps asked for, overshoot not counted.
    std::chrono::nanoseconds Slept() const { return std::chrono::nanoseconds(m_slept.load()); }

private:
    std::atomic<std::int64_t> m_ns{0};
    std::atomic<std::int64_t> m_autoStep{0};
    std::atomic<long long> m_readings{0};
    std::atomic<std::int64_t> m_overshoot{0};
    std::atomic<long long> m_sleeps{0};
    std::atomic<std::int64_t> m_slept{0};
    std::atomic<std::int64_t> m_cpuNs{0};
};
