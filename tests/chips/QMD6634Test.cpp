// The QMD6634 decoder class: its register map, default rows and field
// databases, its host port (single bytes, bursts, the patch memory in
// blocks), the handshake, the configuration RAM, the version gates and its
// status and interrupt operations, against the QMD6634 model on the
// simulated module, which answers as the chip does.
#include "chips/QMD6634.h"
#include "chips/QMD6634Tables.h"
#include "common/FileBuf.h"
#include "decoder/DecoderTrace.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "device/RegDB.h"
#include "regedit/MySheet.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoderFixture.h"
#include "support/DecoderChipFixture.h"
#include "support/FifoReads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <vector>

namespace {

// Runs the decoder class against a simulated chip and judges it two ways: by the exact bus trace
// and by what the model's registers and memory then hold. The trace helpers turn addresses and
// values into the text that Events() returns. Events() also empties the trace, so tests call it
// just before the step under test to drop the set-up traffic. Failure cases arm a fault and queue
// the answer to the error report first, then make the call. Tests of fields go through the shadow:
// registers are read or set, folded into fields, and compared there.
constexpr BYTE kDev = 0xB8;

// The device as the device manager builds it.
std::unique_ptr<CQMD6634> MakeQMD6634()
{
    // The chip number 5 and the address are given here directly; the fixture puts the same pair
    // into its configuration row.
    auto device = std::make_unique<CQMD6634>(0, kFamilyVidDec, 5, kDev, CQMD6634::kPartName);
    device->CreateRegMapPage(nullptr, 0);
    device->CreateDataXfers();
    RunFamilySetUp(*device);
    return device;
}

// The rows of a database up to and with its end marker.
std::vector<DWORD> Rows(const CRegDB& db)
{
    const DWORD* first = db.GetRow(0);
    // The rows lie one after another, so a single range copies them. The extra row is the end
    // marker: a database of 478 entries gives 479 rows. Being a copy, the result can be compared
    // after its device has gone.
    return {first, first + (db.GetEntryCount() + 1) * CRegDB::kRowStride};
}

// The 24-bit address goes out as three single-byte writes, low byte first: 0x902010 sends 0x10 to
// 0xE8, 0x20 to 0xE9 and 0x90 to 0xEA. The casts drop whatever lies above the byte wanted.
std::string AddressEvents(DWORD address)
{
    return Join({Wr(kDev, 0xE8, static_cast<BYTE>(address)), Wr(kDev, 0xE9, static_cast<BYTE>(address >> 8)),
                 Wr(kDev, 0xEA, static_cast<BYTE>(address >> 16))});
}

// One byte costs four transactions, since the address is sent again before the data register 0xE0.
// Loops of this helper therefore describe byte-by-byte access, not a burst.
std::string HostWriteByte(DWORD address, BYTE value)
{
    return Join({AddressEvents(address), Wr(kDev, 0xE0, value)});
}

// The address phase is the same as for a write; only the access to 0xE0 turns into a read. `value`
// is what the chip is expected to answer.
std::string HostReadByte(DWORD address, BYTE value)
{
    return Join({AddressEvents(address), Rd(kDev, 0xE0, value)});
}

// Values wrap at a byte, and the step may be negative: Sequence(255, 128, -1) runs from 255 down
// to 128, Sequence(0, 128, 2) from 0 to 254. Neighbouring bytes differ, so a shifted or swapped
// transfer shows in a compare.
std::vector<BYTE> Sequence(BYTE first, std::size_t count, int step = 1)
{
    std::vector<BYTE> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<BYTE>(first + step * static_cast<int>(i));
    return bytes;
}

// The QMD6634 model at 0xB8 (DecoderTest), configured as the video decoder.
class QMD6634Test : public DecoderTest {
protected:
    // `device` below is initialised before this body runs, so the device exists before its
    // configuration row does. That works because it is given its family, chip number and address
    // as constructor arguments.
    QMD6634Test() { test.config.SetRow(2, kFamilyVidDec, 5, kDev); }

