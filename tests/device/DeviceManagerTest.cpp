// The device manager: devices built from the configuration table, labels,
// and the per-slot forwarders with their fallbacks for an empty slot.
#include "device/DeviceManager.h"
#include "device/GenericI2C.h"
#include "platform/ScriptedUiServices.h"
#include "res/ViewMessages.h"
#include "support/BusFixture.h"
#include "vbi/VbiFifoData.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace {

// Rows of the configuration table as the configuration dialog fills them.
constexpr int kDecoderRow = 2;
// A row is not a slot number: when this is the only used row, its device lands in slot 0.
constexpr int kGenericRow = 12;

// A device of any family whose indirect unlock and ROM-version passes are
// seen by the test.
class CProbeDevice : public CDevice {
public:
    // The version is only kept here. The device goes on answering -1 as its ROM version until
    // ReadRomVersion stores it.
    CProbeDevice(DWORD slot, DWORD family, DWORD chip, int romVersion)
        : CDevice(slot, family, chip, 0x40, "PROBE"), m_version(romVersion)
    {
    }
    // Only records the call, so the vector's order is the order in which the manager forwarded it.
    void SetIndirectUnlock(bool on) override { unlocks.push_back(on); }
    int ReadRomVersion() override
    {
        // Storing the value in the base is what lets the manager's GetRomVersion and its adapting
        // pass see it later.
        SetRomVersion(m_version);
        ++romReads;
        return m_version;
    }
    void AdaptToRomVersion(int version) override { adaptedTo.push_back(version); }

    std::vector<bool> unlocks;
    int romReads = 0;
    std::vector<int> adaptedTo;

private:
    int m_version;
};

// Fills slots directly with probe devices instead of through configuration rows. The inherited
// constructor still reads the table, which the fixture has emptied, so a new manager has no
// devices.
class CTestManager : public CDeviceManager {
public:
    using CDeviceManager::CDeviceManager;
    // The manager owns the device; the returned pointer is for looking only and is good while the
    // slot still holds that device. The default version -1 stands for a version that is not known.
    CProbeDevice* Place(DWORD slot, DWORD family, DWORD chip, int romVersion = -1)
    {
        auto device = std::make_unique<CProbeDevice>(slot, family, chip, romVersion);
        // Taken before the move, because the unique_ptr is null afterwards.
        CProbeDevice* probe = device.get();
        PlaceDevice(slot, std::move(device));
        return probe;
    }
};

class DeviceManagerTest : public BusTest {
protected:
    // Every test starts from a table without any used row.
    DeviceManagerTest()
    {
        // Has to happen before a test constructs its manager, since the constructor builds the
        // devices from the rows it finds then.
        test.ClearConfigRows();
    }
    void TearDown() override
    {
        // Checked while the base fixture is still up; its own tear-down follows.
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    // The address 0xFC given here comes back as the device's address and, in text form, as its
    // label.
    void ConfigureGeneric() { test.config.SetRow(kGenericRow, kFamilyGenericI2C, 1, 0xFC); }
};

TEST_F(DeviceManagerTest, OnlyTheGenericDeviceOfAFreshConfiguration)
{
    ConfigureGeneric();
    CDeviceManager manager(test.config);
    EXPECT_EQ(manager.GetDeviceCount(), 1u);
    // The table has a fixed size of 14 slots, 12 of them for the user, however few are in use.
    EXPECT_EQ(manager.GetSlotCount(), 14u);
    EXPECT_EQ(manager.GetUserSlotCount(), 12u);
    ASSERT_TRUE(manager.IsSlotUsed(0));
    // The family in the row decides the class: a generic row must give a CGenericI2C, not a plain
    // CDevice.
    EXPECT_NE(dynamic_cast<CGenericI2C*>(manager.GetDevice(0)), nullptr);
    EXPECT_EQ(manager.GetDevice(0)->GetI2CAddress(), 0xFC);
    // Two different labels: the device's own one holds its address, while the manager's list below
    // holds the readable name.
    EXPECT_EQ(manager.GetDevice(0)->GetLabel(), "(0xFC)");
    EXPECT_EQ(manager.GetDeviceLabels()[0], "Generic I2C");
    for (DWORD slot = 1; slot < 14; ++slot)
        EXPECT_EQ(manager.GetDeviceLabels()[slot], "") << slot;
    // The FIFO data object exists even without a decoder, and constructing the manager also
    // registers it as the bus's poller.
    EXPECT_NE(manager.GetVbiFifoData(), nullptr);
    EXPECT_EQ(bus.GetPoller(), manager.GetVbiFifoData());
}

TEST_F(DeviceManagerTest, RowsThatBuildNothingKeepTheirSlotNumbers)
{
    // Used rows take slots in table order whether or not they build a device, so this one claims
    // slot 0 and pushes the other two to slots 1 and 2.
    test.config.SetRow(0, kFamilyPrototype, 1, 0x20);       // builds nothing, says nothing
    test.config.SetRow(CConfigTable::kQmd8804, kFamilyQMD8804, 1, 0x40);
    ConfigureGeneric();
    CDeviceManager manager(test.config);
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{});
    // Counts the slots taken, not the devices: two devices exist, but slot 0 is included. A loop
    // up to this count must therefore expect empty slots.
    EXPECT_EQ(manager.GetDeviceCount(), 3u);
    EXPECT_FALSE(manager.IsSlotUsed(0));
    EXPECT_EQ(manager.GetFamily(1), kFamilyQMD8804);
    EXPECT_EQ(manager.GetFamily(2), kFamilyGenericI2C);
    EXPECT_EQ(manager.GetDeviceLabels()[2], "Generic I2C");
    EXPECT_EQ(manager.GetDeviceLabels()[0], "");
}

