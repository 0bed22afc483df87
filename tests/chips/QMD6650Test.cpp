// The QMD6650 decoder class against the QMD6650 model on the simulated
// module: its map by the configuration's lists, its internal registers and
// databases, the ROM gates, the inputs of both boards, the 4-bit standard
// status, interrupt set 1 and the detected standard behind the host port.
#include "chips/QMD6650.h"
#include "chips/QMD6637Tables.h"
#include "chips/QMD6650Tables.h"
#include "decoder/DecoderTrace.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "device/RegDB.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoderFixture.h"
#include "sim/SimFaults.h"
#include "sim/SimQmd6650.h"
#include "support/CatalogueCheck.h"
#include "support/DecoderChipFixture.h"
#include "support/DecoderSheetFixture.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using Row = std::vector<DWORD>;

// The live rows of a field, as (rdwr, fpos, width, register, register bit).
std::vector<Row> FieldRows(const CRegDB& db, DWORD field)
{
    std::vector<Row> rows;
    // A row counts as blanked when its rdwr column holds -1 cast to DWORD. Those rows are dropped
    // and the rest keep the database's order, so a caller that compares whole vectors also fixes
    // the order of a split field's parts.
    for (const Row& row : CatalogueRows(db))
        if (row[CRegDB::kColFadr] == field && row[CRegDB::kColRdwr] != static_cast<DWORD>(-1))
            rows.push_back({row[CRegDB::kColRdwr], row[CRegDB::kColFpos], row[CRegDB::kColWidth],
                            row[CRegDB::kColRadr], row[CRegDB::kColRpos]});
    return rows;
}

// Puts the QMD6650 model on the simulated board at kDecoder, enters the chip in the configuration
// and builds the device under test. Tests change the chip through the shared decoder pointer and
// drive the code through device; the bus trace from Events() ties the two together.
class QMD6650Test : public DecoderTest {
protected:
    // The members below are already constructed when this body runs, so the frame and view exist
    // before Make() builds the device. The device itself cannot be a member initializer, because
    // the board and the configuration row have to be ready first.
    QMD6650Test()
    {
        board.Attach(kDecoder, decoder);
        test.config.SetRow(2, kFamilyVidDec, 11, kDecoder);
        device = Make();
    }
    // The device goes first, while the view, frame and simulated bus are still alive. The check
    // that every scripted answer was used comes next, before the base class takes its own parts
    // down.
    void TearDown() override
    {
        device.reset();
        test.ExpectScriptDone();
        DecoderTest::TearDown();
    }
    // The chip as the device manager builds the QMD6650's row.
    template <typename Chip = CQMD6650>
    static std::unique_ptr<Chip> Make()
    {
        // 11 is the same number the constructor enters in configuration row 2, so the device made
        // here and the configured row agree.
        return MakeDecoderChip<Chip>(11, Chip::kPartName);
    }
    void ChooseDvbBoard() { ChooseDvbDecoderBoard(test, view); }
    static std::string W(BYTE sub, BYTE value) { return Wr(kDecoder, sub, value); }
    static std::string HostAddress(std::uint32_t address)
    {
        // Splits the address into three bytes, the low one first: 0x407D70 becomes 0x70 to 0xE8,
        // 0x7D to 0xE9 and 0x40 to 0xEA. Bits 24 and up are dropped by the casts.
        return Join({W(0xE8, static_cast<BYTE>(address)), W(0xE9, static_cast<BYTE>(address >> 8)),
                     W(0xEA, static_cast<BYTE>(address >> 16))});
    }

    // Shared with the board, so a test can poke registers, memory and signal state directly,
    // without bus traffic from the device under test.
    std::shared_ptr<CSimDecoder> decoder = std::make_shared<CSimDecoder>(Qmd6650Personality(), test.clock);
    CMainFrame frame;
    CLumbraView view{frame};
    std::unique_ptr<CQMD6650> device;
};

std::string NameOf(CDevice& device, DWORD index, DWORD bank)
{
    std::string name;
    device.GetRegName(&name, index, bank);
    return name;
}

