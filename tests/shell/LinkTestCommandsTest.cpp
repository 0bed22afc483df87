// The I2C link tests and the bit-rate dialog as the menu reaches them: Run
// System I2C Test, Run Continuous I2C Test with its window and idle step,
// and Set I2C Bit Rate.
#include "device/DeviceManager.h"
#include "i2c/ContI2CTestDlg.h"
#include "res/I2CIds.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "shell/LumbraApp.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/BusFixture.h"

#include <QPushButton>
#include <QWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LinkTestCommandsTest : public BusTest {
protected:
    // Start-up with the configuration as it stands: only the generic device.
    void StartUp(CLumbraView& view)
    {
        test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) { d.ClickItem(IDOK); });
        view.OnInitialUpdate();
    }
};

} // namespace

TEST_F(LinkTestCommandsTest, RunSystemI2CTestAlwaysShowsTheReport)
{
    CMainFrame frame;
    CLumbraView view(frame);
    StartUp(view); // the generic device passes: no report at start-up
    EXPECT_EQ(test.ui.ShownSoFar().size(), 1u);
    test.ui.AnswerModal(IDD_I2C_TEST_REPORT, IDOK);
    view.OnCommand(ID_TOOLS_RUN_SYSTEM_I2C_TEST);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 2u);
    EXPECT_EQ(test.ui.ShownSoFar()[1].text, "I2C Test Report\nGeneric I2C...NOT TESTED");
    EXPECT_EQ(Events(), ""); // the generic device has no register to test
}

TEST_F(LinkTestCommandsTest, TheContinuousTestWindowOpensOnceAndCloses)
{
    CMainFrame frame;
    CLumbraView view(frame);
    StartUp(view);
    CContI2CTestDlg& dialog = *view.GetDeviceManager()->GetContI2CTestDlg();
    view.OnCommand(ID_CONT_I2C_TEST_DEV[0]);
    ASSERT_TRUE(dialog.IsCreated());
    EXPECT_EQ(dialog.GetWindowText(), "Continuous I2C Test: Generic I2C");
    QDialog* window = dialog.Window();
    ASSERT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_EQ(frame.GetWindowList().GetTitle(0), "Continuous I2C Test: Generic I2C");
    EXPECT_EQ(frame.GetWindowList().GetWindow(0), window);

    view.OnCommand(ID_CONT_I2C_TEST_DEV[0]); // open: left as it is
    EXPECT_EQ(dialog.Window(), window);
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);

    dialog.ClickItem(IDC_CONT_I2C_CLOSE);
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
}

// The window destroys itself from inside its own events: a real click on
// Close and the close box.
TEST_F(LinkTestCommandsTest, ARealClickOnCloseAndTheCloseBoxEndTheWindow)
{
    CMainFrame frame;
    CLumbraView view(frame);
    StartUp(view);
    CContI2CTestDlg& dialog = *view.GetDeviceManager()->GetContI2CTestDlg();
    view.OnCommand(ID_CONT_I2C_TEST_DEV[0]);
    ASSERT_TRUE(dialog.IsCreated());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Window()));
    QTest::mouseClick(dialog.GetDlgItem(IDC_CONT_I2C_CLOSE), Qt::LeftButton);
    EXPECT_FALSE(dialog.IsCreated());

    view.OnCommand(ID_CONT_I2C_TEST_DEV[0]);
    ASSERT_TRUE(dialog.IsCreated());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Window()));
    dialog.Window()->windowHandle()->close();
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
}

// The idle loop steps a running test only after 257 quiet idle calls, and
// ends the run once Stop was pressed.
TEST_F(LinkTestCommandsTest, TheIdleLoopStepsAndEndsARun)
{
    test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) { d.ClickItem(IDOK); });
    CLumbraApp app;
    ASSERT_TRUE(app.InitInstance());
    CIdleScheduler& idle = app.GetIdleScheduler();
    app.GetView()->OnCommand(ID_CONT_I2C_TEST_DEV[0]);
    CContI2CTestDlg& dialog = *app.GetView()->GetDeviceManager()->GetContI2CTestDlg();
    ASSERT_TRUE(dialog.IsCreated());
    EXPECT_FALSE(idle.IsRunning());
    dialog.ClickItem(IDC_CONT_I2C_GO);
    EXPECT_TRUE(idle.IsRunning()); // Go woke the idle calls

    idle.OnIdle(CIdleScheduler::kContinuousTestIdleCount);
    EXPECT_TRUE(dialog.IsRunning()); // a pass over no register does not end the run
    dialog.ClickItem(IDC_CONT_I2C_STOP);
    idle.OnIdle(CIdleScheduler::kContinuousTestIdleCount - 1);
    EXPECT_TRUE(dialog.IsRunning());
    idle.OnIdle(CIdleScheduler::kContinuousTestIdleCount);
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_EQ(dialog.GetState(), CContI2CTestDlg::kStateStopped);
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_CONT_I2C_GO));
}

TEST_F(LinkTestCommandsTest, SetI2CBitRateStartsFromTheBusAndSetsIt)
{
    CMainFrame frame;
    CLumbraView view(frame);
    StartUp(view);
    bus.SetLowDelay(5);
    bus.SetHighDelay(5);
    test.ui.AnswerModal(IDD_I2C_BIT_RATE, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_BIT_RATE_TEXT), "120");
        d.DragSlider(IDC_BIT_RATE_SLIDER, 20); // the bottom: 10 kbit/s
        d.ClickItem(IDOK);
    });
    view.OnCommand(ID_TOOLS_SET_I2C_BIT_RATE);
    EXPECT_EQ(bus.GetLowDelay(), 140u);
    EXPECT_EQ(bus.GetHighDelay(), 140u);
}
