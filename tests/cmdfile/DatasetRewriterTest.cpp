// A saved dataset put into the command file on disk: appended, or in place
// of the dataset the user selected, found as the loader finds it.
#include "cmdfile/CmdFile.h"
#include "cmdfile/DatasetRewriter.h"
#include "common/DialogTemplate.h"
#include "res/CommonIds.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kThreeDatasets = "// BEGIN_DATASET in a comment does not open one\n"
                                   "BEGIN_DATASET\n"
                                   "DATASET_NAME,\"END_DATASET and BEGIN_DATASET\"\n"
                                   "WR_REG,VID_DEC,1,0x01,0x01\n"
                                   "END_DATASET\n"
                                   "\n"
                                   "begin_dataset  // two has no END_DATASET\n"
                                   "DATASET_NAME,\"two\"\n"
                                   "WR_REG,VID_DEC,1,0x02,0x02\n"
                                   "BEGIN_DATASET\n"
                                   "DATASET_NAME,\"three\"\n"
                                   "WR_REG,VID_DEC,1,0x03,0x03\n"
                                   "END_DATASET";

class DatasetRewriterTest : public ::testing::Test {
protected:
    void TearDown() override { test.ExpectScriptDone(); }
    std::string Path(const std::string& name) const { return test.Path(name); }
    std::string Read(const std::string& name) const { return ReadWholeFile(Path(name)); }
    void Load(const std::string& name, const std::string& text)
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        cmd.Open(Path(name));
        cmd.Recount();
    }
    static void WriteNew(CFileBuf& out) { out.WriteLine("NEW", -1); }

    CTestContext test;
    CCmdFile cmd;
    CDatasetRewriter rewriter{cmd};
};

