// The polling worker's share of a core: after a pass that cost the
// processor much (a slow bus spins through its half-bit waits) the worker
// rests until thirteen times that cost has gone by since the pass began; a
// cheap pass waits 1 ms only; a stop ends a rest at once.
#include "support/BusFixture.h"
#include "support/Eventually.h"
#include "vbi/MyWinThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

// A namespace of its own: the file compiles in a batch with others.
namespace poller_rest_threads_test {

namespace {

using namespace std::chrono_literals;

class PollerRestTest : public BusTest {
protected:
    void TearDown() override
    {
        worker.StopPolling();
        BusTest::TearDown();
    }
    // Each pass costs the processor passCpu.
    void Start()
    {
        worker.StartPolling([this] {
            test.clock.AdvanceThreadCpu(std::chrono::nanoseconds(passCpuNs.load()));
            ++passes;
        });
    }
    // Back at the wait point after the pass counted `n`.
    bool RestingAfter(int n) { return passes >= n && worker.IsIdle(); }

    std::atomic<std::int64_t> passCpuNs{0};
    std::atomic<int> passes{0};
    CMyWinThread worker;
};

TEST_F(PollerRestTest, ACostlyPassStartsAPeriodOfThirteenTimesItsCost)
{
    passCpuNs = std::chrono::nanoseconds(2ms).count();
    Start();
    ASSERT_TRUE(Eventually([&] { return RestingAfter(1); }));
    test.clock.Advance(26ms - 1us);
    // Many of the worker's waits go by: none ends its rest.
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(passes, 1);
    test.clock.Advance(1us);
    ASSERT_TRUE(Eventually([&] { return RestingAfter(2); }));
    EXPECT_EQ(passes, 2); // resting again

    // Cheap passes follow one another without the clock moving.
    passCpuNs = 0;
    test.clock.Advance(26ms);
    ASSERT_TRUE(Eventually([&] { return passes >= 6; }));
}

TEST_F(PollerRestTest, AStopEndsALongRestAtOnce)
{
    passCpuNs = std::chrono::nanoseconds(1s).count();
    Start();
    ASSERT_TRUE(Eventually([&] { return RestingAfter(1); }));
    auto stopped = std::async(std::launch::async, [this] { worker.StopPolling(); });
    const bool ended = Eventually([&] { return !worker.HasThread(); });
    if (!ended)
        test.clock.Advance(1h); // lets the stop's wait and the rest end
    stopped.get();
    EXPECT_TRUE(ended);
    EXPECT_EQ(passes, 1);
}

} // namespace

} // namespace poller_rest_threads_test
