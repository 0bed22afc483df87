// Record images byte by byte, the dataset header, and the conversions and
// key-word tables the records share.
#include "cmdfile/Dataset.h"
#include "cmdfile/RecReset.h"
#include "cmdfile/RecSelect.h"
#include "cmdfile/RecTest.h"
#include "cmdfile/RecWait.h"
#include "cmdfile/RecWrInd.h"
#include "cmdfile/RecWrReg.h"
#include "res/CommonIds.h"
#include "common/DialogTemplate.h"
#include "shell/BinFormat.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The answers to message boxes are scripted before the call that raises them, and TearDown() fails
// a test that leaves one unused. Tests without a script check TextsSoFar() to show that no message
// came up.
class RecordTest : public ::testing::Test {
protected:
    void TearDown() override { test.ExpectScriptDone(); }
    CTestContext test;
};

// Builds a record from its line and writes it to an image. Serialize() gets the line a second time
// and must return the length the constructor worked out. The buffer is four bytes longer and
// filled with 0xEE, so its last byte can show an overrun; the extra bytes are cut off before the
// image is compared.
template <typename Record>
Bytes Serialized(const std::string& line, WORD index)
{
    Record record(line, index);
    Bytes image(record.GetLength() + 4, 0xEE);
    EXPECT_EQ(record.Serialize(image.data(), line), record.GetLength());
    EXPECT_EQ(image.back(), 0xEE) << "wrote past its length";
    image.resize(record.GetLength());
    return image;
}

TEST_F(RecordTest, WrRegImages)
{
    // The image holds the length in four bytes, index in two, type with flags, device, count in
    // two, sub-address and data, with numbers low byte first. Two data bytes give 11 + 2 = 13 =
    // 0x0D.
    EXPECT_EQ(Serialized<CRecWrReg>("WR_REG,VID_DEC,2,0X10,0X01,0X02", 3),
              (Bytes{0x0D, 0, 0, 0, 3, 0, 0x00, 0x02, 0x02, 0x00, 0x10, 0x01, 0x02}));
    // The type byte is 0 with two flags: 0x80 for a device given by address and 0x40 for an empty
    // sub-address field, which is stored as 0xFF. The index 0x102 is stored as 02 01.
    EXPECT_EQ(Serialized<CRecWrReg>("WR_REG,0X88,1,,0X55", 0x102),
              (Bytes{0x0C, 0, 0, 0, 0x02, 0x01, 0xC0, 0x88, 0x01, 0x00, 0xFF, 0x55}));
    // A count of 0 is allowed and leaves the 11 bytes before the data.
    EXPECT_EQ(Serialized<CRecWrReg>("WR_REG,VID_ENC#2,0,0X7F", 1), (Bytes{11, 0, 0, 0, 1, 0, 0x00, 5, 0, 0, 0x7F}));
}

TEST_F(RecordTest, WrRegReadsBackFromItsImage)
{
    const Bytes image = Serialized<CRecWrReg>("WR_REG,0X88,1,,0X55", 7);
    // The caller takes the two flags from byte 6 and passes them in. The index is also the
    // caller's: the record reports 42, not the 7 stored in the image.
    CRecWrReg record(image.data(), 42, (image[6] & CRec::kAddressFlag) != 0, (image[6] & CRec::kTypeFlag) != 0);
    EXPECT_EQ(record.GetLength(), 12u);
    EXPECT_EQ(record.GetRecordIndex(), 42);
    EXPECT_EQ(record.GetTypeByte(), 0);
    EXPECT_EQ(record.GetDevice(), 0x88);
    EXPECT_TRUE(record.IsDeviceAddress());
    EXPECT_TRUE(record.HasNoSubAddress());
    EXPECT_EQ(record.GetCount(), 1);
    // The data is not copied but points into the image, so the image has to outlive the record.
    EXPECT_EQ(record.GetData(), image.data() + 11);
}

TEST_F(RecordTest, WrRegLinesThatCannotMakeAWholeRecord)
{
    // A line that cannot be used still makes an object, and GetProblem() tells why; an empty text
    // means the record is whole. The row with 252 has no data bytes either, so it shows that the
    // limit is reported ahead of the mismatch.
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"WR_REG,VID_DEC,3,0X10,0X01", "WR_REG: the count is 3 but the line has 1 data bytes."},
        {"WR_REG,VID_DEC,1", "WR_REG: the line has no sub-address field."},
        {"WR_REG,VID_DEC,252,0X10", "WR_REG: a line carries at most 251 data bytes."},
        {"WR_REG,VID_DEC,1,0X10,0X01", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CRecWrReg record(c.line, 0);
        EXPECT_EQ(record.GetProblem(), c.problem);
    }
}

