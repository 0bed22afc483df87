// Job 3 of the polling worker: while capture steps run on this thread and
// write the capture log, the worker copies the log under its lock and hands
// the copy to this thread, which shows it in the capture window's message
// box. The worker never touches the window.
#include "vbi/RealTimePollingDlg.h"
#include "vbi/VbiCaptureFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The window needs the application object, which the program's main makes.
using CaptureLogThreadsTest = VbiCaptureTest;

} // namespace

TEST_F(CaptureLogThreadsTest, TheWorkerHandsTheLogToTheWindowWhileCaptureStepsRun)
{
    CRealTimePollingDlg polling(manager.get());
    reader().SetPollingDlg(&polling);
    reader().SetPollingAllowed(true);
    ASSERT_TRUE(reader().Enable(true)); // job 3 runs for a decoder alone
    dialog->ClickItem(IDC_CAP_CAPTURE);

    for (int i = 0; i < 200; ++i) {
        decoder->PushVbiRecord(IdlA(static_cast<BYTE>(i)));
        dialog->CaptureStep();
        test.ui.RunPosted();
    }
    EXPECT_EQ(dialog->Shown().packets[CVbiReadSet::kIdlA], 200u);

    // A text that only the worker can bring to the window.
    dialog->SetDlgItemText(IDC_CAP_MESSAGES, "");
    CVbiCaptureLog::Global().Append("\nfrom the log");
    const std::string expected = CVbiCaptureLog::Global().Text();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Text(IDC_CAP_MESSAGES) != expected && std::chrono::steady_clock::now() < giveUp) {
        test.ui.RunPosted();
        std::this_thread::yield();
    }
    EXPECT_EQ(Text(IDC_CAP_MESSAGES), expected);
    reader().Enable(false);
    reader().SetPollingDlg(nullptr);
    test.ui.RunPosted();
}
