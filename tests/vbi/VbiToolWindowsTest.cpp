// The VBI tools in the running program: Tools/Read VBI FIFO and Tools/
// Capture Live VBI Data open their windows (once), enter them in the window
// list, and the application's idle calls drive the upload and the capture.
#include "device/DeviceManager.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "res/ViewMessages.h"
#include "res/VbiIds.h"
#include "shell/LumbraApp.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"
#include "sim/SimQmd8804.h"
#include "sim/SimVbiRecord.h"
#include "support/BusFixture.h"
#include "support/ScriptedStartFixture.h"
#include "vbi/ReadVbiFifoDlg.h"
#include "vbi/VbiCaptureDlg.h"

#include <QDir>
#include <gtest/gtest.h>

// A namespace of its own: the file compiles in a batch with others.
namespace vbi_tool_windows_test {

namespace {

// Device address at which the fixture attaches the simulated decoder to the board.
constexpr BYTE kDev = 0xB8;

// Member order matters: the decoder is on the board before the application object is built, and
// the application is destroyed before the decoder member is released.
class VbiToolWindowsTest : public ScriptedStartTest {
protected:
    // The current directory becomes the test's own, so a file written under a relative name lands
    // there. m_previousDir is initialised before this body runs and so still holds the old
    // directory for the destructor to restore.
    VbiToolWindowsTest() { QDir::setCurrent(test.dir.path()); }
    ~VbiToolWindowsTest() override { QDir::setCurrent(m_previousDir); }
    // Starts the program with the QMD6634 at 0xB8 (or with no decoder).
    void Start(bool withDecoder)
    {
        // The scripted answer has to be in place before InitInstance runs. The flag changes only
        // this answer; the simulated decoder stays attached to the board either way.
        AnswerConfigWithQmd6634(withDecoder);
        ASSERT_TRUE(app.InitInstance());
        Events();
    }
    std::vector<BYTE> IdlA(BYTE ci)
    {
        // Callers count ci up from 0, so each record pushed in a test differs from the one before.
        return CSimVbiRecord::Teletext(5, CSimVbiRecord::IdlA(1, ci, {}), true);
    }