    std::unique_ptr<CQMD6634> device = MakeQMD6634();
};

TEST_F(QMD6634Test, ConstructionSetsTheFrameAndTheSubAddressTable)
{
    EXPECT_EQ(device->GetDeviceClassName(), "CQMD6634");
    EXPECT_EQ(device->GetRegMapTitle(), "QMD6634PFP (0xB8) Register Map");
    EXPECT_EQ(device->GetAddrMode(), 4u);
    EXPECT_EQ(device->GetSheetType(), 2u);
    EXPECT_EQ(device->GetAgcInvertCount(), 7u);
    EXPECT_EQ(device->GetPageDefault1(), 153);
    EXPECT_EQ(device->GetPageDefault2(), 64);
    EXPECT_TRUE(device->GetDefaultPolling());
    EXPECT_TRUE(device->HasWideIndirect());
    // Later tests meet these addresses on the bus: the detected standard is read from 0x3F and
    // then 0x33, the line count from 0x43 and then 0x42, the FIFO count from 0xBC and its data
    // from 0xE2.
    EXPECT_EQ((std::vector<BYTE>{device->GetStatus1Addr(), device->GetStdStatusAddr(), device->GetLineCountLsbAddr(),
                                 device->GetLineCountMsbAddr(), device->GetChromaCtlAddr(),
                                 device->GetVbiFifoResetAddr(), device->GetVbiFifoCountAddr(),
                                 device->GetVbiFifoDataAddr(), device->GetOutputFormatAddr()}),
              (std::vector<BYTE>{0x3A, 0x3F, 0x42, 0x43, 0x0D, 0xBF, 0xBC, 0xE2, 0x33}));
    // Multi-byte transfer starts switched off. Tests that want register runs in one transaction
    // toggle it once, which relies on this starting state.
    EXPECT_FALSE(device->GetMultiByteXfer());
    device->ToggleMultiByteXfer();
    EXPECT_TRUE(device->GetMultiByteXfer());
    ASSERT_NE(device->GetPropSheet(), nullptr);
    EXPECT_EQ(device->GetPropSheet()->GetCaption(), "QMD6634PFP (0xB8) Property Sheets");
    EXPECT_EQ(device->GetSheetMissingText(), "");
}

TEST_F(QMD6634Test, DirectMapHasItsRegistersAccessMasksGroupsAndDefaults)
{
    ASSERT_EQ(device->GetDefinedCount(), 147u);
    EXPECT_EQ(device->GetDefinedList()[0], 0x00u);
    // The list ascends by sub-address, so its last position, 146, holds the highest register.
    EXPECT_EQ(device->GetDefinedList()[146], 0xF7u);
    std::string name;
    device->GetRegName(&name, 0x00, kBankDirect);
    EXPECT_EQ(name, "Input Select");
    device->GetRegName(&name, 0xF7, kBankDirect);
    EXPECT_EQ(name, "Interrupt Clear 1");
    device->GetRegName(&name, 0x4A, kBankDirect);
    // The run of blanks belongs to the stored name, so the compare must keep it.
    EXPECT_EQ(name, "AFE Fine Gain B/Pb       LSB");
    // An undefined sub-address answers with access 0. The samples take gaps inside the map and
    // 0xF8, the first address past the last register.
    for (DWORD undefined : {0x0Fu, 0x26u, 0x27u, 0x2Du, 0x45u, 0xF8u})
        EXPECT_EQ(device->GetRegAccess(undefined, kBankDirect), 0) << std::hex << undefined;
    EXPECT_EQ(device->GetRegMask(0x01, kBankDirect), 0x03);
    EXPECT_EQ(device->Record(0x01).GetDefault(), 0x03);
    EXPECT_EQ(device->Record(0x04).GetDefault(), 0x23);
    EXPECT_EQ(device->GetRegAccess(0x3A, kBankDirect), kAccessReadOnly);
    EXPECT_EQ(device->GetRegAccess(0xBB, kBankDirect), kAccessReadWriteFlagged);
    EXPECT_TRUE(device->GetRegTestFlag(0xF5, kBankDirect));
    EXPECT_FALSE(device->GetRegTestFlag(0xF6, kBankDirect));
    DWORD group = 0;
    // A group is found from one of its members, here the second, and its range includes both ends:
    // 0x17 leads to 0x16 through 0x17. A register outside the groups, like 0x13 below, makes
    // GetRegGroup return false.
    ASSERT_TRUE(device->GetRegGroup(0x17, &group));
    DWORD first = 0;
    DWORD last = 0;
    ASSERT_TRUE(device->GetGroupRange(group, &first, &last));
    EXPECT_EQ(first, 0x16u);
    EXPECT_EQ(last, 0x17u);
    EXPECT_EQ(device->GetGroupCount(), 14u);
    EXPECT_FALSE(device->GetRegGroup(0x13, &group));
}

TEST_F(QMD6634Test, ABlankedRegisterIsNeitherListedNorTransferred)
{
    device->ClearRegEntry(0x3A);
    // The count and the list positions are rebuilt after the record is cleared, so they reflect
    // the gap: 147 registers become 146, and the position of 0x3A becomes -1.
    device->BuildRegLists();
    EXPECT_EQ(device->GetDefinedCount(), 146u);
    EXPECT_EQ(device->GetRegListPos(0x3A), -1);
    // Starts non-empty so that the empty result proves the name is overwritten, not just left
    // alone.
    std::string name = "x";
    device->GetRegName(&name, 0x3A, kBankDirect);
    EXPECT_EQ(name, "");
    // With multi-byte transfer on, the read-only registers go out in runs, so a blanked register
    // shows as a run that starts one address later.
    device->ToggleMultiByteXfer();
    Events();
    EXPECT_EQ(device->GetDataXfer()->ReadRegisters(kBankDirect, CDataXfer::kOpReadOnly, 0, false), 0);
    const std::string events = Events();
    EXPECT_EQ(events.rfind("S B8a 3Ba P S B9a", 0), 0u) << events; // the read-only run now starts at 0x3B
    EXPECT_EQ(events.find("S B8a 3Aa"), std::string::npos);
}

TEST_F(QMD6634Test, StandardDefaultRowsChooseTheirColumn)
{
    // a: 525-line standard with the flag, b: other with it, c, d without.
    EXPECT_EQ(device->GetStdDefault(0x16, 1, 1, kBankDirect), 0x55);
    // The second argument is the standard and the third the flag. For 0x16, standards 1 and 2 with
    // the flag give 0x55 and 0x5F, standards 3 and 4 without it 0x51 and 0x75, so the four columns
    // can be told apart by value.
    EXPECT_EQ(device->GetStdDefault(0x16, 2, 1, kBankDirect), 0x5F);
    EXPECT_EQ(device->GetStdDefault(0x16, 3, 0, kBankDirect), 0x51);
    EXPECT_EQ(device->GetStdDefault(0x16, 4, 0, kBankDirect), 0x75);
    EXPECT_EQ(device->GetStdDefault(0x23, 2, 1, kBankDirect), 0x02);
    EXPECT_EQ(device->GetStdDefault(0x24, 6, 0, kBankDirect), 0x18);
    // Indirect registers are named by their position in the table, 53 and 54 here, not by their
    // 24-bit address.
    EXPECT_EQ(device->GetStdDefault(53, 1, 1, kBankIndirect), 0x13);
    EXPECT_EQ(device->GetStdDefault(54, 2, 0, kBankIndirect), 0x3D);
}

TEST_F(QMD6634Test, IndirectTableListsFiftySevenRegistersWithTheirAddresses)
{
    EXPECT_TRUE(device->HasIndirect());
    EXPECT_EQ(device->GetDefinedCount(kBankIndirect), 57u);
    std::string name;
    device->GetRegName(&name, 0, kBankIndirect);
    EXPECT_EQ(name, "CCDATA_F1_B1             ");
    // Names in the indirect table are padded with blanks to a fixed width: 12 characters of text
    // and 13 blanks make 25.
    EXPECT_EQ(name.size(), 25u);
    EXPECT_EQ(device->GetIndRegAddr(0), 0x80051Cu);
    EXPECT_EQ(device->GetIndRegAddr(28), 0x800609u);
    // Position 61 is valid although only 57 registers are listed: positions 0 to 61 are 62
    // entries, and the five without access (19 to 22 and 37) leave 57.
    EXPECT_EQ(device->GetIndRegAddr(61), 0xA0004Fu);
    for (DWORD unlisted : {19u, 20u, 21u, 22u, 37u})
        EXPECT_EQ(device->GetRegAccess(unlisted, kBankIndirect), 0) << unlisted;
    // A position without access still keeps its address. That of 37, 0x800700, is where the VBI
    // FIFO test later places the VPS block.
    EXPECT_EQ(device->GetIndRegAddr(19), 0x800540u);
    EXPECT_EQ(device->GetIndRegAddr(37), 0x800700u);
    EXPECT_EQ(device->GetRegAccess(23, kBankIndirect), kAccessReadWrite);
    EXPECT_EQ(device->Record(24, kBankIndirect).GetDefault(), 0xFF);
    // The AFE offsets and DACs have the bits their fields write.
    EXPECT_EQ(device->GetRegMask(50, kBankIndirect), 0x3F);
    EXPECT_EQ(device->GetRegMask(55, kBankIndirect), 0x07);
}

TEST_F(QMD6634Test, DirectDatabaseEditsAndTheirCounts)
{
    EXPECT_EQ(qmd6634::RegisterMap().size(), 147u);
    std::size_t replaced = 0;
    std::size_t blanked = 0;
    std::size_t appended = 0;
    // Whatever is neither a blank nor an append counts as a replacement. The inner conditional
    // yields the counter itself, not its value, so the increment lands on the right one.
    for (const CFieldEdit& e : qmd6634::DirectFieldEdits())
        (e.kind == CFieldEdit::Blank ? blanked : e.kind == CFieldEdit::Append ? appended : replaced)++;
    EXPECT_EQ(replaced, 63u); // the list as it stands; 64 announced
    EXPECT_EQ(blanked, 28u);
    EXPECT_EQ(appended, 136u);

    const CRegDB& db = *device->GetRegDB1();
    // Only appended rows lengthen the table: 342 and 136 make 478. Replaced rows keep their place,
    // and blanked ones stay in the table with kBlank in the Rdwr column, which is why the next
    // loop can count 28 of them.
    EXPECT_EQ(db.GetEntryCount(), 342u + 136u);
    DWORD blankRows = 0;
    for (DWORD row = 0; row < db.GetEntryCount(); ++row)
        blankRows += db.GetRow(row)[CRegDB::kColRdwr] == CRegDB::kBlank ? 1 : 0;
    EXPECT_EQ(blankRows, 28u);

    // Every replaced or appended row lies on a register of the chip, and
    // every written one on a writable register.
    for (const CFieldEdit& e : qmd6634::DirectFieldEdits()) {
        // A blanked field has no register to check.
        if (e.kind == CFieldEdit::Blank)
            continue;
        const BYTE access = device->GetRegAccess(e.radr, kBankDirect);
        EXPECT_NE(access & kRegReadable, 0) << "field " << e.fadr << " on " << std::hex << e.radr;
        // An rdwr of 1 marks a field that is written, so its register has to be writable as well
        // as readable.
        if (e.rdwr == 1) {
            EXPECT_NE(access & kRegWritable, 0) << "field " << e.fadr << " on " << std::hex << e.radr;
        }
    }
    // The fields other parts of the chip use by number.
    CRegDB& edited = *device->GetRegDB1();
    for (DWORD field : {0u, 426u, 80u, 503u, 64u, 41u, 544u, 105u, 400u}) {
        // FindField leaves the cursor on the row it found, and the next line reads that row
        // through the cursor. Moving the cursor changes the database, so this loop needs a
        // non-const reference.
        ASSERT_TRUE(edited.FindField(field, 0)) << field;
        const DWORD* row = edited.GetRow(edited.GetCursor());
        EXPECT_NE(device->GetRegAccess(row[CRegDB::kColRadr], kBankDirect), 0) << field;
    }

    const CRegDB& indirect = *device->GetRegDB2();
    EXPECT_EQ(indirect.GetEntryCount(), 81u);
    // The indirect fields lie on writable registers, except 71 to 76 on the
    // four VBI registers that have an address but no record.
    for (DWORD row = 0; row < indirect.GetEntryCount(); ++row) {
        const DWORD* r = indirect.GetRow(row);
        const bool unlisted = r[CRegDB::kColRadr] >= 19 && r[CRegDB::kColRadr] <= 22;
        // Checked in both directions: a field from 71 up on a listed register fails, and so does a
        // lower field on one of registers 19 to 22.
        EXPECT_EQ(unlisted, r[CRegDB::kColFadr] >= 71) << "indirect row " << row;
        if (!unlisted) {
            EXPECT_NE(device->GetRegAccess(r[CRegDB::kColRadr], kBankIndirect) & kRegWritable, 0) << "indirect row " << row;
        }
    }
}

TEST_F(QMD6634Test, FieldsThePagesAndOperationsUseLieOnTheChipsRegisters)
{
    // The fields the chip's page logic writes from the pages, and those it
    // and the chip's own operations read back.
    const DWORD written[] = {0,   9,   13,  19,  20,  25,  26,  32,  65,  76,  77,  78,  79,  351, 352, 353, 360, 361,
                             362, 363, 364, 365, 366, 367, 368, 428, 429, 430, 431, 433, 434, 435, 436, 437, 438, 439,
                             440, 441, 469, 522, 531, 532, 533, 534, 542, 543, 546, 547, 548, 549, 550, 551};
    const DWORD read[] = {41, 46, 62, 64, 66, 80, 105, 400, 401, 426, 432, 503, 521, 544};
    const CRegDB& db = *device->GetRegDB1();
    // A field split over two registers has one row for each piece, as field 41 has on 0x42 and
    // 0x43, so the rows are gathered and checked one by one. Blanked rows are left out; a field
    // with only those comes back empty and stops the test.
    const auto pieces = [&](DWORD field) {
        std::vector<const DWORD*> rows;
        for (DWORD row = 0; row < db.GetEntryCount(); ++row)
            if (db.GetRow(row)[CRegDB::kColFadr] == field && db.GetRow(row)[CRegDB::kColRdwr] != CRegDB::kBlank)
                rows.push_back(db.GetRow(row));
        return rows;
    };
    for (const DWORD field : written) {
        const auto rows = pieces(field);
        ASSERT_FALSE(rows.empty()) << "field " << field;
        for (const DWORD* row : rows) {
            const BYTE access = device->GetRegAccess(row[CRegDB::kColRadr], kBankDirect);
            // Both pieces of a split field must be marked as written; one read-only piece would
            // leave part of the value behind.
            EXPECT_EQ(row[CRegDB::kColRdwr], 1u) << "field " << field;
            EXPECT_NE(access & kRegWritable, 0) << "field " << field << " on " << std::hex << row[CRegDB::kColRadr];
            EXPECT_NE(access & kRegReadable, 0) << "field " << field << " on " << std::hex << row[CRegDB::kColRadr];
        }
    }
    for (const DWORD field : read) {
        const auto rows = pieces(field);
        ASSERT_FALSE(rows.empty()) << "field " << field;
        for (const DWORD* row : rows)
            EXPECT_NE(device->GetRegAccess(row[CRegDB::kColRadr], kBankDirect) & kRegReadable, 0)
                << "field " << field << " on " << std::hex << row[CRegDB::kColRadr];
    }
}

TEST_F(QMD6634Test, FieldsOnBitsTheMapsMasksLeaveOutStickOnTheChip)
{
    // The map's masks leave out 0x03 bit 2, 0x06 bit 5, 0x31 bits 4-7 and
    // 0x74 bit 6, on which the chip's fields 16, 428, 546 to 549 and 435
    // lie; an apply writes them and a read finds them again.
    CDataXfer& shadow = *device->GetDataXfer();
    // Carries the chip's state into the fields: registers into the shadow, shadow into fields. The
    // field dirty flags are cleared last, so that afterwards only what the test sets counts as
    // changed.
    const auto read = [&] {
        EXPECT_EQ(shadow.ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, false), 0);
        shadow.MarkAllDirty();
        shadow.RegistersToFields();
        shadow.ClearFieldDirtyFlags();
    };
    read();
    const DWORD fields[] = {16, 428, 435, 546, 547, 548, 549};
    for (const DWORD field : fields) {
        // The fields must start at 0, or the 1 read back later would prove nothing about the
        // write.
        EXPECT_EQ(shadow.GetField(field), 0u) << field;
        shadow.SetField(field, 1);
    }
    shadow.FieldsToRegisters();
    EXPECT_EQ(shadow.WriteRegisters(kBankDirect, CDataXfer::kOpWritable, 0), 0);
    // Reading the chip again replaces the shadow's own bytes, so the 1s found below have come back
    // from the chip.
    read();
    for (const DWORD field : fields)
        EXPECT_EQ(shadow.GetField(field), 1u) << field;
    // Fields 546 to 549 fill bits 4 to 7, which gives 0xF0; the low four bits, 0x5, are what the
    // register held before and must survive the write.
    EXPECT_EQ(decoder->Peek(0x31), 0xF5);
}

