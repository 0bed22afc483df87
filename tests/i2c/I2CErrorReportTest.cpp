// The I2C error report as the bus raises it: its text, when it is shown, and
// what its answers do.
#include "support/BusFixture.h"

#include "platform/UserException.h"

namespace {
// Several tests below compare against this, so it matches a report of device 0x88, sub-address
// 0x1F, data 0x00 and code kWrData exactly.
constexpr const char* kWriteText = "Write, Dev=0x88, Addr=0x1F, Data=0x00 - NO ACKN: WR-DATA";
constexpr const char* kReadText = "Read,  Dev=0x40, Addr=0x3A, Data=??\t - NO ACKN: RD2-DEV";
} // namespace

TEST(I2CErrorText, LongAndShortForms)
{
    // Each known code is a negative power of two less one, e.g. -9 = -8 - 1. By that pattern -2
    // would be -1 - 1, yet it has no text of its own and, like 0, gives the unknown text.
    const struct {
        int code;
        const char* shortText;
        const char* longText;
    } cases[] = {
        {-3, "WR-DEV", "NO ACKN: WR-DEV"},    {-5, "WR-SUB", "NO ACKN: WR-SUB"},
        {-9, "WR-DATA", "NO ACKN: WR-DATA"},  {-17, "RD1-DEV", "NO ACKN: RD1-DEV"},
        {-33, "RD1-SUB", "NO ACKN: RD1-SUB"}, {-65, "RD2-DEV", "NO ACKN: RD2-DEV"},
        {-129, "SCL-LOW", "TIMEOUT: SCL HELD LOW"},
        {-257, "BUS-BUSY", "BUS BUSY: SCL/SDA HELD LOW"},
        {-513, "NO-PAUSE", "TIMEOUT: POLLING NOT PAUSED"},
        {-2, "UNKNOWN", "UNKNOWN ERROR"},     {0, "UNKNOWN", "UNKNOWN ERROR"},
    };
    for (const auto& c : cases) {
        std::string text;
        CI2CBus::GetErrorText(text, 0x88, 0x10, c.code, true);
        EXPECT_EQ(text, c.shortText) << c.code;
        // The same string is passed again without clearing, so the call has to replace its
        // content: appending would give "WR-DEVNO ACKN: WR-DEV" for -3.
        CI2CBus::GetErrorText(text, 0x88, 0x10, c.code, false);
        EXPECT_EQ(text, c.longText) << c.code;
    }
}

TEST_F(BusTest, ReportTextsForWritesAndReads)
{
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(bus.ReportError(true, 0x88, 0x1F, 0x00, CI2CBus::kWrData), kReportContinue);
    EXPECT_EQ(bus.ReportError(false, 0x40, 0x3A, 0x00, CI2CBus::kRd2Dev), kReportContinue);
    // A wide indirect address prints in full.
    bus.ReportError(true, 0x88, 0x1234, 0x5A, CI2CBus::kWrDev);

    const auto shown = test.ui.ShownSoFar();
    // A fatal check, because the lines below index the list.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, kWriteText);
    EXPECT_TRUE(shown[0].showIgnoreBox);
    EXPECT_EQ(shown[1].text, kReadText);
    EXPECT_EQ(shown[2].text, "Write, Dev=0x88, Addr=0x1234, Data=0x5A - NO ACKN: WR-DEV");
}

TEST_F(BusTest, NothingIsShownForSuccessOrWithReportsOff)
{
    EXPECT_EQ(bus.ReportError(true, 0x88, 0x1F, 0x00, 0), 0);
    // Only negative codes are failures: 5 is treated like 0, and no answer is queued because no
    // dialog may open.
    EXPECT_EQ(bus.ReportError(true, 0x88, 0x1F, 0x00, 5), 0);
    bus.SetReportErrors(false);
    EXPECT_EQ(bus.ReportError(true, 0x88, 0x1F, 0x00, CI2CBus::kWrDev), 0);
    EXPECT_TRUE(test.ui.ShownSoFar().empty());

    // The nesting count is back at rest: a later report still shows.
    bus.SetReportErrors(true);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(bus.ReportError(true, 0x88, 0x1F, 0x00, CI2CBus::kWrData), kReportContinue);
}

// The way every caller uses it: catch the exception, report the last code.
TEST_F(BusTest, IgnoringAcknowledgeErrorsStopsFailuresAndReports)
{
    test.ui.AnswerErrorReport(kReportContinue, /*tickIgnore=*/true);
    try {
        bus.WriteReg(0x88, 0x1F, 0x00, true); // nothing at 0x88
        ADD_FAILURE() << "no failure";
    } catch (const CUserException&) {
        bus.ReportError(true, 0x88, 0x1F, 0x00, bus.GetLastError());
    }
    // The one ticked box turns off both the acknowledge check and the reports.
    EXPECT_FALSE(bus.GetCheckAck());
    EXPECT_FALSE(bus.GetReportErrors());
    // Drops the events of the failed write, so that the next call returns those of the second
    // write alone.
    Events();

    EXPECT_EQ(bus.WriteReg(0x88, 0x1F, 0x00, true), 0);
    // With the check off, all three bytes go out although none is acknowledged (n), and the write
    // still returns 0.
    EXPECT_EQ(Events(), "S 88n 1Fn 00n P");
    EXPECT_EQ(bus.ReportError(true, 0x88, 0x1F, 0x00, CI2CBus::kWrDev), 0);
    EXPECT_EQ(test.ui.ShownSoFar().size(), 1u);
}

TEST_F(BusTest, ExitProgramInTheReportEndsTheSystem)
{
    test.ui.AnswerErrorReport(kExitProgram);
    EXPECT_THROW(bus.ReportError(false, 0x40, 0x3A, 0, CI2CBus::kRd2Dev), CProgramExit);
    // The default of -1 differs from the expected 0, so a missing entry can't pass for a count
    // that was written.
    EXPECT_EQ(test.settings->GetProfileInt("Settings", "Instance Count", -1), 0);
}

TEST_F(BusTest, AReportOpenedInsideAnotherEndsTheSystem)
{
    // The callback runs while the first report is still open, which is what nests the second one.
    test.ui.AnswerErrorReport(kReportContinue, false,
                              [&] { bus.ReportError(true, 0x88, 0x1F, 0x00, CI2CBus::kWrDev); });
    EXPECT_THROW(bus.ReportError(true, 0x88, 0x1F, 0x00, CI2CBus::kWrData), CProgramExit);
    EXPECT_EQ(test.ui.ShownSoFar().size(), 1u); // the second report never showed

    // The count was reset on the way out: one report at a time works again.
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(bus.ReportError(true, 0x88, 0x1F, 0x00, CI2CBus::kWrData), kReportContinue);
}

TEST_F(BusTest, AReportFromAnotherThreadIsShownByTheUserInterface)
{
    // Starts at a value other than the expected 0, which proves that the worker stored its result.
    int result = -1;
    std::thread worker([&] { result = bus.ReportError(true, 0x88, 0x1F, 0x00, CI2CBus::kWrData); });
    worker.join();
    EXPECT_EQ(result, 0); // nothing shown on the worker
    EXPECT_TRUE(test.ui.ShownSoFar().empty());

    // Queued before RunPosted, as the dialog opens within that call.
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text, kWriteText);
}
