// APPEND and REPLACE of System Initialization on a command file with a
// byte-order mark, VERSION lines, comments, a record continued over lines,
// a dataset that ends in an included file and a Ctrl-Z that closes it:
// every byte outside the saved dataset stays, and, loaded back, every other
// dataset is as it was. A description no command file can hold is refused
// before anything is written.
#include "cmdfile/SaveSettings.h"
#include "common/DialogTemplate.h"
#include "res/CmdFileIds.h"
#include "shell/Persis.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace save_keeps_the_file_test {

namespace {

constexpr BYTE kDecoder = 0x88;

const std::string kHead = "\xEF\xBB\xBF// Board set-up\r\nVERSION,\"1.0\"\r\n";
// Its END_DATASET stands in tail.cmd.
const std::string kFirst = "BEGIN_DATASET\r\nDATASET_NAME,\"first\"\r\nWR_REG,VID_DEC,2,0x10,\r\n  0x01,0x02\r\n"
                           "INCLUDE,tail.cmd\r\n";
const std::string kBetween = "VERSION,\"2.0\"\r\n// the second one\r\n";
const std::string kSecond = "BEGIN_DATASET\r\nDATASET_NAME,\"second\"\r\nWR_REG,VID_DEC,1,0x20,0x04\r\nEND_DATASET\r\n";
const std::string kEnd = "\x1A";

// A dataset as a load reads it.
struct LoadedDataset {
    std::string name;
    std::vector<std::string> lines;
    bool operator==(const LoadedDataset&) const = default;
};

std::vector<LoadedDataset> LoadedDatasets(const CCmdFile& cmd)
{
    std::vector<LoadedDataset> datasets;
    for (int i = 0; i < cmd.GetDatasetCount(); ++i) {
        const CLineRec* record = cmd.GetLineInfo().GetRecord(i);
        LoadedDataset dataset{cmd.GetDatasetName(i), {}};
        for (DWORD n = 0; n < record->GetLineCount(); ++n)
            dataset.lines.push_back(record->GetLineText(static_cast<int>(n)));
        datasets.push_back(dataset);
    }
    return datasets;
}

class SaveKeepsTheFileTest : public BusTest {
protected:
    SaveKeepsTheFileTest()
    {
        test.config.SetRow(2, 2, 1, kDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : -1; });
        AddChip(kDecoder);
        std::ofstream(test.Path("tail.cmd"), std::ios::binary) << "WR_REG,VID_DEC,1,0x12,0x03\r\nEND_DATASET\r\n";
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        BusTest::TearDown();
    }
    void OpenOn(const std::string& text, int selection)
    {
        dialog.DestroyWindow();
        std::ofstream(test.Path("init.cmd"), std::ios::binary) << text;
        CPersis().SaveLastCommandFile(test.Path("init.cmd"), "", selection);
        dialog.RestoreLastCommandFile();
        ASSERT_TRUE(dialog.Create());
    }
    // The save dialog answered with this description, OK clicked.
    void Describe(const std::string& description)
    {
        test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [description](CDialog& d) {
            d.TypeText(IDC_SAVE_DESCRIPTION, description);
            d.ClickItem(IDOK);
        });
    }

    CSaveSettings dialog;
};

TEST_F(SaveKeepsTheFileTest, EverySaveKeepsTheLinesOutsideItsDatasetAndLoadsBack)
{
    const std::string text = kHead + kFirst + kBetween + kSecond + kEnd;
    const struct {
        const char* name;
        int replaced; // -1: APPEND
        std::string before;
        std::string after;
    } cases[] = {
        {"replace the first", 0, kHead, kBetween + kSecond + kEnd},
        {"replace the second", 1, kHead + kFirst + kBetween, kEnd},
        {"append", -1, kHead + kFirst + kBetween + kSecond, kEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOn(text, c.replaced < 0 ? 0 : c.replaced);
        const std::vector<LoadedDataset> loaded = LoadedDatasets(dialog.GetCmdFile());
        ASSERT_EQ(loaded.size(), 2u);
        ASSERT_EQ(loaded[0].lines.back(), "END_DATASET") << "the first ends in tail.cmd";
        if (c.replaced >= 0)
            test.ui.AnswerMessage(MsgResult::Yes); // "Are you sure?"
        Describe("saved");
        dialog.ClickItem(c.replaced >= 0 ? IDC_INIT_REPLACE : IDC_INIT_APPEND);

        const std::string saved = ReadWholeFile(test.Path("init.cmd"));
        ASSERT_GT(saved.size(), c.before.size() + c.after.size());
        EXPECT_EQ(saved.substr(0, c.before.size()), c.before);
        EXPECT_EQ(saved.substr(saved.size() - c.after.size()), c.after);
        const std::string dataset = saved.substr(c.before.size(), saved.size() - c.before.size() - c.after.size());
        EXPECT_TRUE(dataset.starts_with(c.replaced < 0 ? "\r\n" + std::string(80, '/') + "\r\n\r\nBEGIN_DATASET  // "
                                                       : std::string("BEGIN_DATASET  // Replaced")))
            << dataset;
        EXPECT_TRUE(dataset.ends_with("\r\nEND_DATASET\r\n")) << dataset;

        std::vector<LoadedDataset> expected = loaded;
        if (c.replaced >= 0)
            expected[static_cast<std::size_t>(c.replaced)] = {"saved", {}};
        else
            expected.push_back({"saved", {}});
        std::vector<LoadedDataset> back = LoadedDatasets(dialog.GetCmdFile());
        ASSERT_EQ(back.size(), expected.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            SCOPED_TRACE(i);
            if (back[i].name == "saved")
                back[i].lines.clear(); // the saved registers are the devices'
            EXPECT_EQ(back[i], expected[i]);
        }
        EXPECT_EQ(dialog.GetCmdFile().GetVersion(), "2.0");
    }
}

// A control character in a description would make the saved file no text
// (the next load refuses all of it) or end its text early (a Ctrl-Z, and
// every dataset after it is gone): OK refuses it, naming the box, and the
// file is not touched.
TEST_F(SaveKeepsTheFileTest, ADescriptionWithAControlCharacterIsRefused)
{
    const std::string text = kSecond;
    for (const char control : {'\x1B', '\x1A', '\x01'}) {
        SCOPED_TRACE(static_cast<int>(control));
        OpenOn(text, 0);
        Describe(std::string("Picture") + control + " levels");
        test.ui.AnswerMessage();
        dialog.ClickItem(IDC_INIT_APPEND);
        char code[8];
        std::snprintf(code, sizeof code, "0x%2.2X", static_cast<unsigned>(control));
        EXPECT_EQ(test.ui.TextsSoFar().back(),
                  std::string("Description: the control character ") + code +
                      " (character 8) cannot stand in a command file. Type the description without it.");
        EXPECT_EQ(ReadWholeFile(test.Path("init.cmd")), text);
    }
    // Tabs and form feeds are text.
    Describe("Picture\tlevels\f");
    dialog.ClickItem(IDC_INIT_APPEND);
    ASSERT_EQ(dialog.GetCmdFile().GetDatasetCount(), 2);
    EXPECT_EQ(dialog.GetCmdFile().GetDatasetName(1), "Picture\tlevels\f");
}

} // namespace

} // namespace save_keeps_the_file_test
