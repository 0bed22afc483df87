// Loading command files: how lines are cleaned and joined, datasets cut and
// named, INCLUDE files followed and remembered, and every way a load stops.
#include "cmdfile/CmdFile.h"
#include "cmdfile/RecWrMem.h"
#include "platform/UserException.h"
#include "common/DialogTemplate.h"
#include "res/CommonIds.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

class CmdFileLoadTest : public ::testing::Test {
protected:
    CmdFileLoadTest()
    {
        fs::copy(LUMBRA_CMD_FIXTURES, Dir(), fs::copy_options::recursive);
    }
    void TearDown() override { test.ExpectScriptDone(); }

    std::string Dir() const { return test.dir.path().toStdString(); }
    std::string Path(const std::string& name) const { return Dir() + "/" + name; }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }

    // Every stored line but the open last one.
    static Lines Stored()
    {
        Lines lines;
        TEXTLISTHEAD* list = GetCmdFileLines();
        for (int i = 0; i + 1 < list->GetCount(); ++i) {
            std::string text;
            list->GetLineTextFromFirst(i, text);
            lines.push_back(text);
        }
        return lines;
    }
    int Load(const std::string& name)
    {
        const int lines = cmd.Open(Path(name));
        cmd.Recount();
        return lines;
    }
    // Loads a file that must end in a prompt the user aborts; its text.
    std::string AbortedLoad(const std::string& name)
    {
        const std::size_t before = test.ui.ShownSoFar().size();
        test.ui.AnswerPrompt(kPromptAbort);
        EXPECT_THROW(cmd.Open(Path(name)), CUserException);
        const auto shown = test.ui.ShownSoFar();
        EXPECT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back().buttonMask, 6);
        EXPECT_EQ(GetCmdFileLines()->GetCount(), 1) << "nothing of an aborted load is kept";
        EXPECT_EQ(cmd.GetDatasetCount(), 0);
        return shown.back().text;
    }
    // n0.cmd includes n1.cmd, which includes n2.cmd ... down to n17.cmd.
    void WriteIncludeChain() const
    {
        // Appended piece by piece: GCC 12 at -O3 warns, wrongly, of
        // overlapping copies (-Wrestrict) in "text" + std::string.
        const auto name = [](int i) { return std::string("n").append(std::to_string(i)).append(".cmd"); };
        for (int i = 0; i <= CCmdFile::kMaxIncludeDepth; ++i)
            Write(name(i), std::string("INCLUDE,").append(name(i + 1)).append("\n"));
        Write(name(CCmdFile::kMaxIncludeDepth + 1), "WR_REG,VID_DEC,1,0x01,0x01\n");
    }
    static std::string Datasets(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "BEGIN_DATASET\nDATASET_NAME,\"set " + std::to_string(i) + "\"\nWR_REG,VID_DEC,1,0x01,0x02\n";
        return text;
    }

    CTestContext test;
    CCmdFile cmd;
};

TEST_F(CmdFileLoadTest, LinesAreCleanedJoinedAndCutIntoDatasets)
{
    EXPECT_EQ(Load("basic.cmd"), 10);
    EXPECT_EQ(Stored(), (Lines{"WR_REG,VID_DEC,1,0X7F,0X00", "BEGIN_DATASET", "DATASET_NAME,\"Name, with blank\"",
                               "WR_REG,VID_DEC,2,0X10,0X01,0X02", "DCID_PAIR,1,2", "WR_REG,0X88,1,,0X55",
                               "END_DATASET", "BEGIN_DATASET", "DATASET_NAME,\"a//b\"", "WR_REG,VID_DEC,1,0X20,0X33"}));
    EXPECT_EQ(cmd.GetVersion(), "1.2a");
    EXPECT_EQ(cmd.GetLineCount(), 11);
    ASSERT_EQ(cmd.GetDatasetCount(), 2);
    const CLineInfo& table = cmd.GetLineInfo();
    EXPECT_EQ(cmd.GetDatasetName(0), "Name, with blank");
    EXPECT_EQ(table.GetFirstLine(0), 1u);
    // The DCID_PAIR line does not shorten the dataset: every line up to the
    // next BEGIN_DATASET is in it.
    EXPECT_EQ(table.GetLineCount(0), 6u);
    EXPECT_EQ(cmd.GetDatasetName(1), "a//b") << "a // in quotes is part of the text";
    EXPECT_EQ(table.GetFirstLine(1), 7u);
    EXPECT_EQ(table.GetLineCount(1), 3u) << "the last dataset ends with the file";
    EXPECT_EQ(table.GetFileName(), Path("basic.cmd"));
    EXPECT_FALSE(table.GetFileTime().empty());
    EXPECT_EQ(cmd.DescribeLine(3), Path("basic.cmd") + ", line 7");
}

