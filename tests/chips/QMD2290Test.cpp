// The QMD2290 four-channel decoder as a device: its map over the
// QMD2281AM1's, its byte-half indirect registers and their traces, its
// field edits, pages, reset, silicon check, unlock pair and the output
// format it programs into the first video encoder from the polling worker.
#include "chips/QMD2281Unlock.h"
#include "chips/QMD2290.h"
#include "shell/ConfigTable.h"
#include "decoder/DecoderTrace.h"
#include "decoder/FamilyPortChip.h"
#include "decoder/VidDecPage.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "device/RegDB.h"
#include "regedit/MySheet.h"
#include "platform/UiServices.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "regedit/RegMapPropPage.h"
#include "support/BusFixture.h"
#include "support/DecoderChipFixture.h"
#include "support/CatalogueCheck.h"
#include "support/UnknownIdWatch.h"

#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_2290_test {

namespace {

// The simulated bus carries two addresses in these tests: the decoder under test at 0xB8 and, in
// the output format tests, an encoder at 0x40. W, R and E below fix the address, so an expected
// trace shows which of the two was meant.
constexpr BYTE kDev = 0xB8;
constexpr BYTE kEncoder = 0x40;
// Group() starts from this value, so a row expecting kNone passes if GetRegGroup leaves its output
// alone as well as if it writes 0xFFFFFFFF.
constexpr DWORD kNone = 0xFFFFFFFF;

// Builds the expected trace text for one write and does not touch the bus itself; tests join such
// strings and compare them with what Events() returns.
std::string W(BYTE sub, BYTE value)
{
    return Wr(kDev, sub, value);
}

std::string R(BYTE sub, BYTE value)
{
    return Rd(kDev, sub, value);
}

std::string E(BYTE sub, BYTE value)
{
    return Wr(kEncoder, sub, value);
}

// The unlock bracket with the QMD2290's own pair, and its relock.
std::string Unlock(bool on)
{
    // The pair goes to 0x21 and 0x22 before 0x23 and 0x24 are written. Relocking sends the same
    // four writes with zeros in place of the pair, so both brackets have the same length and order
    // in a trace.
    return Join({W(0x21, on ? kQMD2290UnlockByte1 : 0x00), W(0x22, on ? kQMD2290UnlockByte2 : 0x00), W(0x23, 0xFF),
                 W(0x24, 0x04)});
}

// Holds a QMD2290 that has been through its set-up against a simulated chip whose indirect words
// sit behind the unlock. The member order matters: chip is made first because port is built on it,
// and device comes last, so the bus is populated before the device exists.
class QMD2290Test : public BusTest {
protected:
    // The register map page comes first, then the transfers, then the family set-up. The other
    // chip objects built by hand further down follow the same order.
    QMD2290Test()
    {
        device->CreateRegMapPage(nullptr, 0);
        device->CreateDataXfers();
        RunFamilySetUp(*device);
    }
    // The device is destroyed here, before the base fixture tears down; left to the member
    // destructors it would outlive that step. The unknown-id check applies to all tests on this
    // fixture, so a page that asks for an id it lacks can fail a test that never mentions ids.
    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        device.reset();
        BusTest::TearDown();
    }
    std::string Name(DWORD reg, DWORD bank = kBankDirect)
    {
        std::string name;
        device->GetRegName(&name, reg, bank);
        return name;
    }
    DWORD Group(DWORD reg)
    {
        DWORD group = kNone;
        device->GetRegGroup(reg, &group);
        return group;
    }

    std::shared_ptr<CSimRegisterChip> chip = AddChip(kDev);
    // The port gets the QMD2290's own unlock pair, so a device sending another chip's pair would
    // not get through to port.memory.
    CFamilyPortChip port{chip, kQMD2290UnlockByte1, kQMD2290UnlockByte2};
    CUnknownIdWatch unknownIds;
    std::unique_ptr<CQMD2290> device = std::make_unique<CQMD2290>(0, kFamilyVidDec, 10, kDev, "QMD2290");
};

