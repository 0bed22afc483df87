// The generic I2C device (256 plain read/write registers in one run) and
// the template device pair.
#include "device/DeviceFixture.h"
#include "device/GenericI2C.h"
#include "device/RegMapWindow.h"
#include "device/TemplateDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Drives the generic I2C device against a simulated register chip at the same address and checks
// what appears on the bus. The fixture presets the chip with ChipValue; the read tests compare the
// recorded events with strings from ReadEvents, while the register test is judged by the chip's
// own registers and write log. Multi-byte transfer starts off and is switched by toggling, so the
// shape of a read depends on how many toggles came before it. Window refresh and the template
// device are checked without any expected bus traffic.
constexpr BYTE kGeneric = 0xFC;

// The events of one read of `count` registers from `first` whose values are
// value(r): every byte acknowledged but the last.
template <typename Value>
std::string ReadEvents(DWORD first, DWORD count, bool repeatedStart, Value value)
{
    // With a repeated start the read address follows Sr directly; without one, P closes the
    // address write and a new S opens the read. Two registers from 0 with ChipValue give "S FCa
    // 00a Sr FDa 03a 0An P".
    char head[32];
    std::snprintf(head, sizeof head, "S FCa %02Xa %s FDa", static_cast<unsigned>(first),
                  repeatedStart ? "Sr" : "P S");
    std::string events = head;
    for (DWORD i = 0; i < count; ++i) {
        char byte[8];
        std::snprintf(byte, sizeof byte, " %02X%c", value(first + i), i + 1 == count ? 'n' : 'a');
        events += byte;
    }
    return events + " P";
}

BYTE ChipValue(DWORD r)
{
    // Seven is odd, so the 256 values all differ modulo 256 and a byte stored under a wrong index
    // shows up. Register 0x40 gives 451, cut to 0xC3.
    return static_cast<BYTE>(r * 7 + 3);
}

class GenericI2CTest : public BusTest {
protected:
    GenericI2CTest()
    {
        for (DWORD r = 0; r < 256; ++r)
            chip->SetRegister(static_cast<BYTE>(r), ChipValue(r));
    }

    // Members are initialised in this order and before the constructor body, so the chip exists
    // when the body presets it.
    std::shared_ptr<CSimRegisterChip> chip = AddChip(kGeneric);
    std::unique_ptr<CGenericI2C> device =
        BuildDevice<CGenericI2C>(13, kFamilyGenericI2C, 1, kGeneric, CGenericI2C::kPartName);
};

TEST_F(GenericI2CTest, IsOneRunOfAllTwoHundredFiftySixRegisters)
{
    EXPECT_EQ(device->GetPartName(), "Generic I2C");
    EXPECT_EQ(device->GetFamilyName(), "0x54");
    EXPECT_EQ(device->GetRegMapTitle(), "Generic I2C Register Map");
    EXPECT_TRUE(device->IsGenericI2C());
    EXPECT_TRUE(device->GetRepeatedStart());
    EXPECT_FALSE(device->HasIndirect());
    EXPECT_FALSE(device->GetDefaultPolling());
    EXPECT_EQ(device->GetDefinedCount(), 256u);
    EXPECT_EQ(device->GetDefinedCount(kBankIndirect), 0u);
    ASSERT_EQ(device->GetRunCount(), 1u);
    const CRegDescriptor& run = device->GetRunTable().runs[0];
    EXPECT_EQ(run.GetFirst(), 0u);
    EXPECT_EQ(run.GetCount(), 256u);
    EXPECT_EQ(run.GetAccess(), 3);
    EXPECT_EQ(device->GetRegMask(0xFF, kBankDirect), 0xFF);
    // Filled beforehand so that the empty result proves GetRegName overwrites the string.
    std::string name = "x";
    device->GetRegName(&name, 0x80, kBankDirect);
    EXPECT_EQ(name, "");

    EXPECT_FALSE(device->GetMultiByteXfer());
    device->ToggleMultiByteXfer();
    EXPECT_TRUE(device->GetMultiByteXfer());
    device->ToggleMultiByteXfer();
    EXPECT_FALSE(device->GetMultiByteXfer());
}