TEST_F(RecordTest, WrIndImages)
{
    const Bytes image = Serialized<CRecWrInd>("WR_IND,VID_DEC,1,0X00800614,0X2A", 2);
    // The 32-bit address follows the count, low byte first: 0x00800614 becomes 14 06 80 00. The
    // length is 10 + 4 + 1 = 15.
    EXPECT_EQ(image, (Bytes{15, 0, 0, 0, 2, 0, 0x14, 0x02, 1, 0, 0x14, 0x06, 0x80, 0x00, 0x2A}));
    CRecWrInd back(image.data(), 0, false);
    EXPECT_EQ(back.GetIndirectAddress(), 0x00800614u);
    EXPECT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetDevice(), 2);
    // Type 0x14 with the address flag 0x80 gives 0x94.
    EXPECT_EQ(Serialized<CRecWrInd>("WR_IND,0X5C,1,0X00800614,0X2A", 0)[6], 0x94);
}

TEST_F(RecordTest, WaitResetAndSelectImages)
{
    // 500 is 0x1F4, stored as F4 01. Byte 7 is 2 although the line names no device.
    EXPECT_EQ(Serialized<CRecWait>("WAIT,500", 4), (Bytes{10, 0, 0, 0, 4, 0, 0x0D, 0x02, 0xF4, 0x01}));
    // Without a time the record stores 100 (0x64), and a trailing comma with nothing after it
    // counts as no time.
    EXPECT_EQ(Serialized<CRecReset>("RESET,VID_DEC", 1), (Bytes{10, 0, 0, 0, 1, 0, 0x0E, 0x02, 0x64, 0x00}));
    EXPECT_EQ(Serialized<CRecReset>("RESET,VID_DEC,", 1), (Bytes{10, 0, 0, 0, 1, 0, 0x0E, 0x02, 0x64, 0x00}));
    EXPECT_EQ(Serialized<CRecReset>("RESET,0X5C,0X10", 2), (Bytes{10, 0, 0, 0, 2, 0, 0x8E, 0x5C, 0x10, 0x00}));
    EXPECT_EQ(Serialized<CRecSelect>("SELECT,VID_DEC,3", 5), (Bytes{9, 0, 0, 0, 5, 0, 0x16, 0x02, 0x03}));
    EXPECT_EQ(Serialized<CRecSelect>("SELECT,0X5C,1", 5)[6], 0x16) << "a number sets no address flag";

    const Bytes reset = Serialized<CRecReset>("RESET,0X5C,0X10", 2);
    CRecReset back(reset.data(), 9, true);
    EXPECT_EQ(back.GetTime(), 0x10);
    EXPECT_TRUE(back.IsDeviceAddress());
    // The image is a temporary that lives to the end of the full expression, long enough for
    // GetTime() to be called on a record that was read from it.
    EXPECT_EQ(CRecWait(Serialized<CRecWait>("WAIT,500", 4).data(), 0).GetTime(), 500);
    EXPECT_EQ(CRecSelect(Serialized<CRecSelect>("SELECT,VID_DEC,3", 5).data(), 0).GetDecoder(), 3);
}

TEST_F(RecordTest, TestImageKeepsItsPayloadAsWritten)
{
    std::string line = "TEST,0X5C,0X000F0104,44";
    Bytes payload;
    for (int i = 0; i < 44; ++i) {
        // The largest value is 43 * 5 = 215, so each fits a byte and no two are alike; a swapped
        // or shifted byte would show.
        payload.push_back(static_cast<BYTE>(i * 5));
        line += ',';
        line += std::to_string(i * 5);
    }
    Bytes image = Serialized<CRecTest>(line, 6);
    // The length is 12 + 44 = 56, the type 0x15 with the address flag is 0x95, and the id 0xF0104
    // is stored low byte first.
    Bytes expected = {56, 0, 0, 0, 6, 0, 0x95, 0x5C, 0x04, 0x01, 0x0F, 0x00};
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(image, expected);
    CRecTest back(image.data(), 0, true);
    EXPECT_EQ(back.GetTestId(), 0xF0104u);
    EXPECT_EQ(back.GetPayloadLength(), 44);
    EXPECT_EQ(back.GetPayload(), image.data() + 12);
    // The count has to be 44 and also has to match the number of data bytes; each rule has its own
    // message.
    EXPECT_EQ(CRecTest("TEST,VID_DEC,1,43", 0).GetProblem(), "TEST: the payload is 43 bytes; a test reads 44.");
    EXPECT_EQ(CRecTest("TEST,VID_DEC,1,44,1,2", 0).GetProblem(), "TEST: the count is 44 but the line has 2 data bytes.");
}

