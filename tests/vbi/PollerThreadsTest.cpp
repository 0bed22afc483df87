// The polling worker on its own thread: it keeps the output device in step
// once enabled, starts only once, stops, and a failing job ends polling
// with the user told on the user-interface thread.
#include "i2c/I2CBitRateDlg.h"
#include "res/I2CIds.h"
#include "vbi/PollerFixture.h"
#include "support/Eventually.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

// A namespace of its own: the file compiles in a batch with others.
namespace poller_threads_test {

namespace {

TEST_F(PollerTest, EnabledWorkerAppliesTheStandardAndLineCountOnce)
{
    Build(1, 1);
    decoder->standard = 2;
    manager->PollingAllowed(true, 0, true);
    dialog->EnablePolling(2, true); // line-count correction needs the QME1205
    EXPECT_FALSE(dialog->IsPollingEnabled(2));
    EXPECT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false));
    EXPECT_TRUE(manager->IsPollingRunning(kFamilyVidDec));
    ASSERT_TRUE(Eventually([&] { return poller().IsStandardApplied(); }));
    EXPECT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false)); // no effect
    EXPECT_FALSE(manager->EnablePolling(kFamilyVidDec, false, false));
    EXPECT_FALSE(poller().IsRunning());
    const std::string seen = log.Take();
    // The first pass switched the output once; later passes only read.
    EXPECT_EQ(seen.rfind("lock 259 p0; std p0; format 0,0,1,0,1; pulse p0", 0), 0u) << seen;
    EXPECT_EQ(seen.find("format", 22), std::string::npos) << seen;
    EXPECT_EQ(seen.find("p1"), std::string::npos) << seen;
}

TEST_F(PollerTest, WorkerRunsTheBuiltinDatasetOnTheWireWithoutPausingItself)
{
    Build(1, 3);
    decoder->standard = 6;
    decoder->sampling = 2;
    manager->PollingAllowed(true, 0, true);
    EXPECT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false));
    ASSERT_TRUE(Eventually([&] { return poller().IsStandardApplied(); }));
    ASSERT_TRUE(Eventually([&] { return poller().IsLineCountApplied(); }));
    manager->EnablePolling(kFamilyVidDec, false, false);
    const std::string events = Events();
    EXPECT_EQ(events.rfind("S 40a 3Aa 0Fa ", 0), 0u) << events;
    EXPECT_NE(events.find("20a 9Aa BCa BCa 40a 20a 0Ea C1a"), std::string::npos) << events; // row D
    EXPECT_EQ(events.find("S 40a 3Aa", 10), std::string::npos) << events;            // once
    EXPECT_NE(log.Take().find("write lines 525 p0"), std::string::npos);
}

TEST_F(PollerTest, FailingJobEndsPollingAndTellsTheUser)
{
    Build(1, 3);
    manager->PollingAllowed(true, 0, true);
    decoder->failLock = true;
    // The worker may fail its first pass before Enable looks at it, so what
    // Enable answers here is not fixed; the failure shows below.
    manager->EnablePolling(kFamilyVidDec, true, false);
    ASSERT_TRUE(Eventually([&] { return test.ui.PostedCount() == 1; }));
    EXPECT_FALSE(poller().Worker().HasThread());
    EXPECT_TRUE(test.ui.TextsSoFar().empty()); // not shown from the worker
    test.ui.AnswerMessage();
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(test.ui.TextsSoFar()[0], "Real-time polling will now be disabled.");
    EXPECT_FALSE(dialog->IsAnyPollingEnabled());
    EXPECT_FALSE(poller().IsPollingAllowed());
    EXPECT_FALSE(poller().IsRunning());
    EXPECT_FALSE(poller().Worker().IsStarted());

    // Polling can be started again once the fault is gone.
    decoder->failLock = false;
    dialog->EnablePolling(1, true);
    manager->PollingAllowed(true, 0, true);
    EXPECT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false));
    ASSERT_TRUE(Eventually([&] { return poller().IsStandardApplied(); }));
    manager->EnablePolling(kFamilyVidDec, false, false);
    Events();
}