TEST_F(DatasetRewriterTest, ReplaceFindsTheDatasetAsTheLoaderDoes)
{
    const std::string text = kThreeDatasets;
    const std::size_t two = text.find("begin_dataset");
    const std::size_t three = text.find("BEGIN_DATASET\nDATASET_NAME,\"three");
    const std::size_t first = text.find("BEGIN_DATASET\n");
    const struct {
        int dataset;
        std::string expected;
    } cases[] = {
        {0, text.substr(0, first) + "NEW\r\n" + text.substr(text.find("\n\nbegin") + 1)},
        // Without END_DATASET the dataset ends before the next one.
        {1, text.substr(0, two) + "NEW\r\n" + text.substr(three)},
        {2, text.substr(0, three) + "NEW\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataset);
        Load("three.cmd", text);
        ASSERT_EQ(cmd.GetDatasetCount(), 3);
        EXPECT_TRUE(rewriter.Replace(c.dataset, WriteNew));
        EXPECT_EQ(Read("three.cmd"), c.expected);
    }
}

TEST_F(DatasetRewriterTest, AppendKeepsEveryByteBeforeTheNewDataset)
{
    Load("three.cmd", kThreeDatasets);
    EXPECT_TRUE(rewriter.Append(WriteNew));
    EXPECT_EQ(Read("three.cmd"), std::string(kThreeDatasets) + "\r\nNEW\r\n");
}

// A Ctrl-Z ends the text a load reads. A save changes that text only: the
// Ctrl-Z stays where it was, the bytes after it are as they were, and the
// next load reads what the last one read with the saved dataset, nothing
// that was left unread.
TEST_F(DatasetRewriterTest, ASaveLeavesTheTextAfterACtrlZUnread)
{
    const std::string read = "BEGIN_DATASET\r\nDATASET_NAME,\"one\"\r\nWR_REG,VID_DEC,1,0x01,0x02";
    const std::string unread = "\x1A // cut\r\nBEGIN_DATASET\r\nDATASET_NAME,\"hidden\"\r\n\x1A\r\nEND_DATASET\r\n";
    const auto writeNew = [](CFileBuf& out) {
        for (const char* line : {"BEGIN_DATASET", "DATASET_NAME,\"new\"", "END_DATASET"})
            out.WriteLine(line, -1);
    };
    const std::string saved = "BEGIN_DATASET\r\nDATASET_NAME,\"new\"\r\nEND_DATASET\r\n";
    const struct {
        const char* name;
        std::string expected;
        std::vector<std::string> datasets;
    } cases[] = {
        {"append", read + "\r\n" + saved + unread, {"one", "new"}},
        // "one" has no END_DATASET: it ends at the Ctrl-Z, not at "hidden".
        {"replace", saved + unread, {"new"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test.ui.AnswerModal(IDD_MESSAGE, IDOK); // the load tells of the text left unread
        Load("ended.cmd", read + unread);
        ASSERT_EQ(cmd.GetDatasetCount(), 1);
        EXPECT_TRUE(c.name == std::string("append") ? rewriter.Append(writeNew) : rewriter.Replace(0, writeNew));
        EXPECT_EQ(Read("ended.cmd"), c.expected);
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        Load("ended.cmd", c.expected);
        std::vector<std::string> names;
        for (int i = 0; i < cmd.GetDatasetCount(); ++i)
            names.push_back(cmd.GetDatasetName(i));
        EXPECT_EQ(names, c.datasets);
    }
}

// The refusal is shown once, also when the file holds a Ctrl-Z.
TEST_F(DatasetRewriterTest, ACommandFileMadeReadOnlyIsNotSavedOver)
{
    const std::string text = std::string(kThreeDatasets) + "\x1A";
    Load("three.cmd", text);
    ASSERT_EQ(::chmod(Path("three.cmd").c_str(), 0444), 0);
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "append");
        const std::size_t shown = test.ui.TextsSoFar().size();
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        EXPECT_FALSE(replace ? rewriter.Replace(1, WriteNew) : rewriter.Append(WriteNew));
        ASSERT_EQ(test.ui.TextsSoFar().size(), shown + 1);
        EXPECT_EQ(test.ui.TextsSoFar().back(),
                  "CFileBuf::OpenForWrite()->Failed to open file \"" + Path("three.cmd") + "\" for writing.");
        EXPECT_EQ(Read("three.cmd"), text);
    }
}

// Root is refused nothing by permissions, so there this cannot happen; the
// file tests drive the same way through a folder that refuses new files.
TEST_F(DatasetRewriterTest, AppendWorksInAFolderThatTakesNoNewFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind root";
    Load("three.cmd", kThreeDatasets);
    const std::string folder = test.dir.path().toStdString();
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const bool appended = rewriter.Append(WriteNew);
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(appended);
    EXPECT_EQ(Read("three.cmd"), std::string(kThreeDatasets) + "\r\nNEW\r\n");
}

TEST_F(DatasetRewriterTest, ReplaceRefusesWhatItCannotFindSafely)
{
    std::ofstream(Path("part.cmd")) << "BEGIN_DATASET\nDATASET_NAME,\"included\"\nEND_DATASET\n";
    const std::string top = "BEGIN_DATASET\nEND_DATASET\nINCLUDE,part.cmd\n";
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    Load("top.cmd", top);
    EXPECT_FALSE(rewriter.Replace(1, WriteNew));
    EXPECT_EQ(Read("top.cmd"), top);

    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    Load("three.cmd", kThreeDatasets);
    std::ofstream(Path("three.cmd"), std::ios::app) << "\n";
    std::filesystem::last_write_time(Path("three.cmd"),
                                     std::filesystem::last_write_time(Path("three.cmd")) + std::chrono::hours(1));
    EXPECT_FALSE(rewriter.Replace(0, WriteNew));
    EXPECT_EQ(Read("three.cmd"), std::string(kThreeDatasets) + "\n");
    EXPECT_EQ(test.ui.TextsSoFar(),
              (std::vector<std::string>{"The selected dataset is not in the command file itself (it comes from an "
                                        "INCLUDE file), so it cannot be replaced there.",
                                        "The command file has changed since it was loaded.  Click Reload, then "
                                        "REPLACE again."}));
}

// A dataset written whole, for a save that is loaded back.
void WriteNewDataset(CFileBuf& out)
{
    for (const char* line : {"BEGIN_DATASET", "DATASET_NAME,\"new\"", "WR_REG,VID_DEC,1,0x05,0x05", "END_DATASET"})
        out.WriteLine(line, -1);
}
const std::string kNewDataset =
    "BEGIN_DATASET\r\nDATASET_NAME,\"new\"\r\nWR_REG,VID_DEC,1,0x05,0x05\r\nEND_DATASET\r\n";

// A dataset ends at its END_DATASET also when that stands in an included
// file: the INCLUDE line goes with the dataset, and every line after it
// stays (a VERSION line, a comment). Loaded back, the other datasets are
// as they were.
TEST_F(DatasetRewriterTest, ReplaceEndsADatasetAtItsEndDatasetInAnIncludedFile)
{
    std::ofstream(Path("tail.cmd")) << "WR_REG,VID_DEC,1,0x01,0x01\r\nEND_DATASET\r\n";
    std::ofstream(Path("deeper.cmd")) << "INCLUDE,tail.cmd\r\n";
    const std::string head = "VERSION,\"1.0\"\r\nBEGIN_DATASET\r\nDATASET_NAME,\"one\"\r\n";
    const std::string rest = "VERSION,\"2.0\"\r\n// the second one\r\nBEGIN_DATASET\r\nDATASET_NAME,\"two\"\r\n"
                             "WR_REG,VID_DEC,1,0x02,0x02\r\nEND_DATASET\r\n";
    for (const char* include : {"INCLUDE,tail.cmd\r\n", "INCLUDE,\r\n  deeper.cmd  // nested\r\n"}) {
        SCOPED_TRACE(include);
        Load("top.cmd", head + include + rest);
        ASSERT_EQ(cmd.GetDatasetCount(), 2);
        EXPECT_TRUE(rewriter.Replace(0, WriteNewDataset));
        EXPECT_EQ(Read("top.cmd"), "VERSION,\"1.0\"\r\n" + kNewDataset + rest);
        Load("top.cmd", Read("top.cmd"));
        ASSERT_EQ(cmd.GetDatasetCount(), 2);
        EXPECT_EQ(cmd.GetDatasetName(0), "new");
        EXPECT_EQ(cmd.GetDatasetName(1), "two");
        EXPECT_EQ(cmd.GetLineInfo().GetLineCount(1), 4u);
        EXPECT_EQ(cmd.GetVersion(), "2.0");
    }
}

// An included file that holds more after the dataset's END_DATASET (a
// VERSION line, another dataset) would lose it with the INCLUDE line: the
// replace is refused, naming the first such line, and the file is kept.
TEST_F(DatasetRewriterTest, ReplaceRefusesToDropWhatAnIncludedFileHoldsAfterTheDataset)
{
    const struct {
        const char* included;
        int line;
    } cases[] = {
        {"WR_REG,VID_DEC,1,0x01,0x01\r\nEND_DATASET\r\n// kept\r\nVERSION,\"3\"\r\n", 4},
        {"END_DATASET\r\nBEGIN_DATASET\r\nDATASET_NAME,\"inner\"\r\nEND_DATASET\r\n", 2},
    };
    const std::string text = "BEGIN_DATASET\r\nDATASET_NAME,\"one\"\r\nINCLUDE,more.cmd\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.included);
        std::ofstream(Path("more.cmd")) << c.included;
        Load("top.cmd", text);
        const std::size_t shown = test.ui.TextsSoFar().size();
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        EXPECT_FALSE(rewriter.Replace(0, WriteNewDataset));
        ASSERT_EQ(test.ui.TextsSoFar().size(), shown + 1);
        EXPECT_EQ(test.ui.TextsSoFar().back(),
                  "The selected dataset ends in an INCLUDE file that holds more after it, which REPLACE would take "
                  "out of the command file with the dataset:\n" +
                      Path("more.cmd") + ", line " + std::to_string(c.line));
        EXPECT_EQ(Read("top.cmd"), text);
    }
}