TEST_F(RecordTest, TokensResolveAgainstTheirTables)
{
    // The result tells a word (0) from a number (1), and the value comes back through the last
    // argument. DCA and DCB consist of hex digits but have no 0X prefix, so they are looked up as
    // words; 92 is decimal and equals 0X5C.
    const struct {
        const char* word;
        int table;
        int result;
        BYTE value;
    } cases[] = {
        {"VID_DEC", 0, 0, 2},  {"VID_DEC#2", 0, 0, 3}, {"0X5C", 0, 1, 0x5C}, {"DCA", 0, 0, 10},
        {"DCB", 0, 0, 4},      {"QMA7720#2", 0, 0, 11}, {"PLD5521", 1, 0, 14}, {"MEM3", 2, 0, 4},
        {"HEX20", 3, 0, 2},    {"92", 0, 1, 92},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        BYTE out = 0;
        EXPECT_EQ(CRec::ResolveToken(c.word, c.table, out), c.result);
        EXPECT_EQ(out, c.value);
    }
    EXPECT_TRUE(test.ui.TextsSoFar().empty());
}

TEST_F(RecordTest, UnknownWordsAreReportedAndBecome255)
{
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    BYTE out = 0;
    // An unknown word returns 0 just as a known one does. A caller can tell them apart by the
    // value 255, not by the result.
    EXPECT_EQ(CRec::ResolveToken("VID_DEC#3", 0, out), 0);
    EXPECT_EQ(out, 255);
    out = 0;
    EXPECT_EQ(CRec::ResolveToken("", 2, out), 0);
    EXPECT_EQ(out, 255);
    EXPECT_EQ(test.ui.TextsSoFar(),
              (std::vector<std::string>{"Unrecognized key word: VID_DEC#3", "Unrecognized key word: <Null String>"}));
}

