#include "platform/Clock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <sys/prctl.h>
#include <thread>

namespace {

// The kernel may let a sleep run on by the thread's timer slack (50 us by
// default) to group wake-ups; the delays of the bus ask for tens of
// microseconds, so the sleeping threads ask for the least slack. A refusal
// leaves the default, which the measured overshoot then takes in.
void TightenTimerSlack()
{
    thread_local bool tightened = false;
    if (tightened)
        return;
    tightened = true;
    static_cast<void>(prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL));
}

void SleepOnSteadyClock(std::chrono::nanoseconds d)
{
    TightenTimerSlack();
    std::this_thread::sleep_for(d);
}

// Sleeps as long as a half-bit of the slowest rates and keeps the ninth
// overshoot of ten.
std::chrono::nanoseconds MeasureSleepOvershoot()
{
    constexpr std::chrono::microseconds kProbe(50);
    std::array<std::chrono::nanoseconds, 20> overshoots{};
    for (std::chrono::nanoseconds& overshoot : overshoots) {
        const auto start = std::chrono::steady_clock::now();
        SleepOnSteadyClock(kProbe);
        overshoot = std::max(std::chrono::nanoseconds(0), std::chrono::steady_clock::now() - start - kProbe);
    }
    std::sort(overshoots.begin(), overshoots.end());
    return overshoots[overshoots.size() * 9 / 10];
}

} // namespace

CSleepOvershootEstimate::CSleepOvershootEstimate(std::chrono::nanoseconds first, time_point at)
    : m_ns(static_cast<double>(first.count())), m_at(at)
{
}

std::chrono::nanoseconds CSleepOvershootEstimate::At(time_point now) const
{
    const double seconds = std::chrono::duration<double>(now - m_at).count();
    const double halved = seconds > 0.0 ? m_ns * std::exp2(-seconds) : m_ns;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(halved));
}

void CSleepOvershootEstimate::Learn(std::chrono::nanoseconds overshoot, time_point at)
{
    const double now = static_cast<double>(At(at).count());
    const double sample = static_cast<double>(overshoot.count());
    m_ns = sample > now ? now + (sample - now) / 4.0 : now - (now - sample) / 32.0;
    m_at = at;
}

CSleepOvershootEstimate& CSteadyClock::Estimate()
{
    if (!m_estimate)
        m_estimate.emplace(MeasureSleepOvershoot(), Now());
    return *m_estimate;
}

void CSteadyClock::Sleep(std::chrono::nanoseconds d)
{
    const time_point start = Now();
    SleepOnSteadyClock(d);
    const time_point end = Now();
    std::lock_guard lock(m_mutex);
    Estimate().Learn(std::max(std::chrono::nanoseconds(0), end - start - d), end);
}

std::chrono::nanoseconds CSteadyClock::SleepOvershoot()
{
    std::lock_guard lock(m_mutex);
    return Estimate().At(Now());
}

std::chrono::nanoseconds CSteadyClock::ThreadCpuTime()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

IClock::time_point CManualClock::Now()
{
    m_readings.fetch_add(1);
    const std::int64_t ns = m_ns.fetch_add(m_autoStep.load());
    return time_point(std::chrono::duration_cast<time_point::duration>(std::chrono::nanoseconds(ns)));
}

void CManualClock::Sleep(std::chrono::nanoseconds d)
{
    m_sleeps.fetch_add(1);
    m_slept.fetch_add(d.count());
    Advance(d + std::chrono::nanoseconds(m_overshoot.load()));
}

std::chrono::nanoseconds CManualClock::ThreadCpuTime()
{
    return std::chrono::nanoseconds(m_cpuNs.load());
}
