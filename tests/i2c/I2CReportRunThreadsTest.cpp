// A held bus is the bus's state, not a thread's, and one device's failures
// on two threads within one gesture are one report.
#include "i2c/I2CReportRun.h"
#include "platform/UserException.h"
#include "support/BusFixture.h"

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

class ReportRunThreadsTest : public BusTest {
protected:
    // One gesture (or pass) of a write to `dev`, the failure reported.
    int WriteInRun(BYTE dev, BYTE sub)
    {
        const CI2CReportRun run{CI2CReportRun::Gesture{}};
        try {
            bus.WriteReg(dev, sub, 0x42, true);
            return 0;
        } catch (const CUserException& e) {
            bus.ReportError(true, dev, sub, 0x42, e.GetCode());
            return e.GetCode();
        }
    }
    int WriteOnWorker(BYTE dev, BYTE sub)
    {
        int code = 1;
        std::thread worker([&] { code = WriteInRun(dev, sub); });
        worker.join();
        return code;
    }
};

// The worker meets a clock held past its time-out: its notice is queued to
// the user interface. Until the user answers it, a transaction of the user
// interface fails at once, without touching the port and without a dialog
// of its own; once answered, the bus is used again.
TEST_F(ReportRunThreadsTest, AHeldClockHoldsTheBusOnEveryThreadUntilItsNoticeIsAnswered)
{
    auto chip = AddChip(0x88);
    board.SetAccessCost(1ms);
    board.Faults().StretchAfterByte(1, 3500ms);
    EXPECT_EQ(WriteOnWorker(0x88, 0x10), CI2CBus::kSclStuck);
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
    test.clock.Advance(1s); // the slave has let go; the notice is not answered yet
    board.ClearTraces();

    EXPECT_EQ(WriteInRun(0x88, 0x11), CI2CBus::kBusBusy);
    EXPECT_EQ(WriteOnWorker(0x88, 0x12), CI2CBus::kBusBusy);
    EXPECT_EQ(board.PortTrace(), "");
    EXPECT_TRUE(test.ui.ShownSoFar().empty());

    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.TextsSoFar()[0], CI2CBus::kClockStuckText);
    chip->ClearWrites();
    EXPECT_EQ(WriteInRun(0x88, 0x13), 0);
    EXPECT_EQ(chip->Writes(), (std::vector<std::pair<BYTE, BYTE>>{{0x13, 0x42}}));
}

// Nothing answers at 0x50. The user interface's gesture reports it; the
// worker failing on it while that report is open adds nothing. The other
// way round, the worker's queued report is the one; a window of the device
// learns of the worker's failure.
TEST_F(ReportRunThreadsTest, OneDevicesFailuresOnTwoThreadsAreOneReport)
{
    test.ui.AnswerErrorReport(kReportContinue, false, [&] { EXPECT_EQ(WriteOnWorker(0x50, 0x11), CI2CBus::kWrDev); });
    EXPECT_EQ(WriteInRun(0x50, 0x10), CI2CBus::kWrDev);
    EXPECT_EQ(test.ui.PostedCount(), 0u);
    EXPECT_EQ(test.ui.ShownSoFar().size(), 1u);

    const unsigned seen = CI2CBus::GetReportedFailures(0x50);
    EXPECT_EQ(WriteOnWorker(0x50, 0x12), CI2CBus::kWrDev);
    EXPECT_EQ(CI2CBus::GetReportedFailures(0x50), seen + 1);
    {
        const CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        try {
            bus.WriteReg(0x50, 0x13, 0x42, true);
        } catch (const CUserException& e) {
            bus.ReportError(true, 0x50, 0x13, 0x42, e.GetCode());
        }
        EXPECT_TRUE(gesture.ShownAny()); // told by the worker's report
    }
    EXPECT_EQ(test.ui.ShownSoFar().size(), 1u);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 2u);
    EXPECT_EQ(test.ui.TextsSoFar()[1], "Write, Dev=0x50, Addr=0x12, Data=0x42 - NO ACKN: WR-DEV");

    // Answered: the device's next failure is reported again.
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(WriteInRun(0x50, 0x14), CI2CBus::kWrDev);
    EXPECT_EQ(test.ui.ShownSoFar().size(), 3u);
}

} // namespace
