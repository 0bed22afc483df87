// Programming datasets on the simulated module: conversion into the dataset
// image, the processor's run of exactly those records, and every way a
// conversion or a run ends early.
#include "cmdfile/CmdFile.h"
#include "cmdfile/DataHdr.h"
#include "cmdfile/DatasetImage.h"
#include "cmdfile/ProcDset.h"
#include "common/DialogTemplate.h"
#include "device/DeviceManager.h"
#include "device/DeviceFixture.h"
#include "platform/UserException.h"
#include "res/CommonIds.h"
#include "shell/BinFormat.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The 8-bit bus address as it appears in the event strings, so a write to the decoder reads "S 88a
// ...". Addresses such as 0x8A and 0x8C have no chip in these tests and are not acknowledged.
constexpr BYTE kDecoder = 0x88;
constexpr BYTE kEncoder = 0x40;
// Rows of the configuration table. Family 2 stands in row 2 and family 4 in row 4, the same
// numbers the slot lookup in the fixture accepts.
constexpr int kDecoderRow = 2;
constexpr int kEncoderRow = 4;

// Fixture for the whole path of a dataset: text goes to a file, SendDatasetFromTextList converts
// it into the shared CDatasetImage, and RunDataset sends that image to the simulated bus. Expected
// bus traffic is one string: S is a start, P a stop, and each byte is followed by a for
// acknowledged or n for not acknowledged. User interface answers are queued before the call that
// asks for them.
class CmdFileRunTest : public BusTest {
protected:
    CmdFileRunTest()
    {
        // Start from an empty table, so that VID_ENC names nothing unless a test sets the encoder
        // row itself.
        test.ClearConfigRows();
        // Row, family, chip and bus address: VID_DEC now resolves to chip 1 at 0x88.
        test.config.SetRow(kDecoderRow, 2, 1, kDecoder);
        // Family 2 gets slot 0 and family 4 slot 1; -1 means that a family has no slot.
        // CIndirectManager below relies on slot 0 being the decoder's.
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : family == 4 ? 1 : -1; });
        decoder = AddChip(kDecoder);
    }

    std::string Path(const std::string& name) const { return test.Path(name); }
    void Load(const std::string& text)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Open reads the file.
        std::ofstream(Path("prog.cmd")) << text;
        cmd.Open(Path("prog.cmd"));
        cmd.Recount();
    }
    // Loads, converts and runs a dataset; the bus events it caused.
    std::string Program(const std::string& text, int dataset = 0)
    {
        Load(text);
        // Events returns what has happened since the last call and starts afresh. Dropping the
        // result here keeps earlier traffic out of the returned string.
        Events();
        // A conversion that returns false is not run, so the result then holds just what the
        // conversion itself caused on the bus.
        if (cmd.SendDatasetFromTextList(dataset))
            cmd.RunDataset(dataset);
        return Events();
    }

    // A dataset whose third line is `line`: converting it is refused with
    // `prompt`, and nothing of the dataset is sent.
    void ExpectRefused(const std::string& line, const std::string& prompt)
    {
        SCOPED_TRACE(line);
        Load("BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\n" + line + "\n");
        test.ui.AnswerPrompt(kPromptAbort);
        Events();
        EXPECT_THROW(cmd.SendDatasetFromTextList(0), CUserException);
        // Run in spite of the refusal: an image left half filled by the conversion would show up
        // here as the write of 0x11 to register 0x01.
        cmd.RunDataset(0);
        EXPECT_EQ(Events(), "") << "nothing of the dataset is sent";
        // Checked with ASSERT because back() on an empty list is undefined. It leaves just this
        // helper, so the caller goes on with its next case.
        ASSERT_FALSE(test.ui.ShownSoFar().empty());
        EXPECT_EQ(test.ui.ShownSoFar().back().text, prompt);
    }

    std::shared_ptr<CSimRegisterChip> decoder;
    CCmdFile cmd;
};

// What the report file holds after a run without TEST rows: the heading alone. Tests compare the
// whole file with it.
const char* const kReportHeading = "\t   I2C  DEFAULT TEST\r\n\r\nTest ID\t\t STATUS  VALUE\r\n";