TEST_F(QMD2290Test, ConstructionOnTheQMD2281AM1)
{
    EXPECT_EQ(device->GetDeviceClassName(), "CQMD2290");
    EXPECT_EQ(device->GetRegMapTitle(), "QMD2290 (0xB8) Register Map");
    EXPECT_EQ(device->GetSheetType(), 5u);
    EXPECT_EQ(device->GetAgcInvertCount(), 2u);
    EXPECT_EQ(device->GetPageDefault1(), 166);
    EXPECT_EQ(device->GetPageDefault2(), 23);
    EXPECT_EQ(device->GetStatus1Addr(), 0x88);
    EXPECT_EQ(device->GetStdStatusAddr(), 0x8C);
    ASSERT_NE(device->GetPropSheet(), nullptr);
}

TEST_F(QMD2290Test, FourteenRegistersAreSetAnewAndNoStandardDefaultsAdded)
{
    // 150 inherited registers and 5 new ones give 155; the other nine of the fourteen replace
    // definitions that the QMD2281AM1 already has, so they do not raise the count.
    EXPECT_EQ(device->GetDefinedCount(), 155u) << "the QMD2281AM1's 150 and 0x17, 0x25, 0x26, 0x29, 0x2A";
    struct Row {
        DWORD sub;
        const char* name;
        BYTE mask, defaultValue;
        DWORD group;
    };
    // The MSB and LSB of one value share a group: 0x11/0x12 take 0, 0x13/0x14 take 1, 0x25/0x26
    // take 2 and 0x29/0x2A take 3, which leaves 4 for 0xCC. Adding a pair at a lower sub-address
    // shifts the later numbers. A default may have bits outside its mask, as 0x04 does with 0xDC
    // against 0x3F; it is compared unmasked.
    const Row rows[] = {
        {0x01, "Analog Channel Controls", 0x3F, 0x15, kNone},
        {0x02, "Operation Mode Controls", 0xFF, 0x00, kNone},
        {0x05, "Clock Control", 0x0B, 0x08, kNone},
        {0x11, "AVID Start Control for Unscaled Data MSB", 0xFF, 0x00, 0},
        {0x12, "AVID Start Control for Unscaled Data LSB", 0x07, 0x00, 0},
        {0x13, "AVID Stop Control for Unscaled Data MSB", 0xFF, 0x00, 1},
        {0x14, "AVID Stop Control for Unscaled Data LSB", 0x03, 0x00, 1},
        {0x15, "Stable Sync/GLCO/RTCO", 0xB7, 0x01, kNone},
        {0x17, "Include ANC, SAV, EAV", 0xBF, 0x00, kNone},
        {0x1F, "Output Control", 0x7F, 0x00, kNone},
        {0x25, "AVID Start Control for Scaled Data MSB", 0xFF, 0x00, 2},
        {0x26, "AVID Start Control for Scaled Data LSB", 0x3F, 0x00, 2},
        {0x29, "AVID Stop  Control for Scaled Data MSB", 0xFF, 0x00, 3},
        {0x2A, "AVID Stop  Control for Scaled Data LSB", 0x03, 0x00, 3},
        // Inherited unchanged (groups are numbered in register order).
        {0xCC, "Pixel Alignment MSB", 0x03, 0x00, 4},
        {0x04, "Auto-Switch Standard Mask-Off", 0x3F, 0xDC, kNone},
        {0x33, "Test Version", 0xFF, 0x00, kNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Name(row.sub), row.name);
        EXPECT_EQ(device->GetRegMask(row.sub, kBankDirect), row.mask);
        EXPECT_EQ(device->Record(row.sub).GetDefault(), row.defaultValue);
        EXPECT_EQ(Group(row.sub), row.group);
    }
    EXPECT_EQ(device->GetRegAccess(0x33, kBankDirect), 2) << "read-only as in the QMD2281AM1";
    EXPECT_EQ(device->GetRegAccess(0x2A, kBankDirect), 3);
    // Asking for a default by standard gives the record's own default, which shows that no
    // separate value is held for this register.
    EXPECT_EQ(device->GetStdDefault(0x1B, 2, 0, kBankDirect), device->Record(0x1B).GetDefault());
}

