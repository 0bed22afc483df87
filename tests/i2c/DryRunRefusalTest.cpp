// A dry run never reaches the wire, in the program as in the tests: a
// transaction begun inside one is refused before its START, with no report
// and no count; a move tried over the shadow takes the refusal as a sign
// that it acts beyond the shadow, and asks the user nothing.
#include "i2c/DryRunScope.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/QuietUi.h"
#include "platform/UserException.h"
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

} // namespace dry_run_refusal