TEST_F(CmdFileLoadTest, IncludedFilesAreReadInPlaceAndWatched)
{
    EXPECT_EQ(Load("include_main.cmd"), 10);
    EXPECT_EQ(Stored(), (Lines{"BEGIN_DATASET", "DATASET_NAME,\"outer\"", "WR_REG,VID_DEC,1,0X01,0X11",
                               "WR_REG,VID_DEC,1,0X02,0X22", "WR_REG,VID_DEC,1,0X03,0X33", "END_DATASET",
                               "BEGIN_DATASET", "DATASET_NAME,\"included\"", "WR_REG,VID_DEC,1,0X04,0X44",
                               "END_DATASET"}));
    ASSERT_EQ(cmd.GetDatasetCount(), 2);
    EXPECT_EQ(cmd.GetDatasetName(1), "included");
    EXPECT_EQ(cmd.DescribeLine(3), Path("inc_part.cmd") + ", line 1");

    std::string changed;
    EXPECT_EQ(cmd.IsDatasetFileChanged(0, changed), 0);
    EXPECT_EQ(cmd.IsDatasetFileChanged(1, changed), 0);
    fs::last_write_time(Path("inc_second.cmd"), fs::last_write_time(Path("inc_second.cmd")) - std::chrono::hours(2));
    EXPECT_EQ(cmd.IsDatasetFileChanged(0, changed), 0);
    EXPECT_EQ(cmd.IsDatasetFileChanged(1, changed), 1);
    EXPECT_EQ(changed, Path("inc_second.cmd"));
}

TEST_F(CmdFileLoadTest, PayloadFilesOfWrMemLinesAreWatched)
{
    Write("patch.c", "const unsigned char patch[] = {\n0x7E, 0x01\n};\n");
    Write("mem.cmd", "BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nEND_DATASET\n"
                     "BEGIN_DATASET\nWR_MEM,0X5C,MEM0,3,0,BIN,,0X01,0X02,0X03\nwr_mem,vid_dec,patch.c\nEND_DATASET\n");
    EXPECT_EQ(Load("mem.cmd"), 7);
    std::string changed;
    EXPECT_EQ(cmd.IsDatasetFileChanged(1, changed), 0);
    fs::last_write_time(Path("patch.c"), fs::last_write_time(Path("patch.c")) - std::chrono::hours(2));
    EXPECT_EQ(cmd.IsDatasetFileChanged(0, changed), 0);
    EXPECT_EQ(cmd.IsDatasetFileChanged(1, changed), 1);
    EXPECT_EQ(changed, Path("patch.c"));
}

TEST_F(CmdFileLoadTest, EveryFileEntryIsCheckedAlsoWhenTwoStartOnOneLine)
{
    // mid.cmd's first line is an INCLUDE and last.cmd's first line a WR_MEM:
    // each time two file entries fall on one stored line.
    Write("mid.cmd", "INCLUDE,leaf.cmd\n");
    Write("leaf.cmd", "WR_REG,VID_DEC,1,0x01,0x11\n");
    Write("last.cmd", "WR_MEM,VID_DEC,code.hex\n");
    Write("code.hex", "123456\n");
    Write("marks.cmd", "BEGIN_DATASET\nINCLUDE,mid.cmd\nEND_DATASET\n"
                       "BEGIN_DATASET\nINCLUDE,last.cmd\nEND_DATASET\n");
    EXPECT_EQ(Load("marks.cmd"), 6);
    ASSERT_EQ(cmd.GetDatasetCount(), 2);
    auto age = [this](const std::string& name) {
        fs::last_write_time(Path(name), fs::last_write_time(Path(name)) - std::chrono::hours(2));
    };
    auto changed = [this](int dataset) {
        std::string name;
        return cmd.IsDatasetFileChanged(dataset, name) == 1 ? name : std::string("unchanged");
    };
    EXPECT_EQ(changed(0), "unchanged");
    EXPECT_EQ(changed(1), "unchanged");
    age("leaf.cmd");
    EXPECT_EQ(changed(0), Path("leaf.cmd"));
    EXPECT_EQ(changed(1), "unchanged");
    age("code.hex");
    EXPECT_EQ(changed(1), Path("code.hex"));
}

