// The QMA7720's register map and bit-field catalogue on both boards, with and
// without the extended lists, and what the device does besides.
#include "device/RegDB.h"
#include "families/DigitiserFixture.h"
#include "families/QMA7720Fields.h"
#include "support/CatalogueCheck.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Builds the digitiser for each board and list setting and holds its register map, field catalogue
// and transfers to tables of expected values. Build comes first in a test or loop pass, because
// the device, its database and the simulated chip are looked up from the fixture afterwards. The
// transfer tests go through the shadow: a field is set, packed into register bytes, marked and
// written, and then the bus log and the chip are compared. Reading Events() also empties it, so a
// bare call drops traffic that a later comparison should not see.
constexpr DWORD kExtendedRegs[] = {0x17, 0x18, 0x23, 0x24, 0x25, 0x27, 0x29, 0x2F, 0x30};

// Register names are padded with spaces, so the expected text has to be as well: "BLU FINE GAIN"
// has 13 characters and gets 12 spaces at width 25. A name already that long comes back unchanged.
std::string Padded(const char* name, std::size_t width)
{
    std::string text = name;
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// The register of the first catalogue row of a field, and its bit there.
std::pair<DWORD, DWORD> WhereIs(const CRegDB& db, DWORD field)
{
    for (DWORD row = 0; row < db.GetEntryCount(); ++row)
        if (const DWORD* w = db.GetRow(row); w[CRegDB::kColFadr] == field)
            return {w[CRegDB::kColRadr], w[CRegDB::kColRpos]};
    // No row carries the field: this register number is one no comparison here expects, so a
    // missing field fails the register check.
    return {0xFFFFFFFF, 0};
}

struct Variant {
    bool dvb;
    bool extended;
};
constexpr Variant kVariants[] = {{true, false}, {true, true}, {false, false}, {false, true}};

std::string Name(const Variant& v)
{
    return std::string(v.dvb ? "DVB board" : "other board") + (v.extended ? ", extended" : "");
}

} // namespace

TEST_F(DigitiserTest, TheMapFollowsTheBoardAndTheExtendedLists)
{
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(Name(v));
        Build(v.dvb, v.extended);
        // The difference of nine is the length of kExtendedRegs, and the loop below checks that
        // those nine are the ones that come and go.
        EXPECT_EQ(device->GetDefinedCount(), v.extended ? 50u : 41u);
        for (DWORD reg : kExtendedRegs)
            EXPECT_EQ(device->Record(reg).IsDefined(), v.extended) << reg;

        std::string name;
        device->GetRegName(&name, 0x08, kBankDirect);
        EXPECT_EQ(name, v.dvb ? Padded("RED(2) FINE GAIN", 28) : Padded("BLU FINE GAIN", 25));
        device->GetRegName(&name, 0x09, kBankDirect);
        EXPECT_EQ(name, v.dvb ? Padded("GRN    FINE GAIN", 28) : Padded("GRN FINE GAIN", 25));
        device->GetRegName(&name, 0x11, kBankDirect);
        EXPECT_EQ(name, Padded("SYNC SEPERATOR THRESHOLD", 28));

        // The red fine gain field reaches the red channel on either board;
        // the per-channel bits of 0x2D, 0x2A and 0x10 run the other way.
        const CRegDB& db = *device->GetRegDB();
        EXPECT_EQ(WhereIs(db, 0).first, v.dvb ? 0x08u : 0x0Au);
        // Fields 18, 21 and 24 lead their groups of three and 20 closes the first one, so on the
        // DVB board 18 sits at bit 2 and 20 at bit 0, and on the other board the two swap.
        for (DWORD field : {18u, 21u, 24u})
            EXPECT_EQ(WhereIs(db, field).second, v.dvb ? 2u : 0u) << field;
        EXPECT_EQ(WhereIs(db, 20).second, v.dvb ? 0u : 2u);
    }
}

