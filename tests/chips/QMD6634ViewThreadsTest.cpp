// The program started with a QMD6634 at 0xB8 and a QME1205 at 0x40 on its
// own simulated module, which carries their models once the configuration
// is confirmed: start-up asks about polling and starts the worker; with the
// decoder locked, a pass reads 0x3A, 0x3F and 0x33, programs the encoder
// for the detected standard and pulses bit 4 of 0x0D; a standard change
// scripted on the model is followed; File Exit stops the worker before it
// closes the windows, and nothing reaches the wire after it; closing the
// main window in the middle of a pass lets the pass end before the devices
// and the poller its jobs use go.
#include "device/DeviceManager.h"
#include "platform/ExitPath.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "support/Eventually.h"
#include "support/ScriptedStartFixture.h"
#include "vbi/VbiFifoData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_6634_view_threads_test {

using namespace std::chrono_literals;

namespace {

constexpr int kDecoderFullIndex = 5; // QMD6634PFP in the full list
constexpr int kEncoderFullIndex = 3; // QME1205

// One pass of the auto-switch: lock, standard, output format. (The trace
// is taken while the worker runs, so a take may split a START from its
// address: the texts looked for start after the first START.)
std::string ReadPass(BYTE status1, BYTE standard)
{
    char text[128];
    std::snprintf(text, sizeof text, "B8a 3Aa P S B9a %02Xn P S B8a 3Fa P S B9a %02Xn P S B8a 33a P S B9a 40n P",
                  status1, standard);
    return text;
}

const char* const kPulse = "B8a 0Da P S B9a 00n P S B8a 0Da 10a P S B8a 0Da 00a P";

class QMD6634ViewThreadsTest : public ScriptedStartTest {
protected:
    void TearDown() override
    {
        view.reset();
        ScriptedStartTest::TearDown();
    }

    void Start()
    {
        board.SetFollowsConfiguration(true);
        AnswerConfigWithDecoderAndEncoder(kDecoderFullIndex, kEncoderFullIndex);
        view = std::make_unique<CLumbraView>(frame);
        frame.SetCommandTarget([this](int command) { view->OnCommand(command); });
        view->OnInitialUpdate();
        decoder = std::dynamic_pointer_cast<CSimDecoder>(board.SlaveAt(0xB8));
    }
    CDeviceManager& Manager() { return *view->GetDeviceManager(); }
    CVbiFifoData& Poller() { return *Manager().GetVbiFifoData(); }

    CMainFrame frame;
    std::unique_ptr<CLumbraView> view;
    std::shared_ptr<CSimDecoder> decoder;
};

TEST_F(QMD6634ViewThreadsTest, StartUpPollsTheLockedDecoderFollowsItsStandardAndExitStopsTheWorkerFirst)
{
    Start();
    ASSERT_NE(decoder, nullptr);
    ASSERT_EQ(board.Addresses(), (std::vector<BYTE>{0x40, 0x86, 0xB8, 0xC6, 0xFC})); // with the tuner module
    EXPECT_EQ(test.ui.ShownSoFar().back().templateId, IDD_REAL_TIME_POLLING);
    ASSERT_TRUE(Manager().IsPollingRunning(kFamilyVidDec));

    // The model's input at power-on: a locked (M) NTSC source of 525 lines.
    ASSERT_TRUE(Eventually([&] {
        return Poller().IsStandardApplied() && Poller().IsLineCountApplied() && Poller().GetOutputLineCount() == 525;
    }));
    std::string events = Events();
    const std::size_t pass = events.find(ReadPass(0x0E, 0x01) + " S 40a");
    ASSERT_NE(pass, std::string::npos) << events.substr(0, 400);
    // The dataset came before the pulse; after it, the line count of the
    // same pass (525: 0x20D) goes to the encoder.
    const std::size_t pulse = events.find(kPulse, pass);
    ASSERT_NE(pulse, std::string::npos);
    const std::string lineCount = "S B8a 3Aa P S B9a 0En P S B8a 43a P S B9a 02n P S B8a 42a P S B9a 0Dn P S 40a";
    EXPECT_EQ(events.compare(pulse + std::strlen(kPulse) + 1, lineCount.size(), lineCount), 0)
        << events.substr(pulse, 200);
    EXPECT_EQ(Poller().GetLastStandard(), 1u);

    // Later passes only read.
    ASSERT_TRUE(Eventually([&] { return board.Events().find(ReadPass(0x0E, 0x01)) != std::string::npos; }));
    events = Events();
    EXPECT_EQ(events.find("S 40a"), std::string::npos);
    EXPECT_EQ(events.find("0Da 10a"), std::string::npos);

    // 20 ms on, the source becomes PAL of 625 lines.
    decoder->Script({{.at = 20ms, .standard = 2, .lines = 625}});
    test.clock.Advance(20ms);
    ASSERT_TRUE(Eventually([&] { return Poller().GetLastStandard() == 2u && Poller().GetOutputLineCount() == 625; }));
    // The new standard's dataset and pulse, and the new line count (625:
    // 0x271) read and written.
    const std::string newLineCount = "B8a 3Aa P S B9a 6En P S B8a 43a P S B9a 02n P S B8a 42a P S B9a 71n P S 40a";
    ASSERT_TRUE(Eventually([&] {
        const std::string sofar = board.Events();
        return sofar.find(kPulse) != std::string::npos && sofar.find(newLineCount) != std::string::npos;
    }));
    events = Events();
    // The standard read, the output format, the dataset. (The change may
    // come while the pass runs, even inside the transaction that reads it,
    // and the last take of the trace may fall there too: the text starts at
    // the byte read.)
    EXPECT_NE(events.find("02n P S B8a 33a P S B9a 40n P S 40a"), std::string::npos)
        << events.substr(0, 400);

    // File Exit: the worker has stopped by the time the windows close.
    bool workerAtClose = true;
    Ctx().Exit().SetCloseWindows([&] {
        workerAtClose = Poller().Worker().HasThread();
        frame.CloseToolWindows();
        frame.close();
    });
    EXPECT_THROW(frame.OnCommand(frame.FindCommand(ID_APP_EXIT)->data().toInt()), CProgramExit);
    EXPECT_FALSE(workerAtClose);
    EXPECT_FALSE(Poller().Worker().HasThread());
    Events();
    EXPECT_EQ(Events(), ""); // the worker's thread has ended: nothing more can come
}

TEST_F(QMD6634ViewThreadsTest, ClosingTheMainWindowInTheMiddleOfAPassEndsTheWorkerBeforeItsDevicesGo)
{
    Start();
    ASSERT_NE(decoder, nullptr);
    // The first pass is pulsing bit 4 of 0x0D: it holds the bit for 500 ms
    // before its line-count job runs.
    ASSERT_TRUE(Eventually([&] { return board.Events().find("0Da 10a") != std::string::npos; }));
    ASSERT_TRUE(Poller().Worker().HasThread());
    view.reset(); // what the close box does to the view
    Events();
    EXPECT_EQ(Events(), "");
}

} // namespace

} // namespace qmd_6634_view_threads_test