TEST_F(CmdFileLoadTest, AByteOrderMarkIsSkipped)
{
    const std::string mark = "\xEF\xBB\xBF";
    Write("part.cmd", mark + "BEGIN_DATASET\nDATASET_NAME,\"second\"\n");
    Write("bom.cmd", mark + "BEGIN_DATASET\nDATASET_NAME,\"first\"\nEND_DATASET\nINCLUDE,part.cmd\n");
    Load("bom.cmd");
    ASSERT_EQ(cmd.GetDatasetCount(), 2);
    EXPECT_EQ(cmd.GetDatasetName(0), "first");
    EXPECT_EQ(cmd.GetDatasetName(1), "second");
}

// Bytes below 0x20 other than tab, LF, CR, form feed and the Ctrl-Z that
// ends the text are no text: the load stops at the first, naming its value,
// its offset and its line, wherever it stands (a long line's rest, an
// included file, a line that runs over the reader's buffer). Tabs, form
// feeds and every byte above 0x7F are text: Latin-1 and UTF-8 load as they
// are written, upper-casing only a to z.
TEST_F(CmdFileLoadTest, OnlyControlBytesMakeAFileNoText)
{
    const auto notText = [this](const char* file, const char* byte, int offset, int line) {
        return std::string("The file is not a text file: it holds the byte ") + byte + " at offset " +
               std::to_string(offset) + ":\n" + Path(file) + ", line " + std::to_string(line);
    };
    const std::string head = "BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x02"; // 40 bytes
    Write("part.cmd", std::string(5000, ';') + "\x0B\n");
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        // Random bytes without a NUL or a Ctrl-Z, as a dump of a device.
        {"\x01\x02\x03\x04\n\x05\x99\xFE", notText("bad.cmd", "0x01", 0, 1)},
        {head + std::string("\0\n", 2), notText("bad.cmd", "0x00", 40, 2)},
        {head + "\nWR_REG,VID_DEC,1,0x01,\x1B[0m\n", notText("bad.cmd", "0x1B", 63, 3)},
        {head + "  // " + std::string(300, 'x') + "\x7F\x08\n", notText("bad.cmd", "0x08", 346, 2)},
        {head + "\nINCLUDE,part.cmd\n", notText("part.cmd", "0x0B", 5000, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Write("bad.cmd", c.text);
        EXPECT_EQ(AbortedLoad("bad.cmd"), c.expected);
    }

    Write("text.cmd", "BEGIN_DATASET\t// page one\f\nDATASET_NAME,caf\xE9\nWR_REG,VID_DEC,1,0x01,0x02\n"
                      "BEGIN_DATASET\nDATASET_NAME,\"Caf\xC3\xA9 2\"\n");
    EXPECT_EQ(Load("text.cmd"), 5);
    EXPECT_EQ(Stored(), (Lines{"BEGIN_DATASET", "DATASET_NAME,CAF\xE9", "WR_REG,VID_DEC,1,0X01,0X02",
                               "BEGIN_DATASET", "DATASET_NAME,\"Caf\xC3\xA9 2\""}));
    ASSERT_EQ(cmd.GetDatasetCount(), 2);
    EXPECT_EQ(cmd.GetDatasetName(0), "CAF\xE9");
    EXPECT_EQ(cmd.GetDatasetName(1), "Caf\xC3\xA9 2");
}

// A record continued over lines is the one-line record: a WR_MEM keeps its
// payload file watched, VERSION keeps its text, and no stray line is left.
TEST_F(CmdFileLoadTest, RecordsContinuedOverLinesAreTheOneLineRecords)
{
    Write("code.hex", "123456\n");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"one line", "VERSION,\"2.0\"\nBEGIN_DATASET\nWR_MEM,VID_DEC,code.hex\nEND_DATASET\n"},
        {"continued", "VERSION,\n\"2.0\"\nBEGIN_DATASET\nWR_MEM,VID_DEC,\n  code.hex  // the payload\nEND_DATASET\n"},
        {"continued twice", "VERSION,\r\n\"2.0\"\r\nBEGIN_DATASET\r\nwr_mem,\r\nvid_dec,\r\ncode.hex\r\nEND_DATASET\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("cont.cmd", c.text);
        EXPECT_EQ(Load("cont.cmd"), 3);
        EXPECT_EQ(Stored(), (Lines{"BEGIN_DATASET", "WR_MEM,VID_DEC,code.hex", "END_DATASET"}));
        EXPECT_EQ(cmd.GetVersion(), "2.0");
        EXPECT_EQ(cmd.DescribeLine(1), Path("cont.cmd") + (c.name == std::string("one line") ? ", line 3" : ", line 4"));
        std::string changed;
        EXPECT_EQ(cmd.IsDatasetFileChanged(0, changed), 0);
        fs::last_write_time(Path("code.hex"), fs::last_write_time(Path("code.hex")) - std::chrono::hours(2));
        EXPECT_EQ(cmd.IsDatasetFileChanged(0, changed), 1);
        EXPECT_EQ(changed, Path("code.hex"));
    }
}