TEST_F(DigitiserTest, RegistersKeepTheirAccessMaskGroupAndDefault)
{
    Build(false);
    // 0x01 and 0x02 share group 0 and together hold one divider: defaults 0x69 and 0xD0 join to
    // 0x69D, or 1693, with mask 0xF0 leaving only the top half of 0x02 in use. The other rows
    // belong to no group, shown as -1.
    const struct {
        DWORD reg;
        BYTE access, mask;
        int group;
        BYTE defaultValue;
    } rows[] = {
        {0x00, 0x02, 0xFF, -1, 0x00}, {0x01, 0x83, 0xFF, 0, 0x69}, {0x02, 0x83, 0xF0, 0, 0xD0},
        {0x14, 0x02, 0xFF, -1, 0x00}, {0x16, 0x03, 0xFF, -1, 0x00}, {0x1A, 0x83, 0x05, -1, 0x00},
        {0x1B, 0x83, 0xFF, -1, 0x55}, {0x1C, 0x83, 0x0F, -1, 0x05}, {0x2E, 0x03, 0x80, -1, 0x00},
    };
    for (const auto& r : rows) {
        const CRegRecord& record = device->Record(r.reg);
        EXPECT_EQ(record.GetAccess(), r.access) << r.reg;
        EXPECT_EQ(record.GetMask(), r.mask) << r.reg;
        EXPECT_EQ(record.GetGroup(), r.group) << r.reg;
        EXPECT_EQ(record.GetDefault(), r.defaultValue) << r.reg;
    }
    EXPECT_EQ(device->GetGroupCount(), 1u);
}

TEST_F(DigitiserTest, TheCatalogueIsSoundOnEachBoardAndMode)
{
    // Every field some page binds: Gain and Offset 0-11 and 67-70, PLL 12,
    // 13 and 59-66, Clamp Control 14, 15, 18-28, 57, 58, Output 16, 17,
    // 43-47, Input Mux 29-42, Status 48-56.
    std::vector<DWORD> pageFields(71);
    std::iota(pageFields.begin(), pageFields.end(), 0u);
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(Name(v));
        Build(v.dvb, v.extended);
        const CRegDB& db = *device->GetRegDB();
        const CCatalogueReport report = CheckCatalogue(db, *device, pageFields);
        // Four rows more than fields: 3, 4, 5 and 12 are spread over two rows each, and the rest
        // have one.
        EXPECT_EQ(report.rows, 75u);
        EXPECT_EQ(report.fields, 71u);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the faults themselves.
        EXPECT_EQ(report.faults, std::vector<std::string>{});
        EXPECT_EQ(report.maskedOut, std::vector<CMaskedOutBits>{});
        // The entry order: fields 12 to 17 and 27 to 70, then the channels.
        std::vector<DWORD> order;
        for (DWORD row = 0; row < db.GetEntryCount(); ++row)
            order.push_back(db.GetRow(row)[CRegDB::kColFadr]);
        std::vector<DWORD> expected = {12, 12, 13, 14, 15, 16, 17};
        for (DWORD field = 27; field <= 70; ++field)
            expected.push_back(field);
        for (DWORD field : {0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9, 10, 11, 21, 22, 23, 24, 25, 26, 18, 19, 20})
            expected.push_back(field);
        EXPECT_EQ(order, expected);
        EXPECT_EQ(db.GetRow(0)[CRegDB::kColRadr], 0x02u); // a wide field's low part first
        std::vector<std::pair<DWORD, DWORD>> readOnly;
        for (DWORD row = 0; row < db.GetEntryCount(); ++row)
            if (const DWORD* w = db.GetRow(row); w[CRegDB::kColRdwr] == 0)
                readOnly.emplace_back(w[CRegDB::kColFadr], w[CRegDB::kColRadr]);
        EXPECT_EQ(readOnly, (std::vector<std::pair<DWORD, DWORD>>{
                                {48, 0x14}, {49, 0x14}, {50, 0x14}, {51, 0x14}, {52, 0x14}, {53, 0x14},
                                {54, 0x14}, {55, 0x14}, {56, 0x00}}));
        const DWORD* indirect = device->GetIndDataXfer()->GetFieldMap(); // the second database: empty
        ASSERT_NE(indirect, nullptr);
        // The table is walked raw, a stride at a time, up to the end marker in the field column;
        // ASSERT stops at the first row that is not blank.
        for (DWORD row = 0; indirect[row * CRegDB::kRowStride + CRegDB::kColFadr] != CRegDB::kEndMarker; ++row)
            ASSERT_EQ(indirect[row * CRegDB::kRowStride + CRegDB::kColRdwr], CRegDB::kBlank) << row;
        EXPECT_EQ(Shadow().GetFieldMap(), device->GetFieldTable());
    }
}

