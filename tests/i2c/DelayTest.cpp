#include "i2c/Delay.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

TEST(Delay, LoopCountFollowsTheRate)
{
    const CDelay none(0, 200.0);
    EXPECT_EQ(none.GetLoopCount(), 0u);
    EXPECT_EQ(none.Wait(), 0u);

    const CDelay five(5, 200.0);
    EXPECT_EQ(five.GetDelay(), 5u);
    EXPECT_EQ(five.GetLoopCount(), 1000u);

    const CDelay truncated(3, 0.9); // 2.7 loops
    EXPECT_EQ(truncated.GetLoopCount(), 2u);

    const CDelay huge(0xFFFFFFFF, 5000.0); // beyond 32 bits: the longest count
    EXPECT_EQ(huge.GetLoopCount(), 0xFFFFFFFFu);
}

// The wait ends on the clock, not on the loop count: a rate that is off (the
// machine busier or faster than at calibration) makes no wait shorter than
// asked. A clock that moves a little on every reading stands for the time
// the spinning takes.
TEST(Delay, AWaitIsNeverShorterThanAsked)
{
    CTestContext test;
    test.clock.SetAutoStep(std::chrono::nanoseconds(300));
    for (const double loopsPerUs : {0.01, 200.0, 1.0e6}) {
        for (const DWORD us : {1u, 2u, 5u, 50u}) {
            SCOPED_TRACE(testing::Message() << us << " us at " << loopsPerUs << " loops/us");
            const CDelay delay(us, loopsPerUs);
            const auto before = test.clock.Elapsed();
            delay.Wait();
            const auto waited = test.clock.Elapsed() - before;
            EXPECT_GE(waited, std::chrono::microseconds(us));
            EXPECT_LT(waited, std::chrono::microseconds(us) + std::chrono::microseconds(1));
        }
    }
    // No delay costs nothing, not even a look at the clock.
    const long long readings = test.clock.Readings();
    EXPECT_EQ(CDelay(0, 200.0).Wait(), 0u);
    EXPECT_EQ(test.clock.Readings(), readings);
}

// A delay of at least kMinSleep that is no shorter than the usual lateness
// of a wake-up sleeps, waking itself that lateness (half the delay at most)
// before its end, and spins the rest; a shorter one only spins. Either way
// it ends on the clock, not sooner and not later than a spin turn after its
// time. Before its first sleep a delay takes the clock's estimate of the
// lateness.
TEST(Delay, ALongWaitSleepsAndSpinsOnlyItsEnd)
{
    using std::chrono::microseconds;
    CTestContext test;
    test.clock.SetAutoStep(std::chrono::nanoseconds(300));
    const struct {
        microseconds late;
        DWORD us;
        microseconds asked; // 0: no sleep
    } cases[] = {
        {microseconds(0), 5, microseconds(0)},     {microseconds(0), 19, microseconds(0)},
        {microseconds(0), 20, microseconds(20)},   {microseconds(0), 140, microseconds(140)},
        {microseconds(30), 20, microseconds(0)},   {microseconds(30), 29, microseconds(0)},
        {microseconds(30), 30, microseconds(15)},  {microseconds(30), 50, microseconds(25)},
        {microseconds(30), 140, microseconds(110)}, {microseconds(30), 100000, microseconds(99970)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.us << " us, sleeps late by " << c.late.count() << " us");
        test.clock.SetSleepOvershoot(c.late);
        const CDelay delay(c.us, 200.0);
        EXPECT_EQ(delay.WakeLateness(), c.late);
        const auto before = test.clock.Elapsed();
        const long long sleeps = test.clock.Sleeps();
        const auto slept = test.clock.Slept();
        delay.Wait();
        const auto waited = test.clock.Elapsed() - before;
        EXPECT_GE(waited, microseconds(c.us));
        // A sleep that ends as late as usual ends at the wait's end.
        EXPECT_LT(waited, std::max(microseconds(c.us), c.asked + c.late) + microseconds(1));
        EXPECT_EQ(test.clock.Sleeps() - sleeps, c.asked.count() > 0 ? 1 : 0);
        EXPECT_EQ(test.clock.Slept() - slept, c.asked);
    }
}