// INCLUDE continued over lines is joined as every other line is; one that
// names no file says so.
TEST_F(CmdFileLoadTest, AnIncludeContinuedOverLinesIsJoined)
{
    Write("part.cmd", "WR_REG,VID_DEC,1,0x02,0x22\n");
    Write("joined.cmd", "BEGIN_DATASET\nINCLUDE,\n  part.cmd   // the part\nEND_DATASET\n");
    EXPECT_EQ(Load("joined.cmd"), 3);
    EXPECT_EQ(Stored(), (Lines{"BEGIN_DATASET", "WR_REG,VID_DEC,1,0X02,0X22", "END_DATASET"}));
    std::string changed;
    fs::last_write_time(Path("part.cmd"), fs::last_write_time(Path("part.cmd")) - std::chrono::hours(2));
    EXPECT_EQ(cmd.IsDatasetFileChanged(0, changed), 1);
    EXPECT_EQ(changed, Path("part.cmd"));

    for (const char* text : {"BEGIN_DATASET\nINCLUDE,\n", "BEGIN_DATASET\nINCLUDE\nEND_DATASET\n"}) {
        Write("nameless.cmd", text);
        EXPECT_EQ(AbortedLoad("nameless.cmd"), "The INCLUDE line names no file:\n" + Path("nameless.cmd") + ", line 2");
    }
}

// A Ctrl-Z ends the text of a command file. Text left after it is named by
// file and line; one that only closes the file says nothing.
TEST_F(CmdFileLoadTest, ACtrlZEndsTheTextAndWhatItLeftUnreadIsTold)
{
    Write("ctrlz.cmd", "BEGIN_DATASET\r\nDATASET_NAME,\"one\"\r\nWR_REG,VID_DEC,1,0x01,0x02\x1A // cut\r\n"
                       "BEGIN_DATASET\r\nDATASET_NAME,\"two\"\r\n");
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    EXPECT_EQ(Load("ctrlz.cmd"), 3);
    EXPECT_EQ(test.ui.TextsSoFar(),
              Lines{"The text ends at a Ctrl-Z character before the end of the file; the lines after it were not "
                    "read:\n" +
                    Path("ctrlz.cmd") + ", line 3"});
    EXPECT_EQ(cmd.GetDatasetCount(), 1);
    EXPECT_EQ(Stored(), (Lines{"BEGIN_DATASET", "DATASET_NAME,\"one\"", "WR_REG,VID_DEC,1,0X01,0X02"}));

    for (const char* end : {"\x1A", "\x1A\r\n", "\r\n\x1A\x1A \r\n"}) {
        Write("closed.cmd", std::string("BEGIN_DATASET\r\nEND_DATASET\r\n") + end);
        EXPECT_EQ(Load("closed.cmd"), 2);
    }
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u) << "a Ctrl-Z that closes the file is no news";
}

