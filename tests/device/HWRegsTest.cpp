// The register and bit-field shadow: folding fields into register bytes and
// back, dirty flags, register groups and the run iterator.
#include "device/Device.h"
#include "device/HWRegs.h"
#include "device/RegDB.h"
#include "common/DialogTemplate.h"
#include "res/CommonIds.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks the shadow that holds a chip's registers and its bit fields side by side, each with dirty
// flags. A field map links the two: FieldsToRegisters folds fields into register bytes and flags
// the bytes that changed, and RegistersToFields goes back from the dirty registers. Independently
// of that, a run table steers FindFirstDirtyRun and FindNextDirtyRun, which hand out stretches of
// consecutive registers until they return -1. The shadow reads the run table in place, so the
// table must outlive the walks, and changes to it take effect at once.
constexpr DWORD kEnd = 0xFFFFFFFF;

using Stretch = std::pair<int, DWORD>; // first register, count
using Stretches = std::vector<Stretch>;

// A field map written by hand, rows of six words.
struct RawMap {
    // The shadow is given a bare pointer to these words, so rows must not be added after
    // SetFieldMap: growth could move the vector's storage.
    std::vector<DWORD> words;
    void Row(DWORD rdwr, DWORD fadr, DWORD fpos, DWORD width, DWORD radr, DWORD rpos)
    {
        words.insert(words.end(), {rdwr, fadr, fpos, width, radr, rpos});
    }
    // The marker is recognised by its leading all-ones words, which no usable row has.
    void End() { Row(kEnd, kEnd, 0, 8, 0, 0); }
};

CRunTable Runs(std::initializer_list<std::tuple<DWORD, DWORD, BYTE>> runs)
{
    // The count is kept apart from the vector's size; they agree here, and some tests then change
    // the count alone.
    CRunTable table;
    for (const auto& [first, count, access] : runs) {
        table.runs.emplace_back();
        table.runs.back().Set(first, count, access);
    }
    table.count = static_cast<DWORD>(table.runs.size());
    return table;
}

Stretches Walk(CHWRegs& regs, DWORD filter, DWORD mode, DWORD flagged)
{
    Stretches out;
    // A value no walk should leave behind, so the final check proves that the iterator itself sets
    // the count to 0 at the end.
    DWORD count = 99;
    for (int first = regs.FindFirstDirtyRun(&count, filter, mode, flagged); first != -1;
         first = regs.FindNextDirtyRun(&count, filter, mode, flagged)) {
        out.emplace_back(first, count);
        // Far above what the 256-register walks here can yield; it turns an endless loop into a
        // failed comparison.
        if (out.size() > 2000)
            break; // a walk that never ends
    }
    EXPECT_EQ(count, 0u);
    return out;
}

std::vector<DWORD> DirtyRegisters(const CHWRegs& regs)
{
    // Registers come out in ascending order, so the tests can compare with plain lists.
    std::vector<DWORD> out;
    for (DWORD r = 0; r < regs.GetRegisterCount(); ++r)
        if (regs.IsRegisterDirty(r))
            out.push_back(r);
    return out;
}

class HWRegsTest : public ::testing::Test {
protected:
    HWRegsTest()
    {
        // The arguments are access, field, first bit within the field, width, register, first bit
        // within the register, and name.
        db.SetField(1, 5, 0, 3, 0x12, 3, "FIELD_A");   // bits 3-5 of 0x12
        db.SetField(1, 9, 0, 8, 0x20, 0, "GAIN");      // low byte in 0x20
        db.SetField(1, 9, 8, 2, 0x21, 0, "");          // bits 8-9 in 0x21
        db.SetField(0, 7, 0, 4, 0x40, 4, "STATUS");    // read only: high nibble of 0x40
        db.ClearField();                                // a blank row (FADR 0, RADR 0)
        db.SetEndMarker();
        // The table is handed over only after the last row and the end marker are in place.
        regs.SetFieldMap(db.GetFieldTable());
    }
    void TearDown() override { test.ExpectScriptDone(); }

    CTestContext test;
    // Declared before regs and therefore destroyed after it, so the field table stays valid as
    // long as the shadow that was given it.
    CRegDB db;
    CHWRegs regs{nullptr, kBankDirect};
};

// ---------------------------------------------------------------- fields and registers

