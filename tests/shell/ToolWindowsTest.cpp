// The running program's windows: the close box with tool windows open, the
// per-device menus of a configuration with an empty slot, Tools/System
// Initialization opened a second time, the multi-byte check marks and About.
#include "cmdfile/SaveSettings.h"
#include "device/DeviceManager.h"
#include "i2c/ContI2CTestDlg.h"
#include "res/CmdFileIds.h"
#include "res/Icons.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "shell/LumbraApp.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "shell/Persis.h"
#include "support/BusFixture.h"
#include "support/ScriptedStartFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Opens the program's tool windows by menu commands after a scripted start-up and checks what the
// strip, its window list and the device manager then hold. Commands travel from a menu item or the
// strip to the view, so tests that build the two themselves must connect them with
// SetCommandTarget, while CLumbraApp needs no such step. The close-box test lets the program
// really end, in a child process, and reads its final state from the error output.
class ToolWindowsTest : public ScriptedStartTest {
protected:
    // Pops a menu up (its update handlers run), then closes it.
    static void PopUp(QMenu* menu)
    {
        // Showing the menu with popup returns at once, where exec would wait for a choice. The
        // events are processed before hiding so that the menu gets its turn to update.
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        menu->hide();
    }
};

TEST_F(ToolWindowsTest, TheCloseBoxClosesTheToolWindowsAndEndsTheProgram)
{
    // In this style the child process starts the test afresh and runs it up to the exit statement,
    // rather than carrying on from a fork of a process where Qt may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AnswerConfig();
    CLumbraApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& strip = *app.GetMainFrame();
    strip.OnCommand(ID_REGMAP_DEV[0]);
    strip.OnCommand(ID_TOOLS_SYSTEM_INIT);
    strip.OnCommand(ID_CONT_I2C_TEST_DEV[0]);
    ASSERT_EQ(strip.GetWindowList().GetCount(), 3);
    // A QPointer turns null when its widget is deleted, so the count below is valid whether
    // closing hides a window or destroys it.
    std::vector<QPointer<QWidget>> tools;
    for (int n = 0; n < strip.GetWindowList().GetCount(); ++n)
        tools.emplace_back(strip.GetWindowList().GetWindow(n));
    // Where the program would end, the state it ends in is told.
    test.exitPath.SetFinalStep([&](int exitCode) {
        int open = 0;
        for (const QPointer<QWidget>& tool : tools)
            open += tool && tool->isVisible() ? 1 : 0;
        std::fprintf(stderr, "open %d, listed %d, count %d\n", open, strip.GetWindowList().GetCount(),
                     test.settings->GetProfileInt("Settings", "Instance Count", -99));
        std::fflush(stderr);
        std::_Exit(exitCode);
    });
    EXPECT_EXIT(strip.close(), ::testing::ExitedWithCode(0), "open 0, listed 0, count 0");
}

TEST_F(ToolWindowsTest, AnEmptySlotHasNoMenuItemsAndItsCommandsDoNothing)
{
    AnswerConfig(); // the generic device only: the slot after it stays empty
    CMainFrame frame;
    CLumbraView view(frame);
    frame.SetCommandTarget([&](int command) { view.OnCommand(command); });
    view.OnInitialUpdate();
    ASSERT_FALSE(view.GetDeviceManager()->IsSlotUsed(1));

    ExpectOnlyTheGenericDeviceInTheMenus(frame);
    EXPECT_EQ(frame.FindCommand(ID_REGMAP_DEV[0])->text(), "Generic I2C");
    EXPECT_EQ(frame.FindCommand(ID_MULTIBYTE_DEV[0])->text(), "Generic I2C");

    // Slot 1 has no menu items to trigger, so its commands are sent straight to the strip. None
    // may open a window.
    for (int command : {ID_REGMAP_DEV[1], ID_PROPSHEET_DEV[1], ID_MULTIBYTE_DEV[1], ID_CONT_I2C_TEST_DEV[1]})
        frame.OnCommand(command);
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
    EXPECT_FALSE(view.GetDeviceManager()->GetContI2CTestDlg()->IsCreated());
}

