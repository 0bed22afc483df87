// APPEND and REPLACE write the lines that download the patch payload again
// at the head of the saved dataset: after a WR_MEM record with a payload
// file has run and until the command file is loaded again, with the unlock
// bracket for the QMD2281 line.
#include "cmdfile/SaveSettings.h"
#include "common/DialogTemplate.h"
#include "res/CmdFileIds.h"
#include "shell/Persis.h"
#include "support/BusFixture.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace patch_lines_test {

namespace {

constexpr BYTE kDecoder = 0x88;

class PatchLinesTest : public BusTest {
protected:
    PatchLinesTest()
    {
        test.ClearConfigRows();
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : -1; });
        AddChip(kDecoder);
        std::ofstream(Path("code.hex")) << "123456\nABCDEF\n";
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    std::string Path(const std::string& name) const { return test.Path(name); }
    // A decoder of this chip number at 0x88, stood in for by the recording
    // device; System Initialization open on the command file.
    void OpenOn(int chip, const std::string& text)
    {
        test.config.SetRow(2, 2, chip, kDecoder);
        manager.Place(0, BuildRecordingDevice(kFamilyVidDec, static_cast<DWORD>(chip), kDecoder, 2, false));
        dialog.UseDeviceManager(&manager);
        std::ofstream(Path("init.cmd")) << text;
        CPersis().SaveLastCommandFile(Path("init.cmd"), "", 0);
        dialog.RestoreLastCommandFile();
        ASSERT_TRUE(dialog.Create());
    }
    void Append(const char* name)
    {
        test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [name](CDialog& d) {
            d.TypeText(IDC_SAVE_DESCRIPTION, name);
            d.ClickItem(IDOK);
        });
        dialog.ClickItem(IDC_INIT_APPEND);
    }

    CPlacingManager manager{test.config};
    CSaveSettings dialog;
};

TEST_F(PatchLinesTest, AppendAfterAPatchRunOnTheQMD2281LineBracketsTheDownload)
{
    OpenOn(7, "BEGIN_DATASET\nDATASET_NAME,\"patch\"\nWR_MEM,VID_DEC,code.hex\nEND_DATASET\n");
    Append("before");
    dialog.ChooseItem(IDC_INIT_DATASETS, 0);
    dialog.ClickItem(IDC_INIT_PROGRAM);
    Append("after");
    Append("reloaded");
    EXPECT_EQ(ReadWholeFile(Path("init.cmd")),
              ReadWholeFile(std::string(LUMBRA_CMD_FIXTURES) + "/patch_lines_qmd2281.cmd"));
}

TEST_F(PatchLinesTest, APayloadElsewhereKeepsItsPathAndOtherDecodersHaveNoBracket)
{
    std::filesystem::create_directory(Path("elsewhere"));
    std::ofstream(Path("elsewhere/code.hex")) << "123456\n";
    OpenOn(1, "BEGIN_DATASET\nDATASET_NAME,\"patch\"\nWR_MEM,VID_DEC," + Path("elsewhere/code.hex") +
                  "\nEND_DATASET\n");
    dialog.ClickItem(IDC_INIT_PROGRAM);
    Append("after");
    const std::string saved = ReadWholeFile(Path("init.cmd"));
    const std::string head = "DATASET_NAME,\"after\"\r\n\r\n";
    const std::size_t at = saved.find(head);
    ASSERT_NE(at, std::string::npos);
    const std::string line = "WR_MEM,VID_DEC," + Path("elsewhere/code.hex") + "\r\n\r\n\r\n";
    EXPECT_EQ(saved.substr(at + head.size(), line.size()), line);
    EXPECT_EQ(saved.find("Unlock"), std::string::npos);
}

// The saved download line names the payload so that the loader reads it
// back as it was: quoted when it holds a blank or a comma (here in its
// folder), its case kept; a name too long for the line on a line of its
// own, which the line's last "," continues into. Loaded again, the saved
// dataset sends the same payload.
TEST_F(PatchLinesTest, ASavedDownloadLineReadsBackAsTheSamePayload)
{
    std::filesystem::create_directory(Path("a,b"));
    const std::string longName = std::string(246, 'p') + ".hex";
    const std::string longPath = Path(std::string(250 - Path("").size() - 9, 'd')) + "/code.hex";
    std::filesystem::create_directory(longPath.substr(0, longPath.size() - 9));
    const struct {
        std::string file;
        std::string written;
        std::string saved;
    } cases[] = {
        {"my code.hex", "\"my code.hex\"", "\"my code.hex\""},
        {Path("a,b/Code.hex"), "\"" + Path("a,b/Code.hex") + "\"", "\"" + Path("a,b/Code.hex") + "\""},
        {"plain.hex", "plain.hex", "plain.hex"},
        {longName, "\n" + longName, "\r\n" + longName},
        {longPath, "\n" + longPath, "\r\n" + longPath},
    };
    const std::vector<BYTE> payload = {0x65, 0x43, 0x21, 0x0F, 0xED, 0xCB};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        std::ofstream(c.file.front() == '/' ? c.file : Path(c.file)) << "654321\n0FEDCB\n";
        OpenOn(1, "BEGIN_DATASET\nDATASET_NAME,\"patch\"\nWR_MEM,VID_DEC," + c.written + "\nEND_DATASET\n");
        dialog.ClickItem(IDC_INIT_PROGRAM);
        Append("after");
        const std::string saved = ReadWholeFile(Path("init.cmd"));
        EXPECT_NE(saved.find("\r\n\r\nWR_MEM,VID_DEC," + c.saved + "\r\n\r\n"), std::string::npos) << saved;

        ASSERT_EQ(dialog.GetCmdFile().GetDatasetCount(), 2);
        EXPECT_EQ(dialog.GetCmdFile().GetPatchLength(), 0u) << "a load forgets the payload";
        dialog.ChooseItem(IDC_INIT_DATASETS, 1);
        dialog.ClickItem(IDC_INIT_PROGRAM);
        const CCmdFile& cmd = dialog.GetCmdFile();
        ASSERT_EQ(cmd.GetPatchLength(), payload.size());
        EXPECT_EQ(std::vector<BYTE>(cmd.GetPatchImage(), cmd.GetPatchImage() + cmd.GetPatchLength()), payload);
        dialog.DestroyWindow();
    }
}

TEST_F(PatchLinesTest, VerifyNeedsAVideoDecoder)
{
    dialog.UseDeviceManager(&manager);
    std::ofstream(Path("init.cmd")) << "BEGIN_DATASET\nEND_DATASET\n";
    CPersis().SaveLastCommandFile(Path("init.cmd"), "", 0);
    dialog.RestoreLastCommandFile();
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_INIT_VERIFY)) << "no decoder";
    dialog.DestroyWindow();
    OpenOn(5, "BEGIN_DATASET\nEND_DATASET\n");
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_INIT_VERIFY));
}

} // namespace

} // namespace patch_lines_test