TEST_F(QMD2290Test, IndirectRegistersAreByteHalvesOfWords)
{
    struct Row {
        DWORD position;
        const char* name;
        BYTE mask;
        DWORD half;
        DWORD address;
    };
    // Two positions can share one 16-bit word: half 0 is the low byte and half 1 the high byte.
    // The position order is no guide to the half, since 74 is the high byte of 0x36A and 75 the
    // low one, while 69 is low and 70 high at 0x36E. Word 0x36D has a high half alone, at position
    // 73.
    const Row rows[] = {
        {75, "DID Codes for Unscaled Data", 0xFF, 0, 0x36A},
        {74, "DID Codes for Scaled Data", 0xFF, 1, 0x36A},
        {73, "Frame Loop Count", 0xF0, 1, 0x36D},
        {69, "Interleaved Frame Control 7-0 LSB", 0xFF, 0, 0x36E},
        {70, "Interleaved Frame Control 7-0 MSB", 0xFF, 1, 0x36E},
        {71, "Interleaved Frame Control 15-8 LSB", 0xFF, 0, 0x36F},
        {72, "Interleaved Frame Control 15-12 MSB", 0xFF, 1, 0x36F},
    };
    EXPECT_TRUE(device->HasIndirect());
    EXPECT_EQ(device->GetDefinedCount(kBankIndirect), 7u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Name(row.position, kBankIndirect), row.name) << "not padded";
        EXPECT_EQ(device->GetRegAccess(row.position, kBankIndirect), 3);
        EXPECT_EQ(device->GetRegMask(row.position, kBankIndirect), row.mask);
        EXPECT_EQ(device->Record(row.position, kBankIndirect).GetExtra(), row.half);
        EXPECT_EQ(device->GetIndRegAddr(row.position), row.address);
    }
    // Access 0 marks a position without a register. Position 68 is 0x44, the register that the
    // inherited field 84 still points to.
    EXPECT_EQ(device->GetRegAccess(68, kBankIndirect), 0) << "no AGC_GAIN_STEP here";
}

TEST_F(QMD2290Test, TheTransferMovesEachByteHalfAloneInsideTheUnlock)
{
    // Both bytes are non-zero, so a half that was cleared instead of kept would show. The 0x55 in
    // 0x36D belongs to no register and has to survive the write of position 73.
    port.memory[0x36E] = 0x9C07;
    port.memory[0x36D] = 0x0055;
    CDataXfer& indirect = *device->GetIndDataXfer();
    const std::pair<DWORD, BYTE> values[] = {{69, 0x12}, {70, 0x34}, {71, 0x56}, {72, 0x78},
                                             {73, 0xA0}, {74, 0xBC}, {75, 0xDE}};
    for (const auto& [position, value] : values)
        indirect.SetRegister(position, value, 0);
    EXPECT_EQ(indirect.WriteRegisters(kBankIndirect, CDataXfer::kOpWritable, 0), 0);
    // The pair at 0x36E (page 0x300): each half reads the word, keeps the
    // other half and writes the word back.
    const std::string pair =
        Join({Unlock(true), W(0x23, 0x6E), W(0x24, 0x05), R(0x21, 0x9C), R(0x22, 0x07), W(0x21, 0x9C),
              W(0x22, 0x12), W(0x23, 0x6E), W(0x24, 0x06), Unlock(false), Unlock(true), W(0x23, 0x6E),
              W(0x24, 0x05), R(0x21, 0x9C), R(0x22, 0x12), W(0x21, 0x34), W(0x22, 0x12), W(0x23, 0x6E),
              W(0x24, 0x06), Unlock(false)});
    const std::string events = Events();
    // Just the first pair is compared event by event; the remaining positions are checked by the
    // words they leave in memory.
    EXPECT_EQ(events.substr(0, pair.size()), pair);
    EXPECT_EQ(port.memory[0x36E], 0x3412);
    EXPECT_EQ(port.memory[0x36F], 0x7856);
    EXPECT_EQ(port.memory[0x36D], 0xA055) << "the frame loop count is the high byte only";
    // Position 74 supplies the high byte 0xBC and position 75 the low byte 0xDE.
    EXPECT_EQ(port.memory[0x36A], 0xBCDE);
    EXPECT_TRUE(port.Locked());

    // The shadow is zeroed first, so the values found after ReadRegisters must have come from the
    // chip and not from the earlier SetRegister calls.
    for (const auto& [position, value] : values)
        indirect.SetRegister(position, 0, 0);
    EXPECT_EQ(indirect.ReadRegisters(kBankIndirect, CDataXfer::kOpReadable, 0, false), 0);
    for (const auto& [position, value] : values)
        EXPECT_EQ(indirect.GetRegister(position), value) << position;
}

