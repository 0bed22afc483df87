// The wait for the polling worker to pause, with the waiting thread away for
// a while (the system busy) at any step of it: the worker's time on the wire
// (or in a stretch) meanwhile is never counted against it, and the sign of
// life it gave meanwhile is never passed over.
#include "support/AwayClock.h"
#include "support/BusFixture.h"
#include "support/StuckWorker.h"
#include "support/TraceMessages.h"

#include "i2c/I2CReportRun.h"
#include "i2c/PollerHold.h"
#include "platform/UserException.h"
#include "vbi/Poller.h"

#include <atomic>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace pause_wait_threads_test {

// What the worker does while the window's thread is away: more than the
// pause's time-out of the module's clock, all of it live.
enum class WorkerAway { LongMessage, StretchShortOfTheTimeOut };

struct AwayCase {
    int reading;       // the waiting thread's reading of the clock it is away at
    bool afterReading; // away between reading the clock and going on
    WorkerAway worker;
};

std::string Describe(const AwayCase& c)
{
    return "away at clock reading " + std::to_string(c.reading) + (c.afterReading ? " after" : " before")
           + " it, the worker "
           + (c.worker == WorkerAway::LongMessage ? "in one long message" : "in a stretch short of the time-out");
}

class PauseWaitThreadsTest : public ::testing::Test {
protected:
    PauseWaitThreadsTest()
    {
        board.SetAccessCost(1ms); // the module's clock runs with its port accesses only
        board.EnableTraces(true);
        board.AddRegisterChip(0x40);
        board.AddRegisterChip(0x88);
        test.context.SetClock(&clock);
        test.context.SetPort(&board);
        test.context.SetBus(&bus);
        bus.SetNoHardware(false);
    }
    void TearDown() override { test.ExpectScriptDone(); }

    CTestContext test;
    CSimBoard board{test.clock};
    CAwayClock clock{test.clock};
    CI2CBus bus{kTestLoopsPerUs};
};

// The window's transaction waits for a worker that is in its pass; the
// waiting thread is away while the worker spends longer than the pause's
// time-out on the wire, and the worker then stays in its pass a while off
// the wire (its job works on, the module's clock standing). The pause is
// granted once the pass ends: no "did not pause", no report, the window's
// message after the worker's.
TEST_F(PauseWaitThreadsTest, TimeTheWaitingThreadWasAwayIsNotCountedAgainstALiveWorker)
{
    const AwayCase cases[] = {
        {1, false, WorkerAway::LongMessage}, {1, true, WorkerAway::LongMessage},
        {2, false, WorkerAway::LongMessage}, {2, true, WorkerAway::LongMessage},
        {3, false, WorkerAway::LongMessage}, {3, true, WorkerAway::LongMessage},
        {1, true, WorkerAway::StretchShortOfTheTimeOut}, {2, false, WorkerAway::StretchShortOfTheTimeOut},
        {3, false, WorkerAway::StretchShortOfTheTimeOut},
    };
    for (const AwayCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        board.TakeEvents();
        const std::size_t shownBefore = test.ui.TextsSoFar().size();
        const bool stretch = c.worker == WorkerAway::StretchShortOfTheTimeOut;
        if (stretch)
            board.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout - 10ms, 1, 0x88);
        std::atomic<bool> inPass{false};
        std::atomic<bool> go{false};
        std::atomic<bool> awayDone{false};
        std::atomic<bool> release{false};
        std::atomic<bool> ran{false};
        std::atomic<int> code{0};
        CDatasetPoller poller;
        poller.Worker().StartPolling([&] {
            if (ran.exchange(true))
                return; // one pass of work; the rest are empty
            inPass = true;
            while (!go)
                std::this_thread::yield();
            try {
                if (stretch) {
                    BYTE value = 0;
                    bus.ReadReg(0x88, 0x10, &value, false, false);
                } else {
                    std::vector<BYTE> block(150, 0);
                    bus.ReadBlock(0x88, 0x00, block.data(), static_cast<int>(block.size()), true, false, true,
                                  false);
                }
            } catch (const CUserException& e) {
                code = e.GetCode();
            }
            awayDone = true;
            while (!release)
                std::this_thread::yield();
        });
        while (!inPass)
            std::this_thread::yield();
        const auto before = test.clock.Now();
        int laterReadings = 0;
        clock.Arm(
            c.reading, c.afterReading,
            [&] {
                go = true;
                while (!awayDone)
                    std::this_thread::yield();
            },
            [&] {
                // A good many looks later the worker's job is done.
                if (awayDone && ++laterReadings == 50)
                    release = true;
            });
        EXPECT_NO_THROW(bus.WriteReg(0x40, 0x10, 0x01, true));
        release = true;
        go = true;
        clock.Arm(0, false, {}, {});
        poller.StopWorker();
        EXPECT_EQ(code, 0);
        EXPECT_GT(test.clock.Now() - before, CI2CBus::kPauseTimeout); // the worker was away that long
        EXPECT_EQ(test.ui.TextsSoFar().size(), shownBefore) << ::testing::PrintToString(test.ui.TextsSoFar());
        const std::vector<std::string> messages = TraceMessages(board.Events());
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "S 40a 10a 01a P");
        EXPECT_EQ(messages.size(), 3u) << board.Events().substr(0, 200); // the worker's two, then the window's
    }
}