TEST_F(QMD6634Test, SplitFieldsFoldFromBothRegisters)
{
    CDataXfer& shadow = *device->GetDataXfer();
    // The bytes carry extra bits around the fields on purpose: 0x43 holds 0xFE, though only its
    // low two bits belong to the line count. A fold that forgets to mask gives a wrong number.
    const std::pair<BYTE, BYTE> bytes[] = {{0x00, 0xCD}, {0x42, 0x71}, {0x43, 0xFE}, {0x80, 0x66}, {0x81, 0x34},
                                           {0xC2, 0x1E}, {0xC3, 0x03}, {0x3C, 0xAB}, {0x3D, 0x5C}, {0x9A, 0x0D},
                                           {0x9B, 0x02}, {0x70, 0x05}, {0x3F, 0x86}};
    for (const auto& [reg, value] : bytes)
        shadow.SetRegister(reg, value, CHWRegs::kSetDirty);
    shadow.RegistersToFields();
    EXPECT_EQ(shadow.GetField(0), 0xCDu);
    // Low byte 0x71 and the low two bits of 0xFE, which are 2, make 0x271, or 625 lines.
    EXPECT_EQ(shadow.GetField(41), 0x271u);
    // Here the lower address holds the high byte: 0x66 from 0x80 and 0x34 from 0x81.
    EXPECT_EQ(shadow.GetField(64), 0x6634u);
    EXPECT_EQ(shadow.GetField(111), 0x31Eu);
    // Register 0x3D is shared by two fields. Its low half, 0xC, tops the 12-bit value 0xCAB; its
    // high half, 5, is field 401.
    EXPECT_EQ(shadow.GetField(400), 0xCABu);
    EXPECT_EQ(shadow.GetField(401), 0x5u);
    EXPECT_EQ(shadow.GetField(544), 0x20Du);
    EXPECT_EQ(shadow.GetField(426), 5u);
    // One status byte, 0x86, gives two fields: bit 7 is field 61, and the low bits give 6 for
    // field 62.
    EXPECT_EQ(shadow.GetField(61), 1u);
    EXPECT_EQ(shadow.GetField(62), 6u);

    CDataXfer& indirect = *device->GetIndDataXfer();
    indirect.SetRegister(54, 0x34, CHWRegs::kSetDirty);
    indirect.SetRegister(55, 0xFD, CHWRegs::kSetDirty);
    indirect.RegistersToFields();
    // Only the low three bits of the upper register count: 0xFD leaves 5, which stands above 0x34.
    // This agrees with the mask 0x07 of indirect register 55.
    EXPECT_EQ(indirect.GetField(4), 0x534u);
}

TEST_F(QMD6634Test, RomAdaptationRemovesNineteenRegistersAndRedoesTheEditsOnFreshDatabases)
{
    // Windows are installed for this test only; the empty factory set at its end takes them away
    // again, so later tests start without them.
    InstallRegMapWindows(nullptr);
    // The sub-addresses the window lists; `whileOpen` then runs on it.
    auto listed = [](CQMD6634& d, const std::function<void(CRegMapPropPage&)>& whileOpen = {}) {
        // The window exists only while the lambda runs. A caller that wants to click in it must do
        // so through `whileOpen`, before the window is destroyed.
        auto* window = dynamic_cast<CRegMapPropPage*>(d.GetRegMapPage());
        EXPECT_TRUE(window->CreateModeless());
        std::set<int> subs = ListedSubAddresses(*window);
        if (whileOpen)
            whileOpen(*window);
        window->DestroyWindow();
        return subs;
    };
    const auto fresh = MakeQMD6634();
    // Copies of an unadapted device's rows, end markers included, serve as the reference for the
    // adapted ones.
    const std::vector<DWORD> freshDirect = Rows(*fresh->GetRegDB1());
    const std::vector<DWORD> freshIndirect = Rows(*fresh->GetRegDB2());
    struct Case {
        int version;
        std::size_t count;
    };
    // The limit lies between versions 4 and 5: below it 19 registers go and 128 stay. Version -1,
    // which stands for a failed version read, keeps the full map of 147.
    for (const Case c : {Case{-1, 147}, Case{5, 147}, Case{7, 147}, Case{4, 128}, Case{0, 128}}) {
        auto d = MakeQMD6634();
        d->AdaptToRomVersion(c.version);
        const std::set<int> subs = listed(*d);
        EXPECT_EQ(subs.size(), c.count) << c.version;
        // 0x97, the capture request, is among the registers removed, while 0x70, which holds the
        // ROM version itself, stays in both cases.
        EXPECT_EQ(subs.count(0x97), c.count == 147 ? 1u : 0u) << c.version;
        EXPECT_EQ(subs.count(0x70), 1u);
        EXPECT_EQ(d->GetDefinedCount(), c.count);
        // Adapting must leave the same rows as a fresh device. Edits applied on top of already
        // edited rows would append the 136 again and give 614 entries, not 478.
        EXPECT_EQ(Rows(*d->GetRegDB1()), freshDirect) << c.version;
        EXPECT_EQ(Rows(*d->GetRegDB2()), freshIndirect) << c.version;
    }

    // On the chip: its ROM version read and adapted to, the window's Read
    // All (one transaction per register) reaches exactly the registers it
    // lists.
    for (const Case c : {Case{5, 147}, Case{4, 128}}) {
        SCOPED_TRACE(c.version);
        decoder->SetSignal({.romVersion = c.version});
        auto d = MakeQMD6634();
        ASSERT_EQ(d->ReadRomVersion(), 0);
        d->AdaptToRomVersion(d->GetRomVersion());
        std::string events;
        const std::set<int> shown = listed(*d, [&](CRegMapPropPage& window) {
            // Drops the traffic of opening the window, so the addresses collected below come from
            // Read All alone.
            Events();
            window.ClickItem(IDC_READ_ALL);
            events = Events();
        });
        const std::set<int> read = SubAddressesRead(events);
        EXPECT_EQ(read.size(), c.count);
        EXPECT_EQ(read, shown);
    }
    SetRegMapWindowFactory({});
}