// A byte-order mark opens the file for the loader, and for a save: it
// stays where it is, before the first dataset, replaced or not.
TEST_F(DatasetRewriterTest, ASaveReadsAByteOrderMarkAsTheLoaderDoes)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string one = "BEGIN_DATASET\r\nDATASET_NAME,\"one\"\r\nEND_DATASET\r\n";
    const std::string two = "BEGIN_DATASET\r\nDATASET_NAME,\"two\"\r\nEND_DATASET\r\n";
    Load("marked.cmd", mark + one + two);
    EXPECT_TRUE(rewriter.Replace(0, WriteNewDataset));
    EXPECT_EQ(Read("marked.cmd"), mark + kNewDataset + two);

    Load("marked.cmd", mark + one);
    EXPECT_TRUE(rewriter.Append(WriteNewDataset));
    EXPECT_EQ(Read("marked.cmd"), mark + one + kNewDataset);
    Load("marked.cmd", mark);
    EXPECT_TRUE(rewriter.Append(WriteNewDataset));
    EXPECT_EQ(Read("marked.cmd"), mark + kNewDataset);
    Load("marked.cmd", Read("marked.cmd"));
    ASSERT_EQ(cmd.GetDatasetCount(), 1);
    EXPECT_EQ(cmd.GetDatasetName(0), "new");
}

// A text that ends in a line that ends in "," would take the appended
// dataset's first line into that line, and the file would load no more:
// APPEND refuses it, naming the line, and the file is kept. So it is when
// the line ends an included file, or was written after the load.
TEST_F(DatasetRewriterTest, AppendRefusesATextThatEndsInALineThatGoesOn)
{
    std::ofstream(Path("open.cmd")) << "WR_REG,VID_DEC,2,0x10,\r\n";
    const std::string dataset = "BEGIN_DATASET\r\nDATASET_NAME,\"one\"\r\n";
    const struct {
        const char* name;
        std::string loaded;
        std::string onDisk;
        std::string place;
    } cases[] = {
        {"last line", dataset + "WR_REG,VID_DEC,2,0x10,  // data next\r\n\r\n// end\r\n\x1A more",
         dataset + "WR_REG,VID_DEC,2,0x10,  // data next\r\n\r\n// end\r\n\x1A more", "top.cmd, line 3"},
        {"included", dataset + "INCLUDE,open.cmd\r\n", dataset + "INCLUDE,open.cmd\r\n", "open.cmd, line 1"},
        {"written since", dataset + "END_DATASET\r\n", dataset + "END_DATASET\r\nWR_REG,VID_DEC,2,0x10,",
         "top.cmd, line 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loaded.find('\x1A') != std::string::npos)
            test.ui.AnswerModal(IDD_MESSAGE, IDOK); // the load tells of the text left unread
        Load("top.cmd", c.loaded);
        if (c.onDisk != c.loaded)
            std::ofstream(Path("top.cmd"), std::ios::binary) << c.onDisk;
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        EXPECT_FALSE(rewriter.Append(WriteNewDataset));
        EXPECT_EQ(test.ui.TextsSoFar().back(),
                  "The command file ends in a line that ends in \",\", which goes on in the next line: the appended "
                  "dataset would become part of it.  Finish that line, then APPEND again:\n" +
                      Path(c.place));
        EXPECT_EQ(Read("top.cmd"), c.onDisk);
    }
}

} // namespace