TEST_F(CmdFileRunTest, ProgramWritesEveryRecordInFileOrder)
{
    // Covers a family name, a literal address, an empty register field (the data byte directly
    // follows the device address), a lower-case key word, a family without a configured device,
    // and a line ending in a comma, which continues on the next line.
    EXPECT_EQ(Program("BEGIN_DATASET\n"
                      "DATASET_NAME,\"first\"\n"
                      "WR_REG,VID_DEC,2,0x10,0x01,0x02\n"
                      "WR_REG,0x88,1,,0x55\n"
                      "dcid_pair,1\n"
                      "WR_REG,VID_ENC,1,0x00,0x01   // no encoder configured: nothing happens\n"
                      "WR_REG,VID_DEC,1,0x20,\n"
                      "  0x33\n"
                      "END_DATASET\n"),
              "S 88a 10a 01a 02a P S 88a 55a P S 88a 20a 33a P");
    // Two data bytes sent from register 0x10 land in 0x10 and 0x11, so the second one, 0x02, is
    // read back at 0x11.
    EXPECT_EQ(decoder->GetRegister(0x11), 0x02);
    EXPECT_EQ(decoder->GetRegister(0x20), 0x33);
    // The four WR_REG lines. The one for VID_ENC is counted although it sends nothing;
    // DATASET_NAME and dcid_pair make no record.
    EXPECT_EQ(CDatasetImage::Get().GetRecordCount(), 4u);
    EXPECT_EQ(ReadWholeFile(Path("prog.TXT")), kReportHeading);
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
    // Every wait cursor that was set has been taken back by the end of the run.
    EXPECT_EQ(test.ui.WaitCursorDepth(), 0);
}

// Lines stored files may hold: a long WR_MEM form that names its file and
// also carries data bytes (the file's payload goes, the bytes are not used),
// and negative numbers, taken as their bit pattern in the field.
TEST_F(CmdFileRunTest, StoredFormsOfWrMemAndNegativeNumbersRun)
{
    // Binary mode keeps the byte 0x0A from being expanded to a carriage return and line feed on
    // Windows.
    std::ofstream(Path("code.bin"), std::ios::binary) << "\x0A\x0B\x0C";
    // The count field says 2, yet all three bytes of code.bin go out after 7E. In an 8-bit field
    // -1 becomes FF and -128 becomes 80.
    EXPECT_EQ(Program("BEGIN_DATASET\n"
                      "WR_MEM,0x88,MEM0,2,0,BIN,code.bin,0x01,0x02\n"
                      "WR_REG,VID_DEC,1,0x10,-1\n"
                      "WR_REG,VID_DEC,1,0x11,-128\n"
                      "END_DATASET\n"),
              "S 88a 7Ea 0Aa 0Ba 0Ca P S 88a 10a FFa P S 88a 11a 80a P");
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
}

TEST_F(CmdFileRunTest, TheImageHoldsTheRecordsBackToBack)
{
    Load("BEGIN_DATASET\nDATASET_NAME,\"x\"\nWR_REG,VID_DEC,2,0x10,0x01,0x02\nWR_IND,VID_DEC,1,0x00800614,0x2A\n"
         "WR_REG,0x88,1,,0x55\nEND_DATASET\n");
    ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
    const CDatasetImage& image = CDatasetImage::Get();
    // A copy of exactly GetSize() bytes, so that a stray byte after the last record also fails the
    // comparison.
    const Bytes bytes(image.GetData(), image.GetData() + image.GetSize());
    // Numbers are stored low byte first. A record starts with its own length and has its data
    // count in bytes 8 and 9. WR_REG then has one register byte: 10 + 1 + 2 data bytes = 13, or
    // 0x0D. WR_IND has a four-byte address: 10 + 4 + 1 = 15, or 0x0F, with 0x00800614 stored as 14
    // 06 80 00. The empty register field of the last record is held as 0xFF, and byte 6 differs
    // too.
    EXPECT_EQ(bytes, (Bytes{0x0D, 0, 0, 0, 2, 0, 0x00, 0x02, 0x02, 0x00, 0x10, 0x01, 0x02,                  // WR_REG
                            0x0F, 0, 0, 0, 3, 0, 0x14, 0x02, 0x01, 0x00, 0x14, 0x06, 0x80, 0x00, 0x2A,    // WR_IND
                            0x0C, 0, 0, 0, 4, 0, 0xC0, 0x88, 0x01, 0x00, 0xFF, 0x55}));                   // WR_REG
    EXPECT_EQ(image.GetRecordCount(), 3u);
    EXPECT_EQ(image.GetDataset(), 0);
}

