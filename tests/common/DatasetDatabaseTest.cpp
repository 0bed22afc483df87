// The dataset database header and the database built into the program:
// its layout byte by byte, and a header file too short to hold a header.
#include "cmdfile/DataHdr.h"
#include "common/BuiltinDatabase.h"
#include "common/ByteOrder.h"
#include "common/FileBuf.h"
#include "common/Hdr.h"
#include "common/DialogTemplate.h"
#include "res/CommonIds.h"
#include "shell/BinFormat.h"
#include "support/TestContext.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Compares the database that BuiltinDatabase returns, and the classes that read its headers, with
// values written out here. The path through the data is the one a reader takes: the database
// header gives the offset of each dataset, a dataset header stands at that offset, and one or two
// records follow it. The sizes must chain, each dataset ending where the next begins. The last two
// tests give CHdr other input: files cut to 300 and 260 bytes, and a table read under the old
// format.
TEST(BuiltinDatabaseTest, HeaderGivesSizeCountAndOffsets)
{
    CTestContext test;
    const std::vector<BYTE>& db = BuiltinDatabase();
    // This has to hold before anything is parsed: ParseHeader gets a pointer without a length and
    // can't tell where the data ends.
    ASSERT_EQ(db.size(), 3477u);
    CHdr hdr;
    hdr.ParseHeader(db.data());
    EXPECT_EQ(hdr.GetTotalSize(), 3477u);
    EXPECT_EQ(hdr.GetDatasetCount(), 12);
    // The first offset is the header's own size, 5 + 64 * 4 = 261. The steps are 264 for a dataset
    // with one record and 276 for one with two, and the last dataset ends at 3213 + 264 = 3477.
    const DWORD offsets[] = {261, 525, 789, 1053, 1317, 1593, 1869, 2145, 2421, 2685, 2949, 3213};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(hdr.GetRecordOffset(i), offsets[i]) << i;
    // The table has 64 slots, and those past the twelve datasets hold 0.
    for (int i = 12; i < 64; ++i)
        EXPECT_EQ(hdr.GetRecordOffset(i), 0u) << i;
}

// What one built-in dataset should contain. A second value other than 0 also means a second
// record, which makes the dataset 12 bytes longer.
struct CDatasetCase {
    const char* name;
    const char* row; // the first record's registers 0x5B..0x7E, as hex
    BYTE second;     // the value for 0x61, 0 for none
};

