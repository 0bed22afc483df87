// A dry run never reaches the wire, in the program as in the tests: a
// transaction begun inside one is refused before its START, with no report
// and no count; a move tried over the shadow takes the refusal as a sign
// that it acts beyond the shadow, and asks the user nothing. A trial that
// names its page's device records that device's transactions and waits in
// place of the wire, with no report, no count and no listener told, a read
// answered from the trial's shadow; any other device, a nested dry run, or
// a move past the cap is refused.
#include "i2c/DryRunScope.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/QuietUi.h"
#include "platform/UserException.h"
#include "regedit/MyPage.h"
#include "sim/SimFaults.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

namespace dry_run_refusal {

int g_watched = 0;

// The program installs no watch: the tests' own one is set aside for the
// length of a test.
class DryRunRefusalTest : public BusTest {
protected:
    DryRunRefusalTest() : m_watch(CDryRunScope::SetWatch([] { ++g_watched; })) { g_watched = 0; }
    ~DryRunRefusalTest() override { CDryRunScope::SetWatch(m_watch); }

    std::shared_ptr<CSimRegisterChip> chip = AddChip(0x88);

private:
    CDryRunScope::Watch m_watch;
};

TEST_F(DryRunRefusalTest, EveryTransactionInsideADryRunIsRefusedBeforeTheWire)
{
    const auto transactions = {
        +[](CI2CBus& b) { b.WriteReg(0x88, 0x10, 0x5A, true); },
        +[](CI2CBus& b) {
            BYTE byte = 0;
            b.ReadReg(0x88, 0x10, &byte, true, true);
        },
        +[](CI2CBus& b) {
            const BYTE bytes[2] = {1, 2};
            b.WriteBlock(0x88, 0x10, bytes, 2, true, true, true);
        },
        +[](CI2CBus& b) {
            BYTE bytes[2] = {};
            b.ReadBlock(0x88, 0x10, bytes, 2, false, true, true, false);
        },
    };
    const CI2CReportRun run;
    int attempt = 0;
    for (auto transaction : transactions) {
        ++attempt;
        const unsigned before = CDryRunScope::Attempts();
        {
            const CDryRunScope dry;
            EXPECT_THROW(transaction(bus), CDryRunRefusal) << attempt;
        }
        EXPECT_EQ(CDryRunScope::Attempts(), before + 1) << attempt;
        EXPECT_EQ(Events(), "") << attempt;
        EXPECT_EQ(g_watched, attempt) << attempt;
    }
    EXPECT_EQ(run.Failures(), 0u);
    EXPECT_EQ(bus.GetLastError(), 0);
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
    // Out of the dry run the bus works as ever.
    EXPECT_EQ(bus.WriteReg(0x88, 0x10, 0x5A, true), 0);
    EXPECT_EQ(Events(), "S 88a 10a 5Aa P");
}

TEST_F(DryRunRefusalTest, ATrialNotesWhatItAttemptedAndAsksTheUserNothing)
{
    const unsigned before = CDryRunScope::Attempts();
    {
        const CDryRunScope load;
        {
            const CDryRunScope trial{CDryRunScope::Trial{}};
            const CQuietUiScope quiet;
            EXPECT_THROW(bus.WriteReg(0x88, 0x10, 0x5A, true), CDryRunRefusal);
            EXPECT_TRUE(CDryRunScope::Refuses()); // another device, the polling worker
            EXPECT_EQ(Ctx().Ui().MessageBox("Overwrite?", MsgIcon::Question, MsgButtons::YesNo), MsgResult::No);
            EXPECT_EQ(Ctx().Ui().MessageBox("Go on?", MsgIcon::Question, MsgButtons::OkCancel), MsgResult::Cancel);
            EXPECT_EQ(Ctx().Ui().I2CErrorReport("refused", true, {}), kReportContinue);
            EXPECT_EQ(Ctx().Ui().Prompt("line 3", 7), kPromptAbort);
            EXPECT_FALSE(Ctx().Ui().ChooseFile({}).has_value());
            EXPECT_EQ(quiet.Asked(), 5u);
            EXPECT_EQ(g_watched, 0);
        }
        // The trial over, the load around it meets the bus as a fault again.
        EXPECT_THROW(bus.WriteReg(0x88, 0x10, 0x5A, true), CDryRunRefusal);
        EXPECT_EQ(g_watched, 1);
    }
    EXPECT_EQ(CDryRunScope::Attempts(), before + 3);
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
    // Out of every dry run nothing is refused, and the user is the real one.
    EXPECT_FALSE(CDryRunScope::Refuses());
    test.ui.AnswerMessage(MsgResult::Ok);
    EXPECT_EQ(Ctx().Ui().MessageBox("Done"), MsgResult::Ok);
    EXPECT_EQ(test.ui.ShownSoFar().size(), 1u);
}

namespace {
// Every write a slave acknowledged, as the bus tells it.
struct CCountingListener : II2CWriteListener {
    void OnAcknowledgedWrite(BYTE, DWORD, int) override { ++told; }
    int told = 0;
};
} // namespace

TEST_F(DryRunRefusalTest, ATrialOfItsDeviceRecordsItsTransactionsAndSendsNothing)
{
    using Kind = CTriedTransfer::Kind;
    chip->SetRegister(0x10, 0x77);
    // Anything that reached the wire would be refused and reported.
    board.Faults().NackAt(0x88, SimPhase::AddressWrite);
    CCountingListener listener;
    bus.AttachWriteListener(&listener);
    const unsigned writesBefore = CI2CBus::GetOthersWritesTo(0x88);
    const unsigned reportedBefore = CI2CBus::GetReportedFailures();
    const unsigned attemptsBefore = CDryRunScope::Attempts();
    const auto clockBefore = test.clock.Now();
    const CI2CReportRun run;
    std::vector<CTriedTransfer> recorded;
    {
        const CDryRunScope load;
        const CDryRunScope trial{CDryRunScope::Trial{0x88}};
        const BYTE two[2] = {0xA1, 0xA2};
        EXPECT_EQ(bus.WriteReg(0x88, 0x10, 0x5A, true), 0);
        EXPECT_EQ(bus.WriteBlock(0x88, 0x20, two, 2, false, true, false), 0);
        WORD written = 0;
        EXPECT_EQ(bus.WriteBlockCounted(0x88, 0x130, two, 2, true, &written, true), 0);
        EXPECT_EQ(written, 2);
        // A read is answered with bytes the chip does not decide.
        BYTE byte = 0xEE;
        EXPECT_EQ(bus.ReadReg(0x88, 0x10, &byte, true, true), 0);
        EXPECT_EQ(byte, CDryRunScope::kTrialReadAnswer);
        BYTE block[3] = {0xEE, 0xEE, 0xEE};
        WORD read = 0;
        EXPECT_EQ(bus.ReadBlockCounted(0x88, 0x10, block, 3, true, &read, true, false), 0);
        EXPECT_EQ(read, 3);
        EXPECT_EQ(block[2], CDryRunScope::kTrialReadAnswer);
        // A wait ends at once.
        EXPECT_EQ(WaitClockMs(100), 0u);
        EXPECT_EQ(test.clock.Now(), clockBefore);
        // A watch the move arms for the idle steps is noted, not armed.
        EXPECT_TRUE(CDryRunScope::RecordsWatch(0x88, 0x97));
        // So is a choice an apply would hand the program outside the shadow.
        EXPECT_TRUE(CDryRunScope::RecordsSetting(2550, 1));
        EXPECT_EQ(CDryRunScope::Attempts(), attemptsBefore);
        // Another device is beyond the trial, and so is a dry run inside it.
        EXPECT_THROW(bus.WriteReg(0x8A, 0x10, 0x5A, true), CDryRunRefusal);
        EXPECT_FALSE(CDryRunScope::RecordsWatch(0x8A, 0x97));
        {
            const CDryRunScope inner;
            EXPECT_THROW(bus.WriteReg(0x88, 0x10, 0x5A, true), CDryRunRefusal);
            EXPECT_THROW(WaitClockMs(1), CDryRunRefusal);
            EXPECT_FALSE(CDryRunScope::RecordsWatch(0x88, 0x97));
            EXPECT_FALSE(CDryRunScope::RecordsSetting(2550, 1));
        }
        EXPECT_EQ(CDryRunScope::Attempts(), attemptsBefore + 3);
        recorded = trial.Recorded();
    }
    const std::vector<CTriedTransfer> expected = {
        {Kind::Write, 0x88, 0x10, true, {0x5A}},
        {Kind::Write, 0x88, 0x20, false, {0xA1, 0xA2}},
        {Kind::Write, 0x88, 0x30, true, {0xA1, 0xA2}},
        {Kind::Read, 0x88, 0x10, true, {CDryRunScope::kTrialReadAnswer}},
        {Kind::Read, 0x88, 0x10, true, std::vector<BYTE>(3, CDryRunScope::kTrialReadAnswer)},
        {Kind::Wait, 0, 100, false, {}},
        {Kind::Watch, 0x88, 0x97, false, {}},
        {Kind::Setting, 0, 2550, false, {1}},
    };
    EXPECT_EQ(recorded, expected);
    EXPECT_FALSE(CDryRunScope::RecordsWatch(0x88, 0x97));
    EXPECT_FALSE(CDryRunScope::RecordsSetting(2550, 1));
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(listener.told, 0);
    EXPECT_EQ(CI2CBus::GetOthersWritesTo(0x88), writesBefore);
    EXPECT_EQ(CI2CBus::GetReportedFailures(), reportedBefore);
    EXPECT_EQ(run.Failures(), 0u);
    EXPECT_EQ(bus.GetLastError(), 0);
    EXPECT_EQ(g_watched, 0);
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
    EXPECT_EQ(chip->GetRegister(0x10), 0x77);
    bus.AttachWriteListener(nullptr);
}

// A trial given its shadow answers a read with the shadow's byte, one by
// one as the sub-address steps; past the shadow with the fixed byte.
TEST_F(DryRunRefusalTest, ATrialAnswersAReadWithItsShadowsByte)
{
    chip->SetRegister(0x10, 0x77);
    const auto shadow = [](DWORD sub, BYTE* byte) {
        if (sub >= 0x12)
            return false;
        *byte = static_cast<BYTE>(0xC0 + sub);
        return true;
    };
    const CDryRunScope trial{CDryRunScope::Trial{0x88, shadow}};
    BYTE bytes[3] = {};
    EXPECT_EQ(bus.ReadBlock(0x88, 0x10, bytes, 3, true, true, true, false), 0);
    EXPECT_EQ(bytes[0], 0xD0);
    EXPECT_EQ(bytes[1], 0xD1);
    EXPECT_EQ(bytes[2], CDryRunScope::kTrialReadAnswer);
    BYTE same[2] = {};
    EXPECT_EQ(bus.ReadBlock(0x88, 0x11, same, 2, false, true, false, false), 0);
    EXPECT_EQ(same[1], 0xD1);
    EXPECT_EQ(Events(), "");
}

// A move that goes on past the cap (a loop polling a status that never
// changes) is refused there, as a move beyond the shadow.
TEST_F(DryRunRefusalTest, ATrialPastItsCapIsRefused)
{
    const unsigned attemptsBefore = CDryRunScope::Attempts();
    const CDryRunScope trial{CDryRunScope::Trial{0x88}};
    BYTE status = 0;
    std::size_t polls = 0;
    try {
        for (;;) {
            bus.ReadReg(0x88, 0x01, &status, true, true);
            ++polls;
            ASSERT_LE(polls, CDryRunScope::kTrialTransferCap);
        }
    } catch (const CDryRunRefusal&) {
    }
    EXPECT_EQ(polls, CDryRunScope::kTrialTransferCap);
    EXPECT_EQ(trial.Recorded().size(), CDryRunScope::kTrialTransferCap);
    EXPECT_THROW(WaitClockMs(1), CDryRunRefusal);
    EXPECT_EQ(CDryRunScope::Attempts(), attemptsBefore + 2);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(g_watched, 0);
}

} // namespace dry_run_refusal
