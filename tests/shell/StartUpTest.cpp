// The program's start-up and its ways out, on the simulated module with the
// user scripted: the instance guard, the configuration, the devices and
// their menus, and "Instance Count" after every exit route.
#include "cmdfile/ProgressDlg.h"
#include "device/DeviceManager.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "res/ViewMessages.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraApp.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/BusFixture.h"
#include "support/ScriptedStartFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the start-up through CLumbraView::OnInitialUpdate, and once through CLumbraApp, with the
// user's answers queued beforehand. The update checks the stored instance count, opens the
// configuration dialog and then creates the devices, so a refusal at either of the first two steps
// leaves no device manager. Exits arrive as a CProgramExit exception, which EndsTheProgram turns
// into a result. The count is the state that links the tests: 1 while a view runs, 0 once it has
// ended, and untouched when a further copy is refused.
const char* const kGuardText =
    "If the previous run of Lumbra was terminated abnormally, click OK and start Lumbra again.  Otherwise, more "
    "than one instance of Lumbra4 may be running! Click OK to close this program.  Then, press Ctl-Alt-Delete. "
    "Highlight and click \"End Task\" to terminate all instances of Lumbra Workbench (or LUMBRA Configuration).";

class StartUpTest : public ScriptedStartTest {
protected:

    // A missing count reads as -99, so it cannot be mistaken for 0 or 1.
    int InstanceCount() { return test.settings->GetProfileInt("Settings", "Instance Count", -99); }
    // Runs a step that must end the program; returns whether it did.
    template <typename Step>
    bool EndsTheProgram(Step&& step)
    {
        try {
            step();
        } catch (const CProgramExit& e) {
            // An exit with a code other than 0 fails the caller's check just as a step that
            // returns normally does.
            return e.exitCode == 0;
        }
        return false;
    }

    // A member of the fixture, so it outlives the views that the tests build on it as locals.
    CMainFrame frame;
};

TEST_F(StartUpTest, FreshSettingsStartWithOnlyTheGenericDevice)
{
    // The answer has to be queued first, because the dialog opens and closes within
    // OnInitialUpdate.
    AnswerConfig();
    CLumbraView view(frame);
    view.OnInitialUpdate();
    EXPECT_TRUE(view.IsStartUpDone());
    EXPECT_EQ(InstanceCount(), 1);
    EXPECT_FALSE(bus.GetNoHardware()); // OK switched port access on
    ASSERT_NE(view.GetDeviceManager(), nullptr);
    EXPECT_EQ(view.GetDeviceManager()->GetDeviceCount(), 1u);
    EXPECT_EQ(view.GetDeviceManager()->GetDevice(0)->GetI2CAddress(), 0xFC);

    ExpectOnlyTheGenericDeviceInTheMenus(frame);
    EXPECT_EQ(frame.FindCommand(ID_TOOLS_READ_VBI_FIFO), nullptr);
    EXPECT_EQ(frame.FindCommand(ID_TOOLS_CAPTURE_LIVE_VBI), nullptr);
    // With no decoder present the VBI slot is this all-ones value and not an index.
    EXPECT_EQ(view.GetDeviceManager()->GetVbiSlot(), 0xFFFFFFFFu);
    EXPECT_TRUE(Texts(frame.MenuAt(CMainFrame::kWindow - 1)).empty());
    EXPECT_EQ(Events(), ""); // nothing reached the wire

    // A later initial update (File New) asks nothing again.
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetDeviceManager()->GetDeviceCount(), 1u);
}

TEST_F(StartUpTest, OnTheProgramsOwnModuleTheBoardFollowsTheConfiguration)
{
    AddChip(0x88); // what the module carried before OK
    // The board now takes its chips from the configuration: the 0x88 added above disappears and
    // three other addresses answer. The manager still lists one device, so chips on the board and
    // configured devices are separate counts.
    board.SetFollowsConfiguration(true);
    AnswerConfig();
    CLumbraView view(frame);
    view.OnInitialUpdate();
    EXPECT_EQ(board.Addresses(), (std::vector<BYTE>{0x86, 0xC6, 0xFC}));
    ASSERT_NE(view.GetDeviceManager(), nullptr);
    EXPECT_EQ(view.GetDeviceManager()->GetDeviceCount(), 1u);
}

