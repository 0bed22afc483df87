// The device base: identity, the register-map set-up and its order, the
// base behaviour of the virtual interface, the changed-register scan and the
// two-pass register test.
#include "common/DialogTemplate.h"
#include "device/DeviceFixture.h"
#include "device/RegMapWindow.h"
#include "i2c/I2CReportRun.h"
#include "res/CommonIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace device_test {

namespace {

// The address as written on the wire. A read goes to the same address with bit 0 set, so the event
// strings show 88 for writes and 89 for reads.
constexpr BYTE kDev = 0x88;

// ---------------------------------------------------------------- identity

TEST(DeviceIdentityTest, FamilyNamesAndStartingState)
{
    // A number that belongs to no family, such as 99, gives an empty name instead of an error. The
    // other constructor arguments stay the same, so the name depends on the family alone.
    const struct {
        DWORD family;
        const char* name;
    } cases[] = {{kFamilyPrototype, "PROTOTYPE"}, {kFamilyVidDec, "VID_DEC"}, {kFamilyVidEnc, "VID_ENC"},
                 {kFamilyQMD8804, "QMD8804"},     {kFamilyQMV9902, "QMV9902"}, {kFamilyQMA7720, "QMA7720"},
                 {kFamilyGenericI2C, "0x54"},     {3, "VID_DEC#2"},            {99, ""}};
    for (const auto& c : cases) {
        CDevice device(7, c.family, 3, 0x42, "PART");
        EXPECT_EQ(device.GetFamilyName(), c.name) << c.family;
    }
    CDevice device(7, kFamilyVidDec, 3, 0x42, "PART");
    EXPECT_EQ(device.GetDeviceIndex(), 7u);
    EXPECT_EQ(device.GetFamily(), kFamilyVidDec);
    EXPECT_EQ(device.GetChipNumber(), 3u);
    EXPECT_EQ(device.GetI2CAddress(), 0x42);
    EXPECT_EQ(device.GetPartName(), "PART");
    EXPECT_EQ(device.GetLabel(), "");
    EXPECT_EQ(device.GetAddrMode(), 2u);
    EXPECT_EQ(device.GetSheetType(), 1u);
    // -1 means that no version has been read yet; 0 would be a version.
    EXPECT_EQ(device.GetRomVersion(), -1);
    EXPECT_FALSE(device.GetRepeatedStart());
    EXPECT_FALSE(device.GetCompareAll());
    EXPECT_FALSE(device.IsGenericI2C());
    EXPECT_FALSE(device.HasIndirect());
    EXPECT_FALSE(device.GetDeferIndLists());
    EXPECT_EQ(device.GetDeviceFlag(), 0u);
    // The constructor creates neither page nor transfers. Both pointers stay null until
    // CreateRegMapPage and CreateDataXfers have run, so code that uses them needs a built device.
    EXPECT_EQ(device.GetRegMapPage(), nullptr);
    EXPECT_EQ(device.GetDataXfer(), nullptr);
}

// ---------------------------------------------------------------- set-up

class CLogWindow : public IRegMapWindow {
public:
    // The log is kept by reference and written to even in the destructor, so it has to outlive the
    // window.
    explicit CLogWindow(std::vector<std::string>& log) : m_log(log) {}
    // A window still holds the device's transfer while it closes.
    ~CLogWindow() override
    {
        // Reads through the pointer, so the transfer must still exist at this moment. A device
        // that released its transfers before its window would break here. A window that never got
        // a transfer logs nothing.
        if (transfer_)
            Log("closed with bank " + std::to_string(transfer_->GetBank()));
    }
    // The comma makes one statement of two steps: the pointer is kept for the test, then the call
    // is logged.
    void SetRegisterRecords(const CRegRecord* records) override { records_ = records, Log("SetRegisterRecords"); }
    void SetRegisterCount(DWORD count) override { Log("SetRegisterCount " + std::to_string(count)); }
    void SetRegisterLists(const DWORD*, const int*) override { Log("SetRegisterLists"); }
    void SetDataXfer(CDataXfer* transfer) override { transfer_ = transfer, Log("SetDataXfer"); }
    void SetTitle(const std::string& title) override { Log("SetTitle " + title); }
    void RefillRegisterList() override { Log("RefillRegisterList"); }
    // Borrowed from the device; the window frees neither of these two pointers.
    const CRegRecord* records_ = nullptr;
    CDataXfer* transfer_ = nullptr;

private:
    void Log(const std::string& text) { m_log.push_back(text); }
    std::vector<std::string>& m_log;
};

class CLogDevice : public CDevice {
public:
    // The log is shared with the window, which is how calls on the device and calls on the window
    // end up in one sequence.
    explicit CLogDevice(std::vector<std::string>& log) : CDevice(0, kFamilyVidEnc, 1, kDev, "LOG"), m_log(log) {}
    void BuildRegMap() override
    {
        m_log.push_back("BuildRegMap");
        Record(0x10).Init(0x10, "A", "", 3, 0xFF, -1, 0, 0xFFFFFFFF);
        // Bit 0x80 of the access byte marks a register for the register test; register 0x10 above,
        // with access 3, is left out of it.
        Record(0x11).Init(0x11, "B", "", 0x82, 0xFF, -1, 0, 0xFFFFFFFF);
    }
    void AddStdDefaults() override { m_log.push_back("AddStdDefaults"); }
    void AddIndStdDefaults() override { m_log.push_back("AddIndStdDefaults"); }
    void BuildIndRegMap() override { m_log.push_back("BuildIndRegMap"); }
    void LoadIndRegAddrs() override { m_log.push_back("LoadIndRegAddrs"); }
    std::string GetRegMapTitle() override
    {
        m_log.push_back("GetRegMapTitle");
        return "LOG Register Map";
    }

private:
    std::vector<std::string>& m_log;
};

// The window factory is global. Resetting it at the end of the scope keeps a factory that captured
// one test's locals from being called by a later test.
struct WindowFactoryScope {
    explicit WindowFactoryScope(RegMapWindowFactory factory) { SetRegMapWindowFactory(std::move(factory)); }
    ~WindowFactoryScope() { SetRegMapWindowFactory({}); }
};

TEST(DeviceSetupTest, TheMapIsBuiltThroughTheVirtualsInTheirOrder)
{
    CTestContext test;
    // Declared before the scope and the device because both write to it, the device's window even
    // while it is being destroyed.
    std::vector<std::string> log;
    CLogWindow* window = nullptr;
    WindowFactoryScope scope([&](CDevice&) {
        log.push_back("window");
        auto made = std::make_unique<CLogWindow>(log);
        // Only a look at the window: ownership goes to the device with the returned pointer.
        window = made.get();
        return made;
    });
    auto owned = std::make_unique<CLogDevice>(log);
    CLogDevice& device = *owned;
    // A record set before the page is created must not survive. GetRegAccess(0x40) is 0 at the
    // end, and the defined count is 2, not 3.
    device.Record(0x40).Init(0x40, "STALE", "", 3, 0xFF, -1, 0, 0xFFFFFFFF); // cleared before the map
    device.CreateRegMapPage(nullptr, 0);
    device.CreateDataXfers();
    // The window is made first but gets its records only after both maps are filled. The indirect
    // addresses are loaded before the count and the lists go out, and the transfer comes last
    // because it is created after the page.
    EXPECT_EQ(log, (std::vector<std::string>{"window", "BuildRegMap", "AddStdDefaults", "AddIndStdDefaults",
                                             "BuildIndRegMap", "SetRegisterRecords", "LoadIndRegAddrs",
                                             "SetRegisterCount 2", "SetRegisterLists", "GetRegMapTitle",
                                             "SetTitle LOG Register Map", "SetDataXfer"}));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(device.GetRegMapPage(), window);
    // The window looks at the device's own table, not at a copy, so later changes to a record are
    // visible to it.
    EXPECT_EQ(window->records_, &device.Record(0));
    EXPECT_EQ(window->transfer_, device.GetDataXfer());
    EXPECT_EQ(device.GetDefinedCount(), 2u);
    EXPECT_EQ(device.GetRegAccess(0x40, kBankDirect), 0);
    // The transfers know the test registers and their banks.
    EXPECT_EQ(device.GetDataXfer()->GetTestFlag(0x11), 1u);
    EXPECT_EQ(device.GetDataXfer()->GetBank(), kBankDirect);
    EXPECT_EQ(device.GetIndDataXfer()->GetBank(), kBankIndirect);
    EXPECT_EQ(device.GetIndDataXfer()->GetRegisterCount(), 1024u);

    // The window closes before the transfers it refers to go.
    owned.reset();
    // Bank 0 is the direct bank, whose transfer the window was given. The reference and the window
    // pointer from above are dangling by now; only the log may still be used.
    EXPECT_EQ(log.back(), "closed with bank 0");
}

TEST(DeviceSetupTest, DeferredIndirectListsWaitForTheirOwnBuild)
{
    CTestContext test;
    // Built by hand and not with BuildDevice, because the flag has to be set between construction
    // and the creation of the page.
    auto device = std::make_unique<CTestDevice>(
        kFamilyVidDec, kDev, [](CTestDevice& d) { d.Define(0, 1, 3); },
        [](CTestDevice& d) { d.Define(3, 4, 3, kBankIndirect); });
    device->SetDeferIndLists(true);
    device->CreateRegMapPage(nullptr, 0);
    // The list is empty even though the map callback defines registers 3 and 4, while the direct
    // lists are ready at once.
    EXPECT_EQ(device->GetDefinedCount(kBankIndirect), 0u);
    EXPECT_EQ(device->GetDefinedCount(kBankDirect), 2u);
    device->BuildIndRegLists();
    EXPECT_EQ(device->GetDefinedCount(kBankIndirect), 2u);
    EXPECT_EQ(device->GetRunCount(kBankIndirect), 2u);
    // The list holds register numbers in ascending order: entry 0 is register 3 and entry 1 is
    // register 4.
    EXPECT_EQ(device->GetDefinedList(kBankIndirect)[1], 4u);
}

TEST(DeviceSetupTest, RecordLookupsAreBoundsChecked)
{
    CTestContext test;
    auto device = BuildDevice<CTestDevice>(kFamilyVidDec, kDev, [](CTestDevice& d) {
        // The mask 0x3F, the default 0x12 and the extra value 0xABCD all differ, so a lookup that
        // returned the wrong field would be noticed.
        d.Record(0x05).Init(0x05, "GAIN", "", 3, 0x3F, -1, 0x12, 0x0000ABCD);
        d.Record(0x06).Init(0x06, "NEXT", "", 3, 0xFF, -1, 0, 0xFFFFFFFF);
    });
    std::string name;
    device->GetRegName(&name, 0x05, kBankDirect);
    EXPECT_EQ(name, "GAIN");
    EXPECT_EQ(device->GetRegMask(0x05, kBankDirect), 0x3F);
    EXPECT_EQ(device->GetRegExtra(0x05, kBankDirect), 0xABCDu);
    // 256 is the first number past the direct bank. The name is emptied, so the GAIN from the call
    // before does not linger.
    device->GetRegName(&name, 256, kBankDirect);
    EXPECT_EQ(name, "");
    EXPECT_EQ(device->GetRegAccess(256, kBankDirect), 0);
    EXPECT_EQ(device->GetRegMask(1024, kBankIndirect), 0);
    // The answer outside the bank is 0xFFFFFFFF and not 0, the same value that records without an
    // extra are given.
    EXPECT_EQ(device->GetRegExtra(5000, kBankIndirect), 0xFFFFFFFFu);
    device->SetRegAccess(300, 3); // nothing to change
    // Record returns a usable reference even out of range, but what is written to it is lost. The
    // checks below also show that it does not land in record 0 of either bank.
    device->Record(300).Init(300, "NOWHERE", "", 3, 0xFF, -1, 0, 0xFFFFFFFF);
    device->Record(1024, kBankIndirect).Init(0, "NOWHERE", "", 3, 0xFF, -1, 0, 0xFFFFFFFF);
    EXPECT_EQ(device->Record(300).GetName(), "");
    EXPECT_FALSE(device->Record(0).IsDefined());
    EXPECT_FALSE(device->Record(0, kBankIndirect).IsDefined());
    // Ignored, and reading the same index back gives 0. The last valid indirect index is 1023.
    device->SetIndRegAddr(1024, 7);
    EXPECT_EQ(device->GetIndRegAddr(1024), 0u);

    const DWORD regs[] = {0x05, 0x06, 0x400};
    BYTE values[] = {0xFF, 0xFF, 0xFF};
    // 0xFF becomes 0x3F under the mask of register 0x05 and stays 0xFF for 0x06. Register 0x400
    // lies outside the bank, where the mask counts as 0, so its value is cleared.
    device->ApplyRegMasks(3, regs, values, kBankDirect);
    EXPECT_EQ(values[0], 0x3F);
    EXPECT_EQ(values[1], 0xFF);
    EXPECT_EQ(values[2], 0x00);

    // The search stops at the first record without a mask.
    EXPECT_EQ(device->FindRegRecord(0x05), -1);
    // Record 0 had no mask, so the search ended before it came to 0x05. With records 0 to 4 filled
    // in, an unbroken row reaches up to 0x06.
    device->Record(0).Init(0, "", "", 3, 0xFF, -1, 0, 0xFFFFFFFF);
    for (DWORD r = 1; r < 5; ++r)
        device->Record(r).Init(r, "", "", 3, 0xFF, -1, 0, 0xFFFFFFFF);
    EXPECT_EQ(device->FindRegRecord(0x06), 6);
    // Record 7 has no mask and ends the search, so 0x30 gives -1.
    EXPECT_EQ(device->FindRegRecord(0x30), -1);

    // The device passes the write on to its direct transfer, where the register is then marked
    // dirty.
    device->SetShadowReg(0x05, 0x44, CHWRegs::kSetDirty);
    EXPECT_EQ(device->GetShadowReg(0x05), 0x44);
    EXPECT_TRUE(device->GetDataXfer()->IsRegisterDirty(0x05));
}

TEST(DeviceSetupTest, StandardDefaultTablesRefuseRowsBeyondTheirSize)
{
    CTestContext test;
    CDevice device(0, kFamilyVidDec, 1, kDev, "X");
    // Fills the table to its last row, so that the next call is the first one that finds no room.
    for (DWORD i = 0; i < CDevice::kMaxStdDefaultRows; ++i)
        device.AddStdDefault(static_cast<BYTE>(i), 1, 2, 3, static_cast<BYTE>(i));
    // The answer has to be queued before the refused row, since the message box comes up inside
    // that call.
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    device.AddStdDefault(0x00, 9, 9, 9, 9);
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{CDevice::kStdDefaultsFullText});
    // The row for 0xFF holds 1, 2, 3 and 0xFF. Standard 7 with flag 0 picks the fourth column, and
    // the refused row has not disturbed it.
    EXPECT_EQ(device.GetStdDefault(0xFF, 7, 0, kBankDirect), 0xFF);

