#pragma once
// Decoder chips built as the device manager builds them, a decoder model
// fitted at their address, and the checks their tests share.
#include "chips/DecoderChip.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "device/RegDB.h"
#include "sim/SimDecoder.h"
#include "support/BusFixture.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

constexpr BYTE kDecoderChipAddress = 0xB8;

// A decoder chip at 0xB8 as the device manager builds it, held as Base.
template <typename Chip, typename Base = Chip>
std::unique_ptr<Base> MakeDecoderChip(DWORD chipNumber, const char* partName)
{
    std::unique_ptr<Base> device =
        std::make_unique<Chip>(0, kFamilyVidDec, chipNumber, kDecoderChipAddress, partName);
    device->CreateRegMapPage(nullptr, 0);
    device->CreateDataXfers();
    RunFamilySetUp(*device);
    return device;
}

class CRegMapPropPage;

// The sub-addresses an open register-map window lists.
std::set<int> ListedSubAddresses(CRegMapPropPage& window);

// The sub-addresses single-register reads of the decoder at 0xB8 reached,
// as a bus trace shows them.
std::set<int> SubAddressesRead(const std::string& events);

// The chip's shadow as a status read leaves it.
void ReadShadowAsStatus(CDecoderChip& chip);

// Every field written lies on a writable register of the chip, every field
// read on a readable one.
void ExpectFieldsOnRegisters(CDecoderChip& chip, const std::vector<DWORD>& written, const std::vector<DWORD>& read);

// The device manager, given the decoder row of chipNumber at 0xB8, builds a
// Base of that class with its label, shadow, sheet and default polling.
template <typename Base>
void ExpectManagerBuildsDecoder(CTestContext& test, DWORD chipNumber, const char* label, const char* className,
                                bool polls)
{
    test.ClearConfigRows();
    test.config.SetRow(2, kFamilyVidDec, chipNumber, kDecoderChipAddress);
    CDeviceManager manager(test.config);
    auto* built = dynamic_cast<Base*>(manager.GetDevice(0));
    ASSERT_NE(built, nullptr) << label;
    EXPECT_EQ(manager.GetDeviceLabels()[0], label);
    EXPECT_EQ(built->GetDeviceClassName(), className);
    EXPECT_EQ(built->GetDataXfer()->GetFieldMap(), built->GetRegDB1()->GetFieldTable());
    DWORD family = 0;
    DWORD builtChip = 0;
    EXPECT_NE(manager.GetPropSheet(0, &family, &builtChip), nullptr);
    EXPECT_EQ(manager.GetDefaultPolling(0), polls) << label;
}

// What a saved dataset keeps of a decoder's direct bank, read from the chip:
// each register's value and whether it differs from its default.
struct CChangedRegs {
    std::vector<BYTE> values = std::vector<BYTE>(256);
    std::vector<BYTE> changed = std::vector<BYTE>(256);
};

template <class Device>
CChangedRegs ChangedDirectRegs(Device& device)
{
    CChangedRegs regs;
    DWORD count = 0;
    bool failed = true;
    device.GetChangedRegs(&count, regs.values.data(), regs.changed.data(), kBankDirect, 1, 0, &failed);
    EXPECT_FALSE(failed);
    return regs;
}

// A bus test with a decoder model that a test fits at 0xB8.
class DecoderChipTest : public BusTest {
protected:
    void Fit(const CSimDecoderPersonality& personality)
    {
        model = std::make_shared<CSimDecoder>(personality, test.clock);
        board.Attach(kDecoderChipAddress, model);
    }

    // A decoder row of chipNumber at 0xBA in a configuration the board
    // follows fits the model of that name there.
    void ExpectModelFollowsConfiguration(int chipNumber, const char* name);

    std::shared_ptr<CSimDecoder> model;
};
