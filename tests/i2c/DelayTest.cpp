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
    EXPECT_EQ(five.Wait(), 1000u);

    const CDelay truncated(3, 0.9); // 2.7 loops
    EXPECT_EQ(truncated.GetLoopCount(), 2u);

    const CDelay huge(0xFFFFFFFF, 5000.0); // beyond 32 bits: the longest count
    EXPECT_EQ(huge.GetLoopCount(), 0xFFFFFFFFu);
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
