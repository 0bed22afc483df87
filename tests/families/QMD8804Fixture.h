#pragma once
// A QMD8804 built the way the device manager builds it (map, lists,
// transfers, family set-up), on the simulated module: either the chip's own
// model or a plain register file, whose registers a test sets at will.
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "families/QMD8804.h"
#include "families/QMD8804Sheet.h"
#include "sim/SimQmd8804.h"
#include "support/BusFixture.h"

#include <memory>
#include <string>

class QMD8804Test : public BusTest {
protected:
    static constexpr BYTE kAddress = 0xB8;

    void TearDown() override
    {
        device.reset();
        BusTest::TearDown();
    }

    // The device on the chip's model.
    void Build()
    {
        chip = std::make_shared<CSimQmd8804>(test.clock);
        board.Attach(kAddress, chip);
        MakeDevice();
    }

    // The device on a plain register file.
    void BuildOnRegisterFile()
    {
        regs = AddChip(kAddress);
        MakeDevice();
    }

    CDataXfer& Shadow() { return *device->GetDataXfer(); }
    CDataXfer& IndShadow() { return *device->GetIndDataXfer(); }
    CQMD8804Sheet& Sheet() { return *device->GetPropSheet(); }

    // Opens the sheet on `page` and forgets the reads that took.
    CMyPage& Open(int page)
    {
        Sheet().CreateModeless();
        Sheet().SetActivePage(page);
        Events();
        return *Sheet().GetPageByIndex(static_cast<DWORD>(page));
    }

    std::shared_ptr<CSimQmd8804> chip;
    std::shared_ptr<CSimRegisterChip> regs;
    std::unique_ptr<CQMD8804> device;

private:
    void MakeDevice()
    {
        device = std::make_unique<CQMD8804>(0, kFamilyQMD8804, 1, kAddress, CQMD8804::kPartName);
        device->SetLabel("(0xB8)");
        device->CreateRegMapPage(nullptr, 0);
        device->CreateDataXfers();
        RunFamilySetUp(*device);
        Events();
    }
};