TEST_F(HWRegsTest, FoldMarksOnlyRegistersWhoseByteChanged)
{
    regs.SetRegister(0x12, 0xFF, CHWRegs::kSetQuiet);
    regs.SetField(5, 2);
    EXPECT_TRUE(regs.IsFieldDirty(5));
    regs.FieldsToRegisters();
    // Value 2 is 010 in bits 3-5: 0xFF without 0x38 is 0xC7, and 2 shifted left by 3 adds 0x10,
    // giving 0xD7.
    EXPECT_EQ(regs.GetRegister(0x12), 0xD7);
    EXPECT_EQ(DirtyRegisters(regs), std::vector<DWORD>{0x12});
    EXPECT_FALSE(regs.IsFieldDirty(5));

    // The same value again leaves the field clean, so the fold does nothing.
    regs.ClearRegisterDirtyFlags();
    regs.SetField(5, 2);
    EXPECT_FALSE(regs.IsFieldDirty(5));
    // The register is zeroed behind the field's back; had the fold run for the clean field, the
    // byte would become 0x10.
    regs.SetRegister(0x12, 0x00, CHWRegs::kSetQuiet);
    regs.FieldsToRegisters();
    EXPECT_EQ(regs.GetRegister(0x12), 0x00);

    // A changed value whose bits give the same byte leaves the register clean.
    regs.SetRegister(0x12, 0xD7, CHWRegs::kSetQuiet);
    // 0x0A differs from the stored 2, so the field turns dirty, yet its low three bits are again
    // 010.
    regs.SetField(5, 0x0A); // bit 3 lies outside the field's three bits
    EXPECT_TRUE(regs.IsFieldDirty(5));
    regs.FieldsToRegisters();
    EXPECT_EQ(regs.GetRegister(0x12), 0xD7);
    EXPECT_TRUE(DirtyRegisters(regs).empty());
}

TEST_F(HWRegsTest, FieldSplitOverTwoRegistersFoldsBothWaysWithBitsAround)
{
    regs.SetRegister(0x21, 0xF0, CHWRegs::kSetQuiet);
    // 0x2AB splits into 0xAB for the low row and 2 for bits 8-9, which lands in the low two bits
    // of 0x21.
    regs.SetField(9, 0x2AB);
    regs.FieldsToRegisters();
    EXPECT_EQ(regs.GetRegister(0x20), 0xAB);
    EXPECT_EQ(regs.GetRegister(0x21), 0xF2); // bits outside the field kept
    EXPECT_EQ(DirtyRegisters(regs), (std::vector<DWORD>{0x20, 0x21}));

    regs.SetField(9, 0xFFFFFC00); // bits above the field's ten survive the read
    // Cleared so that the flag seen below can only come from reading back, which in turn looks at
    // dirty registers only and clears their flags.
    regs.ClearFieldDirtyFlags();
    regs.SetAllRegistersDirty();
    regs.RegistersToFields();
    // The ten bits 0x2AB replace the low zeros of 0xFFFFFC00.
    EXPECT_EQ(regs.GetField(9), 0xFFFFFEABu);
    EXPECT_TRUE(regs.IsFieldDirty(9));
    EXPECT_TRUE(DirtyRegisters(regs).empty());
}

TEST_F(HWRegsTest, ReadOnlyRowsAreReadButNeverWrittenAndBlankRowsNeither)
{
    regs.SetRegister(0x40, 0x5A, CHWRegs::kSetQuiet);
    // Folding this field would turn 0x5A into 0x3A; the access word 0 of its row prevents that.
    regs.SetField(7, 0x3);
    regs.SetField(0, 0xFF); // the blank row names field 0 and register 0
    regs.FieldsToRegisters();
    EXPECT_EQ(regs.GetRegister(0x40), 0x5A);
    EXPECT_EQ(regs.GetRegister(0x00), 0x00);
    EXPECT_TRUE(DirtyRegisters(regs).empty());

    regs.SetRegister(0x40, 0xA5, CHWRegs::kSetDirty);
    regs.SetRegister(0x00, 0x11, CHWRegs::kSetDirty);
    regs.RegistersToFields();
    // The high nibble of 0xA5, moved down by the row's register position 4.
    EXPECT_EQ(regs.GetField(7), 0xAu);
    EXPECT_TRUE(regs.IsFieldDirty(7));
    EXPECT_EQ(regs.GetField(0), 0xFFu);
    EXPECT_FALSE(regs.IsFieldDirty(0));
    // Only rows of dirty registers are read.
    EXPECT_EQ(regs.GetField(5), 0u);
    EXPECT_FALSE(regs.IsFieldDirty(5));
}

