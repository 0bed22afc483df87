#include "i2c/Delay.h"

#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <thread>

namespace {

// The counting loop of the calibration. volatile keeps the optimiser from
// shortening or removing it.
__attribute__((noinline)) DWORD CountTo(DWORD limit)
{
    volatile DWORD i = 0;
    while (i < limit)
        i = i + 1;
    return i;
}

// Real-time scheduling for the calling thread. Linux grants it to root or
// with CAP_SYS_NICE only; a refusal is no error, the calibration then runs
// at normal priority. Returns 0, or the error of another failure.
int TryRealTime()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    const int err = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    return err == EPERM ? 0 : err;
}

struct Scheduling {
    int policy = SCHED_OTHER;
    sched_param param{};
};

} // namespace

CDelay::CDelay(DWORD us) : m_us(us)
{
    for (int run = 0; run < kMaxCalibrationRuns && m_loopsPerUs == 0.0 && !m_platformFailed; ++run)
        Calibrate();
    if (m_loopsPerUs == 0.0) {
        m_loopsPerUs = kFallbackLoopsPerUs;
        Ctx().Ui().MessageBox("CDelay::CDelay()->The delay loop could not be calibrated; delays now assume 5000 "
                              "loops per microsecond and last at least as long as asked.");
    }
    SetLoops();
    // The steady clock measures how late its sleeps end the first time it
    // is asked: a delay that waits asks here, with the calibration, not in
    // its first wait on the wire.
    if (m_us > 0)
        static_cast<void>(WakeLateness());
}

CDelay::CDelay(DWORD us, double loopsPerUs) : m_loopsPerUs(loopsPerUs), m_us(us)
{
    SetLoops();
}

void CDelay::SetLoops()
{
    const double loops = static_cast<double>(static_cast<unsigned long long>(m_us)) * m_loopsPerUs;
    m_loops = loops >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(loops);
}

// A platform call failed: said once, and no further run is made.
void CDelay::ShowFailure(const std::string& text)
{
    m_platformFailed = true;
    Ctx().Ui().MessageBox(text);
}

std::chrono::nanoseconds CDelay::WakeLateness() const
{
    const std::int64_t learnt = m_lateNs.load(std::memory_order_relaxed);
    if (learnt >= 0)
        return std::chrono::nanoseconds(learnt);
    return std::max(std::chrono::nanoseconds(0), Ctx().Clock().SleepOvershoot());
}

namespace {

// One step of the median of the wake-ups' lateness: up or down by a
// sixteenth of it (a quarter of a microsecond at least), whatever the
// sample's size, so that a rare wake-up milliseconds late (the thread
// preempted) does not make every later wait spin.
std::int64_t NextMedianLateness(std::int64_t median, std::int64_t sample)
{
    const std::int64_t step = std::max<std::int64_t>(median / 16, 250);
    if (sample > median)
        return median + step;
    if (sample < median)
        return std::max<std::int64_t>(0, median - step);
    return median;
}

} // namespace

// Waits until the clock has moved on by the delay. The calibrated loop
// count only estimates that: a processor busier (or clocked lower) than at
// calibration would make a counted wait end early. A delay long enough
// sleeps first, waking itself as much before the end as wake-ups are
// usually late, so that it spins little or not at all. A delay of 0 us
// reads no clock. Returns the turns the spin took.
DWORD CDelay::Wait() const
{
    if (m_us == 0)
        return 0;
    IClock& clock = Ctx().Clock();
    IClock::time_point now = clock.Now();
    const std::chrono::nanoseconds delay = std::chrono::microseconds(m_us);
    const IClock::time_point end = now + delay;
    const std::chrono::nanoseconds late = WakeLateness();
    if (delay >= kMinSleep && late <= delay) {
        const std::chrono::nanoseconds asked = delay - std::min(late, delay / 2);
        clock.Sleep(asked);
        const IClock::time_point woke = clock.Now();
        const std::int64_t sample = std::max<std::int64_t>(0, (woke - now - asked).count());
        m_lateNs.store(NextMedianLateness(late.count(), sample), std::memory_order_relaxed);
        now = woke;
    }
    DWORD turns = 0;
    while (now < end) {
        clock.Spend(end - now); // a manual clock moves; the steady clock moves by itself
        now = clock.Now();
        ++turns;
    }
    return turns;
}

double CDelay::Calibrate()
{
    Start();
    return m_loopsPerUs;
}

void CDelay::Start()
{
    Scheduling saved;
    if (pthread_getschedparam(pthread_self(), &saved.policy, &saved.param) != 0) {
        ShowFailure("CDelay::Start()->Failed to get priority class of process.");
        return;
    }
    if (TryRealTime() != 0) {
        ShowFailure("CDelay::Start()->Failed to set priority class of process to REALTIME_PRIORITY_CLASS.");
        return;
    }

    Run run;
    run.calibrationCount = m_calibrationCount;
    try {
        std::thread thread(do_delay_thread, &run);
        thread.join();
    } catch (const std::system_error& e) {
        run.failure = std::string("CDelay::Start()->Failed to create the calibration thread: ") + e.what() + ".";
    }

    if (pthread_setschedparam(pthread_self(), saved.policy, &saved.param) != 0)
        ShowFailure("CDelay::Start()->Failed to restore priority class of process.");
    if (!run.failure.empty())
        ShowFailure(run.failure);
    m_loopsPerUs = run.loopsPerUs;
}

void do_delay_thread(CDelay::Run* run)
{
    Scheduling saved;
    if (pthread_getschedparam(pthread_self(), &saved.policy, &saved.param) != 0
        || TryRealTime() != 0) {
        run->failure = "CDelay::Start()->Failed to set thread priority to THREAD_PRIORITY_TIME_CRITICAL.";
        return;
    }

    IClock& clock = Ctx().Clock();
    const IClock::time_point start = clock.Now();
    CountTo(run->calibrationCount);
    const IClock::time_point end = clock.Now();

    const double elapsedUs = std::chrono::duration<double, std::micro>(end - start).count();
    run->loopsPerUs = elapsedUs > 0.0 ? run->calibrationCount / elapsedUs : 0.0;

    if (pthread_setschedparam(pthread_self(), saved.policy, &saved.param) != 0)
        run->failure = "CDelay::Start()->Failed to restore thread priority.";
}