TEST_F(CmdFileRunTest, ARunSendsOnlyTheRecordsOfTheLastConversion)
{
    // The second dataset has no name and no END_DATASET: its one record
    // still runs, and none of the first dataset's bytes do.
    Load("BEGIN_DATASET\nDATASET_NAME,\"a\"\nWR_REG,VID_DEC,1,0x01,0x11\nWR_REG,VID_DEC,1,0x02,0x22\n"
         "WR_REG,VID_DEC,1,0x03,0x33\nEND_DATASET\nBEGIN_DATASET\nWR_REG,VID_DEC,1,0x04,0x44\n");
    ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
    // Replaces the image of dataset 0. There is one image for all datasets, which is why
    // RunDataset compares its argument with the dataset converted last.
    ASSERT_TRUE(cmd.SendDatasetFromTextList(1));
    Events();
    cmd.RunDataset(0);
    EXPECT_EQ(Events(), "") << "the image holds the other dataset";
    cmd.RunDataset(1);
    EXPECT_EQ(Events(), "S 88a 04a 44a P");
    cmd.RunDataset(1);
    EXPECT_EQ(Events(), "S 88a 04a 44a P") << "converted once, sent twice";
}

TEST_F(CmdFileRunTest, NackMidDatasetIsReportedAndTheRunGoesOn)
{
    // Without a queued answer the error report would have nothing to return; Continue lets the run
    // pass on to the third record.
    test.ui.AnswerErrorReport(kReportContinue);
    // No chip answers at 0x8A, so the transfer stops after the address byte: the register and data
    // bytes of that record never reach the bus.
    EXPECT_EQ(Program("BEGIN_DATASET\nWR_REG,VID_DEC,1,0x10,0x01\nWR_REG,0x8A,1,0x00,0x07\n"
                      "WR_REG,VID_DEC,1,0x20,0x33\nEND_DATASET\n"),
              "S 88a 10a 01a P S 8An P S 88a 20a 33a P");
    const auto shown = test.ui.ShownSoFar();
    // One failed record gives one report. ASSERT also guards the access to shown[0].
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, CScriptedUiServices::Kind::ErrorReport);
    EXPECT_EQ(shown[0].text, "Write, Dev=0x8A, Addr=0x00, Data=0x07 - NO ACKN: WR-DEV");
}

TEST_F(CmdFileRunTest, ExitProgramInTheErrorReportEndsTheSystem)
{
    test.ui.AnswerErrorReport(kExitProgram);
    Load("BEGIN_DATASET\nWR_REG,0x8A,1,0x00,0x07\nWR_REG,VID_DEC,1,0x20,0x33\n");
    ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
    Events();
    // The exit leaves RunDataset as an exception, so the decoder record after the failed one is
    // not sent.
    EXPECT_THROW(cmd.RunDataset(0), CProgramExit);
    EXPECT_EQ(Events(), "S 8An P");
}

