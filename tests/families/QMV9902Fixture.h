#pragma once
// The video DAC on the simulated module: the QMV9902 model at 0x40 and a
// device built and set up as the device manager builds it, revision 4.
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/DeviceFixture.h"
#include "families/QMV9902.h"
#include "families/QMV9902Sheet.h"
#include "sim/SimQmv9902.h"
#include "support/UnknownIdWatch.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

constexpr BYTE kDac = 0x40;

// Builds the device the way the device manager does.
inline std::unique_ptr<CQMV9902> BuildQmv9902(BYTE address = kDac)
{
    auto device = BuildDevice<CQMV9902>(0, kFamilyQMV9902, 1, address, CQMV9902::kPartName);
    RunFamilySetUp(*device);
    return device;
}

class QMV9902Test : public BusTest {
protected:
    QMV9902Test()
    {
        board.Attach(kDac, chip);
        device->SetRomVersion(4);
    }
    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        test.ExpectScriptDone();
        device.reset();
        BusTest::TearDown();
    }

    CQMV9902Sheet& Sheet() { return *device->GetPropSheet(); }
    CDataXfer& Bank() { return *device->GetDataXfer(); }
    // Opens the sheet on `page` and forgets the reads that took.
    void Open(int page = 0)
    {
        ASSERT_TRUE(Sheet().CreateModeless());
        Sheet().SetActivePage(page);
        Events();
    }
    // Registers as the chip holds them.
    void Poke(std::initializer_list<std::pair<BYTE, BYTE>> values)
    {
        for (auto [sub, value] : values)
            chip->SetRegister(sub, value);
    }

    std::shared_ptr<CSimQmv9902> chip = std::make_shared<CSimQmv9902>();
    std::unique_ptr<CQMV9902> device = BuildQmv9902();
    CUnknownIdWatch unknownIds;
};
