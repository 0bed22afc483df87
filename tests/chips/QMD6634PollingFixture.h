#pragma once
// A QMD6634 model at 0xB8 as the real-time poller's decoder, locked to a PAL
// source of 625 lines, and a logging QME1205 encoder at 0x40 whose built-in
// datasets reach the wire; features 1 and 2 are on in the polling dialog.
#include "chips/QMD6634.h"
#include "device/ChipClasses.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"
#include "vbi/PollerFixture.h"

constexpr BYTE kDev = 0xB8;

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
        board.Attach(kDev, decoder);
        // A locked PAL source of 625 lines, with the standard flag.
        decoder->SetSignal({.standard = 2, .lines = 625, .locked = true, .standardFlag = true});
        bus.WriteReg(kDev, 0x0D, 0x02, true);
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

    std::shared_ptr<CSimDecoder> decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
    std::shared_ptr<CSimRegisterChip> encoderChip = AddChip(kEncoderAddress);
    CPollLog log;
    std::unique_ptr<CQMD6634Manager> manager = std::make_unique<CQMD6634Manager>(test.config);
    std::unique_ptr<CRealTimePollingDlg> dialog;
};