TEST_F(CmdFileRunTest, AConversionThatStopsSendsNothing)
{
    // Each record spans eight lines (a line holds at most 255 characters),
    // so record 500, the first that does not fit, starts on line 4002.
    std::string big = "BEGIN_DATASET\n";
    for (int record = 0; record < 502; ++record) {
        big += "WR_REG,VID_DEC,251,0x00,\n";
        for (int line = 0; line < 7; ++line) {
            // Six lines of 40 bytes and one of 11 make the 251 that the count field promises; any
            // other sum would be refused for its count before the image is full.
            const int bytes = line < 6 ? 40 : 11;
            for (int i = 0; i < bytes; ++i)
                big += i + 1 < bytes ? "0x01," : "0x01";
            // A trailing comma joins a line to the next one, so the last line of a record must end
            // without it.
            big += line < 6 ? ",\n" : "\n";
        }
    }
    const std::string line3 = "\n" + Path("prog.cmd") + ", line 3";
    const std::string failed = "CDataset::ConvertParameter()->Failed to convert numerical argument." + line3;
    const struct {
        std::string text;
        std::string prompt;
    } cases[] = {
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWR_REG,VID_DEC,3,0x10,0x01\n",
         "WR_REG: the count is 3 but the line has 1 data bytes." + line3},
        // The last line ends in "," at the end of the file: its last data
        // byte is missing, not 0.
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWR_REG,VID_DEC,2,0x10,0x01,",
         "WR_REG: the count is 2 but the line has 1 data bytes." + line3},
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWR_IND,VID_DEC,2,0x10,0x01,\n",
         "WR_IND: the count is 2 but the line has 1 data bytes." + line3},
        // A typo in a number is no number: never the value of its leading
        // digits, which would write another register or value.
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWR_REG,VID_DEC,1,0x1G,0x01\n", failed},
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWR_REG,VID_DEC,1,0x10,0xZZ\n", failed},
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWR_REG,VID_DEC,12ab,0x10,0x01\n", failed},
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWR_IND,VID_DEC,1,0x00800614Q,0x2A\n", failed},
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWR_REG,0x8G,1,0x10,0x01\n", failed},
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWAIT,5MS\n", failed},
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWR_MEM,0X5C,MEM0,2,0,BIN,,0X01,0X2H\n", failed},
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nWR_FOO,1\n", "Unrecognized record type in command file:\nWR_FOO" + line3},
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nTEST,VID_DEC,0x10203,2,0,0\n",
         "TEST: the payload is 2 bytes; a test reads 44.\n" + Path("prog.cmd") + ", line 3"},
        {big, "The dataset does not fit the dataset image of 131072 bytes:\n" + Path("prog.cmd") + ", line 4002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        Load(c.text);
        test.ui.AnswerPrompt(kPromptAbort);
        Events();
        EXPECT_THROW(cmd.SendDatasetFromTextList(0), CUserException);
        cmd.RunDataset(0);
        EXPECT_EQ(Events(), "");
        // The records converted before the fault are dropped too, even the 500 that fitted in the
        // last case.
        EXPECT_EQ(CDatasetImage::Get().GetSize(), 0u);
        // The list of shown texts grows over the cases, so the newest entry belongs to this one.
        EXPECT_EQ(test.ui.ShownSoFar().back().text, c.prompt);
        EXPECT_EQ(cmd.GetImageOffset(), 0u);
    }
}

TEST_F(CmdFileRunTest, ANumberOrADataFieldTheRecordCannotHoldStopsTheConversion)
{
    // Every numeric field of every record type, checked against the width
    // its record holds; a line with more data bytes than its count is
    // refused as one with fewer.
    const std::string line3 = "\n" + Path("prog.cmd") + ", line 3";
    // Builds the expected prompt. The number is given in upper case, 0X110 for 0x110 in the file,
    // because the prompt shows it that way.
    const auto wide = [&](const char* text, int bits) {
        return "CDataset::ConvertParameter()->Failed to convert numerical argument: " + std::string(text) +
               " does not fit in " + std::to_string(bits) + " bits." + line3;
    };
    std::string test44 = "TEST,VID_DEC,0x30105,44";
    // 45 zeros against a count of 44: one data byte too many.
    for (int i = 0; i < 45; ++i)
        test44 += ",0";
    // Several values would look valid if cut to the field's width: 0x188 would become the
    // decoder's 0x88, a count of 0x10001 would become 1 and match the single data byte, and
    // 0x1002C would become 44. Fields take negative and unsigned values alike, so 8 bits reach
    // from -128 to 255 and 16 bits from -32768 to 65535; -129, -32769 and 65536 lie just outside.
    const struct {
        std::string line;
        std::string prompt;
    } cases[] = {
        {"WR_REG,VID_DEC,1,0x110,0x05", wide("0X110", 8)},
        {"WR_REG,VID_DEC,1,0x10,0x105", wide("0X105", 8)},
        {"WR_REG,VID_DEC,1,0x10,-129", wide("-129", 8)},
        {"WAIT,-32769", wide("-32769", 16)},
        {"WR_REG,0x188,1,0x10,0x05", wide("0X188", 8)},
        {"WR_REG,VID_DEC,0x10001,0x10,0x05", wide("0X10001", 16)},
        {"WR_REG,VID_DEC,1,0x10,0x05,0x06", "WR_REG: the count is 1 but the line has 2 data bytes." + line3},
        {"WR_IND,VID_DEC,1,0x100800614,0x2A", wide("0X100800614", 32)},
        {"WR_IND,VID_DEC,1,0x00800614,0x12A", wide("0X12A", 8)},
        {"WR_IND,VID_DEC,1,0x00800614,0x2A,0x2B", "WR_IND: the count is 1 but the line has 2 data bytes." + line3},
        {"WR_MEM,0X5C,MEM0,0x100000001,0,BIN,,0x01", wide("0X100000001", 32)},
        {"WR_MEM,0X5C,MEM0,1,0x100000000,BIN,,0x01", wide("0X100000000", 32)},
        {"WR_MEM,0X5C,MEM0,1,0,BIN,,0x101", wide("0X101", 8)},
        {"WR_MEM,0X5C,MEM0,1,0,BIN,,0x01,0x02", "WR_MEM: the count is 1 but the line has 2 data bytes." + line3},
        {"WAIT,65536", wide("65536", 16)},
        {"RESET,VID_DEC,0x10000", wide("0X10000", 16)},
        {"RESET,0x1FF,10", wide("0X1FF", 8)},
        {"SELECT,VID_DEC,0x102", wide("0X102", 8)},
        {"TEST,VID_DEC,0x100030105,44", wide("0X100030105", 32)},
        {"TEST,VID_DEC,0x30105,0x1002C", wide("0X1002C", 16)},
        {test44, "TEST: the count is 44 but the line has 45 data bytes." + line3},
    };
    for (const auto& c : cases)
        ExpectRefused(c.line, c.prompt);
}