// Turns text such as "39 B7" into the bytes 0x39 and 0xB7. Digits must come in pairs, because the
// pointer moves on by two after each byte; std::stoi throws on text that does not start with a hex
// digit.
std::vector<BYTE> Hex(const char* text)
{
    std::vector<BYTE> out;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out.push_back(static_cast<BYTE>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

constexpr const char* kA = "39 B7 BA BA 44 20 0D 44 1F 7C F0 21 00 00 00 00 12 00 40 F6 00 C0 89 39 61 08 90 00 EC 8C 60 0C 06 06 22 0E";
constexpr const char* kB = "09 75 B8 B8 36 20 0D BA 55 55 55 25 A5 50 A5 50 14 24 40 EC 00 DF BF BF 50 08 90 00 E3 E5 50 0C 06 06 22 0E";
constexpr const char* kC = "20 9A BC BC 40 20 0E 41 CB 8A 09 2A A2 2A A2 2A 14 00 00 0A 01 80 5F 5F 61 08 90 00 02 A4 61 70 05 35 22 0E";
constexpr const char* kD = "20 9A BC BC 40 20 0E C1 0C 8C 79 26 A2 2A A2 2A 14 00 00 36 01 80 5F 5F 61 08 90 00 2A 2C 71 70 05 35 22 0E";

// Listed in database order, as the test uses the index both for the offset table and for the
// number stored in the dataset. Names are compared exactly, so the double spaces in some of them
// matter.
const CDatasetCase kCases[] = {
    {"QME1205: (M)NTSC with ITU-R BT.601 sampling", kA, 0},
    {"QME1205: (M)NTSC with square pixel sampling", kB, 0},
    {"QME1205: (BDGHIN)PAL with ITU-R BT.601 sampling", kC, 0},
    {"QME1205:  (BDGHIN)PAL with square pixel sampling", kD, 0},
    {"QME1205: (M)PAL with ITU-R BT.601 sampling", kA, 0x25},
    {"QME1205: (M)PAL  with square pixel sampling", kB, 0x25},
    {"QME1205: (Combination-N)PAL with ITU-R BT.601 sampling", kC, 0x06},
    {"QME1205: (Combination-N)PAL with square pixel sampling", kD, 0x06},
    {"QME1205: NTSC 4.43 with ITU-R BT.601 sampling", kA, 0},
    {"QME1205: NTSC 4.43 with square pixel sampling", kB, 0},
    {"QME1205: SECAM with ITU-R BT.601 sampling", kC, 0},
    {"QME1205:  SECAM with square pixel sampling", kD, 0},
};

TEST(BuiltinDatabaseTest, EveryDatasetHoldsItsHeaderAndEncoderRecords)
{
    CTestContext test;
    const std::vector<BYTE>& db = BuiltinDatabase();
    CHdr hdr;
    hdr.ParseHeader(db.data());
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const CDatasetCase& c = kCases[i];
        const BYTE* ds = db.data() + hdr.GetRecordOffset(i);
        // ParseHeader works on a copy of just the header bytes, so the built-in data stays
        // untouched.
        std::vector<BYTE> raw(ds, ds + CDataHdr::kHeaderSize);
        CDataHdr dh;
        dh.ParseHeader(raw.data());
        EXPECT_EQ(dh.GetName(), c.name);
        EXPECT_EQ(ds[4], i);
        // The rest of the name field must be zero. A name of 45 characters leaves bytes 51 to 150
        // to check.
        for (int b = 6 + static_cast<int>(std::string(c.name).size()); b < 151; ++b)
            ASSERT_EQ(ds[b], 0) << "header byte " << b;
        EXPECT_EQ(dh.GetRecordCount(), c.second ? 2 : 1);
        EXPECT_EQ(dh.GetDatasetSize(), c.second ? 276u : 264u);
        // The last dataset has no successor, so it must end at the total size. For the first, 261
        // + 264 = 525, the second offset.
        const DWORD next = i < 11 ? hdr.GetRecordOffset(i + 1) : 3477u;
        EXPECT_EQ(hdr.GetRecordOffset(i) + dh.GetDatasetSize(), next);

        const BYTE* rec = ds + CDataHdr::kHeaderSize;
        // 11 bytes of record head and 100 of data make 111.
        EXPECT_EQ(GetLe32(rec), 111u);
        EXPECT_EQ(GetLe16(rec + 4), 0);
        EXPECT_EQ(rec[6], 0);
        EXPECT_EQ(rec[7], 4);
        EXPECT_EQ(GetLe16(rec + 8), 100);
        EXPECT_EQ(rec[10], 0x3A);
        // The 100 values start at register 0x3A. The row for 0x5B begins at index 0x5B - 0x3A = 33
        // and fills up to index 68; apart from the first value, the others are 0.
        std::vector<BYTE> regs(100, 0);
        regs[0] = 0x0F;
        const std::vector<BYTE> row = Hex(c.row);
        ASSERT_EQ(row.size(), 36u);
        std::copy(row.begin(), row.end(), regs.begin() + (0x5B - 0x3A));
        EXPECT_EQ(std::vector<BYTE>(rec + 11, rec + 111), regs);
        if (c.second) {
            // The second record follows the first directly: 11 + 1 = 12 bytes long, number 1, one
            // value for register 0x61. It comes after the first record's value for that register,
            // so the order of the two matters.
            const BYTE* two = rec + 111;
            const BYTE expected[] = {12, 0, 0, 0, 1, 0, 0, 4, 1, 0, 0x61, c.second};
            EXPECT_EQ(std::vector<BYTE>(two, two + 12), std::vector<BYTE>(expected, expected + 12));
        }
    }
}

TEST(BuiltinDatabaseTest, HeaderFromFileAndShortFile)
{
    CTestContext test;
    const std::vector<BYTE>& db = BuiltinDatabase();
    const std::string good = test.dir.filePath("db.bin").toStdString();
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before it is opened below. 300 bytes hold the whole 261-byte header.
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(db.data()), 300);
    CFileBuf file(64);
    ASSERT_TRUE(file.Open(good, CFileBuf::modeRead));
    // The file is moved off its start on purpose: the header must still be read from byte 0.
    file.Seek(100, CFileBuf::begin);
    CHdr hdr;
    EXPECT_EQ(hdr.InputFromBinaryFile(&file), 0);
    // The offset comes straight from the table, although this file ends at byte 300.
    EXPECT_EQ(hdr.GetRecordOffset(11), 3213u);

    const std::string shortFile = test.dir.filePath("short.bin").toStdString();
    // 260 bytes is one short of the header, the closest a file can come and still fail.
    std::ofstream(shortFile, std::ios::binary).write(reinterpret_cast<const char*>(db.data()), 260);
    CFileBuf shortBuf(64);
    ASSERT_TRUE(shortBuf.Open(shortFile, CFileBuf::modeRead));
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    EXPECT_EQ(hdr.InputFromBinaryFile(&shortBuf), -1);
    ASSERT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(test.ui.TextsSoFar()[0], "CHdr::InputFromBinaryFile()->Database header read failed.");
    test.ExpectScriptDone();
}

TEST(BuiltinDatabaseTest, OldFormatHeaderHoldsSixteenSlots)
{
    CTestContext test;
    CBinFormat format;
    // ParseHeader learns the layout from the format in the context, so that has to be set before
    // the call.
    format.SetNewFormat(false);
    test.context.SetBinFormat(&format);
    // Twenty slots are filled with 1000 to 1019. Slot 16 therefore holds 1016 in the buffer, and
    // reading it as 0 shows that the old layout stops after slot 15.
    std::vector<BYTE> header(CHdr::kNewHeaderSize, 0);
    for (DWORD i = 0; i < 20; ++i)
        PutLe32(header.data() + 5 + 4 * i, 1000 + i);
    CHdr hdr;
    hdr.ParseHeader(header.data());
    EXPECT_EQ(hdr.GetRecordOffset(15), 1015u);
    EXPECT_EQ(hdr.GetRecordOffset(16), 0u);
    // format is destroyed before test, so the context must let go of the pointer first.
    test.context.SetBinFormat(nullptr);
}

} // namespace