// A worker that shows no sign of life while the module's clock runs on is
// still given up on after the time-out, however the waiting thread was away
// before, with one dialog: the message is the report of the transaction
// that could not go on the wire, which its caller hands on as every device
// operation does.
TEST_F(PauseWaitThreadsTest, AWorkerWithoutASignOfLifeIsGivenUpOnWithOneDialog)
{
    for (const bool afterReading : {false, true}) {
        SCOPED_TRACE(afterReading ? "away after a reading" : "away before a reading");
        const std::size_t shownBefore = test.ui.TextsSoFar().size();
        CStuckWorker worker;
        // Away at the second reading, the clock running on meanwhile with
        // nothing of the worker's.
        clock.Arm(2, afterReading, [&] { test.clock.Advance(CI2CBus::kPauseTimeout / 2); },
                  [&] { test.clock.Advance(1ms); });
        test.ui.AnswerMessage();
        int code = 0;
        try {
            bus.WriteReg(0x40, 0x10, 0x01, true);
        } catch (const CUserException& e) {
            code = e.GetCode();
            bus.ReportError(true, 0x40, 0x10, 0x01, code);
        }
        clock.Arm(0, false, {}, {});
        EXPECT_EQ(code, CI2CBus::kPauseFailed);
        const std::vector<std::string> texts = test.ui.TextsSoFar();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(shownBefore), texts.end()),
                  std::vector<std::string>{"CI2CBus::PausePoller()->The polling worker did not pause within 3000 ms."});
        EXPECT_EQ(board.Events(), "");
    }
}

// After a worker that did not pause, the rest of the action fails at once:
// a second transaction, and an apply's hold on the worker, neither wait
// again nor bring a second message, and send nothing. The next gesture is
// an action of its own and waits for the worker again.
TEST_F(PauseWaitThreadsTest, AfterAWorkerThatDidNotPauseTheRestOfTheActionFailsAtOnce)
{
    const CStuckWorker worker;
    const auto failureOf = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const CUserException& e) {
            bus.ReportError(true, 0x40, 0x10, 0x01, e.GetCode());
            return e.GetCode();
        }
        return 0;
    };
    const auto write = [&] { bus.WriteReg(0x40, 0x10, 0x01, true); };
    const auto hold = [&] { const CPollerHold held(bus); };
    const std::string message = "CI2CBus::PausePoller()->The polling worker did not pause within 3000 ms.";
    for (int gesture = 0; gesture < 2; ++gesture) {
        SCOPED_TRACE(gesture);
        const std::size_t shownBefore = test.ui.TextsSoFar().size();
        const CI2CReportRun run{CI2CReportRun::Gesture{}};
        // Each look at the clock finds a millisecond gone.
        clock.Arm(0, false, {}, [&] { test.clock.Advance(1ms); });
        test.ui.AnswerMessage();
        EXPECT_EQ(failureOf(write), CI2CBus::kPauseFailed);
        const auto givenUp = test.clock.Now();
        EXPECT_EQ(failureOf(write), CI2CBus::kPauseFailed);
        EXPECT_EQ(failureOf(hold), CI2CBus::kPauseFailed);
        EXPECT_EQ(failureOf([&] { BYTE byte = 0; bus.ReadReg(0x40, 0x11, &byte, false, true); }),
                  CI2CBus::kPauseFailed);
        EXPECT_LT(test.clock.Now() - givenUp, 100ms);
        clock.Arm(0, false, {}, {});
        const std::vector<std::string> texts = test.ui.TextsSoFar();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(shownBefore), texts.end()),
                  std::vector<std::string>{message});
        EXPECT_EQ(run.Failures(), 4u);
        EXPECT_EQ(board.Events(), "");
    }
}

} // namespace pause_wait_threads_test