TEST_F(CmdFileRunTest, AWrMemLineMustSayWhereItsPayloadIs)
{
    const std::string line3 = "\n" + Path("prog.cmd") + ", line 3";
    std::ofstream(Path("bad.hex")) << "123456\n\n12X456\n";
    // Seven hexadecimal digits need more than 24 bits, while the six on the first line just fit.
    std::ofstream(Path("wide.hex")) << "123456\r\n1234567\r\n";
    // The leading blanks push the bad value far to the right, to characters 31 to 36 of its line.
    std::ofstream(Path("long.hex")) << "123456\r\n\r\n" << std::string(30, ' ') << "12345X\r\n";
    const struct {
        std::string line;
        std::string prompt;
    } cases[] = {
        {"WR_MEM,VID_DEC", "WR_MEM: the line names no payload file." + line3},
        {"WR_MEM,VID_DEC,\"\"", "WR_MEM: the payload file name is empty." + line3},
        {"WR_MEM,0X5C,MEM0,3,0,BIN",
         "WR_MEM: the line has no payload file field; leave it empty to give the data bytes on the line." + line3},
        // A bad line of a payload file: the file and its line, then the
        // command line that named it.
        {"WR_MEM,VID_DEC,bad.hex",
         "CRecWrMem::Extract()->Failed to convert numerical argument.\n" + Path("bad.hex") + ", line 3" + line3},
        {"WR_MEM,VID_DEC,wide.hex", "CRecWrMem::Extract()->Failed to convert numerical argument: 1234567 does not "
                                    "fit in 24 bits.\n" + Path("wide.hex") + ", line 2" + line3},
        // Refused whole, not cut into pieces that each look like a value.
        {"WR_MEM,VID_DEC,long.hex",
         "CRecWrMem::Extract()->Failed to convert numerical argument.\n" + Path("long.hex") + ", line 3" + line3},
    };
    for (const auto& c : cases)
        ExpectRefused(c.line, c.prompt);
}

TEST_F(CmdFileRunTest, MissingCommandFileIsNotConverted)
{
    Load("BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\n");
    // The conversion needs the file on disk at the time it is called; having opened it earlier is
    // not enough.
    std::remove(Path("prog.cmd").c_str());
    test.ui.AnswerMessage();
    // A missing file is a message and a false result, not the exception that a faulty line raises.
    EXPECT_FALSE(cmd.SendDatasetFromTextList(0));
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{"CMD file not found."});
}

TEST_F(CmdFileRunTest, UnknownDeviceWordIsReportedByLineAndDoesNothing)
{
    // One answer for each of the two bad lines: the first report does not keep the second line
    // from being looked at.
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    EXPECT_EQ(Program("BEGIN_DATASET\nWR_REG,VID_DOC,1,0x10,0x01\nWR_IND,VID_DOC,1,0x00800614,0x2A\n"), "");
    EXPECT_EQ(test.ui.TextsSoFar(),
              (std::vector<std::string>{"Unrecognized key word: VID_DOC\n" + Path("prog.cmd") + ", line 2",
                                        "Unrecognized key word: VID_DOC\n" + Path("prog.cmd") + ", line 3"}));
}