// What follows a Ctrl-Z is not read, so no byte there refuses the file:
// control bytes, a NUL, binary of every value, in the command file or in an
// included one. The lines before it load and the user is told of what was
// left unread. Before the Ctrl-Z a control byte still makes the file no text.
TEST_F(CmdFileLoadTest, WhatFollowsACtrlZNeverRefusesTheFile)
{
    std::string binary;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        binary += static_cast<char>(seed >> 24);
    }
    for (int c = 0; c < 256; ++c)
        binary += static_cast<char>(c);
    const std::string text = "BEGIN_DATASET\r\nDATASET_NAME,\"one\"\r\nINCLUDE,part.cmd\r\nEND_DATASET\r\n";
    const std::string part = "WR_REG,VID_DEC,1,0x01,0x02\r\n";
    const struct {
        const char* name;
        std::string rest;
    } cases[] = {
        {"escape", "\x1B[0m\r\n"},
        {"vertical tab", "\v\r\n"},
        {"NUL", std::string("\0\0\r\n", 4)},
        {"binary", binary},
        // A picture's first bytes: the Ctrl-Z of its signature, then binary.
        {"picture", std::string("\n\0\0\0\rIHDR\0\0\0\x10", 14)},
    };
    for (const bool included : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (included ? " in the included file" : ""));
            Write("part.cmd", part + (included ? "\x1A" + c.rest : ""));
            std::ofstream(Path("rest.cmd"), std::ios::binary) << text + (included ? "" : "\x1A" + c.rest);
            test.ui.AnswerModal(IDD_MESSAGE, IDOK);
            EXPECT_EQ(Load("rest.cmd"), 4);
            ASSERT_EQ(cmd.GetDatasetCount(), 1);
            EXPECT_EQ(cmd.GetDatasetName(0), "one");
            EXPECT_EQ(Stored(), (Lines{"BEGIN_DATASET", "DATASET_NAME,\"one\"", "WR_REG,VID_DEC,1,0X01,0X02",
                                       "END_DATASET"}));
            EXPECT_EQ(test.ui.TextsSoFar().back(),
                      "The text ends at a Ctrl-Z character before the end of the file; the lines after it were not "
                      "read:\n" +
                          Path(included ? "part.cmd" : "rest.cmd") + (included ? ", line 2" : ", line 5"));
        }
    }

    Write("escape.cmd", std::string("BEGIN_DATASET\r\nDATASET_NAME,\"\x1B\"\r\n\x1A\0", 35));
    EXPECT_EQ(AbortedLoad("escape.cmd"),
              "The file is not a text file: it holds the byte 0x1B at offset 29:\n" + Path("escape.cmd") + ", line 2");
}

TEST_F(CmdFileLoadTest, ACommandDoesNotJoinALineThatEndsInAComma)
{
    // The dataset after a stray "," would otherwise vanish into the record
    // before it.
    Write("join.cmd", "BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x02,\nBEGIN_DATASET\nWR_REG,VID_DEC,1,0x03,0x04\n");
    EXPECT_EQ(AbortedLoad("join.cmd"),
              "A command follows a line that ends in \",\" and would become part of it:\n" + Path("join.cmd") +
                  ", line 3");
}

TEST_F(CmdFileLoadTest, ADatasetEndsWithItsLastCountedLine)
{
    // A record after END_DATASET is still the dataset's; stray lines after
    // its last counted line are no one's. Without END_DATASET every line up
    // to the next dataset is in it.
    Write("range.cmd", "BEGIN_DATASET\nWR_REG,VID_DEC,1,0x01,0x11\nEND_DATASET\nSTRAY\nWR_REG,VID_DEC,1,0x02,0x22\n"
                       "STRAY\nBEGIN_DATASET\nWR_REG,VID_DEC,1,0x03,0x33\nSTRAY\nBEGIN_DATASET\nEND_DATASET\nSTRAY\n");
    Load("range.cmd");
    ASSERT_EQ(cmd.GetDatasetCount(), 3);
    const CLineInfo& table = cmd.GetLineInfo();
    EXPECT_EQ(table.GetLineCount(0), 5u);
    EXPECT_EQ(table.GetFirstLine(1), 6u);
    EXPECT_EQ(table.GetLineCount(1), 3u);
    EXPECT_EQ(table.GetLineCount(2), 2u);
}