TEST_F(RecordTest, NumericArguments)
{
    // The values fit in 8 bits, so the same rows serve the three overloads, which the type of the
    // second argument selects.
    const struct {
        const char* text;
        DWORD value;
    } cases[] = {{"0X1F", 31}, {"31", 31}, {"0", 0}, {"+7", 7}, {"-0", 0}, {"0XFF", 0xFF}, {"255", 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DWORD wide = 7;
        CDataset::ConvertParameter(c.text, wide);
        EXPECT_EQ(wide, c.value);
        WORD middle = 7;
        CDataset::ConvertParameter(c.text, middle);
        EXPECT_EQ(middle, c.value);
        BYTE narrow = 7;
        CDataset::ConvertParameter(c.text, narrow);
        EXPECT_EQ(narrow, c.value);
    }
    DWORD wide = 0;
    // The largest value of each width must still convert; one more is refused in the test of
    // numbers too wide below.
    CDataset::ConvertParameter("0XFFFFFFFF", wide);
    EXPECT_EQ(wide, 0xFFFFFFFFu);
    WORD middle = 0;
    CDataset::ConvertParameter("65535", middle);
    EXPECT_EQ(middle, 0xFFFF);
    EXPECT_TRUE(test.ui.TextsSoFar().empty());
}

// A negative number within its field's width is taken as its two's-complement
// bit pattern, down to the lowest value the width holds.
TEST_F(RecordTest, NegativeNumbersAreTheirBitPatternInTheField)
{
    // -128 is the lowest value of 8 bits, and the wider fields extend its sign: 0x80, 0xFF80,
    // 0xFFFFFF80. The lowest values of 16 and 32 bits follow separately, since they do not fit the
    // narrower fields.
    const struct {
        const char* text;
        BYTE narrow;
        WORD middle;
        DWORD wide;
    } cases[] = {
        {"-1", 0xFF, 0xFFFF, 0xFFFFFFFF},
        {"-128", 0x80, 0xFF80, 0xFFFFFF80},
        {"-2", 0xFE, 0xFFFE, 0xFFFFFFFE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BYTE narrow = 7;
        WORD middle = 7;
        DWORD wide = 7;
        CDataset::ConvertParameter(c.text, narrow);
        CDataset::ConvertParameter(c.text, middle);
        CDataset::ConvertParameter(c.text, wide);
        EXPECT_EQ(narrow, c.narrow);
        EXPECT_EQ(middle, c.middle);
        EXPECT_EQ(wide, c.wide);
    }
    WORD middle = 7;
    CDataset::ConvertParameter("-32768", middle);
    EXPECT_EQ(middle, 0x8000);
    DWORD wide = 7;
    CDataset::ConvertParameter("-2147483648", wide);
    EXPECT_EQ(wide, 0x80000000u);
    EXPECT_TRUE(test.ui.TextsSoFar().empty());
}

TEST_F(RecordTest, ANumberTooWideForItsFieldDoesNotConvert)
{
    // Never cut to fit: 0x110 as a sub-address would write register 0x10.
    const struct {
        // Most rows lie just outside a width, such as 256 and -129 for 8 bits. The last two do not
        // fit in 64 bits either, so a conversion that goes through a 64-bit number has to notice
        // its own overflow.
        const char* text;
        int bits;
    } cases[] = {{"0X110", 8},         {"256", 8},        {"-129", 8},        {"0X10000", 16},
                 {"65536", 16},        {"-32769", 16},    {"0X100000000", 32}, {"-2147483649", 32},
                 {"4294967296", 32},   {"-99999999999999999999", 32},           {"0X1000000000000000000", 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.bits) + " bits");
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        BYTE narrow = 7;
        WORD middle = 7;
        DWORD wide = 7;
        if (c.bits == 8)
            CDataset::ConvertParameter(c.text, narrow);
        else if (c.bits == 16)
            CDataset::ConvertParameter(c.text, middle);
        else
            CDataset::ConvertParameter(c.text, wide);
        // Each case converts into one variable, and the other two must still hold 7.
        EXPECT_EQ(narrow, c.bits == 8 ? 0 : 7) << "the 8-bit form stores 0";
        EXPECT_EQ(middle, 7) << "the wider forms keep their value";
        EXPECT_EQ(wide, 7u);
        // Asserted first because back() on an empty list is undefined.
        ASSERT_FALSE(test.ui.TextsSoFar().empty());
        EXPECT_EQ(test.ui.TextsSoFar().back(), "CDataset::ConvertParameter()->Failed to convert numerical argument: " +
                                                   std::string(c.text) + " does not fit in " +
                                                   std::to_string(c.bits) + " bits.");
    }
}

TEST_F(RecordTest, ANumberThatDoesNotConvert)
{
    // One answer for each of the three conversions below, as each raises its own message.
    for (int i = 0; i < 3; ++i)
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    BYTE narrow = 7;
    WORD middle = 7;
    DWORD wide = 7;
    CDataset::ConvertParameter("VID_DEC", narrow);
    CDataset::ConvertParameter("", middle);
    CDataset::ConvertParameter("X", wide);
    // The overloads differ on failure: the 8-bit one sets its variable to 0, while the 16-bit and
    // 32-bit ones leave it as it was. A caller that reuses a variable would carry the old value
    // on.
    EXPECT_EQ(narrow, 0);
    EXPECT_EQ(middle, 7);
    EXPECT_EQ(wide, 7u);
    EXPECT_EQ(test.ui.TextsSoFar(),
              std::vector<std::string>(3, "CDataset::ConvertParameter()->Failed to convert numerical argument."));
}

TEST_F(RecordTest, ANumberWithTrailingCharactersDoesNotConvert)
{
    // Not the value of the leading digits.
    for (const char* text : {"0XZZ", "0X1G", "12AB", "0X", "-", "1 2", "0X10,"}) {
        SCOPED_TRACE(text);
        // Each text raises one message and needs one answer. 12AB is refused because hex digits
        // need the 0X prefix, and 0X or - alone has no digits.
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        DWORD wide = 7;
        CDataset::ConvertParameter(text, wide);
        EXPECT_EQ(wide, 7u);
        EXPECT_EQ(test.ui.TextsSoFar().back(), "CDataset::ConvertParameter()->Failed to convert numerical argument.");
    }
}

TEST_F(RecordTest, KeyWordsAndByteSwaps)
{
    // The position in the table is the type number stored in a record: SELECT is 22, the 0x16 of
    // its image. Moving a word would change the meaning of stored records. The search is
    // case-sensitive and gives -1 when it finds nothing.
    EXPECT_EQ(CDataset::FindKeyWord("WR_REG"), 0);
    EXPECT_EQ(CDataset::FindKeyWord("SELECT"), 22);
    EXPECT_EQ(CDataset::FindKeyWord("UNUSED_12"), 12);
    EXPECT_EQ(CDataset::FindKeyWord("wr_reg"), -1);
    EXPECT_EQ(CDataset::FindKeyWord("VERSION"), -1);
    EXPECT_EQ(CDataset::SwapBytes16(0x1234), 0x3412);
    EXPECT_EQ(CDataset::SwapBytes32(0x12345678), 0x78563412u);
}

TEST_F(RecordTest, OlderFormatRemapsDeviceCodes)
{
    CBinFormat format;
    // The remapping asks the format held in the context, so the context must have one before
    // RemapDevice() is called.
    test.context.SetBinFormat(&format);
    const BYTE stored[] = {0, 1, 2, 3, 4, 10};
    // In the newer format the codes pass unchanged. In the older one 1 and 3 become 10, 2 becomes
    // 4, and 0, 4 and 10 stay.
    const BYTE newForm[] = {0, 1, 2, 3, 4, 10};
    const BYTE oldForm[] = {0, 10, 4, 10, 4, 10};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CRec::RemapDevice(stored[i]), newForm[i]) << i;
    }
    format.SetNewFormat(false);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CRec::RemapDevice(stored[i]), oldForm[i]) << i;
    }
    const BYTE record[] = {12, 0, 0, 0, 0, 0, 0x00, 2, 1, 0, 0x10, 0x33};
    // The remapping is applied while a record is read from its image: the stored device 2 comes
    // out as 4.
    EXPECT_EQ(CRecWrReg(record, 0, false, false).GetDevice(), 4);
    // The format is a local and the context outlives it, so the pointer has to be taken back
    // before the test returns.
    test.context.SetBinFormat(nullptr);
}

