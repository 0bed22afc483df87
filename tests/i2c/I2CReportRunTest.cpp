// Report runs: a gesture's failures of one device are one report, a gesture
// inside another's modal loop has its own, a task's earlier report does not
// hide a held clock, and the one dialog tells where a held bus stopped the
// action and what the failure meant for it.
#include "i2c/I2CReportRun.h"
#include "platform/UserException.h"
#include "support/BusFixture.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {

class ReportRunTest : public BusTest {
protected:
    // A write to `dev` as every caller makes it: the failure reported.
    void WriteAndReport(BYTE dev, BYTE sub)
    {
        try {
            bus.WriteReg(dev, sub, 0x42, true);
        } catch (const CUserException& e) {
            bus.ReportError(true, dev, sub, 0x42, e.GetCode());
        }
    }
    void ReadAndReport(BYTE dev, BYTE sub)
    {
        BYTE value = 0;
        try {
            bus.ReadReg(dev, sub, &value, true, true);
        } catch (const CUserException& e) {
            bus.ReportError(false, dev, sub, 0, e.GetCode());
        }
    }
    std::size_t Shown() const { return test.ui.ShownSoFar().size(); }
};

TEST_F(ReportRunTest, AGesturesFailuresOfOneDeviceAreOneReportWhateverTheirKind)
{
    // Nothing answers at 0x50 or 0x60.
    for (int i = 0; i < 3; ++i)
        test.ui.AnswerErrorReport(kReportContinue);
    {
        const CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        ReadAndReport(0x50, 0x00); // a flag read before an apply, say
        WriteAndReport(0x50, 0x10);
        WriteAndReport(0x50, 0x11);
        EXPECT_EQ(Shown(), 1u);
        WriteAndReport(0x60, 0x10); // another device has its own
        EXPECT_EQ(Shown(), 2u);
        EXPECT_EQ(gesture.Failures(), 4u);
        EXPECT_EQ(gesture.Absorbed(), 2u);
        // A nested run counts its own span and keeps its own rule.
        const CI2CReportRun inner(CI2CReportRun::Merge::Kind);
        WriteAndReport(0x50, 0x12);
        EXPECT_EQ(inner.Failures(), 1u);
        EXPECT_EQ(Shown(), 2u);
    }
    // The next gesture reports again.
    const CI2CReportRun next{CI2CReportRun::Gesture{}};
    WriteAndReport(0x50, 0x10);
    EXPECT_EQ(Shown(), 3u);
}

// A window opened by one gesture runs a modal loop inside it: what the user
// does there is a gesture of its own, with its own report.
TEST_F(ReportRunTest, AGestureInsideAnothersModalLoopHasItsOwnReport)
{
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.AnswerErrorReport(kReportContinue);
    const CI2CReportRun menuCommand{CI2CReportRun::Gesture{}};
    WriteAndReport(0x50, 0x10);
    {
        const CI2CReportRun click{CI2CReportRun::Gesture{}};
        WriteAndReport(0x50, 0x10);
        EXPECT_EQ(Shown(), 2u);
    }
    // Back in the outer gesture, its run holds again.
    WriteAndReport(0x50, 0x10);
    EXPECT_EQ(Shown(), 2u);
}

// A pass of a task whose earlier pass has shown the task's report shows no
// further NACK, but a held clock needs the user's hand: its notice shows.
TEST_F(ReportRunTest, ATasksEarlierReportDoesNotHideAHeldClock)
{
    AddChip(0x88);
    board.SetAccessCost(1ms);
    {
        const CI2CReportRun pass(CI2CReportRun::Merge::All, true);
        WriteAndReport(0x50, 0x10);
        EXPECT_EQ(Shown(), 0u);
        EXPECT_TRUE(pass.ShownAny());
    }
    board.Faults().StretchAfterByte(0, 3500ms);
    test.ui.AnswerErrorReport(kReportContinue);
    {
        const CI2CReportRun pass(CI2CReportRun::Merge::All, true);
        WriteAndReport(0x88, 0x10);
        WriteAndReport(0x88, 0x11);
        EXPECT_TRUE(pass.BusHeld());
    }
    ASSERT_EQ(Shown(), 1u);
    EXPECT_EQ(test.ui.TextsSoFar()[0], CI2CBus::kClockStuckText);
}

TEST_F(ReportRunTest, TheOneDialogTellsWhereAHeldBusStoppedTheActionAndWhatFailed)
{
    AddChip(0x88);
    board.SetAccessCost(1ms);
    const std::string notDumped = "C-RAM not dumped: CRAM_OUT.BIN was left as it was.";
    test.ui.AnswerErrorReport(kReportContinue);
    {
        const CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        CI2CReportRun loop;
        loop.SetWhere("stopped at pass 11 of 999");
        loop.SetWhere("stopped at pass 12 of 999");
        loop.SetLine(notDumped);
        board.Faults().StretchAfterByte(0, 3500ms);
        WriteAndReport(0x88, 0x10);
        board.ClearTraces();
        WriteAndReport(0x88, 0x11); // the action has ended: nothing on the wire
        EXPECT_EQ(board.PortTrace(), "");
    }
    test.clock.Advance(1s);
    test.ui.AnswerErrorReport(kReportContinue);
    {
        // A NACK does not stop a loop: no place is named, the line is told.
        CI2CReportRun loop;
        loop.SetWhere("stopped at pass 3 of 5");
        loop.SetLine(notDumped);
        WriteAndReport(0x50, 0x10);
    }
    const auto texts = test.ui.TextsSoFar();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string(CI2CBus::kClockStuckText) + "\n\nstopped at pass 12 of 999: the clock was held.\n"
                            + notDumped);
    EXPECT_EQ(texts[1], "Write, Dev=0x50, Addr=0x10, Data=0x42 - NO ACKN: WR-DEV\n\n" + notDumped);
}

} // namespace