TEST_F(CmdFileRunTest, StrayLinesBetweenDatasetsAreNotRecords)
{
    // A dataset reaches up to the next BEGIN_DATASET, not just to END_DATASET. The WR_REG after
    // END_DATASET is therefore still sent with dataset 0, while SEE_BELOW and DCID_PAIR are passed
    // over without a prompt. The write to register 0x03 belongs to dataset 1 and stays out.
    EXPECT_EQ(Program("BEGIN_DATASET\nDATASET_NAME,\"a\"\nWR_REG,VID_DEC,1,0x01,0x11\nEND_DATASET\n"
                      "SEE_BELOW\nWR_REG,VID_DEC,1,0x02,0x22\nDCID_PAIR,1\nBEGIN_DATASET\nWR_REG,VID_DEC,1,0x03,0x33\n"),
              "S 88a 01a 11a P S 88a 02a 22a P");
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
}

TEST_F(CmdFileRunTest, DecoderWritesAskForPollingToBeReArmed)
{
    // The request depends on both the chip in the decoder row and the way the line names the
    // device: chips 7 and 10 raise it, chip 1 does not, and the literal address 0x88 does not even
    // with chip 7.
    const struct {
        int chip;
        const char* device;
        bool switched;
    } cases[] = {{7, "VID_DEC", true}, {10, "VID_DEC", true}, {1, "VID_DEC", false}, {7, "0x88", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " chip " + std::to_string(c.chip));
        test.config.SetRow(kDecoderRow, 2, c.chip, kDecoder);
        Load(std::string("BEGIN_DATASET\nWR_REG,") + c.device + ",1,0x10,0x01\n");
        ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
        CDatasetImage& image = CDatasetImage::Get();
        // A new processor for each case, so that the flag of one run cannot be taken for that of
        // the next.
        CProcDset processor(Path("prog.cmd"));
        EXPECT_EQ(processor.ProcessReport(image.GetData(), image.GetSize(), image.GetRecordCount(), true), 0);
        EXPECT_EQ(processor.GetPollingSwitched(), c.switched);
    }
}

// A device manager with the test device in the decoder's slot.
class CIndirectManager : public CDeviceManager {
public:
    // Slot 0 is where the fixture's lookup puts family 2, so the placed device is the one that
    // VID_DEC finds.
    explicit CIndirectManager(const CConfigTable& config) : CDeviceManager(config)
    {
        auto device = ::BuildDevice<CTestDevice>(kFamilyVidDec, kDecoder, [](CTestDevice& d) {
            d.Define(0x00, 0xFF, 0x03);
        });
        // Taken before the move below, after which device must no longer be used.
        probe = device.get();
        PlaceDevice(0, std::move(device));
    }
    // Not owned: it points to the device handed over to the manager and may be used as long as
    // that device stays in place.
    CTestDevice* probe = nullptr;
};

TEST_F(CmdFileRunTest, WrIndGoesThroughTheDevicesIndirectAccess)
{
    // The decoder row names a chip without a class in this build; the test
    // device stands in for it.
    test.config.SetRow(kDecoderRow, 0, 0, 0);
    // The row is zeroed just while the manager is built and set again right after, because the
    // WR_IND lines need VID_DEC to resolve to 0x88.
    CIndirectManager manager(test.config);
    test.config.SetRow(kDecoderRow, 2, 1, kDecoder);
    // One answer for three lines: the literal address is refused with a message, while VID_ENC,
    // which has no configured device, passes silently.
    test.ui.AnswerMessage();
    Load("BEGIN_DATASET\nWR_IND,VID_DEC,1,0x00800614,0x2A\nWR_IND,0x88,1,0x00800614,0x2A\n"
         "WR_IND,VID_ENC,1,0x10,0x01\n");
    ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
    Events();
    cmd.RunDataset(0, &manager);
    // The address 0x00800614 is split: the device's indirect access gets 0x800600, the part
    // without the low byte, then 0x14 goes to register 0x21 and the data byte 0x2A to register
    // 0x22.
    EXPECT_EQ(Events(), "S 88a 21a 14a P S 88a 22a 2Aa P");
    EXPECT_EQ(manager.probe->indirectCalls,
              (std::vector<CTestDevice::IndirectCall>{{true, 0x800600, 0xFFFFFFFF}}));
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{"WR_IND command: Must use a device family name."});
}

