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

} // namespace