// The lateness a delay wakes itself early by is learnt from its own sleeps,
// as their median: one wake-up milliseconds late (the thread preempted on a
// busy machine) moves it by a step, so the waits after it still sleep
// through most of their length instead of spinning.
TEST(Delay, AWakeUpFarLateDoesNotMakeTheNextWaitsSpin)
{
    using std::chrono::microseconds;
    CTestContext test;
    test.clock.SetAutoStep(std::chrono::nanoseconds(300));
    test.clock.SetSleepOvershoot(microseconds(40));
    const CDelay delay(140, 200.0);
    for (int i = 0; i < 200; ++i)
        delay.Wait();
    const double learnt = std::chrono::duration<double, std::micro>(delay.WakeLateness()).count();
    EXPECT_NEAR(learnt, 40.0, 3.0);

    test.clock.SetSleepOvershoot(std::chrono::milliseconds(5)); // this wake-up, and what the clock now says
    const long long sleeps = test.clock.Sleeps();
    const auto before = test.clock.Elapsed();
    delay.Wait();
    EXPECT_GE(test.clock.Elapsed() - before, microseconds(140));
    test.clock.SetSleepOvershoot(microseconds(40));
    for (int i = 0; i < 3; ++i) {
        const auto slept = test.clock.Slept();
        delay.Wait();
        EXPECT_GT(test.clock.Slept() - slept, microseconds(90)) << "wait " << i << " after the late wake-up";
    }
    EXPECT_EQ(test.clock.Sleeps() - sleeps, 4);
}

TEST(Delay, CalibrationOnTheSteadyClockGivesARate)
{
    CTestContext test;
    CSteadyClock steady;
    test.context.SetClock(&steady);
    const CDelay delay(4);
    EXPECT_GT(delay.GetLoopsPerUs(), 0.0);
    EXPECT_LT(delay.GetLoopsPerUs(), CDelay::kFallbackLoopsPerUs);
    EXPECT_EQ(delay.GetLoopCount(), static_cast<DWORD>(4 * delay.GetLoopsPerUs()));
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
}

// On the steady clock too, a wait that sleeps and one that only spins end
// no sooner than asked.
TEST(Delay, WaitsOnTheSteadyClockAreNeverShort)
{
    CTestContext test;
    CSteadyClock steady;
    test.context.SetClock(&steady);
    for (const DWORD us : {5u, 2000u}) {
        const CDelay delay(us, 200.0);
        const auto start = std::chrono::steady_clock::now();
        delay.Wait();
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(us)) << us << " us";
    }
}

// A clock that never moves gives every run an elapsed time of 0: the runs
// are repeated a bounded number of times, then the fallback rate is used.
TEST(Delay, CalibrationThatNeverYieldsARateEnds)
{
    CTestContext test;
    test.ui.AnswerMessage();
    const CDelay delay(2);
    EXPECT_EQ(test.clock.Readings(), 2 * CDelay::kMaxCalibrationRuns);
    EXPECT_DOUBLE_EQ(delay.GetLoopsPerUs(), CDelay::kFallbackLoopsPerUs);
    EXPECT_EQ(delay.GetLoopCount(), 10000u);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text.rfind("CDelay::CDelay()->", 0), 0u);
    test.ExpectScriptDone();
}

TEST(Delay, CalibrationReadsTheClockAroundTheCount)
{
    CTestContext test;
    test.clock.SetAutoStep(std::chrono::milliseconds(10)); // 10 ms per reading
    CDelay delay(1);
    EXPECT_EQ(test.clock.Readings(), 2); // one run was enough
    EXPECT_DOUBLE_EQ(delay.GetLoopsPerUs(), CDelay::kCalibrationCount / 10000.0);
    EXPECT_EQ(delay.GetLoopCount(), 1000u);
}