    // Indirect rows have a one-byte register column: index 0x105 finds none.
    device.AddIndStdDefault(0x05, 0x50, 0x51, 0x52, 0x53);
    EXPECT_EQ(device.GetStdDefault(0x05, 2, 1, kBankIndirect), 0x51);
    // Cut to one byte, 0x105 would be 0x05 and the answer 0x51. The 0 shows that the full index is
    // compared.
    EXPECT_EQ(device.GetStdDefault(0x105, 2, 1, kBankIndirect), 0x00);
    test.ExpectScriptDone();
}

// ---------------------------------------------------------------- the virtual interface

// A device class that overrides nothing: every operation answers its base
// value, touches no argument and moves nothing over the bus.
TEST_F(BusTest, EveryBaseOperationAnswersItsDefault)
{
    // A chip has to answer at the address, so that any access would leave events and the check for
    // none at the end means something.
    AddChip(kDev);
    auto owned = BuildDevice<CDevice>(0, kFamilyVidEnc, 1, kDev, "PLAIN");
    CDevice& d = *owned;
    CDataXfer* xfer = d.GetDataXfer();
    // One buffer serves nearly all calls below and is compared with its twin once, near the end. A
    // base operation that wrote to it would be caught there.
    BYTE bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    const BYTE untouched[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    WORD word = 0xBEEF;
    DWORD a = 0xAA, b = 0xBB, c = 0xCC;

    d.SetModeSelect(0x43);
    EXPECT_EQ(d.GetModeSelect(), 0u);
    EXPECT_EQ(d.GetPageDefault1(), -1);
    EXPECT_EQ(d.GetPageDefault2(), -1);
    // The setters report success although the base does nothing, so true does not mean that a
    // register was written.
    EXPECT_TRUE(d.SetVbiOption(1));
    EXPECT_TRUE(d.SetVbiSliceLevel(2));
    EXPECT_TRUE(d.SetVbiOffset(3));
    d.LoadDeviceRegDB();
    d.InitPropPage(0);
    d.UpdateRegsFromPage(xfer);
    d.UpdatePageFromRegs(xfer);
    d.RefreshRegMap();
    d.SpareVirtual12();
    EXPECT_FALSE(d.GetMultiByteXfer());
    d.ToggleMultiByteXfer();
    EXPECT_FALSE(d.GetMultiByteXfer());
    d.BuildRegMap();
    d.AddStdDefaults();
    d.AddIndStdDefaults();
    EXPECT_EQ(d.GetRegMapTitle(), "");
    EXPECT_FALSE(d.GetDefaultPolling());
    EXPECT_FALSE(d.HasWideIndirect());
    EXPECT_EQ(d.GetFirmwareLevel(), 0u);
    d.ResetDevice(100);
    d.SetDeviceFlag(5);
    EXPECT_EQ(d.GetDeviceFlag(), 0u);
    // No indirect registers: nothing taken, nothing read.
    EXPECT_FALSE(d.WriteIndirect(0, 4, bytes, kDev, 0x1234, true, 0xFFFFFFFF));
    EXPECT_FALSE(d.ReadIndirect(0, 4, bytes, kDev, 0x1234, true, 0xFFFFFFFF));
    d.BuildIndRegMap();
    d.LoadIndRegAddrs();
    EXPECT_FALSE(d.HasIndirect());
    // The 0 is only returned, not stored: the next line still finds -1, the mark for a version
    // that was never read.
    EXPECT_EQ(d.ReadRomVersion(), 0);
    EXPECT_EQ(d.GetRomVersion(), -1);
    d.AdaptToRomVersion(3);
    EXPECT_EQ(d.GetVbiServiceType(0x5C), 0x5Cu);
    EXPECT_EQ(d.GetVbiFifoSize(), 0u);
    d.EnableVbiFifo(true);
    EXPECT_TRUE(d.ClearInterrupts());
    EXPECT_TRUE(d.ResetVbiFifo());
    // The two FIFO queries are exceptions that do write their argument. Both start from a value
    // other than the expected one to show it.
    bool overflow = true;
    EXPECT_TRUE(d.GetFifoOverflow(&overflow));
    EXPECT_FALSE(overflow);
    DWORD fifoCount = 7;
    EXPECT_TRUE(d.GetVbiFifoCount(&fifoCount));
    EXPECT_EQ(fifoCount, 0u);
    EXPECT_EQ(d.ReadVbiFifo(bytes, 4), 0);
    EXPECT_EQ(d.GetServiceDataSize(3), 0u);
    EXPECT_FALSE(d.GetDetectedStandard(bytes, 1));
    EXPECT_FALSE(d.GetLockStatus(1, bytes, 2));
    EXPECT_FALSE(d.ReadLineCount(&word, 1));
    EXPECT_EQ(word, 0xBEEF);
    EXPECT_TRUE(d.WriteLineCount(525, 1)); // no line count, nothing refused
    d.PulseControlBit(1);
    d.SetOutputFormat(1, 2, 3, 4, 5);
    d.SetOutputFormatEx(1, 2, 3, 4, 5, 6, 7);
    // Returns true but leaves the bytes alone, so the result alone does not tell that a status was
    // decoded.
    EXPECT_TRUE(d.DecodeStandardStatus(0x12, bytes));
    EXPECT_EQ(d.SpinToEdit(1, 2), "");
    EXPECT_EQ(d.EditToSpin(1, "2"), 0);
    EXPECT_EQ(d.IndexToStdCode(2), -1);
    EXPECT_EQ(d.StdCodeToIndex(xfer), -1);
    d.ReadVersionFields(xfer, &a, &b, &c);
    // The three fields keep their starting values, which together make 0x231.
    EXPECT_EQ(a + b + c, 0xAAu + 0xBB + 0xCC);
    d.AckInterrupt();
    d.EnableInterrupt(true);
    d.LoadCRam(nullptr);
    EXPECT_FALSE(d.DumpCRam(nullptr));
    EXPECT_EQ(d.GetRegDB2(), nullptr);
    d.SetIndirectUnlock(true);
    EXPECT_EQ(d.PollIntBit01(&a, 1), 0);
    EXPECT_EQ(d.PollIntBit40(&a, 1), 0);
    EXPECT_EQ(d.PollIntBit10(&a, 1), 0);
    EXPECT_EQ(a, 0xAAu);
    EXPECT_EQ(d.ClearIntBit01(1), 0);
    EXPECT_EQ(d.ClearIntBit40(1), 0);
    EXPECT_EQ(d.ClearIntBit10(1), 0);
    EXPECT_EQ(d.ReadVdpFifo(bytes, 2), 0);
    EXPECT_EQ(d.AccessIndirectViaList(bytes, 2), 0);
    EXPECT_EQ(d.WriteLineIntReg(1, 2, 3, 4), 0);
    EXPECT_EQ(d.CheckSiliconRev(), 0);
    EXPECT_EQ(d.ReadIndirectHandshake(4, bytes, 0x400000), 0);
    EXPECT_FALSE(d.IndirectHandshake());
    EXPECT_FALSE(d.IsIndirectBusy());
    EXPECT_EQ(d.GetIndirectStatus(), 0);

    EXPECT_TRUE(std::equal(bytes, bytes + 4, untouched));
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
    // The register map of such a device is empty.
    EXPECT_EQ(d.GetDefinedCount(), 0u);
    EXPECT_EQ(d.GetDefinedCount(kBankIndirect), 0u);
    EXPECT_EQ(d.GetGroupCount(), 0u);
    EXPECT_TRUE(d.GetTestRegList().empty());
}

// ---------------------------------------------------------------- changed-register scan

class ChangedRegsTest : public BusTest {
protected:
    ChangedRegsTest()
    {
        // The member initialisers run first, so the device and its lists already exist when the
        // chip is attached here.
        chip = AddChip(kDev);
        // The index is the register number: register 0x04 holds 0xF5 and register 0x06 holds 0x61.
        const BYTE values[] = {0x10, 0x11, 0x22, 0x33, 0xF5, 0x55, 0x61, 0x77};
        for (BYTE r = 0; r < 8; ++r)
            chip->SetRegister(r, values[r]);
        // For standard 2 with flag 1 the second column counts, and its 0x61 is what the chip holds
        // in 0x06.
        device->AddStdDefault(0x06, 0x60, 0x61, 0x62, 0x63);
    }
    struct Scan {
        DWORD result, count;
        std::vector<BYTE> values, changed;
    };
    Scan Run(DWORD bank, BYTE standard, BYTE flag)
    {
        // The buffers must cover the whole bank, 256 or 1024 bytes, because the scan writes an
        // entry for registers that are not defined as well.
        const std::size_t n = bank == kBankDirect ? 256 : 1024;
        // The 0xEE filling tells an entry that the scan set to 0 from one it did not touch.
        Scan scan{0, 0, std::vector<BYTE>(n, 0xEE), std::vector<BYTE>(n, 0xEE)};
        scan.result = device->GetChangedRegs(&scan.count, scan.values.data(), scan.changed.data(), bank, standard,
                                             flag);
        return scan;
    }

    std::shared_ptr<CSimRegisterChip> chip;
    // In the access byte, 1 allows writing, 2 allows reading and 4 has the register saved whatever
    // it holds. The empty indirect callback defines no register but still gives the device an
    // indirect bank, which the scan of the direct bank reports as result 1.
    std::unique_ptr<CTestDevice> device = BuildDevice<CTestDevice>(
        kFamilyVidDec, kDev,
        [](CTestDevice& d) {
            d.Define(0x00, 0x01, 3, kBankDirect, 0xFF, -1, 0x10); // 0x01 differs from its default
            d.Define(0x02, 0x02, 0x07, kBankDirect, 0xFF, -1, 0x22); // always saved
            d.Define(0x03, 0x03, 2);                                 // read-only
            d.Define(0x04, 0x04, 3, kBankDirect, 0x0F, -1, 0x05);   // equal under its mask
            d.Define(0x05, 0x05, 3, kBankDirect, 0x00);              // no real bits
            d.Define(0x06, 0x06, 3);                                 // standard-dependent default
            d.Define(0x07, 0x07, 1);                                 // write-only
        },
        [](CTestDevice&) {});
};

TEST_F(ChangedRegsTest, OnlyReadWriteRegistersThatDifferFromTheirDefaultAreReported)
{
    Scan scan = Run(kBankDirect, 2, 1);
    // Only the read/write runs are read.
    EXPECT_EQ(Events(), "S 88a 00a P S 89a 10a 11a 22n P S 88a 04a P S 89a F5a 55a 61n P");
    EXPECT_EQ(scan.result, 1u); // the device has indirect registers as well
    // The two are 0x01, which holds 0x11 against a default of 0x10, and 0x02, which equals its
    // default but is always saved. Register 0x04 drops out because 0xF5 under the mask 0x0F is
    // 0x05, its default.
    EXPECT_EQ(scan.count, 2u);
    const std::vector<BYTE> changed(scan.changed.begin(), scan.changed.begin() + 8);
    const std::vector<BYTE> values(scan.values.begin(), scan.values.begin() + 8);
    EXPECT_EQ(changed, (std::vector<BYTE>{0, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(values, (std::vector<BYTE>{0, 0x11, 0x22, 0, 0, 0, 0, 0}));
    // Registers outside the map get 0 in both arrays; the 0xEE of the caller is gone.
    EXPECT_EQ(scan.changed[0xFF], 0);
    EXPECT_EQ(scan.values[0xFF], 0);

    // A 525-line standard with flag 1 takes column A: 0x61 now differs.
    scan = Run(kBankDirect, 3, 1);
    // The default taken for 0x06 is now 0x60 while the chip still holds 0x61, so it joins 0x01 and
    // 0x02.
    EXPECT_EQ(scan.count, 3u);
    EXPECT_EQ(scan.changed[0x06], 1);
    EXPECT_EQ(scan.values[0x06], 0x61);
}

TEST_F(ChangedRegsTest, CompareAllReportsEveryReadWriteRegisterMasked)
{
    device->SetCompareAll(true);
    const Scan scan = Run(kBankDirect, 2, 1);
    // These are 0x00, 0x01, 0x02, 0x04 and 0x06. Comparing all lifts the test against the default,
    // but 0x05 with its empty mask and the two one-way registers stay out.
    EXPECT_EQ(scan.count, 5u);
    const std::vector<BYTE> changed(scan.changed.begin(), scan.changed.begin() + 8);
    const std::vector<BYTE> values(scan.values.begin(), scan.values.begin() + 8);
    EXPECT_EQ(changed, (std::vector<BYTE>{1, 1, 1, 0, 1, 0, 1, 0}));
    // The value is given under its mask: register 0x04 holds 0xF5 and is reported as 0x05.
    EXPECT_EQ(values, (std::vector<BYTE>{0x10, 0x11, 0x22, 0, 0x05, 0, 0x61, 0}));

    // The indirect bank answers 0 and has nothing here.
    Events();
    const Scan indirect = Run(kBankIndirect, 2, 1);
    EXPECT_EQ(indirect.result, 0u);
    EXPECT_EQ(indirect.count, 0u);
    EXPECT_EQ(Events(), "");
}

// ---------------------------------------------------------------- register test

// A register chip that refuses, once, the data byte written to one
// register or the read of one register.
class CRefusingChip : public CSimRegisterChip {
public:
    // -1 matches no register, since the pointer is a byte. Each refusal switches itself off when
    // it fires, so the restoring accesses that follow reach the chip.
    int refuseWriteTo = -1;
    int refuseReadOf = -1;
    bool OnWrite(BYTE value, int index) override
    {
        // Index 0 is the sub-address byte, which has to pass so that the pointer is set. Only a
        // data byte aimed at the chosen register is refused.
        if (index > 0 && Pointer() == refuseWriteTo) {
            refuseWriteTo = -1;
            return false;
        }
        return CSimRegisterChip::OnWrite(value, index);
    }
    bool OnAddress(bool read) override
    {
        // A read sends its sub-address in a write beforehand, so the pointer already names the
        // register when the read address arrives.
        if (read && Pointer() == refuseReadOf) {
            refuseReadOf = -1;
            return false;
        }
        return true;
    }
};

class RegisterTest : public BusTest {
protected:
    RegisterTest()
    {
        // The address answers only from here on. The device was built before, by its member
        // initialiser.
        board.Attach(kDev, chip);
        chip->SetRegister(0x10, 0x5A);
        chip->SetRegister(0x11, 0xC3);
        chip->SetRegister(0x20, 0x77);
    }
    // The chip holds the values it had before the test.
    void ExpectRestored()
    {
        EXPECT_EQ(chip->GetRegister(0x10), 0x5A);
        EXPECT_EQ(chip->GetRegister(0x11), 0xC3);
        EXPECT_EQ(chip->GetRegister(0x20), 0x77);
    }
    std::vector<std::pair<BYTE, BYTE>> Writes()
    {
        // Copies the log before clearing it, so a second call returns only what was written since
        // the first.
        auto writes = chip->Writes();
        chip->ClearWrites();
        return writes;
    }

    std::shared_ptr<CRefusingChip> chip = std::make_shared<CRefusingChip>();
    // Three registers carry the test bit 0x80. The mask 0x0F on 0x11 limits its pattern to the low
    // four bits, and the block in between must never be written.
    std::unique_ptr<CTestDevice> device = BuildDevice<CTestDevice>(kFamilyVidDec, kDev, [](CTestDevice& d) {
        d.Define(0x10, 0x10, 0x83);
        d.Define(0x11, 0x11, 0x83, kBankDirect, 0x0F);
        d.Define(0x12, 0x1F, 0x03); // not tested
        d.Define(0x20, 0x20, 0x83);
    });
    std::string report;
    // Neither 0 nor 1, so a test that left the result unwritten would be noticed.
    DWORD passed = 99;
};

TEST_F(RegisterTest, BothPassesWritePatternsReadThemBackAndRestore)
{
    device->TestRegisters(&report, &passed);
    EXPECT_EQ(report, "TESTCHIP...PASSED");
    EXPECT_EQ(passed, 1u);
    using W = std::vector<std::pair<BYTE, BYTE>>;
    // The pattern is the position among the tested registers, 0, 1 and 2, and its inverse in the
    // second pass. For 0x11 the inverse 0xFE is cut by the mask to 0x0E. Each pass ends by
    // restoring, and that writes the full saved byte, 0xC3, without the mask.
    EXPECT_EQ(Writes(), (W{{0x10, 0x00}, {0x11, 0x01}, {0x20, 0x02}, {0x10, 0x5A}, {0x11, 0xC3}, {0x20, 0x77},
                           {0x10, 0xFF}, {0x11, 0x0E}, {0x20, 0xFD}, {0x10, 0x5A}, {0x11, 0xC3}, {0x20, 0x77}}));
    ExpectRestored();
    EXPECT_EQ(test.ui.WaitCursorDepth(), 0);
}

TEST_F(RegisterTest, OneRegisterPassInBusOrder)
{
    auto single = BuildDevice<CTestDevice>(kFamilyVidDec, kDev, [](CTestDevice& d) { d.Define(0x10, 0x10, 0x83); });
    // Makes the reads join address and data with Sr, where the device would otherwise send a stop
    // and a new start.
    single->SetRepeatedStart(true);
    Events();
    single->TestRegisters(&report, &passed);
    // Each pass is four transactions: read the old value, write the pattern, read it back, write
    // the old value. The second pass reads the old value afresh instead of reusing the first one.
    EXPECT_EQ(Events(), "S 88a 10a Sr 89a 5An P S 88a 10a 00a P S 88a 10a Sr 89a 00n P S 88a 10a 5Aa P "
                        "S 88a 10a Sr 89a 5An P S 88a 10a FFa P S 88a 10a Sr 89a FFn P S 88a 10a 5Aa P");
    EXPECT_EQ(passed, 1u);
}

TEST_F(RegisterTest, AMiscompareInPassTwoNamesTheInvertedPatternAndRestores)
{
    // The pattern 0x01 of the first pass fits into these bits, so the fault shows only in the
    // second pass. There 0x0E is written and 0x06 comes back.
    chip->SetWriteMask(0x11, 0x07); // bit 3 does not stick
    device->TestRegisters(&report, &passed);
    EXPECT_EQ(passed, 0u);
    EXPECT_EQ(report, "TESTCHIP...FAILED - Read,  Dev=0x88, Addr=0x11, Data=0x06 - Miscompare (Wrote 0x0E)");
    ExpectRestored();
}

TEST_F(RegisterTest, ABusFailureEndsThePassWithItsTextAndStillRestores)
{
    // Each refusal fires once. The patterns are written as the registers are saved, one after the
    // other, so even a failed saving read of the third register leaves two changed registers to
    // restore.
    const struct {
        const char* name;
        int refuseWrite, refuseRead;
        std::string report;
    } cases[] = {
        {"pattern write of the second register", 0x11, -1,
         "TESTCHIP...FAILED - Write, Dev=0x88, Addr=0x11, Data=0x01 - NO ACKN: WR-DATA"},
        {"saving read of the third register", -1, 0x20,
         "TESTCHIP...FAILED - Read,  Dev=0x88, Addr=0x20, Data=0x00 - NO ACKN: RD2-DEV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case; the restore of the case before has put the chip back to its
        // starting values.
        chip->refuseWriteTo = c.refuseWrite;
        chip->refuseReadOf = c.refuseRead;
        device->TestRegisters(&report, &passed);
        EXPECT_EQ(passed, 0u);
        EXPECT_EQ(report, c.report);
        ExpectRestored();
        // Nothing reaches the user but the report text.
        EXPECT_TRUE(test.ui.ShownSoFar().empty());
    }
}

TEST_F(RegisterTest, AFailedReadBackIsReportedAndTheRegistersRestored)
{
    // The saving reads of pass 1 go through; the read-back of 0x10 fails.
    int reads = 0;
    chip->SetReadHook([&](BYTE sub) -> std::optional<BYTE> {
        // The saving read of 0x20 is the last one of the pass, so the next read of 0x10 is its
        // read-back. A refusal set from the start would hit the saving read instead. The count
        // keeps later reads of 0x20 from setting it again.
        if (sub == 0x20 && ++reads == 1)
            chip->refuseReadOf = 0x10;
        return std::nullopt;
    });
    device->TestRegisters(&report, &passed);
    EXPECT_EQ(passed, 0u);
    EXPECT_EQ(report, "TESTCHIP...FAILED - Read,  Dev=0x88, Addr=0x10, Data=0x00 - NO ACKN: RD2-DEV");
    ExpectRestored();
}

// The clock gets stuck during the test: the failed transaction prompts once,
// and the restore of the registers already written stops at its first
// failed write instead of prompting for each of them.
TEST_F(RegisterTest, AStuckClockIsReportedOnceAndEndsTheRestore)
{
    board.SetAccessCost(std::chrono::milliseconds(1)); // the stretch time-out passes in a few thousand accesses
    // The clock sticks on the third saving read, when the patterns are already in 0x10 and 0x11.
    chip->SetReadHook([&](BYTE sub) -> std::optional<BYTE> {
        if (sub == 0x20)
            board.Faults().sclStuckLow = true;
        return std::nullopt;
    });
    // The user cycles the module's power, then answers Continue. The test
    // is one action (a gesture's run): after the held clock it ends.
    test.ui.AnswerErrorReport(kReportContinue, false, [&] { board.Faults().sclStuckLow = false; });
    {
        // The run covers this one test only and ends with the block, so the second test further
        // down is not part of it.
        const CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        device->TestRegisters(&report, &passed);
    }
    EXPECT_EQ(passed, 0u);
    EXPECT_EQ(report, "TESTCHIP...FAILED - Read,  Dev=0x88, Addr=0x20, Data=0x00 - TIMEOUT: SCL HELD LOW");
    // Exactly one text, although the failed read is followed by a restore that fails as well.
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{CI2CBus::kClockStuckText});
    using W = std::vector<std::pair<BYTE, BYTE>>;
    // The chip is left with the patterns in 0x10 and 0x11. The next test still passes, because it
    // saves and restores whatever it finds.
    EXPECT_EQ(Writes(), (W{{0x10, 0x00}, {0x11, 0x01}})); // the patterns; no restore got through

    // Without this the next read of 0x20 would hold the clock again.
    chip->SetReadHook({});
    device->TestRegisters(&report, &passed);
    EXPECT_EQ(report, "TESTCHIP...PASSED");
}

TEST_F(BusTest, ADeviceWithoutTestRegistersIsNotTested)
{
    // All 256 registers can be read and written, but none has the 0x80 bit, so there is nothing to
    // test.
    auto device = BuildDevice<CTestDevice>(kFamilyVidDec, kDev, [](CTestDevice& d) { d.Define(0, 0xFF, 3); });
    std::string report;
    DWORD passed = 0;
    device->TestRegisters(&report, &passed);
    EXPECT_EQ(report, "TESTCHIP...NOT TESTED");
    // Counts as passed because nothing failed; only the report text tells it from a real pass. The
    // variable starts at 0, so the 1 has been written by the call.
    EXPECT_EQ(passed, 1u);
    EXPECT_EQ(Events(), "");
}

} // namespace

} // namespace device_test