TEST_F(GenericI2CTest, ReadAllIsOneBlockOfEveryRegisterOrOneTransactionPerRegister)
{
    CDataXfer& xfer = *device->GetDataXfer();
    device->ToggleMultiByteXfer();
    EXPECT_EQ(xfer.ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, device->GetRepeatedStart()), 0);
    EXPECT_EQ(Events(), ReadEvents(0, 256, true, ChipValue));
    for (DWORD r = 0; r < 256; ++r)
        ASSERT_EQ(xfer.GetRegister(r), ChipValue(r)) << r;

    // Off again, so each register gets a transaction of its own. The block read above is not in
    // the expected text, because the earlier Events() call already took it.
    device->ToggleMultiByteXfer();
    EXPECT_EQ(xfer.ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, true), 0);
    std::string expected;
    for (DWORD r = 0; r < 256; ++r) {
        if (r)
            expected += ' ';
        expected += ReadEvents(r, 1, true, ChipValue);
    }
    EXPECT_EQ(Events(), expected);
}

TEST_F(GenericI2CTest, AdaptingToARomVersionMakesThatRegisterReadWrite)
{
    // Access 2 is read-only, which splits the single run into 0x00-0x3F, 0x40 and 0x41-0xFF once
    // the lists are built. AdaptToRomVersion joins them again without a further BuildRegLists call
    // here.
    device->SetRegAccess(0x40, 2);
    device->BuildRegLists();
    EXPECT_EQ(device->GetRunCount(), 3u);
    device->AdaptToRomVersion(0x40);
    EXPECT_EQ(device->GetRunCount(), 1u);
    EXPECT_EQ(device->GetRegAccess(0x40, kBankDirect), 3);
    device->AdaptToRomVersion(-1); // no such register
    EXPECT_EQ(device->GetRunCount(), 1u);
}

TEST_F(GenericI2CTest, ItsRegistersAreNotTested)
{
    std::string report;
    DWORD passed = 0;
    device->TestRegisters(&report, &passed);
    EXPECT_EQ(report, "Generic I2C...NOT TESTED");
    // A device that is not tested still counts as passed.
    EXPECT_EQ(passed, 1u);
    EXPECT_EQ(Events(), "");
}

// The same device with every register taking part in the register test.
class CTestedGenericI2C : public CGenericI2C {
public:
    using CGenericI2C::CGenericI2C;
    void BuildRegMap() override
    {
        // The base map comes first and its records are then overwritten; in the other order the
        // base could undo the 0x83, which is access 3 plus bit 0x80.
        CGenericI2C::BuildRegMap();
        for (DWORD r = 0; r < kDirectRegCount; ++r)
            Record(r).Init(r, "", "", 0x83, 0xFF, -1, 0, 0xFFFFFFFF);
    }
};