TEST_F(QMD2290Test, FieldEditsPutTheNewFieldsOnTheirRegisters)
{
    struct Case {
        DWORD field;
        DWORD value;
        BYTE reg;
        BYTE expected;
    };
    // The two AVID values are ten bits wide and split over two registers, eight upper bits and two
    // lower ones. 0x3FD gives 0xFF in 0x25 and 1 in 0x26; 0x206 gives 0x81 in 0x29 and 2 in 0x2A.
    // Both registers of a split field need a row of their own.
    const Case direct[] = {
        {569, 1, 0x15, 0x80}, {552, 1, 0x17, 0x20}, {554, 1, 0x17, 0x10}, {553, 1, 0x17, 0x08},
        {555, 1, 0x17, 0x04}, {557, 1, 0x17, 0x02}, {556, 1, 0x17, 0x01}, {558, 0x3FD, 0x25, 0xFF},
        {558, 0x3FD, 0x26, 0x01}, {559, 0x206, 0x29, 0x81}, {559, 0x206, 0x2A, 0x02}, {560, 1, 0x05, 0x01},
        {561, 1, 0x05, 0x02}, {562, 1, 0x05, 0x08}, {565, 1, 0x1F, 0x40}, {564, 1, 0x1F, 0x20},
        {566, 1, 0x1F, 0x10}, {567, 1, 0x1F, 0x08}, {568, 5, 0x1F, 0x05}, {478, 1, 0x02, 0x80},
        {550, 0x99, 0x20, 0x99}, // the QMD2281AM1's rows stay
        {551, 0x17, 0x1F, 0x00}, // but not its VDP offset on this chip's output control
    };
    CDataXfer& shadow = *device->GetDataXfer();
    for (const Case& c : direct) {
        // With the whole shadow at zero, the expected value is the complete register byte, so a
        // field that also set a neighbouring bit would fail.
        for (DWORD reg = 0; reg < 256; ++reg)
            shadow.SetRegister(reg, 0, 0);
        shadow.SetField(c.field, c.value);
        shadow.FieldsToRegisters();
        EXPECT_EQ(shadow.GetRegister(c.reg), c.expected) << "field " << c.field << " reg " << std::hex << int(c.reg);
        // FieldsToRegisters takes no field number, so a field left set would be carried into the
        // next case; 552 and 554, for one, share register 0x17.
        shadow.SetField(c.field, 0);
    }
    // Database #2 goes on behind the inherited AGC_GAIN_STEP row.
    CDataXfer& indirect = *device->GetIndDataXfer();
    // The bytes are chosen so that neighbouring fields differ. 0x5A splits into nibbles 0xA for
    // field 104 and 0x5 for 105. 0xE4 splits into bit pairs 0, 1, 2, 3 from the bottom for fields
    // 85 to 88, and 0x1B gives 3, 2, 1, 0 for 97 to 100. In 0x9F the low nibble lies outside the
    // mask 0xF0, and field 101 reads 9.
    const std::pair<DWORD, BYTE> regs[] = {{75, 0x5A}, {74, 0xC3}, {73, 0x9F}, {69, 0xE4}, {72, 0x1B}};
    for (const auto& [position, value] : regs)
        indirect.SetRegister(position, value, 0);
    indirect.RegistersToFields();
    const std::pair<DWORD, DWORD> fields[] = {{104, 0xA}, {105, 0x5}, {102, 0x3}, {103, 0xC}, {101, 0x9},
                                              {85, 0},    {86, 1},    {87, 2},    {88, 3},    {97, 3},
                                              {98, 2},    {99, 1},    {100, 0}};
    for (const auto& [field, value] : fields)
        EXPECT_EQ(indirect.GetField(field), value) << "field " << field;
    EXPECT_TRUE(device->GetRegDB2()->FindField(84, 0)) << "the inherited row is kept";
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{});
}

