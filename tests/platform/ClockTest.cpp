// The manual clock every timed path runs on in tests.
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
std::chrono::nanoseconds Since0(IClock::time_point t)
{
    return t.time_since_epoch();
}
} // namespace

TEST(ManualClock, MovesOnlyWhenTold)
{
    CManualClock clock;
    EXPECT_EQ(Since0(clock.Now()), 0ns);
    EXPECT_EQ(Since0(clock.Now()), 0ns);
    clock.Advance(3ms);
    clock.Spend(250ns); // what a port access costs moves it as well
    EXPECT_EQ(Since0(clock.Now()), 3000250ns);
    EXPECT_EQ(clock.Elapsed(), 3000250ns);
    EXPECT_EQ(clock.Readings(), 3);
}

TEST(ManualClock, AnAutomaticStepFollowsEachReading)
{
    CManualClock clock;
    clock.SetAutoStep(1ms);
    EXPECT_EQ(Since0(clock.Now()), 0ms); // the reading, then the step
    EXPECT_EQ(Since0(clock.Now()), 1ms);
    EXPECT_EQ(clock.Elapsed(), 2ms);
    clock.Advance(10ms);
    EXPECT_EQ(Since0(clock.Now()), 12ms);

    // A busy wait on it ends after a known number of readings.
    const IClock::time_point deadline = clock.Now() + 5ms;
    const long long before = clock.Readings();
    while (clock.Now() < deadline) {
    }
    EXPECT_EQ(clock.Readings() - before, 5);

    clock.SetAutoStep(0ns);
    const IClock::time_point still = clock.Now();
    EXPECT_EQ(clock.Now(), still);
}

// How late the steady clock's sleeps end, as it learns it, on made-up
// times: a late wake-up raises the estimate fast, early ones lower it
// slowly, and with nothing to learn from it halves every second, so that a
// burst of load does not stop the delays' sleeping for good.
TEST(SleepOvershootEstimate, RisesFastFallsSlowlyAndFadesWithoutSleeps)
{
    const IClock::time_point t0{};
    CSleepOvershootEstimate estimate(40us, t0);
    EXPECT_EQ(estimate.At(t0), 40us);
    estimate.Learn(120us, t0); // a quarter of the way up
    EXPECT_EQ(estimate.At(t0), 60us);
    estimate.Learn(28us, t0); // a thirty-second of the way down
    EXPECT_EQ(estimate.At(t0), 59us);
    EXPECT_EQ(estimate.At(t0 + 1s), 29500ns);
    EXPECT_EQ(estimate.At(t0 + 3s), 7375ns);
    estimate.Learn(7375ns, t0 + 3s); // learning starts from the faded value
    EXPECT_EQ(estimate.At(t0 + 3s), 7375ns);

    const CSleepOvershootEstimate loaded(2ms, t0);
    EXPECT_LT(loaded.At(t0 + 8s), 10us);
}