TEST_F(DigitiserTest, TheDividerSpansTwoRegistersWrittenTogether)
{
    Build(true);
    // Only bytes read from the chip are written back around the field.
    EXPECT_EQ(Shadow().ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, false), 0);
    Events();
    // 0xABC splits into 0xAB for 0x01 and 0xC for the top half of 0x02, which makes 0xC0.
    Shadow().SetField(QMA7720Field::kDivider, 0xABC);
    Shadow().FieldsToRegisters();
    Shadow().MarkRegisterGroupsDirty();
    EXPECT_EQ(Shadow().WriteRegisters(kBankDirect, CDataXfer::kOpWritable, 1), 0);
    // With multi-byte transfer off, each register gets its own start, sub-address and stop.
    EXPECT_EQ(Events(), "S B8a 01a ABa P S B8a 02a C0a P");
    EXPECT_EQ(chip->GetRegister(0x01), 0xAB);
    EXPECT_EQ(chip->GetRegister(0x02), 0xC0);

    // The other way: what the chip holds comes back as one number.
    chip->SetRegister(0x01, 0x54);
    chip->SetRegister(0x02, 0x00);
    EXPECT_EQ(Shadow().ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, false), 0);
    Shadow().MarkAllDirty();
    Shadow().RegistersToFields();
    // 0x54 and the top half of 0x00 join to 0x540, which is 1344.
    EXPECT_EQ(Shadow().GetField(QMA7720Field::kDivider), 1344u);
}

TEST_F(DigitiserTest, TitleAddressModeTransfersAndSheet)
{
    Build(false);
    EXPECT_EQ(device->GetRegMapTitle(), "QMA7720 (0xB8) Register Map");
    EXPECT_EQ(device->GetAddrMode(), 2u);
    EXPECT_FALSE(device->HasIndirect());
    EXPECT_FALSE(device->GetMultiByteXfer());
    device->ToggleMultiByteXfer();
    EXPECT_TRUE(device->GetMultiByteXfer());
    EXPECT_EQ(Shadow().ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, false), 0);
    Events();
    Shadow().SetField(QMA7720Field::kDivider, 0x123);
    Shadow().FieldsToRegisters();
    Shadow().MarkRegisterGroupsDirty();
    EXPECT_EQ(Shadow().WriteRegisters(kBankDirect, CDataXfer::kOpWritable, 1), 0);
    // The sub-address is sent once and both bytes follow it: 0x123 gives 0x12 and 0x30.
    EXPECT_EQ(Events(), "S B8a 01a 12a 30a P"); // one burst now

    ASSERT_NE(device->GetPropSheet(), nullptr);
    EXPECT_EQ(Sheet().GetCaption(), "QMA7720 (0xB8) Property Sheets");
    EXPECT_EQ(Sheet().GetPageCount(), 6u);
    EXPECT_EQ(device->GetPage(3), &Sheet().GainOffsetPage());
    EXPECT_EQ(device->GetPage(6), nullptr);
    EXPECT_EQ(Sheet().GetRegDB(), device->GetRegDB());
}
