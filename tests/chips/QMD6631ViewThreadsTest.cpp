// The program started with a QMD6631 at 0xB8 and a QME1205 at 0x40 on its
// own simulated module: the decoder's own choice turns real-time polling on
// after the polling dialog at start-up, and the worker reads the decoder's
// Status 1 (0x81) and standard (0x88) over the bus.
#include "device/DeviceManager.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "support/Eventually.h"
#include "support/ScriptedStartFixture.h"
#include "vbi/VbiFifoData.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDecoderFullIndex = 4; // QMD6631PFP in the full list
constexpr int kEncoderFullIndex = 3; // QME1205

class QMD6631ViewThreadsTest : public ScriptedStartTest {
protected:
    void TearDown() override
    {
        view.reset();
        ScriptedStartTest::TearDown();
    }

    CMainFrame frame;
    std::unique_ptr<CLumbraView> view;
};

TEST_F(QMD6631ViewThreadsTest, PollingStartsEnabledAndTheWorkerReadsTheDecoder)
{
    board.SetFollowsConfiguration(true);
    AnswerConfigWithDecoderAndEncoder(kDecoderFullIndex, kEncoderFullIndex); // polling: both features requested
    view = std::make_unique<CLumbraView>(frame);
    view->OnInitialUpdate();

    auto decoder = std::dynamic_pointer_cast<CSimDecoder>(board.SlaveAt(0xB8));
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->Personality().name, "QMD6631");
    CDeviceManager& manager = *view->GetDeviceManager();
    ASSERT_TRUE(manager.GetDefaultPolling(0));
    ASSERT_TRUE(manager.IsPollingRunning(kFamilyVidDec));

    // The model's locked (M) NTSC source: the worker reads the lock, then
    // the standard, and applies it.
    const std::string lockThenStandard = "S B8a 81a P S B9a ";
    ASSERT_TRUE(Eventually([&] {
        const std::string events = board.Events();
        const std::size_t lock = events.find(lockThenStandard);
        return lock != std::string::npos && events.find("S B8a 88a P S B9a ", lock) != std::string::npos;
    })) << board.Events().substr(0, 400);
    ASSERT_TRUE(Eventually([&] { return manager.GetVbiFifoData()->IsStandardApplied(); }));
}

} // namespace
