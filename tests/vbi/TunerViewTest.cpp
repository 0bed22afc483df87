// Tools / TV Tuner Control: a video decoder must be configured and a tuner
// module must answer before the window opens or comes to the front for the
// tuner chosen; the idle loop steps its scan, whose end reaches the window
// through the view.
#include "device/DeviceManager.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "res/TunerIds.h"
#include "res/VbiIds.h"
#include "shell/LumbraApp.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimTunerModule.h"
#include "support/BusFixture.h"
#include "support/ScriptedStartFixture.h"
#include "vbi/NtscCatvTuner.h"
#include "vbi/Tuner.h"
#include "vbi/TunerDlg.h"

#include <gtest/gtest.h>

namespace {

constexpr BYTE kDecoder = 0xB8;

class TunerViewTest : public ScriptedStartTest {
protected:
    TunerViewTest() { module->AttachTo(board); }

    std::shared_ptr<CSimRegisterChip> decoder = AddChip(kDecoder);
    std::shared_ptr<CSimTunerModule> module = std::make_shared<CSimTunerModule>(test.clock);
};

} // namespace

TEST_F(TunerViewTest, WithoutAVideoDecoderNothingIsProbed)
{
    test.ClearConfigRows();
    AnswerConfigWithQmd6634(false);
    CMainFrame frame;
    CLumbraView view(frame);
    view.OnInitialUpdate();
    Events();
    test.ui.AnswerMessage();
    view.OnCommand(ID_TOOLS_TUNER_NTSC_CATV);
    const auto shown = test.ui.ShownSoFar();
    EXPECT_EQ(shown.back().text, "A VID_DEC device must be active to use the TV Tuner Control tool");
    EXPECT_EQ(shown.back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(Events(), "");
    EXPECT_FALSE(view.GetTunerDlg()->IsCreated());
}

// The clock held through the probe: the time-out's notice is the one
// dialog, and it says what the failure meant; nothing goes onto the wire
// after the message it held, and no window opens.
TEST_F(TunerViewTest, AClockHeldInTheProbeIsOneNoticeThatSaysNoTunerWasDetected)
{
    AnswerConfigWithQmd6634(true);
    CMainFrame frame;
    CLumbraView view(frame);
    view.OnInitialUpdate();
    view.SetRealTimePolling(0);
    Events();
    const std::size_t shownBefore = test.ui.ShownSoFar().size();

    board.SetAccessCost(std::chrono::milliseconds(1)); // the time-out passes in virtual time
    board.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout + std::chrono::milliseconds(50), 1, 0x86);
    test.ui.AnswerErrorReport(kReportContinue);
    view.OnCommand(ID_TOOLS_TUNER_NTSC_CATV);

    const auto shown = test.ui.ShownSoFar();
    ASSERT_EQ(shown.size(), shownBefore + 1);
    EXPECT_EQ(shown.back().kind, CScriptedUiServices::Kind::ErrorReport);
    EXPECT_NE(shown.back().text.find(CI2CBus::kClockStuckText), std::string::npos) << shown.back().text;
    EXPECT_NE(shown.back().text.find("A Tuner Module was not detected."), std::string::npos) << shown.back().text;
    EXPECT_EQ(Events(), "S 87a"); // held after the address, and nothing after it
    EXPECT_FALSE(view.GetTunerDlg()->IsCreated());
}

TEST_F(TunerViewTest, TheWindowOpensOnlyWhenATunerModuleAnswers)
{
    AnswerConfigWithQmd6634(true);
    CMainFrame frame;
    CLumbraView view(frame);
    view.OnInitialUpdate();
    CTunerDlg& dialog = *view.GetTunerDlg();
    Events();

    module->SetPresent(false);
    test.ui.AnswerMessage();
    view.OnCommand(ID_TOOLS_TUNER_PAL_CATV);
    EXPECT_EQ(test.ui.ShownSoFar().back().text, "A Tuner Module was not detected.");
    EXPECT_EQ(test.ui.ShownSoFar().back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(Events(), "S 87n P");
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_EQ(dialog.GetTunerType(), CTunerDlg::kNtscCatv);

    module->SetPresent(true);
    view.OnCommand(ID_TOOLS_TUNER_PAL_CATV);
    ASSERT_TRUE(dialog.IsCreated());
    EXPECT_EQ(dialog.GetWindowText(), "TV Tuner Control: PAL CATV");
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_EQ(frame.GetWindowList().FindWindowId(dialog.GetWindowId()), 0);

    // Open already: the other tuner, and the same window to the front.
    QDialog* window = dialog.Window();
    view.OnCommand(ID_TOOLS_TUNER_NTSC_CATV);
    EXPECT_EQ(dialog.Window(), window);
    EXPECT_EQ(dialog.GetWindowText(), "TV Tuner Control: NTSC CATV");
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_EQ(dialog.GetCount(IDC_TUNER_ADD_LIST), 99);

    dialog.ClickItem(IDOK);
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
}

// Start Scan wakes the idle loop; its steps run the scan, whose end message
// goes through the view to the window.
TEST_F(TunerViewTest, TheIdleLoopRunsAScanToItsEnd)
{
    std::vector<double> carriers;
    for (int channel : {3, 30, 95})
        carriers.push_back(CNtscCatvTuner::Dividers()[channel] / 16.0 - CNtscCatvTuner::kIfMHz);
    module->SetCarriers(carriers);
    AnswerConfigWithQmd6634(true);
    CLumbraApp app;
    ASSERT_TRUE(app.InitInstance());
    board.EnableTraces(false);
    CIdleScheduler& idle = app.GetIdleScheduler();
    app.GetView()->OnCommand(ID_TOOLS_TUNER_NTSC_CATV);
    CTunerDlg& dialog = *app.GetView()->GetTunerDlg();
    ASSERT_TRUE(dialog.IsCreated());
    EXPECT_FALSE(idle.IsRunning());

    dialog.ClickItem(IDC_TUNER_START_SCAN);
    EXPECT_TRUE(idle.IsRunning());
    CTuner& tuner = *dialog.GetCurrentTuner();
    for (long count = 1; tuner.GetScanState() != CTuner::kIdle && count < 100000; ++count)
        idle.OnIdle(count);
    EXPECT_EQ(tuner.GetScanState(), CTuner::kIdle);
    EXPECT_EQ(tuner.GetCurrentChannel(), 3);
    EXPECT_EQ(dialog.GetCount(IDC_TUNER_CHANNEL_LIST), 3);
    EXPECT_EQ(dialog.GetCurSel(IDC_TUNER_CHANNEL_LIST), 0);
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_TUNER_START_SCAN));
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_TUNER_CANCEL_OPERATION));
}
