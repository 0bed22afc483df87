// The status-bit watch: read at every idle step until the bits clear, then
// the page is told once; a held watch ends unread; a failed read ends it
// with one report.
#include "device/RegStatusBit.h"
#include "platform/UserException.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr BYTE kDev = 0x88;
constexpr BYTE kStatus = 0x3C;

class CCountingPage : public CIdleUpdateTarget {
public:
    int OnIdleUpdate() override { return ++updates; }
    void OnIdleFailed() override { ++failures; }
    int updates = 0;
    int failures = 0;
};

class RegStatusBitTest : public BusTest {
protected:
    RegStatusBitTest() { watch.SetActive(true); }

    std::shared_ptr<CSimRegisterChip> chip = AddChip(kDev);
    CCountingPage page;
    CRegStatusBit watch{&page, kDev, kStatus, 0x01};
};

TEST_F(RegStatusBitTest, TheOwnerIsToldOnceWhenTheBitsClear)
{
    chip->ScriptReads(kStatus, {0x01, 0x01, 0xFE});
    EXPECT_FALSE(watch.IdleStep());
    EXPECT_EQ(Events(), "S 88a 3Ca Sr 89a 01n P");
    EXPECT_FALSE(watch.IdleStep());
    EXPECT_EQ(page.updates, 0);
    EXPECT_TRUE(watch.IdleStep());
    EXPECT_EQ(page.updates, 1);
    EXPECT_FALSE(watch.IsActive());
    Events();
    EXPECT_TRUE(watch.IdleStep()); // disarmed: nothing more is read
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(page.updates, 1);
}

TEST_F(RegStatusBitTest, AHeldWatchEndsWithoutReadingOrTelling)
{
    watch.SetHeld(true);
    EXPECT_TRUE(watch.IdleStep());
    EXPECT_FALSE(watch.IsActive());
    EXPECT_FALSE(watch.IsHeld());
    EXPECT_EQ(page.updates, 0);
    EXPECT_EQ(Events(), "");
}

TEST_F(RegStatusBitTest, AFailedReadIsReportedOnceAndDisarms)
{
    board.Faults().NackAt(kDev, SimPhase::AddressWrite);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_TRUE(watch.IdleStep());
    EXPECT_FALSE(watch.IsActive());
    EXPECT_EQ(page.updates, 0);
    EXPECT_EQ(page.failures, 1); // the page hears that the wait is over
    EXPECT_EQ(test.ui.TextsSoFar(),
              std::vector<std::string>{"Read,  Dev=0x88, Addr=0x3C, Data=??\t - NO ACKN: RD1-DEV"});
    Events();
    EXPECT_TRUE(watch.IdleStep());
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(page.failures, 1);

    // The read itself raises the bus's exception to whoever asks directly.
    EXPECT_THROW(watch.IsBitSet(), CUserException);
}

} // namespace