TEST_F(QMD2290Test, ResetOnlyWaitsAndTheSiliconCheckWantsRom4WithRam0)
{
    test.clock.SetAutoStep(std::chrono::microseconds(100));
    const auto start = test.clock.Elapsed();
    // 0x10014 has 0x0014 in its low 16 bits, which is 20. Taken whole it would be 65556 ms, and
    // the upper bound of 30 ms below would fail.
    device->ResetDevice(0x10014); // the low 16 bits: 20 ms
    EXPECT_GE(test.clock.Elapsed() - start, std::chrono::milliseconds(20));
    EXPECT_LT(test.clock.Elapsed() - start, std::chrono::milliseconds(30));
    EXPECT_EQ(Events(), "") << "0x05 is the clock control: nothing is written";

    struct Case {
        BYTE rom, ram;
        int result;
    };
    // Any mismatch in either register gives 1. The trace below shows 0x83 being read even when
    // 0x82 has already failed, so an early return after the first read would break this test.
    for (const Case& c : {Case{0x04, 0x00, 0}, Case{0x04, 0x01, 1}, Case{0x03, 0x00, 1}, Case{0x02, 0x10, 1}}) {
        chip->SetRegister(0x82, c.rom);
        chip->SetRegister(0x83, c.ram);
        EXPECT_EQ(device->CheckSiliconRev(), c.result) << int(c.rom) << "/" << int(c.ram);
    }
    EXPECT_EQ(Events(), Join({R(0x82, 0x04), R(0x83, 0x00), R(0x82, 0x04), R(0x83, 0x01), R(0x82, 0x03),
                              R(0x83, 0x00), R(0x82, 0x02), R(0x83, 0x10)}));
}

// The edits bring no catalogue fault the QMD2281AM1's has not, but for
// the inherited AGC step field, whose register this chip does not define.
// (0x1F is this chip's output control: the QMD2281AM1's VDP offset field
// there would write the same bits as the BT.656 controls.)
TEST_F(QMD2290Test, TheEditsBringNoNewCatalogueFault)
{
    // A QMD2281AM1 prepared in the same way serves as the yardstick: faults it reports itself are
    // tolerated, and those found on the QMD2290 alone count.
    auto am1 = std::make_unique<CQMD2281AM1>(0, kFamilyVidDec, 9, kDev, CQMD2281AM1::kPartName);
    am1->CreateRegMapPage(nullptr, 0);
    am1->CreateDataXfers();
    RunFamilySetUp(*am1);
    for (DWORD bank : {kBankDirect, kBankIndirect}) {
        SCOPED_TRACE(bank);
        const CRegDB& db = bank == kBankDirect ? *device->GetRegDB1() : *device->GetRegDB2();
        const CRegDB& base = bank == kBankDirect ? *am1->GetRegDB1() : *am1->GetRegDB2();
        const std::vector<std::string> baseFaults = CheckCatalogue(base, *am1, {}, bank).faults;
        std::vector<std::string> added;
        // Faults are matched by their full text, so an inherited fault whose wording changes, for
        // example through another register number, counts as new.
        for (const std::string& fault : CheckCatalogue(db, *device, {}, bank).faults)
            if (std::find(baseFaults.begin(), baseFaults.end(), fault) == baseFaults.end())
                added.push_back(fault);
        // 0x44 is position 68, which the QMD2290 leaves undefined while database #2 keeps the
        // field 84 row.
        EXPECT_EQ(added, bank == kBankDirect ? std::vector<std::string>{}
                                             : std::vector<std::string>{"field 84: 0x44 is not a register of the map"});
    }
}

// Adds a video encoder on the bus and in the configuration. The base fixture has already built the
// device by the time the row is set.
class QMD2290OutputFormatTest : public QMD2290Test {
protected:
    QMD2290OutputFormatTest() { test.config.SetRow(CConfigTable::kVidEnc, kFamilyVidEnc, 3, kEncoder); }
    std::shared_ptr<CSimRegisterChip> encoder = AddChip(kEncoder);
};

