// The poller's jobs stepped on the test thread against the QMD6634 model:
// a read the chip refuses ends the pass with one report, whichever read it
// is, and nothing reaches the encoder or the decoder's control bit on the
// strength of a value that was never read.
#include "chips/QMD6634PollingFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_6634_polling_test {

namespace {

constexpr DWORD kJob1[] = {0};
constexpr DWORD kJob2[] = {0, 1};

// Status 1 of the locked PAL source, and its standard status.
const std::string kLockRead = "S B8a 3Aa P S B9a 6En P";
const std::string kStandardRead = "S B8a 3Fa P S B9a 82n P";

TEST_F(QMD6634PollingTest, ARefusedReadReprogramsNothing)
{
    CVbiFifoData& poller = *manager->GetVbiFifoData();
    const struct {
        const char* name;
        BYTE refused;
        bool lineCountJob;
        std::string events;
    } cases[] = {
        {"lock status", 0x3A, false, "S B8a 3An P"},
        {"standard status", 0x3F, false, kLockRead + " S B8a 3Fn P"},
        {"output-format flag", 0x33, false, kLockRead + " " + kStandardRead + " S B8a 33n P"},
        {"lock before the line count", 0x3A, true, "S B8a 3An P"},
        {"line count MSB", 0x43, true, kLockRead + " S B8a 43n P"},
        {"line count LSB", 0x42, true, kLockRead + " S B8a 43a P S B9a 02n P S B8a 42n P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t reports = test.ui.TextsSoFar().size();
        board.Faults().NackSubAddress(kDev, c.refused, 1);
        test.ui.AnswerErrorReport(kReportContinue);
        if (c.lineCountJob)
            poller.PollLineCount(kJob2, 2);
        else
            poller.PollVideoStandard(kJob1, 1);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(log.Take(), ""); // no line count written to the encoder
        ASSERT_EQ(test.ui.TextsSoFar().size(), reports + 1);
        char text[64];
        std::snprintf(text, sizeof text, "Read,  Dev=0xB8, Addr=0x%02X, Data=??\t - NO ACKN: RD1-SUB", c.refused);
        EXPECT_EQ(test.ui.TextsSoFar().back(), text);
        EXPECT_FALSE(poller.IsStandardApplied());
        EXPECT_FALSE(poller.IsLineCountApplied());
        EXPECT_EQ(poller.GetLastStandard(), 0u);
    }

    // Read, the same passes do their work.
    poller.PollLineCount(kJob2, 2);
    EXPECT_EQ(Events(), kLockRead + " S B8a 43a P S B9a 02n P S B8a 42a P S B9a 71n P");
    EXPECT_EQ(log.Take(), "write lines 625 p0");
    poller.PollVideoStandard(kJob1, 1);
    EXPECT_NE(Events().find(kLockRead + " " + kStandardRead + " S B8a 33a P S B9a 40n P S 40a"), std::string::npos);
    EXPECT_TRUE(poller.IsStandardApplied());
    EXPECT_EQ(poller.GetLastStandard(), 2u);
}

} // namespace

} // namespace qmd_6634_polling_test