// A job's I2C failure is reported once and holds polling: the pass ends at
// it (the line-count job does not read and report again), the worker stops,
// and it polls again only when started anew.
TEST_F(PollerTest, AReportedFailureHoldsPollingUntilItIsStartedAgain)
{
    Build(1, 3);
    manager->PollingAllowed(true, 0, true);
    decoder->lockReported = true;
    manager->EnablePolling(kFamilyVidDec, true, false);
    // The report and the hold, both handed to the user interface.
    ASSERT_TRUE(Eventually([&] { return test.ui.PostedCount() == 2 && !poller().Worker().HasThread(); }));
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(test.ui.RunPosted(), 2);
    EXPECT_EQ(test.ui.TextsSoFar(),
              std::vector<std::string>{"Read,  Dev=0xB8, Addr=0x3A, Data=??\t - NO ACKN: RD1-DEV"});
    EXPECT_EQ(log.Take(), "lock 259 p0 failed");
    EXPECT_TRUE(poller().IsHeld());
    EXPECT_FALSE(poller().IsRunning());
    EXPECT_FALSE(poller().Worker().IsStarted());
    EXPECT_TRUE(dialog->IsPollingEnabled(1)); // the user's choice stays

    decoder->lockReported = false;
    EXPECT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false));
    EXPECT_FALSE(poller().IsHeld());
    ASSERT_TRUE(Eventually([&] { return poller().IsStandardApplied(); }));
    manager->EnablePolling(kFamilyVidDec, false, false);
    Events();
}

// A new bit rate stops and starts polling around the bus's new delays; the
// output device keeps what polling set up and what the user wrote since:
// nothing goes to the encoder for the change of rate.
TEST_F(PollerTest, ANewBitRateLeavesTheEncoderAsPollingAndTheUserLeftIt)
{
    Build(1, 3);
    manager->PollingAllowed(true, 0, true);
    ASSERT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false));
    ASSERT_TRUE(Eventually([&] { return poller().IsStandardApplied() && poller().IsLineCountApplied(); }));
    bus.WriteReg(kEncoderAddress, 0x63, 0x55, true);
    Events();
    log.Take();

    CI2CBitRateDlg rate;
    rate.SetDeviceManager(manager.get());
    test.ui.AnswerModal(IDD_I2C_BIT_RATE, IDCANCEL, [](CDialog& d) {
        d.DragSlider(IDC_BIT_RATE_SLIDER, 21 - 10); // 100 kbit/s
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(rate.DoModal(), IDOK);
    EXPECT_EQ(bus.GetLowDelay(), 8u);
    EXPECT_TRUE(manager->IsPollingRunning(kFamilyVidDec));
    // Passes go on after the restart, and only read.
    std::string seen;
    ASSERT_TRUE(Eventually([&] {
        seen += log.Take();
        std::size_t passes = 0;
        for (std::size_t at = seen.find("lock 259"); at != std::string::npos; at = seen.find("lock 259", at + 1))
            ++passes;
        return passes >= 3;
    }));
    manager->EnablePolling(kFamilyVidDec, false, false);
    EXPECT_EQ(seen.find("write"), std::string::npos) << seen;
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(encoderChipSim->GetRegister(0x63), 0x55);
}

// A decoder whose lock read lasts as long as a clock a slave stretches to
// its time-out, in the clock's time, and that notes whether the device
// manager still had its poller when the read ended.
std::atomic<bool> g_slowReadBegun{false};
std::atomic<bool> g_slowReadEnded{false};
std::atomic<bool> g_pollerStoodAtTheEnd{false};

class CSlowLockDecoder : public CPollDecoder {
public:
    using CPollDecoder::CPollDecoder;
    bool GetLockStatus(DWORD condition, BYTE* result3, DWORD pause) override
    {
        if (!g_slowReadBegun.exchange(true)) {
            for (int ms = 0; ms < 3000; ++ms) {
                Ctx().Clock().Spend(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
            g_pollerStoodAtTheEnd = manager != nullptr && manager->GetVbiFifoData() != nullptr;
            g_slowReadEnded = true;
        }
        return CPollDecoder::GetLockStatus(condition, result3, pause);
    }
    CDeviceManager* manager = nullptr;
};

// The device manager goes (the program closes its document) while the
// worker is in a long read: the pass ends before the poller and the
// devices it uses go, however much longer than a stop's wait it takes.
TEST_F(PollerTest, AManagerGoingWaitsForTheWorkersPassToEnd)
{
    test.ClearConfigRows();
    manager = std::make_unique<CPollManager>(test.config);
    auto* slow = manager->Place<CSlowLockDecoder>(0, kFamilyVidDec, 1, log);
    slow->manager = manager.get();
    slow->standard = 2;
    dialog = std::make_unique<CRealTimePollingDlg>(manager.get());
    poller().SetPollingDlg(dialog.get());
    manager->PollingAllowed(true, 0, true);
    ASSERT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false));
    ASSERT_TRUE(Eventually([] { return g_slowReadBegun.load(); }));
    manager.reset();
    EXPECT_TRUE(g_slowReadEnded);
    EXPECT_TRUE(g_pollerStoodAtTheEnd) << "the poller went while the worker's pass used it";
}

} // namespace

} // namespace poller_threads_test