// The chip's own registers are listed under their names as they stand;
// the full device lists add nineteen when the map is built.
TEST_F(QMD6650Test, MapHoldsItsOwnRegistersAndTheFullListsAddNineteen)
{
    EXPECT_EQ(device->GetDeviceClassName(), "CQMD6650");
    EXPECT_EQ(device->GetSheetType(), 4u);
    // The QMD6637 supplies the registers this chip inherits. It is built before the extended mode
    // is switched on, so its map is the same base for both passes.
    auto qmd6637 = Make<CQMD6637>();
    InstallRegMapWindows(nullptr);
    // The plain mode has to come first: the second pass toggles the extended mode on and nothing
    // in the test toggles it back.
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        if (extended)
            view.GetConfigDlg().ToggleExtendedMode();
        auto chip = Make();
        std::vector<CRegMapRow> own(qmd6650::RegisterChanges().begin(), qmd6650::RegisterChanges().end());
        if (extended)
            own.insert(own.end(), qmd6650::ExtendedRegisters().begin(), qmd6650::ExtendedRegisters().end());
        EXPECT_EQ(own.size(), extended ? 70u : 51u);
        // The expected map is the union of the QMD6637's registers, less 0x3E, and the chip's own
        // rows. A set is used because an own row may redefine an inherited register, which must
        // count once.
        std::set<DWORD> defined;
        for (DWORD sub = 0; sub < 256; ++sub)
            if (qmd6637->GetRegAccess(sub, kBankDirect) != 0 && sub != 0x3E)
                defined.insert(sub);
        for (const CRegMapRow& row : own) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(NameOf(*chip, row.sub, kBankDirect), row.name);
            EXPECT_EQ(chip->GetRegAccess(row.sub, kBankDirect), row.access);
            EXPECT_EQ(chip->GetRegMask(row.sub, kBankDirect), row.mask);
            EXPECT_EQ(chip->Record(row.sub).GetDefault(), row.defaultValue);
            defined.insert(row.sub);
        }
        EXPECT_EQ(chip->GetDefinedCount(), defined.size());
        EXPECT_EQ(chip->GetRegAccess(0x3E, kBankDirect), 0);
        EXPECT_EQ(chip->GetRegAccess(0x2D, kBankDirect), 0);
        // The window lists what the map defines, names verbatim.
        auto* window = dynamic_cast<CRegMapPropPage*>(chip->GetRegMapPage());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->CreateModeless());
        auto* list = qobject_cast<QTreeWidget*>(window->GetDlgItem(IDC_REGMAP_LIST));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(static_cast<std::size_t>(list->topLevelItemCount()), defined.size());
        std::set<std::string> listed;
        // Column 3 of the list holds the register name. As the names go into a set, the count of 1
        // checked below proves that a name is present, not that it is listed only once; the item
        // count above covers surplus rows.
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            listed.insert(list->topLevelItem(row)->text(3).toStdString());
        for (const CRegMapRow& row : own)
            EXPECT_EQ(listed.count(row.name), 1u) << row.name;
        window->DestroyWindow();
    }
    // Read when the map is built: the existing device keeps its 51.
    EXPECT_EQ(device->GetRegAccess(0x2F, kBankDirect), 0);
}

// 0x3E is no register of this chip: no read reaches it, one by one or in
// runs.
TEST_F(QMD6650Test, ItsBlankedRegisterIsNeverRead)
{
    // The first pass reads register by register; the second switches multi-byte transfers on,
    // where a run could cross 0x3E without ever sending it as a sub-address.
    for (const bool runs : {false, true}) {
        SCOPED_TRACE(runs);
        if (runs)
            device->ToggleMultiByteXfer();
        Events();
        EXPECT_EQ(device->GetDataXfer()->ReadRegisters(kBankDirect, CDataXfer::kOpReadOnly, 0, false), 0);
        const std::string events = Events();
        // The first check catches a transfer that starts at 0x3E. The second needs a new transfer
        // to start at 0x3F, which in run mode shows that the run was split at the gap instead of
        // reading through it.
        EXPECT_EQ(events.find("B8a 3Ea"), std::string::npos) << events;
        EXPECT_NE(events.find("S B8a 3Fa"), std::string::npos) << events;
    }
}

