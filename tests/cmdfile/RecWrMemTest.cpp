// WR_MEM records from their payload files: each format measured and read
// into the record image, and the payload files that cannot be used.
#include "cmdfile/CmdFile.h"
#include "cmdfile/DatasetImage.h"
#include "cmdfile/RecWrMem.h"
#include "common/DialogTemplate.h"
#include "platform/UserException.h"
#include "res/CommonIds.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

class RecWrMemTest : public ::testing::Test {
protected:
    void TearDown() override { test.ExpectScriptDone(); }
    std::string Path(const std::string& name) const { return test.Path(name); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // The record image a line makes, or empty when it makes none.
    Bytes Image(const std::string& line)
    {
        CRecWrMem record(line, 1, 0, Path("prog.cmd"));
        Bytes image(record.GetLength() + 4, 0xEE);
        const DWORD written = record.Extract(image.data(), line, cmd);
        EXPECT_EQ(image.back(), 0xEE) << "wrote past its length";
        image.resize(written);
        return image;
    }

    CTestContext test;
    CCmdFile cmd;
};

TEST_F(RecWrMemTest, PayloadFormats)
{
    Write("PATCH.C", "const unsigned char patch[] = { 0x11,\n0x7E, 0x01, 0x02,\n  0x03\n}; 0x44\n");
    Write("CODE.HEX", "123456\r\nABCDEF\r\n");
    Write("CODE.BIN", std::string("\x00\x7F\xFF", 3));
    Write("CODE.TXT", "1\n");
    const Bytes header = {0, 0, 0, 1, 0, 0x02, 0x02, 0x01};
    // Made at its whole size: GCC 12 at -O3 warns, wrongly, of a write out
    // of bounds (-Warray-bounds) in inserts at the end of a short vector.
    auto expected = [&header](BYTE length, const Bytes& payload) {
        constexpr std::size_t kPayloadAt = 17;
        Bytes image(kPayloadAt + payload.size(), 0);
        image[0] = length;
        std::copy(header.begin(), header.end(), image.begin() + 1);
        image[1 + header.size()] = static_cast<BYTE>(payload.size());
        std::copy(payload.begin(), payload.end(), image.begin() + kPayloadAt);
        return image;
    };
    const struct {
        const char* line;
        Bytes image;
    } cases[] = {
        // The leading 0x7E is dropped; values on the brace lines are not read.
        {"WR_MEM,VID_DEC,PATCH.C", expected(20, {0x01, 0x02, 0x03})},
        {"WR_MEM,VID_DEC,CODE.HEX", expected(23, {0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF})},
        {"WR_MEM,VID_DEC,CODE.BIN", expected(20, {0x00, 0x7F, 0xFF})},
        {"WR_MEM,VID_DEC,CODE.TXT", expected(20, {0x00, 0x00, 0x01})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Image(c.line), c.image);
    }
    EXPECT_EQ(cmd.GetPatchLength(), 0u) << "the patch payload is taken when its record runs";
    EXPECT_EQ(Image("WR_MEM,0X5C,MEM0,3,0,BIN,,0X01,0X02,0X03"),
              (Bytes{20, 0, 0, 0, 1, 0, 0x82, 0x5C, 0x01, 3, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x02, 0x03}));
}

// A hexadecimal line is one value whatever its length, blanks around it
// allowed; empty lines give nothing, whichever line ends the file uses. The
// measured length and the bytes read agree.
TEST_F(RecWrMemTest, HexadecimalLinesAreReadWhole)
{
    const Bytes six = {0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF};
    const struct {
        const char* name;
        std::string text;
        Bytes payload;
    } cases[] = {
        {"thirty blanks before the value", std::string(30, ' ') + "123456\r\n", {0x12, 0x34, 0x56}},
        {"blanks and tabs around a 0x value", "\t 0x123456" + std::string(40, ' ') + "\r\nABCDEF\r\n", six},
        {"leading zeros past the read size", std::string(40, '0') + "ABCDEF\n", {0xAB, 0xCD, 0xEF}},
        {"empty lines, LF", "\n123456\n\n\nABCDEF\n\n", six},
        {"empty lines, CR", "\r123456\r\r\rABCDEF\r\r", six},
        {"empty lines, CR LF", "\r\n123456\r\n\r\n\r\nABCDEF\r\n\r\n", six},
        {"a line of blanks", "123456\r\n   \r\nABCDEF", six},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("CODE.HEX", c.text);
        const Bytes image = Image("WR_MEM,VID_DEC,CODE.HEX");
        ASSERT_EQ(image.size(), 17 + c.payload.size());
        EXPECT_EQ(image[0], 17 + c.payload.size());
        EXPECT_EQ(Bytes(image.begin() + 17, image.end()), c.payload);
    }
}

TEST_F(RecWrMemTest, MissingPayloadFileStopsTheLoadOrTheConversion)
{
    Write("prog.cmd", "BEGIN_DATASET\nWR_MEM,VID_DEC,GONE.BIN\n");
    const std::string prompt = "Could not open input file:\n" + Path("GONE.BIN") + "\n" + Path("prog.cmd") + ", line 2";
    test.ui.AnswerPrompt(kPromptAbort);
    EXPECT_THROW(cmd.Open(Path("prog.cmd")), CUserException);
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{prompt});

