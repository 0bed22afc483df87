// Set I2C Bit Rate: the step nearest to the bus's delay, the rate shown as
// the slider moves, and OK giving both bus delays the chosen step's value.
#include "i2c/I2CBitRateDlg.h"
#include "res/I2CIds.h"
#include "support/BusFixture.h"
#include "support/UnknownIdWatch.h"

#include <QSlider>
#include <QStyle>
#include <QTest>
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

// The slider as the user sees and works it: the fastest rate at the top, Up
// and Page Up towards it, Down, Page Down and End towards the slowest.
TEST_F(I2CBitRateDlgTest, TheFastestRateIsAtTheTopOfTheSlider)
{
    const struct {
        DWORD us; // where the dialog opens
        Qt::Key key;
        std::string rate;
    } keys[] = {
        {140, Qt::Key_Up, "20"},       {140, Qt::Key_PageUp, "20"},  {0, Qt::Key_Down, "190"},
        {0, Qt::Key_PageDown, "190"},  {9, Qt::Key_Home, "200"},     {9, Qt::Key_End, "10"},
        {0, Qt::Key_Up, "200"},        {140, Qt::Key_Down, "10"},
    };
    for (const auto& c : keys) {
        bus.SetHighDelay(c.us);
        Run([&](CDialog& d) {
            auto* slider = qobject_cast<QSlider*>(d.GetDlgItem(IDC_BIT_RATE_SLIDER));
            ASSERT_NE(slider, nullptr);
            QTest::keyClick(slider, c.key);
            EXPECT_EQ(d.GetDlgItemText(IDC_BIT_RATE_TEXT), c.rate) << c.us << " us, key " << c.key;
        });
    }

    // A click that puts the thumb where the pointer is: at the top end of
    // the groove it is the fastest rate, at the bottom end the slowest.
    bus.SetHighDelay(20);
    Run([&](CDialog& d) {
        auto* slider = qobject_cast<QSlider*>(d.GetDlgItem(IDC_BIT_RATE_SLIDER));
        ASSERT_NE(slider, nullptr);
        d.Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.Window()));
        const Qt::MouseButtons absolute =
            static_cast<Qt::MouseButtons>(slider->style()->styleHint(QStyle::SH_Slider_AbsoluteSetButtons));
        const Qt::MouseButton button = absolute & Qt::LeftButton ? Qt::LeftButton : Qt::MiddleButton;
        ASSERT_TRUE(absolute & button) << "the style sets no slider position by a click";
        QTest::mouseClick(slider, button, {}, QPoint(slider->width() / 2, 1));
        EXPECT_EQ(d.GetDlgItemText(IDC_BIT_RATE_TEXT), "200");
        QTest::mouseClick(slider, button, {}, QPoint(slider->width() / 2, slider->height() - 2));
        EXPECT_EQ(d.GetDlgItemText(IDC_BIT_RATE_TEXT), "10");
    });
}
