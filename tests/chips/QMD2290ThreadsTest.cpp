// The QMD2290's output format written from another thread, as the polling
// worker does: a write the encoder refuses is reported on the user's
// thread later, and the writes after it still go out; the encoder module's
// mode, which the user's thread sets, is read there safely.
#include "chips/QMD2290.h"
#include "shell/ConfigTable.h"
#include "decoder/DecoderTrace.h"
#include "device/ChipClasses.h"
#include "device/DeviceManager.h"
#include "platform/UiServices.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr BYTE kEncoder = 0x40;

std::string E(BYTE sub, BYTE value)
{
    return Wr(kEncoder, sub, value);
}

class QMD2290ThreadsTest : public BusTest {
protected:
    QMD2290ThreadsTest() { test.config.SetRow(CConfigTable::kVidEnc, kFamilyVidEnc, 3, kEncoder); }
    std::shared_ptr<CSimRegisterChip> encoder = AddChip(kEncoder);
    CQMD2290 device{0, kFamilyVidDec, 10, 0xB8, CQMD2290::kPartName};
};

TEST_F(QMD2290ThreadsTest, OnTheWorkerAFailureIsQueuedForTheUserAndTheNextWriteFollows)
{
    board.Faults().NackAt(kEncoder, SimPhase::Data, 0, 1); // the first data byte
    std::thread worker([this] { device.SetOutputFormat(0, 0, 0, 0, 0); });
    worker.join();
    EXPECT_EQ(Events(), Join({"S 40a 00a 10n P", E(0x02, 0x63), E(0x04, 0x00), E(0x0C, 0x1F), E(0x0D, 0x7C),
                              E(0x0E, 0xF0), E(0x0F, 0x21)}));
    EXPECT_EQ(test.ui.ShownSoFar().size(), 0u) << "nothing is shown from the worker";
    ASSERT_EQ(test.ui.PostedCount(), 1u);
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.RunPosted();
    ASSERT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(test.ui.TextsSoFar()[0].rfind("Write, Dev=0x40, Addr=0x00, Data=0x10", 0), 0u) << test.ui.TextsSoFar()[0];
}

// Started with a QMD2290 and a Q447 encoder module: the user's thread hands
// the module its mode, as the Analog Video page does, while the worker
// reads it for the output format.
class QMD2290EncoderModeThreadsTest : public BusTest {};

TEST_F(QMD2290EncoderModeThreadsTest, TheModeIsSetWhileTheWorkerReadsIt)
{
    board.SetFollowsConfiguration(true);
    test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) {
        auto& config = static_cast<CConfigDlg&>(d);
        config.ToggleExtendedMode();
        config.ChooseItem(IDC_CONFIG_DECODER_LIST, 10); // QMD2290 in the full list
        config.ClickItem(IDC_CONFIG_DECODER_B8);
        config.ChooseItem(IDC_CONFIG_ENCODER_LIST, 1); // Q447 Encoder Module, at 0x54
        config.CheckDlgButton(IDC_CONFIG_SYSTEM_TEST, 0);
        d.ClickItem(IDOK);
    });
    test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
    CMainFrame frame;
    auto view = std::make_unique<CLumbraView>(frame);
    view->OnInitialUpdate();
    CDeviceManager& manager = *view->GetDeviceManager();
    manager.StopPollWorker();
    auto* device = dynamic_cast<CQMD2290*>(manager.GetDevice(0));
    ASSERT_NE(device, nullptr);
    DWORD encoder = 0;
    ASSERT_TRUE(manager.FindFamily(kFamilyVidEnc, &encoder));

    std::thread worker([device] { device->SetOutputFormat(0, 0, 0, 0, 0); });
    manager.SetModeSelect(encoder, 1);
    worker.join();
    EXPECT_EQ(manager.GetModeSelect(encoder), 1u);
}

} // namespace
