// The polling worker following a QMD6634 on the simulated module: a pass
// reads the lock (0x3A), the standard (0x3F) and the output format (0x33),
// runs the encoder's built-in dataset for a new standard and pulses bit 4
// of 0x0D; later passes only read; a change of the detected standard is
// followed; once stopped the worker makes no more traffic.
#include "chips/QMD6634.h"
#include "device/ChipClasses.h"
#include "vbi/PollerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr BYTE kDev = 0xB8;

template <typename Condition>
bool Eventually(Condition condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return condition();
}

class CQMD6634Manager : public CPollManager {
public:
    using CPollManager::CPollManager;
    CQMD6634* PlaceQMD6634(DWORD slot)
    {
        auto device = std::make_unique<CQMD6634>(slot, kFamilyVidDec, 5, kDev, CQMD6634::kPartName);
        device->CreateRegMapPage(this, slot);
        device->CreateDataXfers();
        RunFamilySetUp(*device);
        CQMD6634* placed = device.get();
        PlaceDevice(slot, std::move(device));
        return placed;
    }
};

class QMD6634PollingTest : public BusTest {
protected:
    QMD6634PollingTest()
    {
        test.ClearConfigRows();
        test.config.SetRow(kDecoderRow, kFamilyVidDec, 5, kDev);
        test.config.SetRow(kEncoderRow, kFamilyVidEnc, 3, kEncoderAddress);
        chip->SetRegister(0x3A, 0x0E); // H, V and colour lock
        chip->SetRegister(0x3F, 0x82); // standard 2, 625 lines
        chip->SetRegister(0x33, 0x40);
        chip->SetRegister(0x0D, 0x02);
        chip->SetRegister(0x43, 0x02);
        chip->SetRegister(0x42, 0x71);
        manager->PlaceQMD6634(0);
        manager->Place<CPollEncoder>(1, kFamilyVidEnc, 3, log);
        test.config.SetFamilySlotLookup([this](int familyCode) {
            DWORD slot = 0;
            return manager->FindFamily(static_cast<DWORD>(familyCode), &slot) ? static_cast<int>(slot) : -1;
        });
        dialog = std::make_unique<CRealTimePollingDlg>(manager.get());
        manager->GetVbiFifoData()->SetPollingDlg(dialog.get());
        dialog->EnablePolling(1, true);
        dialog->EnablePolling(2, true);
        Events();
    }
    void TearDown() override
    {
        manager->StopPollWorker();
        test.config.SetFamilySlotLookup({});
        test.ExpectScriptDone();
        BusTest::TearDown();
    }

    std::shared_ptr<CSimRegisterChip> chip = AddChip(kDev);
    std::shared_ptr<CSimRegisterChip> encoderChip = AddChip(kEncoderAddress);
    CPollLog log;
    std::unique_ptr<CQMD6634Manager> manager = std::make_unique<CQMD6634Manager>(test.config);
    std::unique_ptr<CRealTimePollingDlg> dialog;
};

const char* const kReadPass = "S B8a 3Aa P S B9a 0En P S B8a 3Fa P S B9a %02Xn P S B8a 33a P S B9a 40n P";
const char* const kPulse = "S B8a 0Da P S B9a 02n P S B8a 0Da 12a P S B8a 0Da 02a P";

std::string ReadPass(BYTE standard)
{
    char text[128];
    std::snprintf(text, sizeof text, kReadPass, standard);
    return text;
}

TEST_F(QMD6634PollingTest, WorkerFollowsTheLockedDecoderAndItsStandardChange)
{
    CVbiFifoData& poller = *manager->GetVbiFifoData();
    ASSERT_TRUE(dialog->IsPollingEnabled(1));
    ASSERT_TRUE(dialog->IsPollingEnabled(2));
    manager->PollingAllowed(true, 0, true);
    ASSERT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false));
    ASSERT_TRUE(Eventually([&] { return poller.IsStandardApplied() && poller.IsLineCountApplied(); }));
    std::string events = Events();
    // The first pass: the reads, the encoder's dataset, the pulse.
    EXPECT_EQ(events.rfind(ReadPass(0x82) + " S 40a", 0), 0u) << events.substr(0, 300);
    const std::size_t pulse = events.find(kPulse);
    ASSERT_NE(pulse, std::string::npos);
    EXPECT_EQ(events.find("S 40a", pulse), std::string::npos); // the dataset came before the pulse
    EXPECT_EQ(poller.GetLastStandard(), 2u);
    EXPECT_EQ(poller.GetLastSampling(), 1u);
    // Line count: lock, then MSB and LSB.
    EXPECT_NE(events.find("S B8a 3Aa P S B9a 0En P S B8a 43a P S B9a 02n P S B8a 42a P S B9a 71n P"),
              std::string::npos);
    EXPECT_NE(log.Take().find("write lines 625 p0"), std::string::npos);

    // Later passes only read.
    ASSERT_TRUE(Eventually([&] { return board.Events().find(ReadPass(0x82)) != std::string::npos; }));
    EXPECT_EQ(Events().find("0Da 12a"), std::string::npos);

    // The decoder now detects (M) NTSC.
    bus.WriteReg(kDev, 0x3F, 0x81, true);
    ASSERT_TRUE(Eventually([&] { return poller.GetLastStandard() == 1u; }));
    ASSERT_TRUE(Eventually([&] { return board.Events().find(kPulse) != std::string::npos; }));
    events = Events();
    EXPECT_NE(events.find(ReadPass(0x81) + " S 40a"), std::string::npos);

    manager->StopPollWorker();
    EXPECT_FALSE(poller.Worker().HasThread());
    Events();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Events(), "");
}

} // namespace
