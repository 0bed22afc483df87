// The busy millisecond delay, on the program's clock.
#include "shell/LumbraDoc.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(LumbraDoc, DelayWaitsOnTheProgramsClock)
{
    const struct {
        unsigned ms;
        std::chrono::nanoseconds step;
    } cases[] = {{0, 1ms}, {1, 300us}, {1000, 1ms}, {1000, 7ms}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        CTestContext test;
        test.clock.SetAutoStep(c.step);
        CLumbraDoc::Delay(c.ms);
        const auto elapsed = test.clock.Elapsed();
        // Returns at the first reading at or past the deadline.
        EXPECT_GE(elapsed, std::chrono::milliseconds(c.ms));
        EXPECT_LE(elapsed, std::chrono::milliseconds(c.ms) + 2 * c.step);
    }
}

TEST(LumbraDoc, ZeroDelayReturnsAtOnce)
{
    CTestContext test; // a clock that never moves: any wait would never end
    CLumbraDoc::Delay(0);
    EXPECT_LE(test.clock.Readings(), 2);
}
