#pragma once
// A QMA7720 on the simulated module, built the way the device manager
// builds it (map, lists, transfers, family set-up) for a given board and
// mode, and its property sheet.
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "families/QMA7720.h"
#include "families/QMA7720Sheet.h"
#include "sim/SimQma7720.h"
#include "support/BusFixture.h"
#include "support/UnknownIdWatch.h"

#include <memory>
#include <string>

class DigitiserTest : public BusTest {
protected:
    static constexpr BYTE kAddress = 0xB8;

    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        device.reset();
        BusTest::TearDown();
    }

    // The chip at kAddress and its device for the board and mode.
    void Build(bool dvbBoard, bool extendedMode = false)
    {
        device.reset();
        chip = std::make_shared<CSimQma7720>();
        board.Attach(kAddress, chip);
        device = std::make_unique<CQMA7720>(0, kFamilyQMA7720, 1, kAddress, CQMA7720::kPartName,
                                            CQMA7720Options{dvbBoard, extendedMode});
        device->SetLabel("(0xB8)");
        device->CreateRegMapPage(nullptr, 0);
        device->CreateDataXfers();
        RunFamilySetUp(*device);
    }

    // Puts the registers whose reset values the pages show as other codes
    // where the pages show them: the auto-detect choices with their value
    // bits clear, the coarse offsets' -0 as 0.
    void SettleResetValues()
    {
        chip->SetRegister(0x0E, 0x00);
        chip->SetRegister(0x0F, 0x46);
        for (BYTE sub : {0x1E, 0x1F, 0x20})
            chip->SetRegister(sub, 0x00);
    }

    CQMA7720Sheet& Sheet() { return *device->GetPropSheet(); }
    CDataXfer& Shadow() { return *device->GetDataXfer(); }

    // Opens the sheet on `page` and forgets the reads that took.
    CMyPage& Open(int page)
    {
        Sheet().CreateModeless();
        Sheet().SetActivePage(page);
        Events();
        return *Sheet().GetPageByIndex(static_cast<DWORD>(page));
    }

    std::shared_ptr<CSimQma7720> chip;
    std::unique_ptr<CQMA7720> device;
    CUnknownIdWatch unknownIds;
};