TEST_F(QMD6634Test, RomVersionIsReadOrUnknown)
{
    decoder->SetSignal({.romVersion = 4});
    Events();
    EXPECT_EQ(device->ReadRomVersion(), 0);
    EXPECT_EQ(Events(), Rd(kDev, 0x70, 0x04));
    EXPECT_EQ(device->GetRomVersion(), 4);
    board.Faults().NackAt(kDev, SimPhase::AddressWrite, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    // A failed read returns 1 and sets the version to -1; the 4 read before does not stay behind
    // as if it were current.
    EXPECT_EQ(device->ReadRomVersion(), 1);
    EXPECT_EQ(device->GetRomVersion(), -1);
}

TEST_F(QMD6634Test, HostPortSendsTheAddressLowByteFirstAndBurstsThroughE1)
{
    Events();
    const BYTE one = 0x5A;
    // The target is the base plus the offset: 0x902000 and 0x10 give 0x902010. A single byte goes
    // through 0xE0, several through 0xE1 with the address sent once.
    EXPECT_TRUE(device->WriteIndirect(0x10, 1, &one, kDev, 0x902000, true, 0xFFFFFFFF));
    EXPECT_EQ(Events(), Join({Wr(kDev, 0xE8, 0x10), Wr(kDev, 0xE9, 0x20), Wr(kDev, 0xEA, 0x90), Wr(kDev, 0xE0, 0x5A)}));
    // Looks one byte to either side as well: the neighbours must still be 0.
    EXPECT_EQ(decoder->PeekMemory(0x90200F, 3), (std::vector<BYTE>{0x00, 0x5A, 0x00}));

    const std::vector<BYTE> sixteen = Sequence(0xA0, 16);
    EXPECT_TRUE(device->WriteIndirect(0x10, 16, sixteen.data(), kDev, 0x902000, true, 0xFFFFFFFF));
    EXPECT_EQ(Events(), Join({AddressEvents(0x902010),
                              Burst(kDev, 0xE1, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA,
                                                 0xAB, 0xAC, 0xAD, 0xAE, 0xAF})}));
    EXPECT_EQ(decoder->PeekMemory(0x902010, 16), sixteen);

    std::vector<BYTE> back(16);
    EXPECT_TRUE(device->ReadIndirect(0x10, 16, back.data(), kDev, 0x902000, true, 0xFFFFFFFF));
    EXPECT_EQ(back, sixteen);
    BYTE single = 0;
    Events();
    // The third byte of the run just written lies at 0x902012, so 0xA0 + 2 is expected.
    EXPECT_TRUE(device->ReadIndirect(0x12, 1, &single, kDev, 0x902000, true, 0xFFFFFFFF));
    EXPECT_EQ(Events(), HostReadByte(0x902012, 0xA2));
    EXPECT_EQ(single, 0xA2);
}

TEST_F(QMD6634Test, PatchMemoryGoesInBlocksOfTheBytesPerBlockSetting)
{
    CMainFrame frame;
    // The block size is a setting of the view, so this test creates one, and a frame for it to
    // belong to.
    CLumbraView view(frame);
    const std::vector<BYTE> patch = Sequence(0, 100);
    const auto burst = [&](int from, int n) {
        std::string events = "S B8a E1a";
        for (int i = from; i < from + n; ++i) {
            char byte[8];
            std::snprintf(byte, sizeof byte, " %02Xa", patch[i]);
            events += byte;
        }
        return events + " P";
    };
    view.SetBytesPerBlock(32);
    Events();
    EXPECT_TRUE(device->WriteIndirect(0, 100, patch.data(), kDev, CQMD6634::kPatchMemory, false, 0xFFFFFFFF));
    // 100 bytes in blocks of 32 are three full bursts and one of 4. The address is sent once,
    // before the first block, and the later blocks continue from where the last one ended.
    EXPECT_EQ(Events(), Join({AddressEvents(0x400000), burst(0, 32), burst(32, 32), burst(64, 32), burst(96, 4)}));
    EXPECT_EQ(decoder->PatchImage(), patch);

    // A block size of 0 means no splitting: the whole patch goes in one burst.
    view.SetBytesPerBlock(0);
    EXPECT_TRUE(device->WriteIndirect(0, 100, patch.data(), kDev, CQMD6634::kPatchMemory, false, 0xFFFFFFFF));
    EXPECT_EQ(Events(), Join({AddressEvents(0x400000), burst(0, 100)}));
    EXPECT_EQ(decoder->PatchImage(), patch);
}

