// The Real-Time Polling dialog: which chip combinations each feature
// exists for, the active flags, and the dialog worked by control id.
#include "common/DialogTemplate.h"
#include "res/VbiIds.h"
#include "vbi/PollerFixture.h"

#include <gtest/gtest.h>

namespace {

class CPlainDevice : public CDevice {
public:
    // The log parameter is unnamed because this device records nothing; it is there to accept the
    // log that Configure passes through Place.
    CPlainDevice(DWORD slot, DWORD family, DWORD chip, CPollLog&) : CDevice(slot, family, chip, 0x20, "PLAIN") {}
};

class RealTimePollingDlgTest : public BusTest {
protected:
    void TearDown() override
    {
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    // Chip numbers of decoder, encoder, QMD8804 and video DAC (0: none).
    void Configure(DWORD decoder, DWORD encoder, DWORD qmd8804, DWORD dac)
    {
        // Lets a test call Configure repeatedly, as the table test does, with no rows left from
        // the previous combination.
        test.ClearConfigRows();
        manager = std::make_unique<CPollManager>(test.config);
        const DWORD chips[4] = {decoder, encoder, qmd8804, dac};
        const DWORD families[4] = {kFamilyVidDec, kFamilyVidEnc, kFamilyQMD8804, kFamilyQMV9902};
        DWORD slot = 0;
        // Only chips that are present take a slot, so slots stay consecutive: 0/3/1/0 puts the
        // encoder in slot 0 and the QMD8804 in slot 1.
        for (int k = 0; k < 4; ++k)
            if (chips[k] != 0)
                manager->Place<CPlainDevice>(slot++, families[k], chips[k], log);
        // Built last, because the dialog takes a raw pointer to the manager just filled.
        dialog = std::make_unique<CRealTimePollingDlg>(manager.get());
    }

    // Declaration order matters: members are destroyed in reverse, so the dialog goes before the
    // manager it points to, and the manager before the log.
    CPollLog log;
    std::unique_ptr<CPollManager> manager;
    std::unique_ptr<CRealTimePollingDlg> dialog;
};

TEST_F(RealTimePollingDlgTest, FeatureTablesMatchExactlyOneRowOrNone)
{
    struct Case {
        DWORD decoder, encoder, qmd8804, dac;
        // For example, 5/3/0/1 matches row 25 for feature 1, row 9 for feature 2 and row 30 for
        // feature 3.
        int row1, row2, row3; // matched row per feature, -1 for none
    };
    const Case cases[] = {
        {1, 3, 0, 0, 0, 0, 1},      {1, 1, 0, 1, 3, -1, 4},    {5, 3, 0, 1, 25, 9, 30},
        {11, 2, 0, 1, 65, -1, 76},  {11, 0, 0, 0, -1, -1, 70}, {0, 3, 1, 0, 66, 22, -1},
        {0, 2, 1, 1, 71, -1, -1},   {0, 3, 1, 1, 67, 23, -1},  {12, 3, 0, 0, -1, -1, -1},
        {1, 3, 1, 0, -1, -1, -1},   {0, 0, 0, 0, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.decoder) + "/" + std::to_string(c.encoder) + "/" + std::to_string(c.qmd8804) +
                     "/" + std::to_string(c.dac));
        Configure(c.decoder, c.encoder, c.qmd8804, c.dac);
        const int rows[3] = {c.row1, c.row2, c.row3};
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(dialog->IsFeatureAvailable(n), rows[n - 1] >= 0) << n;
            // GetMatchedRow takes no feature number and reports on the latest IsFeatureAvailable
            // call, so the two must stay paired in this order.
            EXPECT_EQ(dialog->GetMatchedRow(), rows[n - 1]) << n;
        }
        // An unknown feature number also resets the matched row to -1.
        EXPECT_FALSE(dialog->IsFeatureAvailable(4));
        EXPECT_EQ(dialog->GetMatchedRow(), -1);
    }
}