TEST_F(DeviceManagerTest, EmptySlotsAnswerTheirFallbacks)
{
    ConfigureGeneric();
    CDeviceManager manager(test.config);
    // Inside the table of 14 but without a device; the generic device is in slot 0.
    const DWORD empty = 5;
    using Answer = std::variant<long long, std::string, const void*>;
    // Two variants are equal only if they hold the same alternative and the same value, which is
    // why the expected numbers are written as 0LL or -1LL and the pointers as const void*. Calls
    // with an out-parameter fold it into the answer: GetFifoOverflow(...) || o is 0 only when the
    // call returns false and also writes false to o.
    const struct {
        const char* name;
        // Kept as a callable so that the forwarder runs inside the loop, under the trace with its
        // name, and not while the table is being built.
        std::function<Answer()> call;
        Answer expected;
    } cases[] = {
        {"GetModeSelect", [&] { return Answer(manager.GetModeSelect(empty)); }, 0LL},
        {"GetPageDefault1", [&] { return Answer(manager.GetPageDefault1(empty)); }, -1LL},
        {"GetPageDefault2", [&] { return Answer(manager.GetPageDefault2(empty)); }, -1LL},
        {"IndexToStdCode", [&] { return Answer(manager.IndexToStdCode(empty, 3)); }, -1LL},
        {"StdCodeToIndex", [&] { return Answer(manager.StdCodeToIndex(empty)); }, -1LL},
        {"GetIndirectStatus", [&] { return Answer(manager.GetIndirectStatus(empty)); },
         static_cast<long long>(CDevice::kIndirectStatusUnread)},
        {"IndirectHandshake", [&] { return Answer(manager.IndirectHandshake(empty) ? 1LL : 0LL); }, 0LL},
        {"GetMultiByteXfer", [&] { return Answer(manager.GetMultiByteXfer(empty)); }, 0LL},
        {"IsIndirectBusy", [&] { return Answer(manager.IsIndirectBusy(empty)); }, 0LL},
        {"HasWideIndirect", [&] { return Answer(manager.HasWideIndirect(empty)); }, 0LL},
        {"GetFirmwareLevel", [&] { return Answer(manager.GetFirmwareLevel(empty)); }, 0LL},
        {"GetDefaultPolling", [&] { return Answer(manager.GetDefaultPolling(empty)); }, 0LL},
        {"ReadRomVersion", [&] { return Answer(manager.ReadRomVersion(empty)); }, 0LL},
        {"GetRomVersion", [&] { return Answer(manager.GetRomVersion(empty)); }, -1LL},
        {"GetServiceDataSize", [&] { return Answer(manager.GetServiceDataSize(empty, 1)); }, 0LL},
        {"GetVbiFifoSize", [&] { return Answer(manager.GetVbiFifoSize(empty)); }, 0LL},
        {"GetFifoOverflow", [&] { bool o; return Answer(manager.GetFifoOverflow(empty, &o) || o); }, 0LL},
        {"GetVbiFifoCount", [&] { DWORD c; return Answer(manager.GetVbiFifoCount(empty, &c) ? 1 : c); }, 0LL},
        {"ReadVbiFifo", [&] { BYTE b[4]; return Answer(manager.ReadVbiFifo(empty, b, 4)); }, 0LL},
        {"GetVbiServiceType", [&] { return Answer(manager.GetVbiServiceType(empty, 7)); }, 0LL},
        {"EditToSpin", [&] { return Answer(manager.EditToSpin(empty, 1, "2")); }, 0LL},
        {"CheckSiliconRev", [&] { return Answer(manager.CheckSiliconRev(empty)); }, 0LL},
        {"ReadIndirectHandshake", [&] { BYTE b[4]; return Answer(manager.ReadIndirectHandshake(empty, 4, b, 0)); }, 0LL},
        {"ReadIndirect",
         [&] { BYTE b[4]; return Answer(manager.ReadIndirect(empty, 0, 4, b, 0x88, 0, true, 0) ? 1LL : 0LL); }, 0LL},
        {"WriteIndirect",
         [&] { const BYTE b[4] = {}; return Answer(manager.WriteIndirect(empty, 0, 4, b, 0x88, 0, true, 0) ? 1LL : 0LL); },
         0LL},
        {"PollIntBit01", [&] { DWORD r; return Answer(manager.PollIntBit01(empty, 0, &r) ? 1 : r); }, 0LL},
        {"PollIntBit40", [&] { DWORD r; return Answer(manager.PollIntBit40(empty, 0, &r) ? 1 : r); }, 0LL},
        {"PollIntBit10", [&] { DWORD r; return Answer(manager.PollIntBit10(empty, 0, &r) ? 1 : r); }, 0LL},
        {"ClearIntBit01", [&] { return Answer(manager.ClearIntBit01(empty, 0)); }, 0LL},
        {"WriteLineIntReg", [&] { return Answer(manager.WriteLineIntReg(empty, 1, 2, 3, 4)); }, 0LL},
        {"ClearInterrupts", [&] { return Answer(manager.ClearInterrupts(empty)); }, 0LL},
        {"ResetVbiFifo", [&] { return Answer(manager.ResetVbiFifo(empty)); }, 0LL},
        {"GetFamily", [&] { return Answer(manager.GetFamily(empty)); }, 0LL},
        {"GetIndRegAddr", [&] { return Answer(manager.GetIndRegAddr(empty, 3)); }, 0LL},
        {"PollingAllowed", [&] { return Answer(manager.PollingAllowed(false, empty, false)); }, 0LL},
        {"GetRegMapTitle", [&] { return Answer(manager.GetRegMapTitle(empty)); }, std::string()},
        {"SpinToEdit", [&] { return Answer(manager.SpinToEdit(empty, 1, 2)); }, std::string()},
        {"GetFamilyName", [&] { return Answer(manager.GetFamilyName(empty)); }, std::string()},
        {"GetRegName", [&] { return Answer(manager.GetRegName(empty, 1, 0)); }, std::string()},
        {"GetRegDB2", [&] { return Answer(static_cast<const void*>(manager.GetRegDB2(empty))); },
         static_cast<const void*>(nullptr)},
        {"GetRegMapPage", [&] { return Answer(static_cast<const void*>(manager.GetRegMapPage(empty))); },
         static_cast<const void*>(nullptr)},
        {"GetDevice beyond the table", [&] { return Answer(static_cast<const void*>(manager.GetDevice(99))); },
         static_cast<const void*>(nullptr)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
    }

    // Filled with a non-zero value so that the zeroing by the fallback can be seen.
    BYTE result[3] = {0xAA, 0xAA, 0xAA};
    EXPECT_FALSE(manager.GetLockStatus(empty, 0, result, 0));
    EXPECT_EQ(std::vector<BYTE>(result, result + 3), std::vector<BYTE>(3, 0));
    // The call before left the array at zero, so one byte is dirtied again; otherwise the next
    // check would hold even if nothing were written.
    result[1] = 0x55;
    manager.DecodeStandardStatus(empty, 1, result);
    EXPECT_EQ(std::vector<BYTE>(result, result + 3), std::vector<BYTE>(3, 0));
    WORD lines = 625;
    EXPECT_FALSE(manager.ReadLineCount(empty, &lines, 0));
    EXPECT_EQ(lines, 0);
    std::string report = "old";
    DWORD passed = 7;
    // An empty slot clears the old report and gives passed = 0. That differs from a device without
    // test registers, which reports NOT TESTED with passed = 1.
    manager.TestRegisters(empty, &report, &passed);
    EXPECT_EQ(report, "");
    EXPECT_EQ(passed, 0u);
    DWORD family = 9, chip = 9;
    EXPECT_EQ(manager.GetPropSheet(empty, &family, &chip), nullptr);
    EXPECT_EQ(family, 0u);
    BYTE low = 0x77;
    // No part of the address comes back for an empty slot, neither the rest nor the low byte,
    // since the split depends on the device's family.
    EXPECT_EQ(manager.SplitIndirectAddress(empty, 0x12345678, &low), 0u);
    EXPECT_EQ(low, 0);
    // Nothing reached the wire.
    EXPECT_EQ(Events(), "");
}

TEST_F(DeviceManagerTest, ForwardersReachTheGenericDevice)
{
    ConfigureGeneric();
    CDeviceManager manager(test.config);
    EXPECT_EQ(manager.GetRegMapTitle(0), manager.GetDevice(0)->GetRegMapTitle());
    EXPECT_FALSE(manager.GetRegMapTitle(0).empty());
    // Compared with the state found, so the test does not depend on which mode the device starts
    // in.
    const bool before = manager.GetMultiByteXfer(0);
    manager.ToggleMultiByteXfer(0);
    EXPECT_NE(manager.GetMultiByteXfer(0), before);
    EXPECT_EQ(manager.GetFamilyName(0), manager.GetDevice(0)->GetFamilyName());
    // The base answers of the device, not the fallbacks of an empty slot.
    EXPECT_EQ(manager.GetVbiServiceType(0, 0x37), 0x37u);
    BYTE result[3] = {1, 2, 3};
    EXPECT_FALSE(manager.GetDetectedStandard(0, result, 0)); // zeroed before the device is asked
    EXPECT_EQ(std::vector<BYTE>(result, result + 3), std::vector<BYTE>(3, 0));

    EXPECT_EQ(manager.PollingAllowed(true, 0, true), 0);
    // With both flags false the device in the slot decides: here the answer is 1, for the empty
    // slot in the test above it was 0.
    EXPECT_EQ(manager.PollingAllowed(false, 0, false), 1);
    EXPECT_FALSE(manager.IsPollingRunning(kFamilyGenericI2C));
    EXPECT_FALSE(manager.IsPollingRunning(kFamilyVidDec));
}

TEST_F(DeviceManagerTest, FamilySearchesPreferTheirFirstFamily)
{
    CTestManager manager(test.config);
    EXPECT_EQ(manager.FindDecoderSlot(), -1);
    EXPECT_EQ(manager.FindEncoderSlot(), -1);
    DWORD slot = 9;
    EXPECT_FALSE(manager.FindFamily(kFamilyVidDec, &slot));
    // A failed search resets the slot to 0, which is also a valid slot. Callers have to look at
    // the returned bool, not at the number.
    EXPECT_EQ(slot, 0u);

    // With neither a kFamilyVidDec nor a kFamilyVidEnc device present, these two families serve as
    // decoder and encoder.
    manager.Place(0, kFamilyQMD8804, 1);
    manager.Place(1, kFamilyQMV9902, 1);
    EXPECT_EQ(manager.FindDecoderSlot(), 0);
    EXPECT_EQ(manager.FindEncoderSlot(), 1);
    manager.Place(3, kFamilyVidEnc, 3);
    // The family outranks the slot order: slot 4 now wins as decoder although slot 0 still holds a
    // device that was accepted before.
    manager.Place(4, kFamilyVidDec, 5);
    EXPECT_EQ(manager.FindDecoderSlot(), 4);
    EXPECT_EQ(manager.FindEncoderSlot(), 3);
    EXPECT_TRUE(manager.FindFamily(kFamilyVidDec, &slot));
    EXPECT_EQ(slot, 4u);
}

TEST_F(DeviceManagerTest, IndirectAddressSplitsByFamily)
{
    CTestManager manager(test.config);
    // Three families split 0x12345678 into rest 0x12345600 and low byte 0x78. The others answer 0
    // for both parts, the same as an empty slot.
    const struct {
        DWORD family;
        DWORD rest;
        BYTE low;
    } cases[] = {
        {kFamilyPrototype, 0x12345600, 0x78}, {kFamilyVidDec, 0x12345600, 0x78}, {kFamilyQMD8804, 0x12345600, 0x78},
        {kFamilyVidEnc, 0, 0},                {kFamilyQMV9902, 0, 0},           {kFamilyQMA7720, 0, 0},
        {kFamilyGenericI2C, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        // Each round puts a new device into slot 0 in place of the last one.
        manager.Place(0, c.family, 1);
        // Starts at 0xEE so that a low byte left unwritten would not pass for the expected 0.
        BYTE low = 0xEE;
        EXPECT_EQ(manager.SplitIndirectAddress(0, 0x12345678, &low), c.rest);
        EXPECT_EQ(low, c.low);
    }
}

TEST_F(DeviceManagerTest, IndirectUnlockSkipsChipFour)
{
    CTestManager manager(test.config);
    // Same family as the device in slot 1, so the chip number alone makes the difference.
    CProbeDevice* chip4 = manager.Place(0, kFamilyVidDec, 4);
    CProbeDevice* chip7 = manager.Place(1, kFamilyVidDec, 7);
    manager.SetIndirectUnlock(0, true);
    manager.SetIndirectUnlock(1, true);
    manager.SetIndirectUnlock(1, false);
    // The call is dropped in the manager; the device never sees it.
    EXPECT_TRUE(chip4->unlocks.empty());
    EXPECT_EQ(chip7->unlocks, (std::vector<bool>{true, false}));
}

TEST_F(DeviceManagerTest, RomPassesVisitEveryDeviceUpToTheLast)
{
    CTestManager manager(test.config);
    // Slots 0, 2 and 3 are filled and slot 1 stays empty, so a pass that stopped at the first gap
    // would miss two devices.
    CProbeDevice* first = manager.Place(0, kFamilyVidDec, 5, 4);
    CProbeDevice* unknown = manager.Place(2, kFamilyVidEnc, 3, -1);
    CProbeDevice* last = manager.Place(3, kFamilyQMV9902, 1, 2);
    // Reading has to come first: the second pass hands each device the version that the first one
    // stored.
    manager.ReadRomVersions();
    manager.AdaptToRomVersions();
    EXPECT_EQ(first->romReads, 1);
    EXPECT_EQ(unknown->romReads, 1);
    EXPECT_EQ(last->romReads, 1);
    EXPECT_EQ(first->adaptedTo, std::vector<int>{4});
    // A version of -1 means unknown, and such a device is read but not adapted.
    EXPECT_TRUE(unknown->adaptedTo.empty());
    EXPECT_EQ(last->adaptedTo, std::vector<int>{2});
    EXPECT_EQ(manager.GetRomVersion(3), 2);
}

TEST_F(DeviceManagerTest, CaptureStartIsAMessageToTheView)
{
    CDeviceManager manager(test.config);
    std::vector<int> messages;
    manager.StartVbiCapture(); // no view yet: nothing
    // The sink holds a reference to the local vector, which is declared after the manager; it is
    // only called by the explicit StartVbiCapture below.
    manager.SetViewMessageSink([&](int message) { messages.push_back(message); });
    manager.StartVbiCapture();
    EXPECT_EQ(messages, std::vector<int>{WM_USER_START_CAPTURE_LIVE_VBI_DATA});
    // Pins the message number itself, which is WM_USER (1024) plus 30.
    EXPECT_EQ(WM_USER_START_CAPTURE_LIVE_VBI_DATA, 1054);
}

} // namespace
