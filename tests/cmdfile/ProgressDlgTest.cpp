// The progress window of command-file loading.
#include "cmdfile/ProgressDlg.h"
#include "res/CmdFileIds.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh window, opened before its body runs. The helpers read the controls back
// by id, so the tests check what is displayed and not just the stored numbers.
class ProgressDlgTest : public ::testing::Test {
protected:
    ProgressDlgTest() { EXPECT_TRUE(progress.Create()); }
    void TearDown() override { test.ExpectScriptDone(); }

    int Bar() { return progress.GetPos(IDC_PROGRESS_BAR); }
    std::string Text(int id) { return progress.GetDlgItemText(id); }

    // Declared before the window so that the context is built first and destroyed last.
    CTestContext test;
    CProgressDlg progress;
};

} // namespace

TEST_F(ProgressDlgTest, OpensEmptyAtZero)
{
    EXPECT_TRUE(progress.Window()->isVisible());
    EXPECT_EQ(progress.GetWindowText(), "");
    EXPECT_EQ(Bar(), 0);
    EXPECT_EQ(Text(IDC_PROGRESS_READ), "Read");
    EXPECT_EQ(Text(IDC_PROGRESS_POS), "0");
    EXPECT_EQ(Text(IDC_PROGRESS_OF), "of");
    // The total reads 1, not 0, until SetTotal is called.
    EXPECT_EQ(Text(IDC_PROGRESS_TOTAL), "1");
    EXPECT_EQ(Text(IDC_PROGRESS_BYTES), "bytes.");
}

TEST_F(ProgressDlgTest, BarStandsAtThePercentRead)
{
    const struct {
        unsigned total, position;
        int bar;
        const char* positionText;
    } cases[] = {
        {1000, 333, 33, "333"},
        {1000, 1000, 100, "1000"},
        {3, 2, 66, "2"},
        {4000000000u, 3000000000u, 75, "3000000000"}, // past 2^31 / 100: no overflow
        {100, 250, 100, "250"},                        // past the total: the end of the bar
    };
    // All rows share one window, so each sets its total before its position.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.positionText);
        progress.SetTotal(c.total);
        progress.SetPosition(c.position);
        // The percent is cut to a whole number: 2 of 3 is 66.67 and gives 66. For 250 of 100 the
        // bar stops at 100 while the text still shows 250.
        EXPECT_EQ(Bar(), c.bar);
        EXPECT_EQ(Text(IDC_PROGRESS_POS), c.positionText);
        EXPECT_EQ(Text(IDC_PROGRESS_TOTAL), std::to_string(c.total));
    }
}

TEST_F(ProgressDlgTest, TotalZeroIgnoresPositions)
{
    progress.SetTotal(1000);
    progress.SetPosition(500);
    // A zero total is displayed, but the later 700 is dropped: position and text stay at 500, and
    // the bar keeps the 50 it got from 500 of 1000.
    progress.SetTotal(0);
    progress.SetPosition(700);
    EXPECT_EQ(progress.GetPosition(), 500u);
    EXPECT_EQ(Text(IDC_PROGRESS_POS), "500");
    EXPECT_EQ(Text(IDC_PROGRESS_TOTAL), "0");
    EXPECT_EQ(Bar(), 50);
}

TEST_F(ProgressDlgTest, MessageAndCounters)
{
    progress.SetMessage("Loading command file: /data/a.cmd");
    EXPECT_EQ(Text(IDC_PROGRESS_MESSAGE), "Loading command file: /data/a.cmd");
    progress.ShowCounters(false);
    for (int id : {IDC_PROGRESS_READ, IDC_PROGRESS_POS, IDC_PROGRESS_OF, IDC_PROGRESS_TOTAL, IDC_PROGRESS_BYTES,
                   IDC_PROGRESS_BAR})
        EXPECT_FALSE(progress.IsDlgItemVisible(id)) << id;
    EXPECT_TRUE(progress.IsDlgItemVisible(IDC_PROGRESS_MESSAGE));
    progress.ShowCounters(true);
    EXPECT_TRUE(progress.IsDlgItemVisible(IDC_PROGRESS_BAR));
    EXPECT_TRUE(progress.IsDlgItemVisible(IDC_PROGRESS_BYTES));
}

TEST_F(ProgressDlgTest, OnlyItsOwnerClosesIt)
{
    // This pointer is good only until DestroyWindow below.
    QDialog* window = progress.Window();
    EXPECT_TRUE(progress.Create()); // already open: the same window
    EXPECT_EQ(progress.Window(), window);
    // Escape, Enter and a window close must each leave the window open; DestroyWindow is what ends
    // it.
    progress.PressEscape();
    progress.PressEnter();
    window->close();
    EXPECT_TRUE(progress.IsCreated());
    EXPECT_TRUE(window->isVisible());

    progress.SetTotal(200);
    progress.SetPosition(50);
    progress.DestroyWindow();
    EXPECT_FALSE(progress.IsCreated());
    progress.SetPosition(100); // no window: kept for the next one
    EXPECT_TRUE(progress.Create());
    EXPECT_EQ(Text(IDC_PROGRESS_POS), "100");
    EXPECT_EQ(Text(IDC_PROGRESS_TOTAL), "200");
    // 100 of 200 gives 50; the position from before the window was destroyed, 50, would give 25.
    EXPECT_EQ(Bar(), 50);
}