TEST_F(QMD2290OutputFormatTest, TheEncoderGetsSingleWritesOfTheFormat)
{
    struct Case {
        DWORD a, b, c, d;
        std::string events;
    };
    // The first case is the base for the others. Setting b changes 0x00 to 0x11 and the four bytes
    // at 0x0C to 0x0F; setting c and d together changes 0x02 and 0x04 and zeroes those four bytes.
    // The sub-addresses and their order are the same in all three, and the whole trace is
    // compared, so an extra write to either chip fails.
    const Case cases[] = {
        {0, 0, 0, 0, Join({E(0x00, 0x10), E(0x02, 0x63), E(0x04, 0x00), E(0x0C, 0x1F), E(0x0D, 0x7C),
                           E(0x0E, 0xF0), E(0x0F, 0x21)})},
        {0, 1, 0, 0, Join({E(0x00, 0x11), E(0x02, 0x63), E(0x04, 0x00), E(0x0C, 0xCB), E(0x0D, 0x8A),
                           E(0x0E, 0x09), E(0x0F, 0x2A)})},
        {0, 0, 1, 1, Join({E(0x00, 0x10), E(0x02, 0x73), E(0x04, 0x06), E(0x0C, 0x00), E(0x0D, 0x00),
                           E(0x0E, 0x00), E(0x0F, 0x00)})},
    };
    for (const Case& c : cases) {
        device->SetOutputFormat(0, c.a, c.b, c.c, c.d);
        EXPECT_EQ(Events(), c.events) << c.a << c.b << c.c << c.d;
    }
    // The extended form writes ten registers. Seven of them are those of the plain form moved up
    // by 0x40, so 0x0C to 0x0F become 0x4C to 0x4F; 0x01, 0x10 and 0x7C come in addition, the last
    // with 0x02 in both calls.
    device->SetOutputFormatEx(0, 0, 1, 1, 0, 1, 1);
    EXPECT_EQ(Events(), Join({E(0x01, 0x28), E(0x10, 0x10), E(0x40, 0x11), E(0x42, 0x51), E(0x44, 0x00),
                              E(0x4C, 0x0C), E(0x4D, 0x8C), E(0x4E, 0x79), E(0x4F, 0x26), E(0x7C, 0x02)}));
    device->SetOutputFormatEx(0, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(Events(), Join({E(0x01, 0x08), E(0x10, 0x00), E(0x40, 0x10), E(0x42, 0x41), E(0x44, 0x06),
                              E(0x4C, 0x00), E(0x4D, 0x00), E(0x4E, 0x00), E(0x4F, 0x00), E(0x7C, 0x02)}));
}

// The plain pages as the QMD2290 shows them, through its sheet.
class QMD2290PagesTest : public QMD2290Test {
protected:
    // Opens the sheet at a page and throws away the traffic this causes, so the next Events()
    // holds just what the test does afterwards. Chip registers that the page should show must be
    // set before the call. It may be called again while the sheet is open, as a way to change
    // page.
    CVidDecPage& Open(int index)
    {
        CMySheet* sheet = device->GetPropSheet();
        sheet->CreateModeless();
        sheet->SetActivePage(index);
        Events();
        return *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(static_cast<DWORD>(index)));
    }
    void Apply() { device->GetPropSheet()->ClickButton(IDC_SHEET_APPLY); }

    // The view is built on the frame, so the frame has to be declared first and is destroyed last.
    CMainFrame frame;
    CLumbraView view{frame};
};

TEST_F(QMD2290PagesTest, ElevenTabsOpenAndTheRegisterMapWindowListsTheMap)
{
    CMySheet* sheet = device->GetPropSheet();
    sheet->CreateModeless();
    auto* tabs = sheet->Window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 11) << "the plain pages, Scaler and BT.656 Controls";
    // Visiting each tab brings up its controls; TearDown then checks that no unknown id was
    // recorded on the way.
    for (int i = 0; i < tabs->count(); ++i)
        sheet->SetActivePage(i);
    sheet->ClickButton(IDC_SHEET_CANCEL);

    // The window support has to be installed before CreateRegMapPage runs. The fixture's device
    // made its page earlier, so a second QMD2290 is built here to obtain a real register map
    // window.
    InstallRegMapWindows(nullptr);
    CQMD2290 listed(0, kFamilyVidDec, 10, kDev, CQMD2290::kPartName);
    listed.CreateRegMapPage(nullptr, 0);
    listed.CreateDataXfers();
    RunFamilySetUp(listed);
    auto* window = dynamic_cast<CRegMapPropPage*>(listed.GetRegMapPage());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->CreateModeless());
    const std::set<int> shown = ListedSubAddresses(*window);
    EXPECT_EQ(shown.size(), 155u);
    Events();
    window->ClickItem(IDC_READ_ALL);
    const std::string events = Events();
    const std::set<int> read = SubAddressesRead(events);
    // Comparing the two sets works in both directions: a listed register that is not read fails,
    // and so does a read of one that is not listed. Repeated reads of a register do not show.
    EXPECT_EQ(read, shown);
    for (int reg : {0x17, 0x25, 0x26, 0x29, 0x2A})
        EXPECT_EQ(read.count(reg), 1u) << std::hex << reg;
    window->DestroyWindow();
    // The factory is emptied after the window is gone, so that it does not carry over from this
    // test.
    SetRegMapWindowFactory({});
}

