// The bit-field database: its fresh layout, loading and amending a
// catalogue, look-ups by field and by name, and the dump.
#include "device/RegDB.h"
#include "common/DialogTemplate.h"
#include "res/CommonIds.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using Row = std::array<DWORD, CRegDB::kRowStride>;

// All bits set, which is -1 when read as signed.
constexpr DWORD kNone = 0xFFFFFFFF;
// The columns are access, field number, position in the field, width, register and position in the
// register, in the order the dump prints them.
constexpr Row kBlankRow{kNone, 0, 0, 8, 0, 0};
// Differs from a blank row only in its second column: a blank row has field number 0 there, the
// end marker all ones.
constexpr Row kEndRow{kNone, kNone, 0, 8, 0, 0};

// Copies the row into an array so that a test can compare all six words at once. The row must be
// at most 1023, as GetRow() returns null beyond that and the copy does not check.
Row RowOf(const CRegDB& db, DWORD row)
{
    const DWORD* words = db.GetRow(row);
    Row out{};
    std::copy(words, words + CRegDB::kRowStride, out.begin());
    return out;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the \r\n endings as written, so they can be compared. A file that cannot
    // be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RegDBTest : public ::testing::Test {
protected:
    void TearDown() override { test.ExpectScriptDone(); }

    // A small catalogue: field 5 in bits 3-5 of 0x12, field 9 split over
    // 0x20 and 0x21, field 4 a read-only bit.
    void LoadCatalogue()
    {
        // Rewinding first makes the fields land in rows 0 to 3 wherever the cursor stood. The end
        // marker then goes into row 4 and the entry count becomes 4, figures that the tests below
        // rely on.
        db.SeekEntry(CRegDB::kSeekFirst);
        db.SetField(1, 5, 0, 3, 0x12, 3, "FIELD_A");
        db.SetField(1, 9, 0, 8, 0x20, 0, "GAIN");
        // Continues GAIN: the same field number, bits 8 and 9 of the value, and no name of its
        // own.
        db.SetField(1, 9, 8, 2, 0x21, 0, "");
        db.SetField(0, 4, 0, 1, 0x30, 7, "Status");
        db.SetEndMarker();
    }

    // Declared before the database, so the context is there when the database is built and
    // outlives it.
    CTestContext test;
    CRegDB db;
};

TEST_F(RegDBTest, FreshDatabaseHasBlankRowsAndTheEndMarkerLast)
{
    // The table has 1024 rows, but the last is kept for the end marker, so 1023 can hold fields.
    EXPECT_EQ(db.GetEntryCount(), 1023u);
    EXPECT_EQ(db.GetCursor(), 0u);
    for (DWORD row = 0; row < 1023; ++row) {
        ASSERT_EQ(RowOf(db, row), kBlankRow) << row;
        ASSERT_EQ(db.GetName(row), "") << row;
    }
    EXPECT_EQ(RowOf(db, 1023), kEndRow);
    EXPECT_EQ(db.GetFieldTable(), db.GetRow(0));
    EXPECT_EQ(db.GetRow(1024), nullptr);
}

TEST_F(RegDBTest, LoadedRowsAreDumpedOneLineEachUpToTheEndMarker)
{
    db.SetField(1, 5, 0, 3, 0x12, 3, "");
    db.SetField(0, 1023, 8, 2, 0xFF, 7, "CHROMA_GAIN_HI");
    // Clearing writes a blank row at the cursor and steps on, just as SetField() does, which is
    // why three entries are counted.
    db.ClearField();
    db.SetEndMarker();
    EXPECT_EQ(db.GetEntryCount(), 3u);
    EXPECT_EQ(db.GetCursor(), 3u);
    EXPECT_EQ(RowOf(db, 0), (Row{1, 5, 0, 3, 0x12, 3}));
    EXPECT_EQ(RowOf(db, 3), kEndRow);

    const std::string path = test.dir.filePath("fields.txt").toStdString();
    // Field and register numbers are printed in hex: field 1023 appears as 03FF and register 0xFF
    // as 0FF.
    db.DumpToFile(path);
    // RDWR is printed signed, so the blank row shows -01.
    EXPECT_EQ(ReadFile(path), "0000:  RDWR=01  FADR=0005  FPOS=00  WIDTH=03  RADR=012  RPOS=3  NAME=\r\n"
                              "0001:  RDWR=00  FADR=03FF  FPOS=08  WIDTH=02  RADR=0FF  RPOS=7  NAME=CHROMA_GAIN_HI\r\n"
                              "0002:  RDWR=-01  FADR=0000  FPOS=00  WIDTH=08  RADR=000  RPOS=0  NAME=\r\n");
}