TEST_F(RealTimePollingDlgTest, ActiveFlagsFollowRequestAndAvailability)
{
    Configure(2, 1, 0, 0); // no line-count correction with encoder module 1
    EXPECT_TRUE(dialog->IsPollingEnabled(1));
    EXPECT_TRUE(dialog->IsPollingEnabled(2)); // requested, not yet tested
    EXPECT_FALSE(dialog->IsPollingEnabled(3));
    // Asking for the feature is what tests availability: the request is refused and the flag that
    // read true above drops.
    dialog->EnablePolling(2, true);
    EXPECT_FALSE(dialog->IsPollingEnabled(2));
    dialog->EnablePolling(3, true);
    EXPECT_TRUE(dialog->IsPollingEnabled(3));
    dialog->EnablePolling(1, false);
    dialog->EnablePolling(3, false);
    // Feature 2 already went off above, so clearing 1 and 3 leaves none.
    EXPECT_FALSE(dialog->IsAnyPollingEnabled());
    EXPECT_FALSE(dialog->IsPollingEnabled(0));
    EXPECT_FALSE(dialog->IsPollingEnabled(4));
    EXPECT_EQ(CRealTimePollingDlg::GetJobSlotCount(1), 1);
    EXPECT_EQ(CRealTimePollingDlg::GetJobSlotCount(2), 2);
    EXPECT_EQ(CRealTimePollingDlg::GetJobSlotCount(3), 1);
    EXPECT_EQ(CRealTimePollingDlg::GetJobSlotCount(4), 0);
}

TEST_F(RealTimePollingDlgTest, ButtonsToggleAndEnableAllLeavesAnUnavailableFeature)
{
    Configure(2, 1, 0, 0);
    // The answer is queued before DoModal, which runs these steps against the open dialog.
    test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_POLL_STANDARD_BUTTON), "ENABLED");
        EXPECT_TRUE(d.IsDlgItemEnabled(IDC_POLL_STANDARD_BUTTON));
        EXPECT_EQ(d.GetDlgItemText(IDC_POLL_LINE_COUNT_BUTTON), "DISABLED");
        EXPECT_FALSE(d.IsDlgItemEnabled(IDC_POLL_LINE_COUNT_BUTTON));
        EXPECT_FALSE(d.IsDlgItemVisible(IDC_POLL_ACCESS_GROUP));
        d.ClickItem(IDC_POLL_STANDARD_BUTTON);
        EXPECT_EQ(d.GetDlgItemText(IDC_POLL_STANDARD_BUTTON), "DISABLED");
        // Brings feature 1 back on, while the unavailable line-count feature stays off and its
        // button greyed.
        d.ClickItem(IDC_POLL_ENABLE_ALL);
        EXPECT_EQ(d.GetDlgItemText(IDC_POLL_STANDARD_BUTTON), "ENABLED");
        EXPECT_EQ(d.GetDlgItemText(IDC_POLL_LINE_COUNT_BUTTON), "DISABLED");
        EXPECT_FALSE(d.IsDlgItemEnabled(IDC_POLL_LINE_COUNT_BUTTON));
        d.ClickItem(IDC_POLL_DISABLE_ALL);
        EXPECT_EQ(d.GetDlgItemText(IDC_POLL_STANDARD_BUTTON), "DISABLED");
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(dialog->DoModal(), IDOK);
    // Disable All was the last change before OK, so feature 1 ends off.
    EXPECT_FALSE(dialog->IsPollingEnabled(1));
    EXPECT_FALSE(dialog->IsPollingEnabled(2));
}

TEST_F(RealTimePollingDlgTest, FourChannelDecoderOffersTheAccessChoice)
{
    // Decoder 11 shows the access group that stays hidden with decoder 2 in the test above.
    Configure(11, 3, 0, 0);
    test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_POLL_ACCESS_GROUP));
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_POLL_INDIRECT_ACCESS));
        EXPECT_EQ(d.GetDlgItemText(IDC_POLL_LINE_COUNT_BUTTON), "ENABLED");
        d.ClickItem(IDC_POLL_LINE_COUNT_BUTTON);
        EXPECT_EQ(d.GetDlgItemText(IDC_POLL_LINE_COUNT_BUTTON), "DISABLED");
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(dialog->DoModal(), IDOK);
    // Only the line-count button was clicked, so feature 1 keeps its initial on state.
    EXPECT_TRUE(dialog->IsPollingEnabled(1));
    EXPECT_FALSE(dialog->IsPollingEnabled(2));
}

} // namespace