TEST_F(HWRegsTest, RegisterModesDecideTheDirtyFlag)
{
    // The last two cases use modes that are none of the three named ones: both the value and the
    // flag must then stay as they were.
    const struct {
        BYTE before;
        BYTE value;
        DWORD mode;
        BYTE after;
        bool dirty;
    } cases[] = {
        {0x10, 0x10, CHWRegs::kSetIfChanged, 0x10, false}, {0x10, 0x11, CHWRegs::kSetIfChanged, 0x11, true},
        {0x10, 0x10, CHWRegs::kSetDirty, 0x10, true},      {0x10, 0x11, CHWRegs::kSetQuiet, 0x11, false},
        {0x10, 0x11, 3, 0x10, false},                      {0x10, 0x11, 0xFFFFFFFF, 0x10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        regs.SetRegister(0x33, c.before, CHWRegs::kSetQuiet);
        // Clears a flag left by the case before, so that each case starts clean.
        regs.ClearRegisterDirty(0x33);
        regs.SetRegister(0x33, c.value, c.mode);
        EXPECT_EQ(regs.GetRegister(0x33), c.after);
        EXPECT_EQ(regs.IsRegisterDirty(0x33), c.dirty);
    }
}

TEST_F(HWRegsTest, FieldsAndRegistersOutsideTheArraysAreIgnored)
{
    CHWRegs indirect(nullptr, kBankIndirect);
    EXPECT_EQ(regs.GetRegisterCount(), 256u);
    EXPECT_EQ(indirect.GetRegisterCount(), 1024u);

    // The direct bank ends at 255, so 256 is the first index out of range; writes there vanish and
    // reads give 0.
    regs.SetRegister(256, 0x77, CHWRegs::kSetDirty);
    regs.SetRegisterDirty(300, 1);
    EXPECT_EQ(regs.GetRegister(256), 0);
    EXPECT_FALSE(regs.IsRegisterDirty(256));
    EXPECT_TRUE(DirtyRegisters(regs).empty());

    // The last valid and the first invalid index of the larger bank, next to each other.
    indirect.SetRegister(1023, 0x77, CHWRegs::kSetDirty);
    indirect.SetRegister(1024, 0x66, CHWRegs::kSetDirty);
    EXPECT_EQ(indirect.GetRegister(1023), 0x77);
    EXPECT_EQ(indirect.GetRegister(0xFFFFFFFF), 0);
    EXPECT_EQ(DirtyRegisters(indirect), std::vector<DWORD>{1023});

    // Fields have a limit of their own, 1024, even though this shadow has only 256 registers.
    regs.SetField(1023, 4);
    regs.SetField(1024, 5);
    regs.SetField(0xFFFFFFFF, 6);
    EXPECT_EQ(regs.GetField(1023), 4u);
    EXPECT_EQ(regs.GetField(1024), 0u);
    EXPECT_FALSE(regs.IsFieldDirty(1024));

    regs.SetTestFlag(255, 1);
    regs.SetTestFlag(256, 1);
    EXPECT_EQ(regs.GetTestFlag(255), 1u);
    EXPECT_EQ(regs.GetTestFlag(256), 0u);
}

TEST_F(HWRegsTest, MapRowsPointingOutsideTheArraysAreSkipped)
{
    CHWRegs indirect(nullptr, kBankIndirect);
    RawMap map;
    map.Row(1, 1024, 0, 8, 5, 0);        // field index too large
    map.Row(1, 0x00FFFFFF, 0, 8, 5, 0);  // far too large
    map.Row(1, 2, 0, 8, 1024, 0);        // register beyond the bank
    map.Row(1, 2, 0, 8, 0x7FFFFFFF, 0);  // far beyond
    map.Row(1, 2, 40, 8, 6, 0);          // shifts beyond a word give 0
    // The one good row stands last, so it takes effect only if the bad rows are skipped and do not
    // end the map.
    map.Row(1, 2, 0, 8, 5, 0);
    map.End();
    indirect.SetFieldMap(map.words.data());

    indirect.SetField(2, 0x5A);
    indirect.FieldsToRegisters();
    EXPECT_EQ(indirect.GetRegister(5), 0x5A);
    // Register 6 stays clean too: its row contributes 0, and the byte was 0 already.
    EXPECT_EQ(DirtyRegisters(indirect), std::vector<DWORD>{5});

    // Field 0 is a witness: an out-of-range index that was folded back to 0 would change it or set
    // its flag.
    indirect.SetField(0, 0x33);
    indirect.ClearFieldDirtyFlags();
    indirect.SetAllRegistersDirty();
    indirect.RegistersToFields();
    EXPECT_EQ(indirect.GetField(2), 0x5Au);
    // Field 2 ends with the same 0x5A as before and is flagged all the same: reading back does not
    // depend on a changed value.
    for (DWORD f = 0; f < CHWRegs::kFieldCount; ++f)
        ASSERT_EQ(indirect.IsFieldDirty(f), f == 2) << f;
    EXPECT_EQ(indirect.GetField(0), 0x33u);
}

TEST_F(HWRegsTest, MapWithoutEndMarkerIsReadFor1024RowsOnly)
{
    // Exactly 1024 rows and nothing behind them: the address sanitizer
    // catches any read past the vector.
    CHWRegs indirect(nullptr, kBankIndirect);
    RawMap map;
    // Fields run up while registers run down, so row i links field i with register 1023 - i and a
    // mix-up of the two indices shows.
    for (DWORD i = 0; i < 1024; ++i)
        map.Row(1, i, 0, 8, 1023 - i, 0);
    indirect.SetFieldMap(map.words.data());
    for (DWORD f = 0; f < 1024; ++f)
        indirect.SetField(f, f & 0xFF);
    indirect.FieldsToRegisters();
    EXPECT_EQ(indirect.GetRegister(1023), 0x00);
    // Register 0 belongs to field 1023, whose value is 1023 & 0xFF = 0xFF; register 1 belongs to
    // field 1022 and gets 0xFE.
    EXPECT_EQ(indirect.GetRegister(0), 0xFF);
    EXPECT_EQ(indirect.GetRegister(1), 0xFE);
    indirect.SetAllRegistersDirty();
    indirect.RegistersToFields();
    EXPECT_EQ(indirect.GetField(1023), 0xFFu);
}

TEST_F(HWRegsTest, WithoutFieldMapFoldsDoNothing)
{
    CHWRegs bare(nullptr, kBankDirect);
    bare.SetField(5, 2);
    bare.FieldsToRegisters();
    // The fold clears the field's flag even though there was no row to carry the value to a
    // register.
    EXPECT_FALSE(bare.IsFieldDirty(5));
    EXPECT_TRUE(DirtyRegisters(bare).empty());
}

TEST_F(HWRegsTest, FieldsByNameAreCutToTheirWidth)
{
    // The width by name is the sum of the rows of field 9, 8 + 2 bits, so 0xFFFF is cut to 0x3FF.
    regs.SetFieldByName(&db, "GAIN", 0xFFFF);
    EXPECT_EQ(regs.GetField(9), 0x3FFu); // ten bits over two rows
    EXPECT_EQ(regs.GetFieldByName(&db, "GAIN"), 0x3FFu);
    regs.SetFieldByName(&db, "FIELD_A", 0x1F);
    EXPECT_EQ(regs.GetField(5), 0x7u);

    // The answer must be queued before the call, because a failed lookup opens a message box.
    // Names are matched with their case, so "gain" does not find "GAIN".
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    regs.SetFieldByName(&db, "gain", 1);
    EXPECT_EQ(regs.GetField(9), 0x3FFu);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    EXPECT_EQ(regs.GetFieldByName(&db, "NOPE"), 0u);
    EXPECT_EQ(test.ui.TextsSoFar(),
              (std::vector<std::string>{"Bit field name not found: gain", "Bit field name not found: NOPE"}));
}

// ---------------------------------------------------------------- groups

TEST(HWRegsGroupTest, AGroupWithOneDirtyRegisterBecomesDirtyWhole)
{
    CDevice device(0, kFamilyPrototype, 1, 0x88, "Test chip");
    // The range reaches one register past each end of the two groups, and key -1 puts those
    // neighbours in no group.
    for (DWORD r = 0x2F; r <= 0x42; ++r) {
        const int key = (r >= 0x30 && r <= 0x33) ? 7 : (r >= 0x40 && r <= 0x41) ? 9 : -1;
        device.Record(r).Init(r, "REG", "", 3, 0xFF, key, 0, 0xFFFFFFFF);
    }
    device.BuildRegLists();
    ASSERT_EQ(device.GetGroupCount(), 2u);

    CHWRegs regs(&device, kBankDirect);
    regs.SetRegisterDirty(0x31, 1);
    regs.MarkRegisterGroupsDirty();
    // Key 7 spreads from 0x31 to 0x30-0x33 only; the group of key 9 has no dirty register and
    // stays clean.
    EXPECT_EQ(DirtyRegisters(regs), (std::vector<DWORD>{0x30, 0x31, 0x32, 0x33}));

    // The indirect shadow and a shadow without a device have no groups.
    CHWRegs indirect(&device, kBankIndirect);
    // Same register number as in the group above, yet it stays alone, since groups concern the
    // direct bank.
    indirect.SetRegisterDirty(0x31, 1);
    indirect.MarkRegisterGroupsDirty();
    EXPECT_EQ(DirtyRegisters(indirect), std::vector<DWORD>{0x31});
    CHWRegs alone(nullptr, kBankDirect);
    alone.SetRegisterDirty(0x31, 1);
    alone.MarkRegisterGroupsDirty();
    EXPECT_EQ(DirtyRegisters(alone), std::vector<DWORD>{0x31});
}

// ---------------------------------------------------------------- the run iterator

class RunIteratorTest : public ::testing::Test {
protected:
    CHWRegs regs{nullptr, kBankDirect};
};

TEST_F(RunIteratorTest, DirtyRegistersOfOneRunMakeOneStretch)
{
    const CRunTable runs = Runs({{0x00, 8, 3}});
    regs.SetRunTable(&runs);
    regs.SetRegisterDirty(0x02, 1);
    regs.SetRegisterDirty(0x03, 1);
    DWORD count = 0;
    // The arguments after the count are the access filter, the mode and whether only flagged
    // registers are wanted.
    EXPECT_EQ(regs.FindFirstDirtyRun(&count, 1, 0, 1), 0x02);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(regs.FindNextDirtyRun(&count, 1, 0, 1), -1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(regs.FindNextDirtyRun(&count, 1, 0, 1), -1); // and stays at the end
    EXPECT_EQ(count, 0u);
}

TEST_F(RunIteratorTest, StretchesEndAtCleanRegistersAndAtRunBoundaries)
{
    const CRunTable runs = Runs({{0x00, 4, 3}, {0x04, 4, 3}, {0x0A, 2, 3}});
    regs.SetRunTable(&runs);
    regs.SetAllRegistersDirty();
    // Runs 0x00-0x03 and 0x04-0x07 touch but are not merged, and the dirty registers 0x08 and 0x09
    // never appear because no run holds them.
    EXPECT_EQ(Walk(regs, 3, 0, 1), (Stretches{{0x00, 4}, {0x04, 4}, {0x0A, 2}}));
    regs.ClearRegisterDirty(0x05);
    regs.ClearRegisterDirty(0x0A);
    // Clean 0x05 cuts its run into 0x04 alone and 0x06-0x07; clean 0x0A moves the start of the
    // last stretch to 0x0B.
    EXPECT_EQ(Walk(regs, 3, 0, 1), (Stretches{{0x00, 4}, {0x04, 1}, {0x06, 2}, {0x0B, 1}}));
    regs.ClearRegisterDirtyFlags();
    EXPECT_TRUE(Walk(regs, 3, 0, 1).empty());
    // Unflagged, every register of a taken run counts.
    EXPECT_EQ(Walk(regs, 3, 0, 0), (Stretches{{0x00, 4}, {0x04, 4}, {0x0A, 2}}));
}

TEST_F(RunIteratorTest, RunsAreTakenByFilterAndMode)
{
    // read/write, read-only, read/write, write-only
    const CRunTable runs = Runs({{0x00, 4, 3}, {0x04, 2, 2}, {0x08, 8, 3}, {0x10, 2, 1}});
    // In the access value, bit 1 is writable and bit 2 readable. Mode 0 takes runs that have the
    // filter's bits, mode 2 ignores the filter, and other modes want the access to equal it.
    regs.SetRunTable(&runs);
    const Stretch rw1{0x00, 4}, ro{0x04, 2}, rw2{0x08, 8}, wo{0x10, 2};
    const struct {
        DWORD filter, mode;
        Stretches expected;
    } cases[] = {
        {2, 0, {rw1, ro, rw2}},     // readable
        {2, 1, {ro}},               // read-only
        {1, 0, {rw1, rw2, wo}},     // writable
        {3, 1, {rw1, rw2}},         // read/write
        {1, 1, {wo}},               // write-only
        {1, 7, {wo}},               // any other mode compares exactly
        {0, 0, {rw1, ro, rw2, wo}}, // no filter bits: every run
        {3, 2, {rw1, ro, rw2, wo}}, // mode 2: every run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filter << " mode " << c.mode);
        EXPECT_EQ(Walk(regs, c.filter, c.mode, 0), c.expected);
    }
}

TEST_F(RunIteratorTest, FlaggedSelectsByTestFlagInModeTwoAndByDirtyFlagOtherwise)
{
    const CRunTable runs = Runs({{0x00, 4, 3}, {0x08, 4, 2}});
    regs.SetRunTable(&runs);
    // The two kinds of flag are set on different registers, so a walk that consulted the wrong
    // kind would return the other set of stretches.
    regs.SetTestFlag(0x01, 1);
    regs.SetTestFlag(0x02, 1);
    regs.SetTestFlag(0x09, 1);
    regs.SetRegisterDirty(0x03, 1);
    regs.SetRegisterDirty(0x08, 1);
    EXPECT_EQ(Walk(regs, 0, 2, 1), (Stretches{{0x01, 2}, {0x09, 1}}));
    EXPECT_EQ(Walk(regs, 2, 0, 1), (Stretches{{0x03, 1}, {0x08, 1}}));
}

TEST_F(RunIteratorTest, ARunOfAllRegistersIsWalkedOnceRegisterByRegister)
{
    const CRunTable whole = Runs({{0x00, 256, 3}});
    regs.SetRunTable(&whole);
    EXPECT_EQ(Walk(regs, 3, 1, 0), (Stretches{{0x00, 256}}));

    // Every other register dirty: 128 stretches, each register once.
    for (DWORD r = 1; r < 256; r += 2)
        regs.SetRegisterDirty(r, 1);
    // Counting visits per register catches both skipped and repeated ones: odd registers must be
    // seen once, even ones not at all.
    std::vector<int> seen(256, 0);
    for (const auto& [first, count] : Walk(regs, 3, 0, 1))
        for (DWORD i = 0; i < count; ++i)
            ++seen[static_cast<std::size_t>(first) + i];
    for (DWORD r = 0; r < 256; ++r)
        ASSERT_EQ(seen[r], static_cast<int>(r & 1)) << r;

    // The same with a device that builds the run from its records.
    CDevice device(0, kFamilyGenericI2C, 1, 0xFC, "Generic I2C");
    for (DWORD r = 0; r < 256; ++r)
        device.Record(r).Init(r, "REG", "", 3, 0xFF, -1, 0, 0xFFFFFFFF);
    device.BuildRegLists();
    // This table belongs to the device, which must therefore live until the walk below is done.
    // The odd registers are still dirty, but an unflagged walk ignores that.
    regs.SetRunTable(&device.GetRunTable());
    EXPECT_EQ(Walk(regs, 2, 0, 0), (Stretches{{0x00, 256}}));
}

TEST_F(RunIteratorTest, RunsAreWalkedByCountNotBySentinel)
{
    CRunTable runs = Runs({{0x00, 2, 3}, {0x04, 2, 0}, {0x08, 2, 3}, {0x20, 2, 3}});
    runs.count = 3; // the fourth descriptor is stale
    regs.SetRunTable(&runs);
    // A descriptor without access does not end the walk; it just holds no register.
    EXPECT_EQ(Walk(regs, 0, 2, 0), (Stretches{{0x00, 2}, {0x08, 2}}));

    // The count is limited to the four descriptors present, so the once stale run at 0x20 now
    // appears and nothing behind it is read.
    runs.count = 1000; // more than the table holds
    EXPECT_EQ(Walk(regs, 0, 2, 0), (Stretches{{0x00, 2}, {0x08, 2}, {0x20, 2}}));

    runs.count = 0;
    EXPECT_TRUE(Walk(regs, 0, 2, 0).empty());
}

TEST_F(RunIteratorTest, RunsReachingBeyondTheBankAreCut)
{
    // The last two runs overflow 32 bits when first and count are added: 0xFFFFFFF0 + 0x20 gives
    // 0x10, and 0x10 + 0xFFFFFFFF gives 0x0F. The end must therefore not be judged by that sum.
    const CRunTable runs = Runs({{0xFE, 4, 3}, {0x200, 4, 3}, {0xFFFFFFF0, 0x20, 3}, {0x10, 0xFFFFFFFF, 3}});
    regs.SetRunTable(&runs);
    regs.SetAllRegistersDirty();
    // 0xFE keeps 2 of its 4 registers, and the run from 0x10 is cut to 0x100 - 0x10 = 0xF0. The
    // other two start beyond the bank and yield nothing.
    EXPECT_EQ(Walk(regs, 0, 2, 0), (Stretches{{0xFE, 2}, {0x10, 0xF0}}));
    EXPECT_EQ(Walk(regs, 3, 0, 1), (Stretches{{0xFE, 2}, {0x10, 0xF0}}));
}

TEST_F(RunIteratorTest, WithoutRunTableNothingIsFound)
{
    DWORD count = 5;
    EXPECT_EQ(regs.FindFirstDirtyRun(&count, 0, 2, 0), -1);
    EXPECT_EQ(count, 0u);
    // Filter 0 asks for no access bits, so the refusal comes from the register lying in no run.
    EXPECT_FALSE(regs.IsRegisterAccessible(0, 0));
}

TEST_F(RunIteratorTest, TableRebuiltDuringAWalkIsReadAfresh)
{
    CRunTable runs = Runs({{0x00, 2, 3}, {0x04, 2, 3}, {0x08, 2, 3}});
    regs.SetRunTable(&runs);
    DWORD count = 0;
    EXPECT_EQ(regs.FindFirstDirtyRun(&count, 0, 2, 0), 0x00);
    // The assignment replaces the descriptors the walk began with, so a pointer kept into the old
    // ones would dangle. The walk goes on to the second run, finds only one in the table and ends,
    // without reporting 0x10.
    runs = Runs({{0x10, 1, 3}});
    EXPECT_EQ(regs.FindNextDirtyRun(&count, 0, 2, 0), -1);
    EXPECT_EQ(count, 0u);
}

TEST_F(RunIteratorTest, AccessibleRegistersLieInRunsWithTheFilterBits)
{
    const CRunTable runs = Runs({{0x00, 4, 3}, {0x04, 2, 2}, {0x10, 2, 1}});
    regs.SetRunTable(&runs);
    EXPECT_TRUE(regs.IsRegisterAccessible(0x03, 3));
    EXPECT_TRUE(regs.IsRegisterAccessible(0x05, 2));
    EXPECT_FALSE(regs.IsRegisterAccessible(0x05, 1));
    // Register 0x06 lies in the gap after the second run, and even the empty filter does not make
    // it accessible.
    EXPECT_FALSE(regs.IsRegisterAccessible(0x06, 0));
    EXPECT_TRUE(regs.IsRegisterAccessible(0x11, 1));
    EXPECT_FALSE(regs.IsRegisterAccessible(0x12, 1));

    // Asking in the middle of a walk does not disturb it.
    DWORD count = 0;
    EXPECT_EQ(regs.FindFirstDirtyRun(&count, 2, 0, 0), 0x00);
    EXPECT_TRUE(regs.IsRegisterAccessible(0x10, 1));
    // The lookup in between matched the third run; had it moved the walk's position, the second
    // run at 0x04 would be lost here.
    EXPECT_EQ(regs.FindNextDirtyRun(&count, 2, 0, 0), 0x04);
    EXPECT_EQ(count, 2u);
}

} // namespace