TEST_F(RegDBTest, DumpLinesAreCutAt256Characters)
{
    db.SetField(1, 1, 0, 8, 0, 0, std::string(400, 'N'));
    db.SetEndMarker();
    const std::string path = test.dir.filePath("long.txt").toStdString();
    db.DumpToFile(path);
    const std::string text = ReadFile(path);
    // With fewer than two characters, size() - 2 below would wrap round and substr() would throw,
    // so the test stops here instead.
    ASSERT_GE(text.size(), 2u);
    // The cut applies to the text before the line ending: 256 characters plus \r\n make 258.
    EXPECT_EQ(text.size(), 256u + 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(RegDBTest, DumpToAFileThatCannotBeOpenedAddsNoMessageOfItsOwn)
{
    LoadCatalogue();
    // The directory "missing" is not created, so the open has to fail.
    const std::string path = test.dir.filePath("missing/fields.txt").toStdString();
    test.ui.AnswerModal(IDD_MESSAGE, IDOK); // the file class reports the failed open
    db.DumpToFile(path);
    ASSERT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_NE(test.ui.TextsSoFar()[0].find("Failed to open file"), std::string::npos);
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(RegDBTest, FieldWidthAddsTheRowsOfOneField)
{
    LoadCatalogue();
    // The argument is a row, not a field number. Widths are added from that row on for as long as
    // the field number stays the same.
    EXPECT_EQ(db.GetFieldWidth(1), 10u); // 8 + 2 over 0x20 and 0x21
    EXPECT_EQ(db.GetFieldWidth(2), 2u);  // from the second row on
    EXPECT_EQ(db.GetFieldWidth(0), 3u);
    EXPECT_EQ(db.GetFieldWidth(3), 1u); // the last entry stops at the entry count
    EXPECT_EQ(db.GetFieldWidth(4), 0u); // the end marker is no field
    EXPECT_EQ(db.GetFieldWidth(5000), 0u);
}

TEST_F(RegDBTest, FindFieldNeedsTheSameFieldAndBitPosition)
{
    LoadCatalogue();
    EXPECT_TRUE(db.FindField(9, 8));
    // A hit leaves the cursor on the row found, a miss on the entry count, here 4, where the end
    // marker stands.
    EXPECT_EQ(db.GetCursor(), 2u);
    EXPECT_FALSE(db.FindField(5, 1)); // field 5 exists only with FPOS 0
    EXPECT_EQ(db.GetCursor(), 4u);
    EXPECT_FALSE(db.FindField(kNone, 0)); // the end marker is not searched

    // A chip replaces one row and blanks another.
    ASSERT_TRUE(db.FindField(5, 0));
    db.SetField(1, 5, 0, 4, 0x13, 0, "FIELD_A");
    EXPECT_EQ(RowOf(db, 0), (Row{1, 5, 0, 4, 0x13, 0}));
    ASSERT_TRUE(db.FindField(4, 0));
    // The row is blanked in place, name included, and the rows are not closed up, so the entry
    // count stays 4.
    db.ClearField();
    EXPECT_EQ(RowOf(db, 3), kBlankRow);
    EXPECT_EQ(db.GetName(3), "");
    EXPECT_EQ(db.GetEntryCount(), 4u);
}

TEST_F(RegDBTest, FindFieldByNameComparesWholeNamesWithCase)
{
    LoadCatalogue();
    DWORD position = 99;
    // The field number is returned and the row goes out through the pointer: GAIN is field 9 in
    // row 1.
    EXPECT_EQ(db.FindFieldByName("GAIN", &position), 9);
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(db.FindFieldByName("Status", &position), 4);
    EXPECT_EQ(position, 3u);

    // One name differs in case, one is only the start of a stored name and one runs past it. None
    // of them may match.
    for (const char* name : {"status", "GAI", "GAIN_HI"}) {
        SCOPED_TRACE(name);
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        // Reset on each pass; otherwise the 4 left by the previous miss would satisfy the check
        // below.
        position = 99;
        EXPECT_EQ(db.FindFieldByName(name, &position), -1);
        EXPECT_EQ(position, 4u); // the entry count
        EXPECT_EQ(test.ui.TextsSoFar().back(), std::string("Bit field name not found: ") + name);
    }
}

TEST_F(RegDBTest, OutOfRangeFieldIndexIsRefusedWithAMessage)
{
    LoadCatalogue();
    db.SeekEntry(1);
    // Covers the first number past the top, the largest int and negative ones, so the check has to
    // hold at both ends.
    for (int fadr : {1024, 0x7FFFFFFF, -1, -5}) {
        SCOPED_TRACE(fadr);
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        db.SetField(1, fadr, 0, 8, 0x40, 0, "BAD");
        EXPECT_EQ(test.ui.TextsSoFar().back(), "CRegDB::SetField() -> nFldAdr out of range.");
        // A refused call changes neither the cursor nor the row under it, so the next valid
        // SetField() still replaces row 1.
        EXPECT_EQ(db.GetCursor(), 1u);
        EXPECT_EQ(RowOf(db, 1), (Row{1, 9, 0, 8, 0x20, 0}));
        EXPECT_EQ(db.GetName(1), "GAIN");
    }
    db.SetField(1, 1023, 0, 8, 0x40, 0, "TOP"); // the highest index is fine
    EXPECT_EQ(RowOf(db, 1), (Row{1, 1023, 0, 8, 0x40, 0}));
}

TEST_F(RegDBTest, SeekEntryRewindsAppendsOrMovesToARow)
{
    LoadCatalogue();
    // Appending puts the cursor on the end marker's row. The next field overwrites the marker, so
    // SetEndMarker() must be called again to close the table at five entries.
    db.SeekEntry(CRegDB::kSeekAppend);
    EXPECT_EQ(db.GetCursor(), 4u);
    db.SetField(1, 12, 0, 8, 0x50, 0, "EXTRA");
    db.SetEndMarker();
    EXPECT_EQ(db.GetEntryCount(), 5u);
    DWORD position = 0;
    EXPECT_EQ(db.FindFieldByName("EXTRA", &position), 12);
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(RowOf(db, 5), kEndRow);

    db.SeekEntry(CRegDB::kSeekFirst);
    EXPECT_EQ(db.GetCursor(), 0u);
    // The marker's row can be sought even though no field can be written there.
    db.SeekEntry(1023);
    EXPECT_EQ(db.GetCursor(), 1023u);
    db.SeekEntry(2);
    for (int bad : {1024, -3, -1000}) {
        // A position outside the table is ignored: the cursor stays at 2 and is not clamped to the
        // nearest row.
        db.SeekEntry(bad);
        EXPECT_EQ(db.GetCursor(), 2u) << bad;
    }
}

TEST_F(RegDBTest, TheEndMarkersRowIsNeverWrittenWithAField)
{
    // Row 1022 is the last that takes a field. Writing it moves the cursor to 1023, where the next
    // write is refused.
    db.SeekEntry(1022);
    db.SetField(1, 7, 0, 8, 0x10, 0, "LAST");
    EXPECT_EQ(db.GetCursor(), 1023u);

    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    db.SetField(1, 8, 0, 8, 0x11, 0, "OVER");
    EXPECT_EQ(test.ui.TextsSoFar().back(), "CRegDB::SetField() -> Table is full.");
    db.ClearField(); // no room either
    EXPECT_EQ(db.GetCursor(), 1023u);
    EXPECT_EQ(RowOf(db, 1023), kEndRow);
    EXPECT_EQ(db.GetName(1023), "");

    db.SetEndMarker();
    // The count comes from the cursor, not from the rows in use, so the 1022 blank rows before
    // LAST are counted too.
    EXPECT_EQ(db.GetEntryCount(), 1023u);
    EXPECT_EQ(RowOf(db, 1022), (Row{1, 7, 0, 8, 0x10, 0}));
}

TEST(RegDBMaskTest, MaskToWidthKeepsTheLowBits)
{
    // The edge cases are width 0, which keeps nothing, and widths of 32 and more, which return the
    // value whole. Shifting a DWORD by 32 or more is undefined in C++, so those widths cannot go
    // through a plain shift.
    const struct {
        DWORD value, n, expected;
    } cases[] = {{0x2AB, 10, 0x2AB}, {0x2AB, 8, 0xAB}, {0xFF, 1, 1}, {0xFF, 0, 0},
                 {0xFFFFFFFF, 31, 0x7FFFFFFF}, {0xFFFFFFFF, 32, 0xFFFFFFFF}, {0x1234, 40, 0x1234}};
    for (const auto& c : cases)
        EXPECT_EQ(CRegDB::MaskToWidth(c.value, c.n), c.expected) << c.value << " " << c.n;
}

} // namespace