// A stored dataset: its 153-byte header and records.
Bytes StoredDataset(const Bytes& records, WORD recordCount)
{
    // Made at its whole size: GCC 12 at -O2 warns, wrongly, of a write out
    // of bounds (-Warray-bounds) in an insert at the end of the header.
    const DWORD size = CDataHdr::kHeaderSize + static_cast<DWORD>(records.size());
    // Zero filled, so header bytes not set below read as 0.
    Bytes image(size, 0);
    // The total size with the header, low byte first: two records of 25 bytes give 153 + 25 = 178,
    // or 0xB2. Two bytes are written, which is enough for sizes up to 65535.
    image[0] = static_cast<BYTE>(size);
    image[1] = static_cast<BYTE>(size >> 8);
    // The length of the name that follows from byte 6; ParseHeader gives it back as "NTSC".
    image[5] = 4;
    std::copy_n("NTSC", 4, image.begin() + 6);
    // The record count takes the last two bytes of the header, 151 and 152, low byte first.
    image[151] = static_cast<BYTE>(recordCount);
    image[152] = static_cast<BYTE>(recordCount >> 8);
    std::copy(records.begin(), records.end(), image.begin() + CDataHdr::kHeaderSize);
    return image;
}

// Record 0 takes bytes 0 to 12 and record 1 bytes 13 to 24. Tests damage the second one by writing
// to 13 plus the offset within a record, so a change to the first record's length moves those
// places.
const Bytes kTwoRecords = {0x0D, 0, 0, 0, 0, 0, 0x00, 0x02, 2, 0, 0x10, 0xA1, 0xA2,
                           0x0C, 0, 0, 0, 1, 0, 0xC0, 0x88, 1, 0, 0xFF, 0x55};

TEST_F(CmdFileRunTest, StoredDatasetsRunTheirHeadersRecordCount)
{
    // Both devices are present, so either reading of the device code reaches a chip that
    // acknowledges.
    test.config.SetRow(kEncoderRow, 4, 1, kEncoder);
    AddChip(kEncoder);
    CBinFormat format;
    test.context.SetBinFormat(&format);
    const struct {
        bool newFormat;
        const char* events;
    } cases[] = {
        {true, "S 88a 10a A1a A2a P S 88a 55a P"},
        // The older format names the first encoder by code 2.
        {false, "S 40a 10a A1a A2a P S 88a 55a P"},
    };
    for (const auto& c : cases) {
        // The same bytes run under both formats. Device code 2 in the first record means the
        // decoder at 0x88 in one and the encoder at 0x40 in the other; the literal 0x88 of the
        // second record is not affected.
        format.SetNewFormat(c.newFormat);
        Bytes image = StoredDataset(kTwoRecords, 2);
        CDataHdr header;
        header.ParseHeader(image.data());
        EXPECT_EQ(header.GetName(), "NTSC");
        CProcDset processor(Path("built-in"));
        Events();
        // Process takes the parsed header and a pointer to the first record, past the 153 header
        // bytes.
        EXPECT_EQ(processor.Process(header, image.data() + CDataHdr::kHeaderSize, false), 0);
        EXPECT_EQ(Events(), c.events);
    }
    // The context holds a pointer to the local format, so it must be cleared before format goes
    // out of scope.
    test.context.SetBinFormat(nullptr);
}

TEST_F(CmdFileRunTest, StoredDatasetsThatCannotRun)
{
    Bytes unknownType = kTwoRecords;
    // Byte 6 of the second record, from which its type is read.
    unknownType[13 + 6] = 5;
    Bytes tooLong = kTwoRecords;
    // The second record now claims 13 bytes where 12 are left.
    tooLong[13] = 0x0D;
    Bytes countPastLength = kTwoRecords;
    // Two data bytes claimed in a record of 12 bytes, which has room for one after its 11 leading
    // bytes.
    countPastLength[13 + 8] = 2;
    // Records before the damaged one have already been sent when it is found. With a count of 3
    // both real records run, and the message speaks of record 2 because records are numbered from
    // 0.
    const struct {
        Bytes records;
        WORD count;
        const char* events;
        const char* message;
    } cases[] = {
        {unknownType, 2, "S 8Cn P", "CProcDset::Process()->Unrecognized record type: 5"},
        {tooLong, 2, "S 8Cn P", "CProcDset::Process()->Record 1 is damaged: its length does not fit the dataset."},
        {kTwoRecords, 3, "S 8Cn P S 88a 55a P",
         "CProcDset::Process()->Record 2 is damaged: its length does not fit the dataset."},
        {countPastLength, 2, "S 8Cn P", "CProcDset::Process()->Record 1 is damaged: its data does not fit its length."},
    };
    test.config.SetRow(kDecoderRow, 2, 1, 0x8C); // the first record goes nowhere
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Two answers for each case: Continue for the unacknowledged write to 0x8C, then OK for
        // the message about the damaged record.
        test.ui.AnswerErrorReport(kReportContinue);
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        Bytes image = StoredDataset(c.records, c.count);
        CDataHdr header;
        header.ParseHeader(image.data());
        CProcDset processor(Path("built-in"));
        Events();
        // Damage ends the run with -1 and a message, where ProcessReport in the next test asks
        // with a prompt and throws on Abort.
        EXPECT_EQ(processor.Process(header, image.data() + CDataHdr::kHeaderSize, false), -1);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(test.ui.TextsSoFar().back(), c.message);
    }
}