TEST_F(GenericI2CTest, TheRegisterTestRestoresEveryRegister)
{
    auto tested = BuildDevice<CTestedGenericI2C>(13, kFamilyGenericI2C, 1, kGeneric, CGenericI2C::kPartName);
    ASSERT_EQ(tested->GetTestRegList().size(), 256u);
    std::string report;
    DWORD passed = 0;
    tested->TestRegisters(&report, &passed);
    EXPECT_EQ(report, "Generic I2C...PASSED");
    EXPECT_EQ(passed, 1u);
    for (DWORD r = 0; r < 256; ++r)
        ASSERT_EQ(chip->GetRegister(static_cast<BYTE>(r)), ChipValue(r)) << r;
    // Pass 1 writes each register's index, pass 2 its complement.
    const auto& writes = chip->Writes();
    // Four rounds of 256 writes: the first starts at index 0, the third at 512 with the
    // complement, 0x54 for 0xAB. The fixture's presets are not in this log.
    ASSERT_EQ(writes.size(), 4u * 256);
    EXPECT_EQ(writes[0xAB], (std::pair<BYTE, BYTE>{0xAB, 0xAB}));
    EXPECT_EQ(writes[512 + 0xAB], (std::pair<BYTE, BYTE>{0xAB, 0x54}));

    // A register whose bit 7 cannot be written fails in pass 2 (its bit 7
    // reads 1); all registers are still restored.
    chip->SetWriteMask(0x80, 0x7F);
    // ChipValue(0x80) is 0x83, so the stuck bit is already 1. Pass 1 writes 0x80 and reads it back
    // intact; pass 2 writes 0x7F and reads 0xFF. Restoring 0x83 does not need that bit to change.
    tested->TestRegisters(&report, &passed);
    EXPECT_EQ(passed, 0u);
    EXPECT_EQ(report, "Generic I2C...FAILED - Read,  Dev=0xFC, Addr=0x80, Data=0xFF - Miscompare (Wrote 0x7F)");
    for (DWORD r = 0; r < 256; ++r)
        ASSERT_EQ(chip->GetRegister(static_cast<BYTE>(r)), ChipValue(r)) << r;
}

class CRefillWindow : public IRegMapWindow {
public:
    // The counter belongs to the test and must outlive the window, which keeps only a reference to
    // it.
    explicit CRefillWindow(int& refills) : m_refills(refills) {}
    void SetRegisterRecords(const CRegRecord*) override {}
    void SetRegisterCount(DWORD) override {}
    void SetRegisterLists(const DWORD*, const int*) override {}
    void SetDataXfer(CDataXfer*) override {}
    void SetTitle(const std::string& title) override { this->title = title; }
    void RefillRegisterList() override { ++m_refills; }
    std::string title;

private:
    int& m_refills;
};

TEST_F(GenericI2CTest, RefreshingRefillsItsWindow)
{
    int refills = 0;
    CRefillWindow* window = nullptr;
    SetRegMapWindowFactory([&](CDevice&) {
        auto made = std::make_unique<CRefillWindow>(refills);
        // Noted before the return hands over ownership; the test only looks through this pointer.
        window = made.get();
        return made;
    });
    auto withWindow = BuildDevice<CGenericI2C>(13, kFamilyGenericI2C, 1, kGeneric, CGenericI2C::kPartName);
    // The lambda refers to locals of this test, so it must not stay installed after they are gone.
    SetRegMapWindowFactory({});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title, "Generic I2C Register Map");
    withWindow->RefreshRegMap();
    EXPECT_EQ(refills, 1);
    device->RefreshRegMap(); // without a window: nothing
    EXPECT_EQ(refills, 1);
}

TEST_F(BusTest, TheTemplateDeviceHasAnEmptyMapAndItsOwnTitle)
{
    auto device = BuildDevice<CTemplateDevice>(2, kFamilyVidEnc, 1, 0x4A, "QX100");
    EXPECT_EQ(device->GetRegMapTitle(), "QX100 (0x4A) Register Map");
    EXPECT_EQ(device->GetAddrMode(), 2u);
    EXPECT_EQ(device->GetDefinedCount(), 0u);
    EXPECT_EQ(device->GetFirmwareLevel(), 0u);
    device->SetDeviceFlag(1);
    EXPECT_EQ(device->GetDeviceFlag(), 0u);
    // A known value, so that a refused read which still touched the buffer would show.
    BYTE data = 0x33;
    EXPECT_FALSE(device->ReadIndirect(0, 1, &data, 0x4A, 0x10, true, 0xFFFFFFFF));
    EXPECT_EQ(data, 0x33);
    device->ToggleMultiByteXfer();
    EXPECT_TRUE(device->GetMultiByteXfer());
    EXPECT_EQ(Events(), "");
}

} // namespace