    std::shared_ptr<CSimDecoder> decoder = [this] {
        auto model = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
        board.Attach(kDev, model);
        return model;
    }();
    QString m_previousDir = QDir::currentPath();
    CLumbraApp app;
};

TEST_F(VbiToolWindowsTest, TheWindowsOpenOnceAndLeaveTheWindowListOnClose)
{
    Start(true);
    CMainFrame& strip = *app.GetMainFrame();
    CLumbraView& view = *CLumbraView::Get();
    strip.OnCommand(ID_TOOLS_READ_VBI_FIFO);
    strip.OnCommand(ID_TOOLS_READ_VBI_FIFO);
    strip.OnCommand(ID_TOOLS_CAPTURE_LIVE_VBI);
    strip.OnCommand(ID_TOOLS_CAPTURE_LIVE_VBI);
    // Four commands give two entries, because repeating a command for an open window adds nothing.
    ASSERT_EQ(strip.GetWindowList().GetCount(), 2);
    // Entries stand in opening order, the FIFO window at 0 and the capture window at 1.
    EXPECT_EQ(strip.GetWindowList().GetWindow(0), view.GetReadVbiFifoDlg()->Window());
    EXPECT_EQ(strip.GetWindowList().GetWindow(1), view.GetCaptureDlg()->Window());
    EXPECT_EQ(view.GetCaptureDlg()->Window()->windowTitle().toStdString(), "VBI Live Data Capture");

    // The windows close in the reverse of their opening order. The dialog objects outlive their
    // windows, so the view's getters can still be used after a close, and IsCreated tells whether
    // a window exists.
    view.GetCaptureDlg()->ClickItem(IDC_CAP_CLOSE);
    EXPECT_FALSE(view.GetCaptureDlg()->IsCreated());
    view.GetReadVbiFifoDlg()->ClickItem(IDC_FIFO_CLOSE);
    EXPECT_FALSE(view.GetReadVbiFifoDlg()->IsCreated());
    EXPECT_EQ(strip.GetWindowList().GetCount(), 0);
    // They open again.
    strip.OnCommand(ID_TOOLS_CAPTURE_LIVE_VBI);
    EXPECT_TRUE(view.GetCaptureDlg()->IsCreated());
    EXPECT_EQ(strip.GetWindowList().GetCount(), 1);
}

TEST_F(VbiToolWindowsTest, WithoutAVideoDecoderTheCommandsDoNothing)
{
    Start(false);
    CMainFrame& strip = *app.GetMainFrame();
    strip.OnCommand(ID_TOOLS_READ_VBI_FIFO);
    // This goes straight to the view as a user message instead of through the strip's menu
    // command, so the refusal is checked on that path too.
    CLumbraView::Get()->OnUserMessage(WM_USER_START_CAPTURE_LIVE_VBI_DATA);
    EXPECT_EQ(strip.GetWindowList().GetCount(), 0);
    EXPECT_FALSE(CLumbraView::Get()->GetCaptureDlg()->IsCreated());
}

TEST_F(VbiToolWindowsTest, ARunningCaptureStepsTwicePerIdleCallAndAStopEndsIt)
{
    Start(true);
    CLumbraView& view = *CLumbraView::Get();
    CIdleScheduler& idle = app.GetIdleScheduler();
    app.GetMainFrame()->OnCommand(ID_TOOLS_CAPTURE_LIVE_VBI);
    CVbiCaptureDlg& capture = *view.GetCaptureDlg();
    capture.ClickItem(IDC_CAP_CAPTURE);
    EXPECT_TRUE(idle.IsRunning()); // woken
    EXPECT_EQ(view.GetCaptureHwnd(), &capture);
    // Three records are one more than a single idle call takes: the first call brings the count to
    // 2 and the second takes the last one, giving 3.
    for (BYTE ci = 0; ci < 3; ++ci)
        ASSERT_TRUE(decoder->PushVbiRecord(IdlA(ci)));
    idle.OnIdle(1);
    EXPECT_EQ(capture.Shown().packets[CVbiReadSet::kIdlA], 2u);
    idle.OnIdle(2);
    EXPECT_EQ(capture.Shown().packets[CVbiReadSet::kIdlA], 3u);

    capture.ClickItem(IDC_CAP_STOP);
    // Stop is only a request. The capture stays active until the next idle call ends it, and the
    // record pushed in between is not counted, so the total remains 3.
    EXPECT_TRUE(capture.IsCaptureActive());
    ASSERT_TRUE(decoder->PushVbiRecord(IdlA(3)));
    idle.OnIdle(3);
    EXPECT_FALSE(capture.IsCaptureActive());
    EXPECT_EQ(capture.Shown().packets[CVbiReadSet::kIdlA], 3u);
}

TEST_F(VbiToolWindowsTest, TheIdleCallsUploadTheFullFifo)
{
    Start(true);
    CLumbraView& view = *CLumbraView::Get();
    CIdleScheduler& idle = app.GetIdleScheduler();
    app.GetMainFrame()->OnCommand(ID_TOOLS_READ_VBI_FIFO);
    CReadVbiFifoDlg& window = *view.GetReadVbiFifoDlg();
    window.ClickItem(IDC_FIFO_START);
    EXPECT_TRUE(idle.IsRunning());
    // With the FIFO still empty, an idle call must leave the window waiting and the count at 0.
    idle.OnIdle(1);
    EXPECT_TRUE(window.IsWaitingForFifo());
    EXPECT_EQ(window.GetDlgItemText(IDC_FIFO_COUNT), "0");
    for (BYTE ci = 0; ci < 10; ++ci)
        decoder->PushVbiRecord(IdlA(ci)); // the tenth does not fit
    idle.OnIdle(2);
    EXPECT_FALSE(window.IsWaitingForFifo());
    // Nine records of 52 bytes fit, and 9 * 52 = 468.
    EXPECT_EQ(window.GetDlgItemText(IDC_FIFO_COUNT), "468");
    EXPECT_EQ(window.GetDlgItemText(IDC_FIFO_STATUS), "Ready");
    // Rows count from 0 with one byte each, so row 52 is the first byte of the second record and
    // row 53 its second.
    EXPECT_EQ(window.GetItemText(IDC_FIFO_LIST, 52, 2), "00");
    EXPECT_EQ(window.GetItemText(IDC_FIFO_LIST, 53, 2), "FF");
    // The upload has drained the FIFO completely.
    EXPECT_EQ(decoder->FifoBytes(), 0);
}

// With a QMD8804 configured, Start runs to a finished upload: the module's
// FIFO fills field by field and says when it is full, the family reads it
// and tells the window, and the dump is on disk while the window is open.
TEST_F(VbiToolWindowsTest, WithAQmd8804TheUploadFinishesAndItsDumpIsOnDisk)
{
    auto chip = std::make_shared<CSimQmd8804>(test.clock);
    // This chip joins the decoder the fixture has already attached at 0xB8, so it needs an address
    // of its own, the one chosen in the configuration below.
    board.Attach(0xBA, chip);
    AnswerConfig([](CDialog& d) {
        auto& config = static_cast<CConfigDlg&>(d);
        config.ToggleExtendedMode();
        config.ChooseItem(IDC_CONFIG_QMD8804_LIST, 1);
        config.ClickItem(IDC_CONFIG_QMD8804_BA);
        config.CheckDlgButton(IDC_CONFIG_SYSTEM_TEST, 0);
    });
    ASSERT_TRUE(app.InitInstance());
    CLumbraView& view = *CLumbraView::Get();
    CIdleScheduler& idle = app.GetIdleScheduler();
    app.GetMainFrame()->OnCommand(ID_TOOLS_READ_VBI_FIFO);
    CReadVbiFifoDlg& window = *view.GetReadVbiFifoDlg();
    ASSERT_TRUE(window.IsCreated());
    // The save option and the service are set before Start; the dump is read back from WST.HEX
    // further down.
    window.CheckDlgButton(IDC_FIFO_SAVE_OUTPUT, 1);
    window.ClickItem(IDC_FIFO_SERVICE_WST);
    window.ClickItem(IDC_FIFO_START);
    EXPECT_EQ(window.GetDlgItemText(IDC_FIFO_STATUS), "Waiting for FIFO full...");
    int calls = 0;
    // Simulated time moves only when the test advances it, so each idle call is followed by a 17
    // ms step. The limit of 100 calls, 1.7 seconds of simulated time, keeps an upload that never
    // completes from hanging the test.
    while (window.IsWaitingForFifo() && calls < 100) {
        idle.OnIdle(++calls);
        test.clock.Advance(std::chrono::milliseconds(17));
    }
    ASSERT_FALSE(window.IsWaitingForFifo());
    EXPECT_GT(calls, 2); // it waited for the fields to fill the FIFO
    EXPECT_EQ(window.GetDlgItemText(IDC_FIFO_STATUS), "Ready");
    EXPECT_TRUE(window.IsDlgItemEnabled(IDC_FIFO_START));
    EXPECT_FALSE(window.IsDlgItemEnabled(IDC_FIFO_STOP));
    const DWORD bytes = window.GetByteCount();
    EXPECT_GT(bytes, 400u);
    EXPECT_EQ(window.GetDlgItemText(IDC_FIFO_COUNT), std::to_string(bytes));
    ASSERT_TRUE(window.IsCreated());
    std::string dump;
    // Rebuilds the expected file text from the upload buffer: two hex digits and two spaces per
    // byte, with a line end after every 52nd byte and after the last. The single condition covers
    // both cases, so a count that is a multiple of 52 does not end in an extra blank line.
    for (DWORD i = 0; i < bytes; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%2.2X  ", window.GetUploadBuffer()[i]);
        dump += text;
        if ((i + 1) % 52 == 0 || i + 1 == bytes)
            dump += "\r\n";
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(dump.rfind("00  FF  FF  ", 0), 0u) << dump;
    EXPECT_EQ(ReadWholeFile(test.Path("WST.HEX")), dump);

    // The family's own upload drives the window's status and buttons.
    window.ClickItem(IDC_FIFO_START);
    EXPECT_FALSE(window.IsDlgItemEnabled(IDC_FIFO_START));
    BYTE bytesRead[4] = {};
    CDeviceManager& manager = *view.GetDeviceManager();
    // No idle call runs between the click and this read, so the change back to Ready and the
    // button states must come from the manager's read itself, even though the bytes go to the
    // caller's array.
    EXPECT_EQ(manager.ReadVbiFifo(manager.GetVbiSlot(), bytesRead, 4), 4);
    EXPECT_EQ(window.GetDlgItemText(IDC_FIFO_STATUS), "Ready");
    EXPECT_TRUE(window.IsDlgItemEnabled(IDC_FIFO_START));
    EXPECT_FALSE(window.IsDlgItemEnabled(IDC_FIFO_STOP));
}

} // namespace

} // namespace vbi_tool_windows_test