TEST_F(ToolWindowsTest, SystemInitializationOpenedAgainKeepsItsFileAndSelection)
{
    const std::string file = test.Path("init.cmd");
    std::ofstream(file) << "BEGIN_DATASET\nDATASET_NAME,\"first\"\nEND_DATASET\n"
                           "BEGIN_DATASET\nDATASET_NAME,\"second\"\nEND_DATASET\n";
    // Stored before the start-up so that the dialog finds this file when it first opens.
    CPersis().SaveLastCommandFile(file, "", 0);
    AnswerConfig();
    CMainFrame frame;
    CLumbraView view(frame);
    frame.SetCommandTarget([&](int command) { view.OnCommand(command); });
    view.OnInitialUpdate();

    frame.FindCommand(ID_TOOLS_SYSTEM_INIT)->trigger();
    CSaveSettings& dialog = *view.GetSaveSettings();
    ASSERT_TRUE(dialog.IsCreated());
    QWidget* window = dialog.Window();
    // Moves the selection off the stored 0, so that a dialog that reloaded its state would be
    // noticed.
    dialog.ChooseItem(IDC_INIT_DATASETS, 1);
    CPersis().SaveLastCommandFile(test.Path("other.cmd"), "", 0); // the profile moved on meanwhile

    frame.FindCommand(ID_TOOLS_SYSTEM_INIT)->trigger();
    // The second trigger must reuse the window: same pointer, one list entry, selection still 1,
    // and the first file still shown although the profile now names other.cmd.
    EXPECT_EQ(dialog.Window(), window);
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_EQ(dialog.GetSelection(), 1);
    EXPECT_EQ(dialog.GetCurSel(IDC_INIT_DATASETS), 1);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_INIT_CMD_FILE), file);
    // REPLACE works on the highlighted dataset of the shown file.
    test.ui.AnswerMessage(MsgResult::Yes);
    // Follows the Yes queued above: the question comes first, then this dialog. It is cancelled
    // once the description has shown which dataset was picked.
    test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SAVE_DESCRIPTION), "second");
    });
    dialog.ClickItem(IDC_INIT_REPLACE);
}

TEST_F(ToolWindowsTest, MultiByteItemsShowEachDevicesStateFromTheStart)
{
    AnswerConfig();
    CMainFrame frame;
    CLumbraView view(frame);
    frame.SetCommandTarget([&](int command) { view.OnCommand(command); });
    view.OnInitialUpdate();
    CDeviceManager& manager = *view.GetDeviceManager();
    QMenu* multiByte = CMainFrame::SubMenu(frame.MenuAt(CMainFrame::kTools - 1), 4);
    ASSERT_NE(multiByte, nullptr);
    QAction* item = frame.FindCommand(ID_MULTIBYTE_DEV[0]);

    PopUp(multiByte);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    // Changing the manager directly bypasses the command that would update the item, so the mark
    // can only become right when the menu pops up again.
    manager.ToggleMultiByteXfer(0); // switched on without the menu
    PopUp(multiByte);
    EXPECT_TRUE(item->isChecked());
}

TEST_F(ToolWindowsTest, AboutShowsTheProductIcon)
{
    AnswerConfig();
    CMainFrame frame;
    CLumbraView view(frame);
    view.OnInitialUpdate();
    test.ui.AnswerModal(IDD_ABOUTBOX, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.Window()->windowTitle(), "About Lumbra");
        auto* icon = qobject_cast<QLabel*>(d.GetDlgItem(IDC_ABOUT_ICON));
        ASSERT_NE(icon, nullptr);
        // QImage comparison takes the pixel format into account, so the pixmap is converted before
        // it is compared with the loaded icon.
        const QImage shown = icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_FALSE(shown.isNull());
        EXPECT_EQ(shown, LoadIconImage(IDR_MAINFRAME));
    });
    view.OnCommand(ID_APP_ABOUT);
    // Two null images would compare equal, so the loaded icon is checked on its own as well.
    EXPECT_FALSE(LoadIconImage(IDR_MAINFRAME).isNull());
}

} // namespace