TEST_F(StartUpTest, TheInstanceGuardEndsTheProgramAndClearsTheCount)
{
    // A leftover 1 with no other view alive stands for a run that ended without resetting it. The
    // program still refuses to start, but clears the count so that the next start succeeds.
    test.settings->WriteProfileInt("Settings", "Instance Count", 1);
    test.ui.AnswerMessage();
    CLumbraView view(frame);
    // No configuration answer is queued, since the guard must end the program before that dialog
    // opens.
    EXPECT_TRUE(EndsTheProgram([&] { view.OnInitialUpdate(); }));
    ASSERT_FALSE(test.ui.ShownSoFar().empty());
    EXPECT_EQ(test.ui.ShownSoFar()[0].text, kGuardText);
    EXPECT_EQ(test.ui.ShownSoFar()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(InstanceCount(), 0);
    EXPECT_EQ(view.GetDeviceManager(), nullptr);
}

// Here the 1 belongs to a view that is still alive, so refusing must not clear it. Two copies are
// tried in turn because a first refusal that reset the count would let the next one through.
TEST_F(StartUpTest, ASecondCopyRefusedLeavesTheCountOfTheRunningOne)
{
    AnswerConfig();
    CLumbraView running(frame);
    running.OnInitialUpdate();
    ASSERT_EQ(InstanceCount(), 1);
    for (const char* copy : {"second", "third"}) {
        SCOPED_TRACE(copy);
        test.ui.AnswerMessage();
        CMainFrame strip;
        CLumbraView refused(strip);
        EXPECT_TRUE(EndsTheProgram([&] { refused.OnInitialUpdate(); }));
        // The list of shown messages keeps growing over the loop, so the newest entry is the one
        // that belongs to this copy.
        EXPECT_EQ(test.ui.ShownSoFar().back().text, kGuardText);
        EXPECT_EQ(InstanceCount(), 1);
    }
}

TEST_F(StartUpTest, EveryExitRouteLeavesTheCountAtZero)
{
    const struct {
        const char* name;
        std::function<void(CLumbraView&, CMainFrame&)> exit;
    } routes[] = {
        // The item's command goes the way a click sends it; the exit the test
        // puts in place throws, which must not unwind through Qt's signal code.
        {"File Exit", [](CLumbraView&, CMainFrame& f) { f.OnCommand(f.FindCommand(ID_APP_EXIT)->data().toInt()); }},
        {"shutdown", [](CLumbraView& v, CMainFrame&) { v.Shutdown(true); }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        // Each route starts from 0, so that a count left by the route before cannot trigger the
        // guard and hide which route failed.
        test.settings->WriteProfileInt("Settings", "Instance Count", 0);
        CMainFrame strip;
        AnswerConfig();
        CLumbraView view(strip);
        // The strip only passes commands on, so File Exit needs this target to reach the view. The
        // lambda refers to a view declared after the strip, which is therefore destroyed before
        // it.
        strip.SetCommandTarget([&](int command) { view.OnCommand(command); });
        view.OnInitialUpdate();
        EXPECT_EQ(InstanceCount(), 1);
        EXPECT_TRUE(EndsTheProgram([&] { route.exit(view, strip); }));
        EXPECT_EQ(InstanceCount(), 0);
    }

    // Exit Program in the configuration dialog.
    test.ui.AnswerModal(IDD_CONFIG, IDOK, [](CDialog& d) { d.ClickItem(IDCANCEL); });
    {
        // Leaving through the dialog ends the program from inside the initial update, before a
        // device manager exists, and the count must still return to 0.
        CLumbraView view(frame);
        EXPECT_TRUE(EndsTheProgram([&] { view.OnInitialUpdate(); }));
        EXPECT_EQ(InstanceCount(), 0);
        EXPECT_EQ(view.GetDeviceManager(), nullptr);
    }

    // The close box: the view goes with its window.
    AnswerConfig();
    {
        // No exception is expected on this route. The view's destruction at the end of the block
        // resets the count, which is why the last check stands outside it.
        CLumbraView view(frame);
        view.OnInitialUpdate();
        EXPECT_EQ(InstanceCount(), 1);
    }
    EXPECT_EQ(InstanceCount(), 0);
}

TEST_F(StartUpTest, ToolsWithoutADecoderSayWhatIsMissing)
{
    AnswerConfig();
    CLumbraView view(frame);
    view.OnInitialUpdate();
    // Messages from the start-up may already be listed, so the checks below count from this
    // position.
    const std::size_t before = test.ui.ShownSoFar().size();
    // Three answers for five commands: the two tuner commands and the polling command each show a
    // message, while both VBI commands are expected to stay silent.
    test.ui.AnswerMessage();
    test.ui.AnswerMessage();
    test.ui.AnswerMessage();
    view.OnCommand(ID_TOOLS_TUNER_NTSC_CATV);
    view.OnCommand(ID_TOOLS_REAL_TIME_POLLING);
    view.OnCommand(ID_TOOLS_READ_VBI_FIFO); // nothing without a decoder
    view.OnCommand(ID_TOOLS_CAPTURE_LIVE_VBI);
    view.OnCommand(ID_TOOLS_TUNER_PAL_CATV);
    const std::vector<CScriptedUiServices::Shown> shown = test.ui.ShownSoFar();
    // The indexes follow the order of the commands that speak: NTSC tuner, polling, PAL tuner. The
    // PAL message must equal the NTSC one.
    ASSERT_EQ(shown.size(), before + 3);
    EXPECT_EQ(shown[before].text, "A VID_DEC device must be active to use the TV Tuner Control tool");
    EXPECT_EQ(shown[before].icon, MsgIcon::Exclamation);
    EXPECT_EQ(shown[before + 1].text, "Video Decoder device must be present to enable this function");
    EXPECT_EQ(shown[before + 1].icon, MsgIcon::None);
    EXPECT_EQ(shown[before + 2].text, shown[before].text);
    EXPECT_FALSE(frame.FindCommand(ID_TOOLS_REAL_TIME_POLLING)->isEnabled());
    EXPECT_FALSE(view.SetRealTimePolling(3));
}

TEST_F(StartUpTest, MultiByteTransfersToggleWithACheckMark)
{
    AnswerConfig();
    CLumbraView view(frame);
    frame.SetCommandTarget([&](int command) { view.OnCommand(command); });
    view.OnInitialUpdate();
    CDeviceManager& manager = *view.GetDeviceManager();
    // The start state is read and not assumed, so the test checks only that one trigger flips it
    // and a second restores it, with the check mark following both times.
    const bool before = manager.GetMultiByteXfer(0);
    QAction* item = frame.FindCommand(ID_MULTIBYTE_DEV[0]);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_NE(manager.GetMultiByteXfer(0), before);
    EXPECT_EQ(item->isChecked(), manager.GetMultiByteXfer(0));
    item->trigger();
    EXPECT_EQ(manager.GetMultiByteXfer(0), before);
    EXPECT_EQ(item->isChecked(), before);
}

// The QME1205 starts with block transfers on: its item shows the check mark
// from the start, not only after the first toggle.
TEST_F(StartUpTest, TheQme1205sMultiByteItemIsCheckedFromTheStart)
{
    AddChip(0x40); // answers the start-up's register test
    AnswerConfig([](CDialog& d) {
        // The cast relies on the script handing over the configuration dialog. The mode must be
        // switched before the choice, because index 3 refers to the extended list.
        auto& config = static_cast<CConfigDlg&>(d);
        config.ToggleExtendedMode(); // Alt+D: the full lists hold the QME1205
        config.ChooseItem(IDC_CONFIG_ENCODER_LIST, 3);
    });
    CLumbraView view(frame);
    frame.SetCommandTarget([&](int command) { view.OnCommand(command); });
    view.OnInitialUpdate();
    CDeviceManager& manager = *view.GetDeviceManager();
    ASSERT_EQ(manager.GetDevice(0)->GetPartName(), "QME1205");
    // The encoder takes slot 0 and moves the generic device to slot 1, so the two items must show
    // different states from the same start.
    QAction* encoder = frame.FindCommand(ID_MULTIBYTE_DEV[0]);
    QAction* generic = frame.FindCommand(ID_MULTIBYTE_DEV[1]);
    ASSERT_NE(encoder, nullptr);
    ASSERT_NE(generic, nullptr);
    EXPECT_TRUE(encoder->isCheckable());
    EXPECT_TRUE(encoder->isChecked());
    EXPECT_FALSE(generic->isChecked());
    encoder->trigger();
    EXPECT_FALSE(manager.GetMultiByteXfer(0));
    EXPECT_FALSE(encoder->isChecked());
}

TEST_F(StartUpTest, TheProgressWindowOpensOnceAndCloses)
{
    AnswerConfig();
    CLumbraView view(frame);
    view.OnInitialUpdate();
    EXPECT_FALSE(view.GetProgressDlg()->IsCreated());
    EXPECT_EQ(view.OnUserMessage(WM_USER_START_PROG), 0);
    EXPECT_TRUE(view.GetProgressDlg()->IsCreated());
    // Kept for comparison: a second start message must leave this same window open, not replace
    // it.
    QDialog* window = view.GetProgressDlg()->Window();
    view.OnUserMessage(WM_USER_START_PROG); // already open: left as it is
    EXPECT_EQ(view.GetProgressDlg()->Window(), window);
    view.OnUserMessage(WM_USER_END_PROG);
    EXPECT_FALSE(view.GetProgressDlg()->IsCreated());
}

TEST_F(StartUpTest, AboutShowsTheVersion)
{
    AnswerConfig();
    CLumbraView view(frame);
    view.OnInitialUpdate();
    // The checks in the callback run while the dialog is open, inside the OnCommand call below.
    test.ui.AnswerModal(IDD_ABOUTBOX, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "About Lumbra");
        EXPECT_EQ(d.GetDlgItemText(IDC_ABOUT_VERSION), "5.00g");
    });
    view.OnCommand(ID_APP_ABOUT);
}

TEST_F(StartUpTest, TheApplicationPlacesAndTitlesTheStrip)
{
    AnswerConfig();
    // The application creates its own strip and view, so the fixture's frame takes no part here.
    CLumbraApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* strip = app.GetMainFrame();
    EXPECT_EQ(strip->windowTitle(), "Lumbra Workbench (Lumbra v5.00g )");
    EXPECT_EQ(strip->size(), QSize(520, 50));
    EXPECT_EQ(strip->pos(), QPoint(200, 20));
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(app.GetView()->GetDeviceManager()->GetDeviceCount(), 1u);
    EXPECT_EQ(InstanceCount(), 1);
}

} // namespace