TEST_F(CmdFileRunTest, AbortRestoresTheChannelSelectWordsAndClosesTheReport)
{
    // Two different values, so that a restore which mixes up the read and write words is noticed.
    bus.SetReadChannelMask(0x12);
    bus.SetWriteChannelMask(0x34);
    // A good record of 12 bytes and one of 8 bytes with type 5. The first is sent before the
    // second stops the run.
    Bytes records = {0x0C, 0, 0, 0, 0, 0, 0xC0, 0x88, 1, 0, 0xFF, 0x55, 0x08, 0, 0, 0, 1, 0, 0x05, 0x02};
    test.ui.AnswerPrompt(kPromptAbort);
    CProcDset processor(Path("prog.cmd"));
    Events();
    EXPECT_THROW(processor.ProcessReport(records.data(), static_cast<DWORD>(records.size()), 2, true),
                 CUserException);
    EXPECT_EQ(Events(), "S 88a 55a P");
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Unrecognized record type code in memory:\n5");
    EXPECT_EQ(bus.GetReadChannelMask(), 0x12u);
    EXPECT_EQ(bus.GetWriteChannelMask(), 0x34u);
    // The heading can be read back in full although the run was left by an exception.
    EXPECT_EQ(ReadWholeFile(Path("prog.TXT")), kReportHeading);
}

// A report file that cannot be written (its folder is gone, or takes no
// file) stops only a dataset that has TEST records, whose rows go there;
// either way one message says so, with the reason.
TEST_F(CmdFileRunTest, AReportFileThatCannotBeWrittenStopsOnlyTestDatasets)
{
    std::string testLine = "TEST,VID_DEC,0x30105,44";
    // 44 values to match the count field, so that the conversion accepts the line and the run is
    // what fails.
    for (int i = 0; i < 44; ++i)
        testLine += ",0";
    const std::string cantWrite =
        "Failed to open file \"" + Path("no folder/prog.TXT") + "\" for writing: No such file or directory.\n";
    // In the second case the WR_REG comes before the TEST line and still is not sent: the decision
    // is made before the first record goes out.
    const struct {
        std::string dataset;
        std::string events;
        std::string message;
    } cases[] = {
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nEND_DATASET\n", "S 88a 01a 11a P",
         cantWrite + "The dataset was programmed; only its report file could not be written."},
        {"BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\n" + testLine + "\nEND_DATASET\n", "",
         cantWrite + "The dataset holds TEST records, whose results go to that file: nothing was programmed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataset);
        std::ofstream(Path("prog.cmd")) << c.dataset;
        cmd.Open(Path("prog.cmd"));
        cmd.Recount();
        ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
        const CDatasetImage& image = CDatasetImage::Get();
        Bytes records(image.GetData(), image.GetData() + image.GetSize());
        test.ui.AnswerMessage();
        // Messages of earlier cases stay in the list; the count from before shows that this run
        // added exactly one.
        const std::size_t before = test.ui.ShownSoFar().size();
        // The report path follows from the path given here, with the extension TXT. The records
        // come from the readable prog.cmd, so just the report is out of reach.
        CProcDset processor(Path("no folder/prog.cmd"));
        Events();
        const int result =
            processor.ProcessReport(records.data(), static_cast<DWORD>(records.size()), image.GetRecordCount(), true);
        // 1 means that nothing was programmed. A run that sent its records returns 0 even though
        // the report is missing.
        EXPECT_EQ(result, c.events.empty() ? 1 : 0);
        EXPECT_EQ(Events(), c.events);
        const auto shown = test.ui.ShownSoFar();
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back().kind, CScriptedUiServices::Kind::Message);
        EXPECT_EQ(shown.back().text, c.message);
    }
}

} // namespace