TEST(DataHdr, ParsesTheStoredHeader)
{
    // The header takes 153 bytes, and a WR_REG record of 100 data bytes takes 11 + 100 = 111,
    // which gives the 264 (0x0108) set below.
    Bytes header(CDataHdr::kHeaderSize, 0);
    header[0] = 0x08; // 264 bytes: one WR_REG record of 100 data bytes
    header[1] = 0x01;
    header[4] = 3;
    header[5] = 4;
    // Byte 5 gives the name's length, so 4 cuts the name after NTSC. The x bytes behind it must
    // not appear, and GetNameChar(4) returns a zero character instead.
    std::memcpy(&header[6], "NTSCxxxx", 8);
    header[134] = 0x99;
    for (int i = 0; i < 8; ++i)
        header[135 + i] = static_cast<BYTE>(0x10 + i);
    // The record count is stored low byte first: 02 01 is 0x0102.
    header[151] = 0x02;
    header[152] = 0x01;
    CDataHdr parsed;
    EXPECT_EQ(parsed.ParseHeader(header.data()), 0);
    EXPECT_EQ(parsed.GetDatasetSize(), 264u);
    EXPECT_EQ(parsed.GetNameLength(), 4);
    EXPECT_EQ(parsed.GetName(), "NTSC");
    EXPECT_EQ(parsed.GetNameChar(3), 'C');
    EXPECT_EQ(parsed.GetNameChar(4), '\0');
    EXPECT_EQ(parsed.GetKeptByte(), 0x99);
    EXPECT_EQ(parsed.GetKeptValue(0), 0x10);
    EXPECT_EQ(parsed.GetKeptValue(7), 0x17);
    EXPECT_EQ(parsed.GetRecordCount(), 0x0102);

    header[5] = 200; // a length beyond the name's room stops at its end
    // The name has 128 bytes of room, from 6 to 133, and byte 134 already belongs to the next
    // field. Filling the room leaves no terminator, so the limit alone has to stop the name.
    std::memset(&header[6], 'N', 128);
    parsed.ParseHeader(header.data());
    EXPECT_EQ(parsed.GetName().size(), 128u);
}

} // namespace