TEST_F(QMD2290PagesTest, AnalogSyncAndOutputPagesShowTheChipsControls)
{
    CVidDecPage& analog = Open(1);
    // 2027 and 2029 are the analog switch controls that the QMD2281PBS uses on this same page; the
    // QMD2290 has to hide them.
    for (int hidden : {1384, 2027, 2029, 2028, 2030, 2031})
        EXPECT_FALSE(analog.IsDlgItemVisible(hidden)) << hidden;
    for (int shown : {1987, 1733, 1734})
        EXPECT_TRUE(analog.IsDlgItemVisible(shown)) << shown;

    CVidDecPage& sync = Open(5);
    for (int shown : {2133, 2178, 2144, 2055})
        EXPECT_TRUE(sync.IsDlgItemVisible(shown)) << shown;

    CVidDecPage& output = Open(6);
    for (int shown : {2542, 2326, 2328, 2327, 2183, 2185, 2184})
        EXPECT_TRUE(output.IsDlgItemVisible(shown)) << shown;
    for (int enabled : {2096, 2098, 2097})
        EXPECT_TRUE(output.IsDlgItemEnabled(enabled)) << enabled;
    ASSERT_EQ(output.GetCount(1010), 3);
    EXPECT_EQ(output.GetItemText(1010, 0), "Interrupt Request (INTREQ)");
    EXPECT_EQ(output.GetItemText(1010, 2), "Vertical Blank (VBLK)");
    EXPECT_EQ(output.GetCurSel(1010), 0);
    EXPECT_EQ(output.GetDlgItemText(1761), "INTREQ/GPCL/VBLK (Pin 27)");
}

TEST_F(QMD2290PagesTest, FastLockStableSyncAndClockTogglesReachTheirBits)
{
    // The values are set before the pages open, because the controls take their state from the
    // chip. 0x81 has the stable sync bit 0x80 set beside 0x01, and 0x0A is 0x08 plus 0x02, which
    // leaves the clock 1 edge bit 0x01 clear.
    chip->SetRegister(0x15, 0x81); // stable sync on
    chip->SetRegister(0x05, 0x0A); // clock 2 edge and enable
    CVidDecPage& sync = Open(5);
    EXPECT_EQ(sync.Value(2144), 1);
    EXPECT_EQ(sync.Value(2133), 0);
    CVidDecPage& output = Open(6);
    EXPECT_EQ(output.Value(2183), 0);
    EXPECT_EQ(output.Value(2185), 1);
    EXPECT_EQ(output.Value(2184), 1);

    output.ClickItem(2183); // clock 1 edge
    Apply();
    // The click adds 0x01 to 0x0A, giving 0x0B, so the two clock 2 bits must be kept. The trace is
    // searched and not compared whole, since an apply may write other registers too.
    EXPECT_NE(Events().find(W(0x05, 0x0B)), std::string::npos);
    CVidDecPage& syncAgain = Open(5);
    syncAgain.ClickItem(2133); // fast lock
    syncAgain.ClickItem(2144); // stable sync off
    Apply();
    const std::string events = Events();
    // Fast lock sets bit 0x80 of register 0x02, while switching stable sync off takes 0x80 out of
    // 0x81 and must leave the 0x01 in place. One apply carries both changes.
    EXPECT_NE(events.find(W(0x02, 0x80)), std::string::npos) << events;
    EXPECT_NE(events.find(W(0x15, 0x01)), std::string::npos) << events;
}

} // namespace

} // namespace qmd_2290_test
