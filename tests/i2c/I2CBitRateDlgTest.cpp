// Set I2C Bit Rate: the step nearest to the bus's delay, the rate shown as
// the slider moves, and OK giving both bus delays the chosen step's value.
#include "i2c/I2CBitRateDlg.h"
#include "res/I2CIds.h"
#include "support/BusFixture.h"
#include "support/UnknownIdWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class I2CBitRateDlgTest : public BusTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        BusTest::TearDown();
    }
    // Opens the dialog on the bus's delays, lets `act` work it, and returns
    // the code it ended with.
    int Run(std::function<void(CDialog&)> act)
    {
        dialog.SetLowDelay(bus.GetLowDelay());
        dialog.SetHighDelay(bus.GetHighDelay());
        test.ui.AnswerModal(IDD_I2C_BIT_RATE, IDCANCEL, std::move(act));
        return dialog.DoModal();
    }

    CUnknownIdWatch unknownIds;
    CI2CBitRateDlg dialog;
};

// The slider's position for a step: the fastest rate stands at the top.
int Position(int index)
{
    return 21 - index;
}

} // namespace

TEST(I2CBitRate, TheNearestStepWinsAndTheLowerStepWinsATie)
{
    const struct {
        DWORD us;
        int rate;
    } cases[] = {
        {0, 200}, {1, 180}, {2, 160}, {5, 120}, {7, 100}, {45, 20}, {94, 20},
        {95, 10}, // 45 us from both 50 and 140: the lower step wins
        {100, 10}, {140, 10}, {1000, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CI2CBitRateDlg::GetRate(CI2CBitRateDlg::FindNearestRate(c.us)), c.rate) << c.us << " us";
}

TEST_F(I2CBitRateDlgTest, OpensAtTheRateOfTheBussDelay)
{
    const struct {
        DWORD us;
        std::string rate;
        int index;
    } cases[] = {{0, "200", 20}, {5, "120", 12}, {60, "20", 2}, {100, "10", 1}};
    for (const auto& c : cases) {
        bus.SetHighDelay(c.us);
        Run([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Set I2C Bit Rate");
            EXPECT_EQ(d.GetDlgItemText(IDC_BIT_RATE_TEXT), c.rate);
            EXPECT_EQ(d.GetPos(IDC_BIT_RATE_SLIDER), Position(c.index));
        });
    }
}

TEST_F(I2CBitRateDlgTest, OkSetsBothDelaysOfTheChosenStep)
{
    const struct {
        int index;
        std::string rate;
        DWORD us;
    } cases[] = {{1, "10", 140}, {20, "200", 0}, {13, "130", 5}};
    for (const auto& c : cases) {
        bus.SetLowDelay(9);
        bus.SetHighDelay(9);
        EXPECT_EQ(Run([&](CDialog& d) {
                      d.DragSlider(IDC_BIT_RATE_SLIDER, Position(c.index));
                      EXPECT_EQ(d.GetDlgItemText(IDC_BIT_RATE_TEXT), c.rate);
                      d.ClickItem(IDOK);
                  }),
                  IDOK);
        EXPECT_EQ(bus.GetLowDelay(), c.us);
        EXPECT_EQ(bus.GetHighDelay(), c.us);
    }
}

TEST_F(I2CBitRateDlgTest, CancelLeavesTheDelays)
{
    bus.SetLowDelay(3);
    bus.SetHighDelay(4);
    EXPECT_EQ(Run([](CDialog& d) {
                  d.DragSlider(IDC_BIT_RATE_SLIDER, Position(1));
                  d.ClickItem(IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(bus.GetLowDelay(), 3u);
    EXPECT_EQ(bus.GetHighDelay(), 4u);
}