// The SCART delay (to 95) and the SDRAM delay (bits 3-6) lie in the masks
// of their registers, so a saved dataset keeps them.
TEST_F(QMD6650Test, SavedSettingsKeepTheScartAndSdramDelays)
{
    // Both values use the top bit of their field: 95 is 0x5F and needs bit 6 of 0x2C, and 9 << 3
    // is 0x48, which sets bits 3 and 6 of 0x59. A mask that is too narrow would change the saved
    // value.
    decoder->Poke(0x2C, 95);
    decoder->Poke(0x59, 9 << 3);
    Events();
    const CChangedRegs regs = ChangedDirectRegs(*device);
    Events();
    EXPECT_EQ(regs.changed[0x2C], 1);
    EXPECT_EQ(regs.values[0x2C], 95);
    EXPECT_EQ(regs.changed[0x59], 1);
    EXPECT_EQ(regs.values[0x59], 9 << 3);
}

// Internal registers are reached by index, and the index leads to an address behind the host port.
// The indexes are not contiguous: 68 to 75 must stay undefined, and 63 checks that the entry just
// before the new ones is still in place.
TEST_F(QMD6650Test, InterruptSetAndDetectedStandardAreItsInternalRegisters)
{
    const struct {
        DWORD index;
        const char* name;
        DWORD address;
        BYTE access;
    } rows[] = {
        {64, "INTERRUPT_MASK_1", 0xB00065, 3},      {65, "INTERRUPT_RAW_STATUS_1", 0xB00069, 2},
        {66, "INTERRUPT_STATUS_1", 0xB0006D, 2},    {67, "INTERRUPT_CLEAR_1", 0xB00071, 3},
        {76, "DETECTED VIDEO STANDARD", 0x407D70, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(NameOf(*device, r.index, kBankIndirect), r.name); // unpadded
        EXPECT_EQ(device->GetIndRegAddr(r.index), r.address);
        EXPECT_EQ(device->GetRegAccess(r.index, kBankIndirect), r.access);
    }
    for (DWORD gap = 68; gap <= 75; ++gap)
        EXPECT_EQ(device->GetRegAccess(gap, kBankIndirect), 0) << gap;
    EXPECT_EQ(NameOf(*device, 63, kBankIndirect), "Interrupt Configuration");
}

// Each expected row reads rdwr, position in the field, width, register, bit in the register. Field
// 486 is ten bits in two rows: for 0x2A5 the low two bits (1) go to 0x62 from bit 4 and the upper
// eight (0xA9) to 0x5F.
TEST_F(QMD6650Test, DatabasesCarryItsFieldsWhereItsRegistersHoldThem)
{
    const CRegDB& direct = *device->GetRegDB1();
    const struct {
        DWORD field;
        std::vector<Row> rows;
    } cases[] = {
        {65, {{1, 0, 4, 0x02, 0}}},
        {62, {{0, 0, 4, 0x3F, 0}}},
        {20, {{1, 0, 3, 0x06, 0}}},
        {411, {{0, 0, 1, 0x41, 7}}},
        {486, {{1, 0, 2, 0x62, 4}, {1, 2, 8, 0x5F, 0}}},
        {504, {{1, 0, 8, 0x84, 0}, {1, 8, 2, 0x86, 0}}},
        {506, {{1, 0, 8, 0x8A, 0}, {1, 8, 8, 0x8B, 0}}},
        {372, {{1, 0, 1, 0x28, 2}}},
        {377, {{1, 0, 7, 0x2C, 0}}},
        {545, {{1, 0, 4, 0x59, 3}}},
        {541, {{0, 0, 1, 0x3B, 3}}},
        // Blanked, both rows of 400 included.
        {400, {}}, {401, {}}, {348, {}}, {76, {}}, {66, {}}, {482, {}}, {474, {}}, {549, {}},
    };
    // The whole vector is compared, so a leftover family row fails the test as surely as a missing
    // one. An empty list means that no live row of the field may remain.
    for (const auto& c : cases)
        EXPECT_EQ(FieldRows(direct, c.field), c.rows) << c.field;
    const CRegDB& indirect = *device->GetRegDB2();
    // In this database the register column holds the internal index, not the address: 65 is the
    // raw status, 64 the mask and 76 the detected standard. Bit 2 of the first two is the 0x04
    // that the interrupt tests below look for.
    EXPECT_EQ(FieldRows(indirect, 82), (std::vector<Row>{{0, 0, 1, 65, 2}}));
    EXPECT_EQ(FieldRows(indirect, 83), (std::vector<Row>{{1, 0, 1, 64, 2}}));
    EXPECT_EQ(FieldRows(indirect, 106), (std::vector<Row>{{0, 0, 4, 76, 0}}));

    // The edits bring no catalogue fault the QMD6637's databases do not have.
    auto qmd6637 = Make<CQMD6637>();
    // Both databases go through the same catalogue check, each against the QMD6637's database of
    // the same bank, so faults the base already has are not counted here.
    for (DWORD bank : {kBankDirect, kBankIndirect}) {
        SCOPED_TRACE(bank);
        const CRegDB& db = bank == kBankDirect ? direct : indirect;
        const CRegDB& base = bank == kBankDirect ? *qmd6637->GetRegDB1() : *qmd6637->GetRegDB2();
        const std::vector<std::string> added = FaultsNotInBase(db, *device, base, *qmd6637, bank);
        // Rows of the family that the map's redefinitions leave behind: the
        // line-mode bits on what is now a status register (never written,
        // as it is read-only) and a field no page sets on the progressive
        // auto-switch mask.
        const std::vector<std::string> leftBehind =
            bank == kBankIndirect ? std::vector<std::string>{}
                                  : std::vector<std::string>{"field 182: 0xDB is written but read-only",
                                                             "field 183: 0xDB is written but read-only",
                                                             "field 184: 0xDB is written but read-only",
                                                             "field 185: 0xDB is written but read-only",
                                                             "field 186: 0xDB is written but read-only",
                                                             "0x30 bit 0: written by fields 42 and 529"};
        // An exact comparison: a new fault fails it, and so does the disappearance of a listed
        // one, so the list has to be kept in step with the map.
        EXPECT_EQ(added, leftBehind);
    }
}

TEST_F(QMD6650Test, RomBeforeFourLosesNineteenRegistersAndKeepsItsDatabases)
{
    // Copies taken from the fixture's device, which has not been adapted to any ROM, serve as the
    // reference for every version below.
    const std::vector<Row> freshDirect = CatalogueRows(*device->GetRegDB1());
    const std::vector<Row> freshIndirect = CatalogueRows(*device->GetRegDB2());
    const DWORD all = device->GetDefinedCount();
    // 0x3E is not in this chip's map, so 3 takes eighteen more away.
    for (const int version : {-1, 4, 5, 3, 0, -2}) {
        SCOPED_TRACE(version);
        // A fresh device for each version, since a map already cut down by one version would spoil
        // the count for the next.
        auto d = Make();
        d->AdaptToRomVersion(version);
        const bool older = version != -1 && version < 4;
        EXPECT_EQ(d->GetDefinedCount(), older ? all - 18 : all);
        for (BYTE reg : qmd6637::RegistersBeforeRom4())
            EXPECT_EQ(d->GetRegAccess(reg, kBankDirect) != 0, !older && reg != 0x3E) << std::hex << int{reg};
        EXPECT_EQ(CatalogueRows(*d->GetRegDB1()), freshDirect);
        EXPECT_EQ(CatalogueRows(*d->GetRegDB2()), freshIndirect);
    }
    // An unreadable ROM leaves -1: nothing adapts.
    board.DetachAll();
    // With nothing on the board the read is bound to fail. Reports are switched off because no
    // answer to an error report is scripted here.
    bus.SetReportErrors(false);
    Events();
    // 1 means the read failed; the last test of this class gets 0 from a successful one.
    EXPECT_EQ(device->ReadRomVersion(), 1);
    EXPECT_EQ(device->GetRomVersion(), -1);
    Events();
}

TEST_F(QMD6650Test, InputCodesFollowTheBoardAtEachCall)
{
    CDataXfer& shadow = *device->GetDataXfer();
    // Each input code has its list index on the standard and on the DVB board, with -1 where the
    // board has no such input. 0xC0 is on both but at different places, 8 and 7.
    const struct {
        DWORD code;
        int standard, dvb;
    } codes[] = {
        {0x00, 0, 0},  {0x01, 1, -1}, {0x04, -1, 1}, {0x0D, 4, -1}, {0x42, 5, -1}, {0x45, -1, 4},
        {0x94, -1, 5}, {0x95, 6, -1}, {0x96, -1, 6}, {0xC2, 7, -1}, {0xC0, 8, 7},  {0x02, -1, -1},
    };
    // The reverse direction by board: index 5 gives 17 on the standard board and 49 on the DVB
    // board. An index past the board's inputs comes back unchanged, as 8 does on the DVB board and
    // 9 on both.
    const struct {
        DWORD index;
        int standard, dvb;
    } afe[] = {{0, 1, 1}, {4, 5, 17}, {5, 17, 49}, {6, 49, 50}, {7, 65, 65}, {8, 66, 8}, {9, 9, 9}};
    // The same device serves both passes, so a board choice remembered from construction would
    // fail the second one. The standard board comes first because the DVB choice is not undone.
    for (const bool dvb : {false, true}) {
        SCOPED_TRACE(dvb);
        if (dvb)
            ChooseDvbBoard();
        for (const auto& c : codes) {
            // The code is placed in the shadow only; StdCodeToIndex works on the transfer object
            // it is handed.
            shadow.SetField(0, c.code);
            EXPECT_EQ(device->StdCodeToIndex(&shadow), dvb ? c.dvb : c.standard) << std::hex << c.code;
        }
        for (const auto& a : afe)
            EXPECT_EQ(device->IndexToStdCode(a.index), dvb ? a.dvb : a.standard) << a.index;
    }
}

// The component list has five entries, and its last two stand for field values 9 and 10, so the
// conversions are not plain copies there. Values outside a list fall back to entry or field 0.
// Field 3 also lands on entry 3, but entry 3 goes back to 9, so that pair does not round-trip.
TEST_F(QMD6650Test, StandardListsByInputKind)
{
    using qmd6650::InputKind;
    EXPECT_EQ(qmd6650::StandardList(InputKind::Component).size(), 5u);
    EXPECT_EQ(qmd6650::StandardList(InputKind::Scart).size(), 8u);
    EXPECT_EQ(qmd6650::StandardList(InputKind::Composite)[7], std::string("PAL 60"));
    const struct {
        InputKind kind;
        DWORD field;
        int entry;
    } toList[] = {
        {InputKind::Component, 9, 3}, {InputKind::Component, 10, 4}, {InputKind::Component, 2, 2},
        {InputKind::Component, 8, 0}, {InputKind::Component, 11, 0}, {InputKind::Component, 3, 3},
        {InputKind::Scart, 7, 7},     {InputKind::Composite, 8, 0},  {InputKind::Composite, 6, 6},
    };
    for (const auto& c : toList)
        EXPECT_EQ(CQMD6650::StdFieldToIndex(c.field, c.kind), c.entry) << c.field;
    const struct {
        InputKind kind;
        int entry;
        DWORD field;
    } toField[] = {
        {InputKind::Component, 4, 10}, {InputKind::Component, 3, 9}, {InputKind::Component, 2, 2},
        {InputKind::Component, 5, 0},  {InputKind::Scart, 7, 7},     {InputKind::Composite, 8, 0},
    };
    for (const auto& c : toField)
        EXPECT_EQ(CQMD6650::StdIndexToField(c.entry, c.kind), c.field) << c.entry;
    // Kinds by board: 0xC0 is SCART on both, the DVB board's 5 and 6 component.
    EXPECT_EQ(qmd6650::KindOfInput(8, false), InputKind::Scart);
    EXPECT_EQ(qmd6650::KindOfInput(6, false), InputKind::Component);
    EXPECT_EQ(qmd6650::KindOfInput(5, false), InputKind::Composite);
    EXPECT_EQ(qmd6650::KindOfInput(5, true), InputKind::Component);
    EXPECT_EQ(qmd6650::KindOfInput(7, true), InputKind::Scart);
    // The same code has a name or none depending on the input kind: 9 is a progressive standard on
    // component and gives an empty string on composite. Callers get an empty string, not a
    // fallback name, for a code that does not apply.
    EXPECT_EQ(std::string(qmd6650::DetectedStandardName(9, InputKind::Component, false)),
              "NTSC Progressive 525 (480p)");
    EXPECT_EQ(std::string(qmd6650::DetectedStandardName(10, InputKind::Component, true)), "Progressive 625 (576p)");
    EXPECT_EQ(std::string(qmd6650::DetectedStandardName(3, InputKind::Component, true)), "");
    EXPECT_EQ(std::string(qmd6650::DetectedStandardName(7, InputKind::Composite, true)), "PAL60");
    EXPECT_EQ(std::string(qmd6650::DetectedStandardName(9, InputKind::Composite, true)), "");
}

// Bits 0 to 3 carry the standard and bit 7 the flag: 0x89 gives standard 9 and flag 1. Codes 8 and
// 11 to 15 are no standard and become 0, but the flag is still passed on, as 0x8C shows.
TEST_F(QMD6650Test, StandardStatusHasFourBits)
{
    const struct {
        BYTE code;
        BYTE standard, flag;
    } cases[] = {{0x81, 1, 1}, {0x07, 7, 0}, {0x08, 0, 0}, {0x89, 9, 1}, {0x0A, 10, 0},
                 {0x0B, 0, 0}, {0x0F, 0, 0}, {0x00, 0, 0}, {0x8C, 0, 1}};
    for (const auto& c : cases) {
        // Filled with 0xEE, a value no case expects, so that a byte the decoder leaves untouched
        // is noticed.
        BYTE result[3] = {0xEE, 0xEE, 0xEE};
        EXPECT_TRUE(device->DecodeStandardStatus(c.code, result));
        EXPECT_EQ(result[0], c.standard) << std::hex << int{c.code};
        EXPECT_EQ(result[2], c.flag) << std::hex << int{c.code};
        EXPECT_EQ(result[1], 1); // output format register 0x33 bit 7 clear
    }
    Events();
}

// With "Indirect Access" the standard comes from 0x407D70 behind the host
// port; with "Direct Access" from register 0x3F.
TEST_F(QMD6650Test, DetectedStandardIsReadWhereTheAccessChoiceSays)
{
    // Standard 9 with the flag set is what the model reports as 0x89 in the trace below.
    decoder->SetSignal({.standard = 9, .standardFlag = true});
    Events();
    view.SetPollAccessMode(1);
    BYTE result[3] = {};
    EXPECT_TRUE(device->GetDetectedStandard(result, 1));
    // Then the output-format flag from 0x33.
    EXPECT_EQ(Events(), Join({HostAddress(0x407D70), Rd(kDecoder, 0xE0, 0x89), Rd(kDecoder, 0x33, 0x40)}));
    EXPECT_EQ(result[0], 9);
    EXPECT_EQ(result[2], 1);
    // A status the host port did not give is no standard; the flag is not
    // asked for.
    board.Faults().NackSubAddress(kDecoder, 0xE0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_FALSE(device->GetDetectedStandard(result, 1));
    EXPECT_EQ(Events(), Join({HostAddress(0x407D70), std::string("S B8a E0n P")}));

    view.SetPollAccessMode(0);
    decoder->SetSignal({.standard = 10, .standardFlag = false});
    EXPECT_TRUE(device->GetDetectedStandard(result, 1));
    EXPECT_EQ(Events(), Join({Rd(kDecoder, 0x3F, 0x0A), Rd(kDecoder, 0x33, 0x40)}));
    EXPECT_EQ(result[0], 10);
}

// ROM 2: the QMD6634's registers 0xF5 and 0xF7; ROM 3 on: interrupt set 1
// behind the host port.
TEST_F(QMD6650Test, InterruptAckAndEnableFollowTheRom)
{
    // The ROM version reaches the device through the shadow read that follows; the acknowledge and
    // enable traces contain no read of it. After each change of the version the shadow must
    // therefore be read again, and its traffic dropped.
    decoder->SetSignal({.romVersion = 2});
    ReadShadowAsStatus(*device);
    Events();
    device->AckInterrupt();
    EXPECT_EQ(Events(), W(0xF7, 0x04));
    // One bit is preset so that the read-modify-write shows: 0x01 with the interrupt's 0x04 added
    // is 0x05. A plain write of 0x04 would switch the other source off.
    decoder->Poke(0xF5, 0x01);
    device->EnableInterrupt(true);
    EXPECT_EQ(Events(), Join({Rd(kDecoder, 0xF5, 0x01), W(0xF5, 0x05)}));

    decoder->SetSignal({.romVersion = 3});
    ReadShadowAsStatus(*device);
    Events();
    decoder->PokeMemory(0xB00065, {0x08});
    device->EnableInterrupt(true);
    // The host address is sent again before the write, after the read has used the port. The
    // preset 0x08 must survive: 0x08 with 0x04 added is 0x0C, and disabling takes only 0x04 away
    // again.
    EXPECT_EQ(Events(), Join({HostAddress(0xB00065), Rd(kDecoder, 0xE0, 0x08), HostAddress(0xB00065),
                              W(0xE0, 0x0C)}));
    EXPECT_EQ(decoder->PeekMemory(0xB00065), 0x0C);
    device->EnableInterrupt(false);
    Events();
    EXPECT_EQ(decoder->PeekMemory(0xB00065), 0x08);

    // A change of the copy-protection code shows in set 1; the acknowledge
    // clears it.
    decoder->SetSignal({.copyProtection = 2});
    EXPECT_EQ(decoder->PeekMemory(0xB00069) & 0x04, 0x04);
    device->AckInterrupt();
    // The acknowledge is a bare write of the one bit to the clear register, without a read first,
    // and it drops the matching bit of the raw status.
    EXPECT_EQ(Events(), HostAddress(0xB00071) + " " + W(0xE0, 0x04));
    EXPECT_EQ(decoder->PeekMemory(0xB00069) & 0x04, 0x00);
}

TEST_F(QMD6650Test, AMaskThatCannotBeReadIsReportedOnceAndNotWritten)
{
    decoder->SetSignal({.romVersion = 3});
    ReadShadowAsStatus(*device);
    Events();
    // The very first sub-address is refused, so the host address is not even complete. Writing
    // after that would put a guessed mask over the other sources' bits, hence the single short
    // transfer and the unchanged memory.
    board.Faults().NackAt(kDecoder, SimPhase::SubAddress, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    device->EnableInterrupt(true);
    EXPECT_EQ(Events(), "S B8a E8n P");
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(decoder->PeekMemory(0xB00065), 0x00);
}

TEST_F(QMD6650Test, TheDeviceManagerBuildsItAndTheModuleFitsItsModel)
{
    CDeviceManager manager(test.config);
    // Points into the manager, which owns the device and has to outlive every use of it below.
    CQMD6650* built = nullptr;
    for (DWORD slot = 0; slot < manager.GetDeviceCount(); ++slot)
        if (auto* chip = dynamic_cast<CQMD6650*>(manager.GetDevice(slot)))
            built = chip;
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetI2CAddress(), kDecoder);
    EXPECT_EQ(built->GetRegMapTitle(), "QMD6650PNP (0xB8) Register Map");

    // The configured chip's model: identity 0x6650, ROM 4, the silicon bit,
    // the SCART delay's seven bits.
    board.DetachAll();
    // Replaces the fixture's model by those that the configuration calls for. From here on the
    // decoder member is no longer on the bus, and the reads below reach the new model.
    FollowConfiguration(board, test.config);
    Events();
    EXPECT_EQ(ReadOne(0x80), 0x66);
    EXPECT_EQ(ReadOne(0x81), 0x50);
    EXPECT_EQ(ReadOne(0x70), 0x04);
    // All eight bits are written and 0x7F comes back, so the model holds seven bits, enough for
    // the delay of 95.
    WriteOne(0x2C, 0xFF);
    EXPECT_EQ(ReadOne(0x2C), 0x7F);
    EXPECT_EQ(ReadOne(0x3E), 0x00);
    Events();
    EXPECT_EQ(built->CheckSiliconRev(), 1);
    EXPECT_EQ(built->ReadRomVersion(), 0);
    EXPECT_EQ(built->GetRomVersion(), 4);
    Events();
}

} // namespace