TEST_F(QMD6634Test, AFailedHostAccessIsReportedOnceAndStops)
{
    Events();
    board.Faults().NackAt(kDev, SimPhase::SubAddress, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    std::vector<BYTE> data(8, 0x11);
    EXPECT_FALSE(device->WriteIndirect(0, 8, data.data(), kDev, 0x902000, true, 0xFFFFFFFF));
    // The first sub-address, 0xE8, is refused, and the trace ends there: the other address bytes
    // and the data are not sent.
    EXPECT_EQ(Events(), "S B8a E8n P");
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(decoder->PeekMemory(0x902000, 8), std::vector<BYTE>(8, 0x00));
}

TEST_F(QMD6634Test, AHostPortFailureNamesTheRegisterAndTheByteSentToIt)
{
    const std::vector<BYTE> data = {0x11, 0x22};
    BYTE back[2] = {};
    const struct {
        const char* name;
        SimPhase phase;
        std::function<bool()> access;
        std::string report;
    } cases[] = {
        {"a write refused at 0xE8", SimPhase::SubAddress,
         [&] { return device->WriteIndirect(0x34, 2, data.data(), kDev, 0x902000, true, 0xFFFFFFFF); },
         "Write, Dev=0xB8, Addr=0xE8, Data=0x34 - NO ACKN: WR-SUB"},
        {"a read whose address write to 0xE8 fails", SimPhase::Data,
         [&] { return device->ReadIndirect(0x34, 1, back, kDev, 0x902000, true, 0xFFFFFFFF); },
         "Write, Dev=0xB8, Addr=0xE8, Data=0x34 - NO ACKN: WR-DATA"},
        {"a read refused at its data", SimPhase::AddressRead,
         [&] { return device->ReadIndirect(0x34, 2, back, kDev, 0x902000, true, 0xFFFFFFFF); },
         "Read,  Dev=0xB8, Addr=0xE1, Data=??\t - NO ACKN: RD2-DEV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board.Faults().NackAt(kDev, c.phase, 0, 1);
        test.ui.AnswerErrorReport(kReportContinue);
        EXPECT_FALSE(c.access());
        ASSERT_FALSE(test.ui.TextsSoFar().empty());
        // The texts of the earlier cases are still in the list, so only the last one belongs to
        // this case.
        EXPECT_EQ(test.ui.TextsSoFar().back(), c.report);
    }
}

// A host-port read that fails tells its caller so and leaves the caller's
// bytes as they were, even when some of them crossed the bus before the
// failure.
TEST_F(QMD6634Test, AFailedHostPortReadLeavesTheBufferAsItWas)
{
    using namespace std::chrono_literals;
    decoder->PokeMemory(0x902010, {0x01, 0x02, 0x03, 0x04});
    const auto refuseReadAddress = [&] { board.Faults().NackAt(kDev, SimPhase::AddressRead, 0, 1); };
    const struct {
        const char* name;
        WORD count;
        std::function<void()> fault;
        std::size_t reports;
        std::string events;
    } cases[] = {
        {"the address refused", 4, [&] { board.Faults().NackSubAddress(kDev, 0xE8, 1); }, 1, "S B8a E8n P"},
        {"a burst refused at its read address", 4, refuseReadAddress, 1,
         Join({AddressEvents(0x902010), "S B8a E1a P S B9n P"})},
        {"a single byte refused at its read address", 1, refuseReadAddress, 1,
         Join({AddressEvents(0x902010), "S B8a E0a P S B9n P"})},
        // The stuck-clock prompt, the failure's one report.
        {"the clock held after the first byte of a burst", 4,
         [&] {
             // Messages are counted from 0: the three address writes are 0 to 2, selecting 0xE1 is
             // 3, and the read itself is 4. The clock is held 500 ms longer than the stretch
             // timeout, so the wait ends in a failure after the first byte has crossed.
             board.SetAccessCost(1ms);
             board.Faults().FaultAtMessage(4, SimMessageFault::HoldClock, 0, CI2CBus::kClockStretchTimeout + 500ms);
         },
         1, Join({AddressEvents(0x902010), "S B8a E1a P S B9a 01a"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Events();
        c.fault();
        for (std::size_t i = 0; i < c.reports; ++i)
            test.ui.AnswerErrorReport(kReportContinue);
        // The reports pile up over the cases, so the number for this one is the difference.
        const std::size_t shownBefore = test.ui.TextsSoFar().size();
        // 0xEE occurs nowhere in the chip's bytes 1 to 4, so a byte copied before the failure
        // would show.
        std::vector<BYTE> buffer(4, 0xEE);
        EXPECT_FALSE(device->ReadIndirect(0x10, c.count, buffer.data(), kDev, 0x902000, true, 0xFFFFFFFF));
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(buffer, std::vector<BYTE>(4, 0xEE));
        EXPECT_EQ(test.ui.TextsSoFar().size() - shownBefore, c.reports);
    }
}

TEST_F(QMD6634Test, HandshakeRunsTheChipsPatchCodeTestUnderHostAccess)
{
    // A patch whose trailer signature matches (01 00 signs as 0x8448).
    const std::vector<BYTE> patch = {0x01, 0x00, 0x48, 0x84};
    // The signature follows the two code bytes low byte first: 0x8448 is stored as 0x48, 0x84.
    EXPECT_TRUE(device->WriteIndirect(0, 4, patch.data(), kDev, CQMD6634::kPatchMemory, true, 0xFFFFFFFF));
    decoder->PokeMemory(CQMD6634::kInterruptConfig, {0x82});
    decoder->SetCrcBusyPolls(1);
    Events();
    EXPECT_TRUE(device->IndirectHandshake());
    // The configuration byte is read first so that its other bits survive: bit 0 is added for host
    // access (0x82 becomes 0x83), the test is started with 0x04 at 0xB00063, and then 0x82 is
    // written back.
    EXPECT_EQ(Events(), Join({HostReadByte(0xB00060, 0x82), HostWriteByte(0xB00060, 0x83),
                              HostWriteByte(0xB00063, 0x04), HostWriteByte(0xB00060, 0x82)}));
    EXPECT_EQ(decoder->CrcTestsStarted(), 1);
    EXPECT_EQ(decoder->PeekMemory(CQMD6634::kInterruptConfig), 0x82); // the host let go
    EXPECT_FALSE(device->IsIndirectBusy()); // low bits 0: the test still runs
    // Returns true once the state has left 0, that is when the test has ended, so a waiting loop
    // goes on while the answer is false.
    EXPECT_TRUE(device->IsIndirectBusy());
    EXPECT_EQ(device->GetIndirectStatus(), 1); // passed
    EXPECT_EQ(device->CheckSiliconRev(), 1);   // bit 1 of 0xB00060

    decoder->SetCrcBusyPolls(0);
    decoder->SetCrcOutcome(3);
    EXPECT_TRUE(device->IndirectHandshake());
    EXPECT_EQ(decoder->CrcTestsStarted(), 2);
    EXPECT_EQ(device->GetIndirectStatus(), 3); // failed

    // The patch memory read back under host access, at the configured address.
    BYTE data[4] = {};
    Events();
    // Returns the number of bytes read. The read is framed by the same taking and giving back of
    // host access as the test start.
    EXPECT_EQ(device->ReadIndirectHandshake(4, data, 0x400000), 4);
    EXPECT_EQ(Events(), Join({HostReadByte(0xB00060, 0x82), HostWriteByte(0xB00060, 0x83), AddressEvents(0x400000),
                              "S B8a E1a P S B9a 01a 00a 48a 84n P", HostWriteByte(0xB00060, 0x82)}));
    EXPECT_EQ(std::vector<BYTE>(data, data + 4), patch);

    // A failure: reported once, nothing returned, the buffer as it was.
    board.Faults().NackAt(kDev, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    // The refused read address is the first one of the call, that of 0xB00060, so the failure
    // comes before the patch memory is touched. The result is 0 bytes.
    EXPECT_EQ(device->ReadIndirectHandshake(4, data, 0x400000), 0);
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(std::vector<BYTE>(data, data + 4), patch);
}

// The model keeps the command bit (0x04) set beside the state, as a chip
// may: the state is the low two bits, whatever stands above them.
TEST_F(QMD6634Test, TheTestStateIsTheLowTwoBitsOfTheStatusByte)
{
    decoder->PokeMemory(CQMD6634::kInterruptConfig, {0x80});
    for (BYTE state : {BYTE{1}, BYTE{3}, BYTE{2}}) {
        decoder->SetCrcOutcome(state);
        // One busy poll gives two status bytes for a run: 0x04 while the test is on, then 0x04
        // with the state, for example 0x07 for state 3.
        decoder->SetCrcBusyPolls(1);
        ASSERT_TRUE(device->IndirectHandshake());
        Events();
        EXPECT_FALSE(device->IsIndirectBusy()) << int(state) << ": 0x04 reads as running";
        EXPECT_EQ(Events(), HostReadByte(CQMD6634::kHandshakeStatus, 0x04));
        EXPECT_TRUE(device->IsIndirectBusy()) << int(state);
        Events();
        EXPECT_EQ(device->GetIndirectStatus(), state);
        EXPECT_EQ(Events(), HostReadByte(CQMD6634::kHandshakeStatus, static_cast<BYTE>(0x04 | state)));
    }
}

// A start the chip did not take is no test: the handshake says so, after
// giving the host access back.
TEST_F(QMD6634Test, AHandshakeWhoseStartWasRefusedSaysSo)
{
    decoder->PokeMemory(CQMD6634::kInterruptConfig, {0x80});
    // The third use of the data register is the start command.
    board.Faults().NackSubAddress(kDev, 0xE0, 1, 2);
    test.ui.AnswerErrorReport(kReportContinue);
    Events();
    EXPECT_FALSE(device->IndirectHandshake());
    // The first two uses of 0xE0 read 0x80 and write 0x81; the refused third is the start. The
    // fault covers one use only, so the write that gives host access back gets through.
    EXPECT_EQ(Events(), Join({HostReadByte(0xB00060, 0x80), HostWriteByte(0xB00060, 0x81),
                              AddressEvents(0xB00063), "S B8a E0n P", HostWriteByte(0xB00060, 0x80)}));
    EXPECT_EQ(decoder->CrcTestsStarted(), 0);
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
}

// The bytes a trace wrote to each sub-address of the device, single-byte
// writes only, in order.
std::map<BYTE, std::vector<BYTE>> SingleWrites(const std::string& events)
{
    // Takes a write only if the stop follows its one data byte, so bursts do not match, nor do
    // reads, whose sub-address is followed directly by a stop. A refused data byte still counts as
    // written.
    static const std::regex write(R"(S B8a ([0-9A-F]{2})a ([0-9A-F]{2})[an] P)");
    std::map<BYTE, std::vector<BYTE>> writes;
    for (std::sregex_iterator it(events.begin(), events.end(), write), end; it != end; ++it)
        writes[static_cast<BYTE>(std::stoi((*it)[1], nullptr, 16))].push_back(
            static_cast<BYTE>(std::stoi((*it)[2], nullptr, 16)));
    return writes;
}

// The masks take in every bit the pages write, for saved datasets; the
// register test writes and compares only the bits it was made for.
TEST_F(QMD6634Test, TheRegisterTestWritesOnlyItsTestBits)
{
    std::string report;
    DWORD passed = 0;
    device->TestRegisters(&report, &passed);
    EXPECT_EQ(report, "QMD6634PFP...PASSED");
    EXPECT_EQ(passed, 1u);
    const std::map<BYTE, std::vector<BYTE>> writes = SingleWrites(Events());
    for (const auto& [sub, testMask] : {std::pair<BYTE, BYTE>{0xF5, 0x07}, {0xD9, 0x01}}) {
        SCOPED_TRACE(sub);
        ASSERT_EQ(writes.count(sub), 1u);
        // The count also fixes the positions used below: 0 and 2 are the patterns, 1 and 3 the
        // values put back.
        ASSERT_EQ(writes.at(sub).size(), 4u) << "two passes, each a pattern and the value back";
        for (BYTE value : writes.at(sub))
            EXPECT_EQ(value & ~testMask, 0) << int(value);
    }
    // Without this check a test that wrote nothing but zeros would satisfy the mask compare above.
    EXPECT_NE(writes.at(0xF5)[0] | writes.at(0xF5)[2], 0) << "the test bits do get a pattern";
}

// A saved dataset holds no interrupt clear: replaying it would clear what
// is pending. Page-written bits beyond the test masks stay saved.
TEST_F(QMD6634Test, ASavedDatasetHoldsNoStrobeButEveryPageBit)
{
    decoder->Poke(0x03, 0x07); // bit 2: a page's field beyond the test mask
    device->SetCompareAll(true);
    const CChangedRegs regs = ChangedDirectRegs(*device);
    Events();
    // 0xF6 and 0xF7 clear interrupts when written, so they are left out even though everything is
    // to be compared. 0xF5 only holds the interrupt mask and is kept.
    EXPECT_EQ(regs.changed[0xF6], 0);
    EXPECT_EQ(regs.changed[0xF7], 0);
    EXPECT_EQ(regs.changed[0xF5], 1);
    EXPECT_EQ(regs.changed[0x03], 1);
    // The whole byte is saved, with bit 2, and not just the bits the register test uses.
    EXPECT_EQ(regs.values[0x03], 0x07);
}

TEST_F(QMD6634Test, ConfigurationRamLoadsOnlyAWholeFile)
{
    const std::string shortFile = test.Path("CRAM_IN.BIN");
    std::ofstream(shortFile, std::ios::binary) << std::string(100, 'x');
    CFileBuf in(512);
    ASSERT_TRUE(in.Open(shortFile, CFileBuf::modeRead));
    test.ui.AnswerMessage();
    Events();
    device->LoadCRam(&in);
    in.Close();
    EXPECT_EQ(test.ui.TextsSoFar().back(), "QMD6634: Failed to read CRAM_IN.BIN");
    // The length is checked before the first write: 100 of the 128 bytes needed cause a message
    // and no bus traffic, so the RAM is not left half loaded.
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(decoder->PeekMemory(0x902000, 128), std::vector<BYTE>(128, 0x00));

    const std::vector<BYTE> whole = Sequence(0, 128, 2);
    std::ofstream(shortFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size()));
    CFileBuf full(512);
    ASSERT_TRUE(full.Open(shortFile, CFileBuf::modeRead));
    device->LoadCRam(&full);
    full.Close();
    std::string expected;
    // The file goes in byte by byte with the full address each time: 128 bytes make 512
    // transactions.
    for (DWORD i = 0; i < 128; ++i)
        expected = Join({expected, HostWriteByte(0x902000 + i, whole[i])});
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(decoder->PeekMemory(0x902000, 128), whole);
}

// Passes the model's bus traffic through and, once the chip has given the
// byte at `address` of its memory, lets the next message find no chip.
class CFailAfterMemoryRead : public CSimSlave {
public:
    // The wrapper shares the model with the fixture, so the test can still look into it, but holds
    // the faults by reference; the board's faults must outlive it.
    CFailAfterMemoryRead(std::shared_ptr<CSimDecoder> model, CSimFaults& faults, DWORD address)
        : m_model(std::move(model)), m_faults(faults), m_address(address)
    {
    }
    bool OnAddress(bool read) override { return m_model->OnAddress(read); }
    bool OnWrite(BYTE value, int index) override { return m_model->OnWrite(value, index); }
    BYTE OnRead() override
    {
        // The address is taken before the model is read, so the compare uses the address this byte
        // comes from, whatever the read does to it.
        const bool at = m_model->HostAddress() == m_address;
        const BYTE value = m_model->OnRead();
        if (at && !m_fired) {
            m_fired = true;
            // The byte itself is still delivered; what fails is the start of the following
            // message. m_fired keeps this to one time, so the restore that comes afterwards is not
            // disturbed.
            m_faults.NackAt(kDev, SimPhase::AddressWrite, 0, 1);
        }
        return value;
    }
    void OnStop() override { m_model->OnStop(); }

private:
    std::shared_ptr<CSimDecoder> m_model;
    CSimFaults& m_faults;
    DWORD m_address;
    bool m_fired = false;
};

TEST_F(QMD6634Test, ConfigurationRamDumpRestoresWhatItChanged)
{
    const std::vector<BYTE> lineTable = Sequence(0x40, 18);
    const std::vector<BYTE> cram = Sequence(255, 128, -1);
    decoder->PokeMemory(0x800600, lineTable);
    decoder->PokeMemory(0x902000, cram);
    WriteOne(0xD8, 0x12);
    WriteOne(0xDA, 0x34);
    const std::string path = test.Path("CRAM_OUT.BIN");
    Events();
    {
        CFileBuf out(512);
        ASSERT_TRUE(out.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite));
        EXPECT_TRUE(device->DumpCRam(&out));
        out.Close();
    }
    // Save the line table and the two modes, force them off, read the RAM,
    // restore.
    std::vector<std::string> expected;
    for (DWORD i = 0; i < 18; ++i)
        expected.push_back(HostReadByte(0x800600 + i, lineTable[i]));
    expected.push_back(Rd(kDev, 0xD8, 0x12));
    expected.push_back(Rd(kDev, 0xDA, 0x34));
    // The line table is switched off by the pattern 0x00, 0xFF repeated over its 18 bytes. The
    // originals must have been read by then, since this overwrites the only copy on the chip.
    for (DWORD i = 0; i < 18; ++i)
        expected.push_back(HostWriteByte(0x800600 + i, i % 2 == 0 ? 0x00 : 0xFF));
    expected.push_back(Wr(kDev, 0xD8, 0x00));
    expected.push_back(Wr(kDev, 0xDA, 0xFF));
    for (DWORD i = 0; i < 128; ++i)
        expected.push_back(HostReadByte(0x902000 + i, cram[i]));
    for (DWORD i = 0; i < 18; ++i)
        expected.push_back(HostWriteByte(0x800600 + i, lineTable[i]));
    expected.push_back(Wr(kDev, 0xD8, 0x12));
    expected.push_back(Wr(kDev, 0xDA, 0x34));
    std::string all;
    for (const std::string& part : expected)
        all = Join({all, part});
    EXPECT_EQ(Events(), all);
    const std::string dumped = ReadWholeFile(path);
    // The dump holds the RAM's 128 bytes in address order, with nothing before or after them.
    EXPECT_EQ(std::vector<BYTE>(dumped.begin(), dumped.end()), cram);
    EXPECT_EQ(decoder->PeekMemory(0x800600, 18), lineTable);
    EXPECT_EQ(decoder->Peek(0xD8), 0x12);

    // A read of the RAM that fails: reported once, nothing in the file, the
    // rest restored all the same.
    board.Attach(kDev, std::make_shared<CFailAfterMemoryRead>(decoder, board.Faults(), 0x902005));
    // The wrapper now answers in the model's place, while `decoder` is still the same model, so
    // the checks below see what was really restored.
    test.ui.AnswerErrorReport(kReportContinue);
    {
        CFileBuf out(512);
        ASSERT_TRUE(out.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeReplace));
        EXPECT_FALSE(device->DumpCRam(&out));
        out.Close();
    }
    // Bytes 0x902000 to 0x902005 had been read before the failure, yet none of them is in the
    // file: it is written only from a complete read.
    EXPECT_EQ(ReadWholeFile(path), "");
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(decoder->Peek(0xD8), 0x12);
    EXPECT_EQ(decoder->Peek(0xDA), 0x34);
    EXPECT_EQ(decoder->PeekMemory(0x800600, 18), lineTable);
}

TEST_F(QMD6634Test, VbiFifoCaptureSwitchesTheLineTableOffAndBack)
{
    const std::vector<BYTE> table = Sequence(0x20, 18);
    decoder->PokeMemory(0x800600, table);
    std::string saved = "S B8a E1a P S B9a";
    std::string restore = "S B8a E1a";
    std::string off = "S B8a E1a";
    std::vector<BYTE> offBytes;
    for (DWORD i = 0; i < 18; ++i) {
        char byte[8];
        // In a burst read the last byte is refused by the reader to end it, so the saved text ends
        // in n at index 17. The writes are acknowledged throughout.
        std::snprintf(byte, sizeof byte, " %02X%c", table[i], i == 17 ? 'n' : 'a');
        saved += byte;
        std::snprintf(byte, sizeof byte, " %02Xa", table[i]);
        restore += byte;
        off += i % 2 == 0 ? " 00a" : " FFa";
        offBytes.push_back(i % 2 == 0 ? 0x00 : 0xFF);
    }
    Events();
    device->EnableVbiFifo(true);
    EXPECT_EQ(Events(), Join({AddressEvents(0x800600), saved + " P", AddressEvents(0x800600), off + " P"}));
    EXPECT_EQ(decoder->PeekMemory(0x800600, 18), offBytes);
    // Saving again here would store the off pattern in place of the real table, and the later
    // restore would bring back the wrong bytes.
    device->EnableVbiFifo(true); // the first save stays
    EXPECT_EQ(Events(), Join({AddressEvents(0x800600), off + " P"}));
    device->EnableVbiFifo(false);
    EXPECT_EQ(Events(), Join({AddressEvents(0x800600), restore + " P"}));
    EXPECT_EQ(decoder->PeekMemory(0x800600, 18), table);
    // The restore uses up the saved table, so a second "off" has nothing to write.
    device->EnableVbiFifo(false);
    EXPECT_EQ(Events(), "");

    // A save that fails writes nothing, and "off" then restores nothing.
    board.Faults().NackAt(kDev, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    device->EnableVbiFifo(true);
    EXPECT_EQ(Events(), Join({AddressEvents(0x800600), "S B8a E1a P S B9n P"}));
    device->EnableVbiFifo(false);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(decoder->PeekMemory(0x800600, 18), table);
}

TEST_F(QMD6634Test, VbiFifoRecordsAreCountedReadAndReset)
{
    const std::vector<BYTE> teletext = Sequence(0x10, 52);
    const std::vector<BYTE> caption = Sequence(0x80, 20);
    ASSERT_TRUE(decoder->PushVbiRecord(caption));
    ASSERT_TRUE(decoder->PushVbiRecord(teletext));
    Events();
    // The register counts words and the result is in bytes: 20 and 52 bytes are 72, which the chip
    // reports as 36.
    EXPECT_EQ(FifoCount(*device), 72u); // 36 words
    EXPECT_EQ(Events(), Rd(kDev, 0xBC, 36));
    std::vector<BYTE> bytes(20);
    EXPECT_EQ(device->ReadVbiFifo(bytes.data(), 20), 20);
    EXPECT_EQ(bytes, caption);
    Events();
    bytes.assign(52, 0);
    // Returns 0 for success or an I2C code, unlike ReadVbiFifo above, which returns the number of
    // bytes. The buffer is brought to 52 bytes first because the record needs that much room.
    EXPECT_EQ(device->ReadVdpFifo(bytes.data(), 0), 0);
    EXPECT_EQ(bytes, teletext);
    EXPECT_EQ(Events().rfind("S B8a E2a P S B9a 10a 11a", 0), 0u);
    EXPECT_EQ(decoder->FifoBytes(), 0);
    // A read the chip refuses is reported and its I2C code returned.
    board.Faults().NackAt(kDev, SimPhase::SubAddress, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(device->ReadVdpFifo(bytes.data(), 0), CI2CBus::kRd1Sub);
    EXPECT_EQ(Events(), "S B8a E2n P");

    // A record that no longer fits is dropped and flags the overflow; a
    // reset empties the FIFO.
    while (decoder->PushVbiRecord(teletext)) {
    }
    EXPECT_TRUE(FifoOverflow(*device));
    EXPECT_TRUE(device->ResetVbiFifo());
    EXPECT_EQ(decoder->FifoBytes(), 0);
    // The overflow flag is an interrupt status bit, so it is taken down by the interrupt clear
    // that follows the reset.
    EXPECT_TRUE(device->ClearInterrupts());
    EXPECT_FALSE(FifoOverflow(*device));

    // The VPS block through the host port.
    const std::vector<BYTE> vps = Sequence(0x61, 13);
    decoder->PokeMemory(0x800700, vps);
    bytes.assign(13, 0);
    EXPECT_EQ(device->AccessIndirectViaList(bytes.data(), 1), 0);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 13), vps);
}

TEST_F(QMD6634Test, StandardStatusTakesTheOutputFormatFromRegister0x33)
{
    struct Case {
        BYTE code, format, standard, sampling, flag;
    };
    // The low three bits of the code are the standard and bit 7 the flag: 0x8D gives 5 and 1. Bit
    // 7 of the format chooses the sampling: 0x00 and 0x40 give 1, 0x80 and 0xC0 give 2.
    for (const Case& c : {Case{0x83, 0x00, 3, 1, 1}, Case{0x08, 0x80, 0, 2, 0}, Case{0x07, 0x40, 7, 1, 0},
                          Case{0x8D, 0xC0, 5, 2, 1}}) {
        WriteOne(0x33, c.format);
        // Preset to 9, a value no case expects, so a result byte that is not written shows.
        BYTE result[3] = {9, 9, 9};
        Events();
        EXPECT_TRUE(device->DecodeStandardStatus(c.code, result));
        EXPECT_EQ(Events(), Rd(kDev, 0x33, c.format));
        EXPECT_EQ((std::vector<int>{result[0], result[1], result[2]}),
                  (std::vector<int>{c.standard, c.sampling, c.flag}))
            << std::hex << int{c.code};
    }
    // Through the family's read of 0x3F: the chip detects PAL with the flag.
    decoder->SetSignal({.standard = 2, .lines = 625, .standardFlag = true});
    WriteOne(0x33, 0x80);
    BYTE result[3] = {};
    Events();
    EXPECT_TRUE(device->GetDetectedStandard(result, 0));
    EXPECT_EQ(Events(), Join({Rd(kDev, 0x3F, 0x82), Rd(kDev, 0x33, 0x80)}));
    EXPECT_EQ((std::vector<int>{result[0], result[1], result[2]}), (std::vector<int>{2, 2, 1}));
}

TEST_F(QMD6634Test, LockStatusAndLineCountFollowTheChipsInput)
{
    // The pollers' conditions: (3,1) H and V lock, (1,1) H lock, (2,1) V lock.
    struct Case {
        bool h, v, colour;
        BYTE hAndV, h1, v1;
    };
    // The colour lock plays no part: the fourth case lacks it and still gives three ones.
    const Case cases[] = {
        {true, true, true, 1, 1, 1},    {false, true, true, 0, 0, 1}, {true, false, true, 0, 1, 0},
        {true, true, false, 1, 1, 1},   {false, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << c.v << c.colour);
        decoder->SetSignal({.hLock = c.h, .vLock = c.v, .colorLock = c.colour});
        BYTE result[3] = {};
        // The low byte of the condition chooses what is asked (3 both locks, 1 H, 2 V), and the
        // high byte is 1 in the three calls.
        EXPECT_TRUE(device->GetLockStatus(0x0103, result, 0));
        EXPECT_EQ(result[0], c.hAndV);
        EXPECT_TRUE(device->GetLockStatus(0x0101, result, 0));
        EXPECT_EQ(result[0], c.h1);
        EXPECT_TRUE(device->GetLockStatus(0x0102, result, 0));
        EXPECT_EQ(result[0], c.v1);
    }
    decoder->SetSignal({.lines = 625});
    WORD lines = 0;
    Events();
    EXPECT_TRUE(device->ReadLineCount(&lines, 0));
    EXPECT_EQ(lines, 625);
    // The high byte is read before the low one: 0x02 and 0x71 make 0x271, or 625.
    EXPECT_EQ(Events(), Join({Rd(kDev, 0x43, 0x02), Rd(kDev, 0x42, 0x71)}));
}

TEST_F(QMD6634Test, ServiceSizesLineInterruptsAndInterrupts)
{
    const std::pair<DWORD, DWORD> sizes[] = {{0, 12}, {1, 16}, {2, 20}, {3, 24}, {4, 44}, {5, 52}, {6, 12}};
    for (const auto& [service, size] : sizes)
        EXPECT_EQ(device->GetServiceDataSize(service), size) << service;
    EXPECT_EQ(device->GetVbiServiceType(0xFD), 5u);
    Events();
    EXPECT_EQ(device->WriteLineIntReg(1, 0, 21, 0), 0);
    EXPECT_EQ(device->WriteLineIntReg(0, 1, 5, 0), 0);
    EXPECT_EQ(device->WriteLineIntReg(1, 1, 0xC0, 0), 0);
    EXPECT_EQ(Events(), Join({Wr(kDev, 0xC1, 0x95), Wr(kDev, 0xC1, 0x45), Wr(kDev, 0xC1, 0x80)}));

    // Raw status bits, read and cleared by writing ones.
    decoder->RaiseInterrupt(0, 0x51);
    decoder->RaiseInterrupt(1, 0x05);
    EXPECT_TRUE(FifoOverflow(*device));
    DWORD bit = 0;
    EXPECT_EQ(device->PollIntBit40(&bit, 0), 0);
    // The bit comes back in its own place, 0x40, not as 1; the return value 0 only says that the
    // read worked.
    EXPECT_EQ(bit, 0x40u);
    EXPECT_EQ(device->PollIntBit01(&bit, 0), 0);
    EXPECT_EQ(bit, 0x01u);
    Events();
    EXPECT_EQ(device->ClearIntBit10(0), 0);
    // Writing 0x10 clears that bit alone: 0x51 becomes 0x41.
    EXPECT_EQ(decoder->RawInterrupt(0), 0x41);
    EXPECT_TRUE(device->ClearInterrupts());
    EXPECT_EQ(Events(), Join({Wr(kDev, 0xF6, 0x10), Wr(kDev, 0xF6, 0xFF), Wr(kDev, 0xF7, 0x01)}));
    EXPECT_EQ(decoder->RawInterrupt(0), 0x00);
    // The second register is cleared with 0x01 only, so of 0x05 the 0x04 stays pending. That is
    // the copy-protection interrupt, which has its own acknowledge below.
    EXPECT_EQ(decoder->RawInterrupt(1), 0x04);
    EXPECT_FALSE(FifoOverflow(*device));
    EXPECT_EQ(device->PollIntBit40(&bit, 0), 0);
    EXPECT_EQ(bit, 0u);

    // The copy-protection interrupt: its mask bit and its acknowledge.
    WriteOne(0xF5, 0x03);
    device->EnableInterrupt(true);
    // Only bit 2 changes: 0x03 becomes 0x07 and goes back to 0x03, so the other interrupts keep
    // their mask bits.
    EXPECT_EQ(decoder->Peek(0xF5), 0x07);
    device->EnableInterrupt(false);
    EXPECT_EQ(decoder->Peek(0xF5), 0x03);
    Events();
    device->AckInterrupt();
    EXPECT_EQ(Events(), Wr(kDev, 0xF7, 0x04));
    EXPECT_EQ(decoder->RawInterrupt(1), 0x00);

    EXPECT_TRUE(device->SetVbiOffset(0x44));
    EXPECT_EQ(Events(), Wr(kDev, 0xAD, 0x44));
    EXPECT_EQ(decoder->Peek(0xAD), 0x44);
    EXPECT_TRUE(device->SetVbiSliceLevel(0x3C));
    // The slice level lies in the configuration RAM, at offset 0x5C, and so goes through the host
    // port, while the offset above is a plain register.
    EXPECT_EQ(Events(), HostWriteByte(0x90205C, 0x3C));
    EXPECT_EQ(decoder->PeekMemory(0x90205C), 0x3C);
    const auto before = test.clock.Elapsed();
    // The simulated clock must move by itself here, or the wait inside ResetDevice would not end.
    // The reset is a pure delay without bus traffic; the 10 ms of slack below allow for the
    // clock's steps.
    test.clock.SetAutoStep(std::chrono::milliseconds(1));
    device->ResetDevice(300);
    test.clock.SetAutoStep(std::chrono::nanoseconds(0));
    EXPECT_EQ(Events(), "");
    EXPECT_GE(test.clock.Elapsed() - before, std::chrono::milliseconds(300));
    EXPECT_LT(test.clock.Elapsed() - before, std::chrono::milliseconds(310));
}

TEST_F(QMD6634Test, VersionGates)
{
    // The versions as the chip reports them, read into the shadow the way a
    // page's read does.
    CDataXfer& shadow = *device->GetDataXfer();
    const auto readStatus = [&] {
        EXPECT_EQ(shadow.ReadRegisters(kBankDirect, CDataXfer::kOpReadOnly, 0, false), 0);
        shadow.MarkAllDirty();
        shadow.RegistersToFields();
    };
    struct Case {
        int rom, ram, test;
        bool firmware, feature;
        DWORD level;
    };
    // Versions compare as ROM, then RAM, then test number. The firmware check passes from 4.6.10
    // on, so 4.6.9 and 4.5.99 fail and 4.7.0 passes. The level is 1 from 3.14.9 on, so 3.14.8 and
    // 3.13.99 give 0. The feature needs ROM 5 for this class.
    const Case cases[] = {
        {2, 99, 99, false, false, 0}, {3, 15, 0, false, false, 1}, {3, 14, 9, false, false, 1},
        {3, 14, 8, false, false, 0},  {3, 13, 99, false, false, 0}, {4, 6, 9, false, false, 1},
        {4, 6, 10, true, false, 1},   {4, 7, 0, true, false, 1},   {4, 5, 99, false, false, 1},
        {5, 0, 0, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rom << "." << c.ram << "." << c.test);
        decoder->SetSignal({.romVersion = c.rom, .ramVersion = c.ram, .testVersion = c.test});
        readStatus();
        EXPECT_EQ(device->CheckFirmwareVersion(), c.firmware);
        EXPECT_EQ(device->IsFeatureSupported(), c.feature);
        // Drops the status read, so the three reads expected next are those GetFirmwareLevel makes
        // itself; it does not take the versions from the shadow.
        Events();
        EXPECT_EQ(device->GetFirmwareLevel(), c.level);
        EXPECT_EQ(Events(), Join({Rd(kDev, 0x70, static_cast<BYTE>(c.rom)), Rd(kDev, 0x71, static_cast<BYTE>(c.ram)),
                                  Rd(kDev, 0x82, static_cast<BYTE>(c.test))}));
    }
    // Derived classes compare their own name.
    decoder->SetSignal({.romVersion = 4});
    readStatus();
    // The name is held as data, so a derived class can be stood in for by renaming. With ROM 4,
    // CQMD6637 has the feature that CQMD6634 lacks, and an unknown name has none.
    device->SetDeviceClassName("CQMD6637");
    EXPECT_TRUE(device->IsFeatureSupported());
    device->SetDeviceClassName("CQMD9999");
    EXPECT_FALSE(device->IsFeatureSupported());

    // A level that cannot be read is 0.
    board.Faults().NackAt(kDev, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    // The chip reports ROM 4 here, which would give level 1, so the 0 comes from the failed read.
    EXPECT_EQ(device->GetFirmwareLevel(), 0u);

    // The version fields: ROM, RAM and the 16-bit device id 0x6634.
    decoder->SetSignal({.ramVersion = 0x1C});
    readStatus();
    DWORD rom = 0;
    DWORD ram = 0;
    DWORD id = 0;
    device->ReadVersionFields(&shadow, &rom, &ram, &id);
    EXPECT_EQ((std::vector<DWORD>{rom, ram, id}), (std::vector<DWORD>{4, 0x1C, 0x6634}));
}

TEST_F(QMD6634Test, InputCodesAndSpinConversions)
{
    CDataXfer& shadow = *device->GetDataXfer();
    const std::pair<DWORD, int> codes[] = {{0x01, 0}, {0x46, 4}, {0xCD, 7}, {0x02, -1}};
    for (const auto& [code, index] : codes) {
        shadow.SetField(0, code);
        // The code is taken from field 0 of the shadow, without a bus access. A code that is not
        // in the table gives -1.
        EXPECT_EQ(device->StdCodeToIndex(&shadow), index) << code;
    }
    EXPECT_EQ(device->IndexToStdCode(5), 0x21);
    // An index beyond the table comes back unchanged, so 9 stays 9.
    EXPECT_EQ(device->IndexToStdCode(9), 9);

    EXPECT_EQ(device->SpinToEdit(1016, 37), "37");
    EXPECT_EQ(device->EditToSpin(1040, "512"), 512);
    // Text that is not a number converts to 0, without a message.
    EXPECT_EQ(device->EditToSpin(1040, "abc"), 0);
    test.ui.AnswerMessage();
    test.ui.AnswerMessage();
    // An unknown control still gets its value converted; the message comes in addition. Two
    // answers are queued above because two such calls follow.
    EXPECT_EQ(device->SpinToEdit(1017, -3), "-3");
    EXPECT_EQ(device->EditToSpin(2000, "12"), 12);
    EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{"CQMD6634::SpinToEdit()->No matching ID.",
                                                               "CQMD6634::EditToSpin()->No matching ID."}));
}

TEST_F(QMD6634Test, TheDeviceManagerBuildsChipFiveWithItsFamilySetUp)
{
    // The fixture has already put in a row for this chip. The rows are cleared and set again so
    // that the manager has exactly one device to build, which becomes its device 0.
    test.ClearConfigRows();
    test.config.SetRow(2, kFamilyVidDec, 5, kDev);
    CDeviceManager manager(test.config);
    auto* built = dynamic_cast<CQMD6634*>(manager.GetDevice(0));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(manager.GetDeviceLabels()[0], "QMD6634PFP (0xB8)");
    EXPECT_EQ(built->GetRegDB1()->GetEntryCount(), 478u);
    EXPECT_EQ(built->GetRegDB2()->GetEntryCount(), 81u);
    // Compares pointers: the transfers must use the databases' own field tables, not copies, so
    // that both see the same fields.
    EXPECT_EQ(built->GetDataXfer()->GetFieldMap(), built->GetRegDB1()->GetFieldTable());
    EXPECT_EQ(built->GetIndDataXfer()->GetFieldMap(), built->GetRegDB2()->GetFieldTable());
    DWORD family = 0;
    DWORD chipNumber = 0;
    EXPECT_EQ(manager.GetPropSheet(0, &family, &chipNumber), built->GetPropSheet());
    EXPECT_NE(built->GetPropSheet(), nullptr);
    EXPECT_EQ(manager.GetPropSheetMissingText(0), "");
    EXPECT_TRUE(manager.GetDefaultPolling(0));
}

} // namespace