    Write("GONE.BIN", "x");
    cmd.Open(Path("prog.cmd"));
    cmd.Recount();
    std::filesystem::remove(Path("GONE.BIN"));
    test.ui.AnswerPrompt(kPromptAbort);
    EXPECT_THROW(cmd.SendDatasetFromTextList(0), CUserException);
    EXPECT_EQ(test.ui.TextsSoFar().back(), prompt);
}

TEST_F(RecWrMemTest, AMissingPayloadIsNamedAsTheLineWritesIt)
{
    // Also when the name stands on a line of its own.
    for (const char* line : {"WR_MEM,VID_DEC,nope.Bin", "WR_MEM,VID_DEC,\n  nope.Bin"}) {
        SCOPED_TRACE(line);
        Write("prog.cmd", std::string("BEGIN_DATASET\n") + line + "\n");
        test.ui.AnswerPrompt(kPromptAbort);
        EXPECT_THROW(cmd.Open(Path("prog.cmd")), CUserException);
        EXPECT_EQ(test.ui.TextsSoFar().back(),
                  "Could not open input file:\n" + Path("nope.Bin") + "\n" + Path("prog.cmd") + ", line 2");
    }
}

TEST_F(RecWrMemTest, APayloadThatCannotFitIsRefusedBeforeItIsRead)
{
    // Sparse files: their size is measured, never read. Near 4 GiB the
    // record length would wrap into a small number that seems to fit.
    const struct {
        std::uintmax_t size;
        bool fits;
    } cases[] = {{0xFFFFFFF0u, false}, {0x100000010u, false}, {CDatasetImage::kCapacity - 16, false},
                 {CDatasetImage::kCapacity - 17, true}};
    // The line names the file in another case: the message names it as
    // it was found on disk.
    Write("prog.cmd", "BEGIN_DATASET\nWR_MEM,VID_DEC,big.bin\nEND_DATASET\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Write("BIG.BIN", "");
        std::filesystem::resize_file(Path("BIG.BIN"), c.size);
        cmd.Open(Path("prog.cmd"));
        cmd.Recount();
        if (c.fits) {
            EXPECT_TRUE(cmd.SendDatasetFromTextList(0));
            EXPECT_EQ(CDatasetImage::Get().GetSize(), CDatasetImage::kCapacity);
            continue;
        }
        test.ui.AnswerPrompt(kPromptAbort);
        EXPECT_THROW(cmd.SendDatasetFromTextList(0), CUserException);
        EXPECT_EQ(test.ui.TextsSoFar().back(), "WR_MEM: the payload of " + std::to_string(c.size) + " bytes in " +
                                                   Path("BIG.BIN") + " does not fit the dataset image of 131072 "
                                                   "bytes.\n" + Path("prog.cmd") + ", line 2");
        EXPECT_EQ(CDatasetImage::Get().GetSize(), 0u);
    }
}

} // namespace
