// A held bus is the bus's state, not a thread's, and one device's failures
// on two threads within one gesture are one report.
#include "i2c/I2CReportRun.h"
#include "platform/UserException.h"
#include "sim/SimFaults.h"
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
        return WriteAndReport(dev, sub);
    }
    // A write inside whatever run the thread holds, the failure reported.
    int WriteAndReport(BYTE dev, BYTE sub)
    {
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

// The worker's notice of a held clock is queued when a gesture of the user
// interface meets the held bus: the one notice tells what the gesture left
// undone (a second gesture's line too, each once), and nothing is shown
// beside it. Once the notice is up, it takes no more lines.
TEST_F(ReportRunThreadsTest, AGestureMeetingAHeldBusTellsItsLineInTheWorkersQueuedNotice)
{
    AddChip(0x88);
    board.SetAccessCost(1ms);
    board.Faults().StretchAfterByte(1, 3500ms);
    EXPECT_EQ(WriteOnWorker(0x88, 0x10), CI2CBus::kSclStuck);
    test.clock.Advance(1s);
    for (const char* line : {"C-RAM not dumped.", "Nothing saved.", "C-RAM not dumped."}) {
        CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        gesture.SetLine(line);
        EXPECT_EQ(WriteAndReport(0x88, 0x11), CI2CBus::kBusBusy);
        EXPECT_TRUE(gesture.LineTold()) << line;
    }
    EXPECT_TRUE(test.ui.ShownSoFar().empty());

    bool toldLater = true;
    test.ui.AnswerErrorReport(kReportContinue, false, [&] {
        CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        gesture.SetLine("too late");
        EXPECT_EQ(WriteAndReport(0x88, 0x12), CI2CBus::kBusBusy);
        toldLater = gesture.LineTold();
    });
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.TextsSoFar()[0], std::string(CI2CBus::kClockStuckText) + "\n\nC-RAM not dumped.\nNothing saved.");
    EXPECT_FALSE(toldLater);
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
        CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        gesture.SetLine("not done");
        try {
            bus.WriteReg(0x50, 0x13, 0x42, true);
        } catch (const CUserException& e) {
            bus.ReportError(true, 0x50, 0x13, 0x42, e.GetCode());
        }
        EXPECT_TRUE(gesture.ShownAny()); // told by the worker's report
        EXPECT_TRUE(gesture.LineTold()); // which, still queued, tells the gesture's line
    }
    EXPECT_EQ(test.ui.ShownSoFar().size(), 1u);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 2u);
    EXPECT_EQ(test.ui.TextsSoFar()[1], "Write, Dev=0x50, Addr=0x12, Data=0x42 - NO ACKN: WR-DEV\n\nnot done");

    // Answered: the device's next failure is reported again.
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(WriteInRun(0x50, 0x14), CI2CBus::kWrDev);
    EXPECT_EQ(test.ui.ShownSoFar().size(), 3u);
}

// The worker's report of a chip that stopped answering is shown inside a
// gesture that goes on over the chip (a loop keeps the windows painting):
// it is the gesture's report of the chip. Once the user has answered it,
// the gesture's own failures of the chip, and the worker's, bring no
// dialog of their own while the gesture lasts; the gesture then says its
// follow-up itself, as that report told none of its lines. Another chip's
// failure, and the chip's failure in a later gesture, are reported.
TEST_F(ReportRunThreadsTest, AWorkerReportShownInsideAGestureIsTheGesturesReportOfThatChip)
{
    AddChip(0x88);
    board.Faults().NackAt(0x88, SimPhase::Data);
    EXPECT_EQ(WriteOnWorker(0x50, 0x10), CI2CBus::kWrDev);
    ASSERT_EQ(test.ui.PostedCount(), 1u);
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.AnswerErrorReport(kReportContinue);
    {
        CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        gesture.SetLine("not done");
        for (int pass = 0; pass < 3; ++pass) {
            // The pass's event loop: the worker's queued report shows.
            EXPECT_EQ(test.ui.RunPosted(), pass == 0 ? 1 : 0);
            const CI2CReportRun loopPass;
            EXPECT_EQ(WriteAndReport(0x50, static_cast<BYTE>(0x20 + pass)), CI2CBus::kWrDev);
        }
        EXPECT_EQ(WriteOnWorker(0x50, 0x30), CI2CBus::kWrDev);
        EXPECT_EQ(test.ui.PostedCount(), 0u);
        EXPECT_EQ(test.ui.ShownSoFar().size(), 1u);
        EXPECT_TRUE(gesture.ShownAny());
        EXPECT_FALSE(gesture.LineTold());

        EXPECT_EQ(WriteAndReport(0x88, 0x10), CI2CBus::kWrData);
        ASSERT_EQ(test.ui.ShownSoFar().size(), 2u);
        EXPECT_EQ(test.ui.TextsSoFar()[1], "Write, Dev=0x88, Addr=0x10, Data=0x42 - NO ACKN: WR-DATA\n\nnot done");
        EXPECT_TRUE(gesture.LineTold());
    }
    EXPECT_EQ(test.ui.TextsSoFar()[0], "Write, Dev=0x50, Addr=0x10, Data=0x42 - NO ACKN: WR-DEV");
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(WriteInRun(0x50, 0x40), CI2CBus::kWrDev);
    EXPECT_EQ(test.ui.ShownSoFar().size(), 3u);
}

} // namespace