TEST_F(CmdFileLoadTest, WrMemPayloadNamesAndFormats)
{
    const struct {
        const char* line;
        std::string file;
        DWORD format;
    } cases[] = {
        {"WR_MEM,VID_DEC,PATCH.C", Path("PATCH.C"), 3},
        {"WR_MEM,VID_DEC,CODE.HEX", Path("CODE.HEX"), 2},
        {"WR_MEM,VID_DEC,MEM1,0,0,HEX20,CODE.BIN", Path("CODE.BIN"), 1},
        {"WR_MEM,VID_DEC,\"sub/Code.bin2\"", "sub/Code.bin2", 4},
        {"WR_MEM,VID_DEC,CODE.TXT", Path("CODE.TXT"), 2},
        {"WR_MEM,0X5C,MEM0,3,0,BIN,,0X01,0X02,0X03", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A preset length: the files are not measured.
        CRecWrMem record(c.line, 0, 100, Path("x.cmd"));
        EXPECT_EQ(record.GetFileName(), c.file);
        EXPECT_EQ(record.GetFormat(), c.format);
    }
    CRecWrMem record("WR_MEM,0X5C,MEM0,3,0X100,BIN,,0X01,0X02,0X03", 0, 0, Path("x.cmd"));
    EXPECT_EQ(record.GetMemory(), 1);
    EXPECT_EQ(record.GetCount(), 3u);
    EXPECT_EQ(record.GetAddress(), 0x100u);
    EXPECT_TRUE(record.IsDeviceAddress());
    EXPECT_EQ(record.GetLength(), 20u);
}

TEST_F(CmdFileLoadTest, IncludeNamesWithAFolderAreUsedAsWritten)
{
    fs::create_directory(Path("sub"));
    Write("sub/part.cmd", "WR_REG,VID_DEC,1,0x05,0x55\n");
    Write("top.cmd", "BEGIN_DATASET\nINCLUDE,\"" + Path("sub/part.cmd") + "\"\nEND_DATASET\n");
    EXPECT_EQ(Load("top.cmd"), 3);
    EXPECT_EQ(Stored(), (Lines{"BEGIN_DATASET", "WR_REG,VID_DEC,1,0X05,0X55", "END_DATASET"}));
}

TEST_F(CmdFileLoadTest, LoadsThatStopWithAPrompt)
{
    EXPECT_EQ(AbortedLoad("nothing.cmd"), "Could not open command file:\n" + Path("nothing.cmd"));
}

TEST_F(CmdFileLoadTest, MissingIncludeFile)
{
    EXPECT_EQ(AbortedLoad("missing_include.cmd"), "Could not open INCLUDE file for input:\n" + Path("not_there.cmd") +
                                                      "\n" + Path("missing_include.cmd") + ", line 2");
}

TEST_F(CmdFileLoadTest, IncludeCycleNamesTheLineThatClosesIt)
{
    EXPECT_EQ(AbortedLoad("cycle_a.cmd"),
              "The INCLUDE file is already being read (the INCLUDE lines form a cycle):\n" + Path("cycle_a.cmd") +
                  "\n" + Path("cycle_b.cmd") + ", line 2");
}

TEST_F(CmdFileLoadTest, IncludeDepthIsLimited)
{
    WriteIncludeChain();
    EXPECT_EQ(AbortedLoad("n0.cmd"), "INCLUDE files are nested more than 16 levels deep:\n" + Path("n17.cmd") + "\n" +
                                         Path("n16.cmd") + ", line 1");
}

TEST_F(CmdFileLoadTest, ACycleOrANestingTooDeepEndsTheLoadWhateverTheAnswer)
{
    WriteIncludeChain();
    for (const char* name : {"cycle_a.cmd", "n0.cmd"}) {
        SCOPED_TRACE(name);
        // The prompt offers no Continue; an answer that is not Abort must
        // not go on reading the same files over and over.
        test.ui.AnswerPrompt(kPromptContinue);
        EXPECT_THROW(cmd.Open(Path(name)), CUserException);
        EXPECT_EQ(GetCmdFileLines()->GetCount(), 1);
    }
    EXPECT_EQ(test.ui.ShownSoFar().size(), 2u);
}

TEST_F(CmdFileLoadTest, OnlyTheCommandPartOfALineMustFitTheBuffer)
{
    // A command of `length` characters: a dataset name of x's.
    const auto command = [](std::size_t length) { return "DATASET_NAME,\"" + std::string(length - 15, 'x') + "\""; };
    const std::string longComment = "// " + std::string(300, 'c');
    const struct {
        const char* name;
        std::string line;
        std::string stored;
    } cases[] = {
        {"a command that fills the buffer", command(256), command(256)},
        {"a long comment after a short command", "WR_REG,VID_DEC,1,0x10,0x01 " + longComment,
         "WR_REG,VID_DEC,1,0X10,0X01"},
        {"the comment mark just past the buffer", command(256) + longComment, command(256)},
        {"the comment mark across the buffer's end", command(255) + longComment, command(255)},
        {"a line that is all comment", longComment, ""},
        {"a quoted \"//\" before a long comment", "DATASET_NAME,\"a//b\" " + longComment, "DATASET_NAME,\"a//b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("long.cmd", "BEGIN_DATASET\n" + c.line + "\r\nEND_DATASET\n");
        const Lines expected = c.stored.empty() ? Lines{"BEGIN_DATASET", "END_DATASET"}
                                                : Lines{"BEGIN_DATASET", c.stored, "END_DATASET"};
        EXPECT_EQ(Load("long.cmd"), static_cast<int>(expected.size()));
        EXPECT_EQ(Stored(), expected);
    }
}

TEST_F(CmdFileLoadTest, ACommandLongerThanTheBufferIsRefused)
{
    // 257 characters before the comment mark.
    Write("long.cmd", "BEGIN_DATASET\nDATASET_NAME,\"" + std::string(242, 'x') + "\"// and a comment\n");
    // A "//" inside the quotes is text, not the start of a comment.
    Write("quoted.cmd", "BEGIN_DATASET\nDATASET_NAME,\"PAL B/G see http://" + std::string(250, 'x') + "\"\n");
    for (const char* name : {"long_line.cmd", "long.cmd", "quoted.cmd"}) {
        SCOPED_TRACE(name);
        test.ui.AnswerPrompt(kPromptAbort);
        EXPECT_THROW(cmd.Open(Path(name)), CUserException);
        EXPECT_EQ(test.ui.TextsSoFar().back(),
                  "The command part of the line is longer than 256 characters:\n" + Path(name) + ", line 2");
        EXPECT_EQ(GetCmdFileLines()->GetCount(), 1);
    }
}

TEST_F(CmdFileLoadTest, ExitProgramEndsTheSystem)
{
    test.ui.AnswerPrompt(kExitProgram);
    EXPECT_THROW(cmd.Open(Path("nothing.cmd")), CProgramExit);
}

TEST_F(CmdFileLoadTest, DatasetLimit)
{
    const struct {
        int written;
        bool warned;
    } cases[] = {{0, false}, {1, false}, {250, false}, {251, true}, {260, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        Write("many.cmd", "WR_REG,VID_DEC,1,0x01,0x02\n" + Datasets(c.written));
        if (c.warned)
            test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        Load("many.cmd");
        EXPECT_EQ(cmd.GetDatasetCount(), std::min(c.written, 250));
        if (c.warned) {
            EXPECT_EQ(test.ui.TextsSoFar().back(), "The command file contains more than 250 datasets. The remainder "
                                                   "of the command file will be ignored.");
            EXPECT_EQ(cmd.GetDatasetName(249), "set 249");
            EXPECT_EQ(cmd.GetLineInfo().GetLineCount(249), 3u);
        }
    }
    EXPECT_EQ(test.ui.TextsSoFar().size(), 2u);
}

} // namespace
