// The System Initialization window, driven by control id on the simulated
// module: loading and listing, PROGRAM, APPEND and REPLACE, the last command
// file kept in the settings, and its opening from the Tools menu.
#include "cmdfile/SaveSettings.h"
#include "common/DialogTemplate.h"
#include "device/DeviceFixture.h"
#include "device/DeviceManager.h"
#include "res/CmdFileIds.h"
#include "res/CommonIds.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "shell/Persis.h"
#include "shell/WindowList.h"
#include "support/BusFixture.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// A namespace of its own: the file compiles in a batch with others.
namespace save_settings_test {

namespace {

// Each test writes a command file, opens the window on it and clicks controls by id, then checks
// the list rows, the bytes of the file and the bus traffic. Answers to modal dialogs are queued in
// test.ui before the click that raises them, because that click does not return until the dialog
// has been answered. Events() hands over the traffic since its previous call, so tests call it
// once before a click to drop what came earlier. In its strings S and P are start and stop, and a
// or n after a byte is its acknowledge or the lack of one.
constexpr BYTE kDecoder = 0x88;
constexpr BYTE kEncoder = 0x40;

// The register and value differ between the two datasets (0x10 gets 0x01, 0x20 gets 0x02), so the
// bus traffic alone tells which one was sent. Lines end in a bare LF, which sets them apart from
// the CRLF lines a save writes.
const char* const kTwoDatasets = "BEGIN_DATASET\nDATASET_NAME,\"first\"\nWR_REG,VID_DEC,1,0x10,0x01\nEND_DATASET\n"
                                 "BEGIN_DATASET\nDATASET_NAME,\"second\"\nWR_REG,VID_DEC,1,0x20,0x02\nEND_DATASET\n";

class SaveSettingsTest : public BusTest {
protected:
    SaveSettingsTest()
    {
        test.config.SetRow(2, 2, 1, kDecoder);
        // Family 2 is given slot 0 and other families get -1, matching the family in the row set
        // just above.
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : -1; });
        decoderChip = AddChip(kDecoder);
    }
    void TearDown() override
    {
        // The window goes before the base fixture is taken down. Tests that already closed it come
        // through here too, so DestroyWindow has to accept a window that is not there.
        dialog.DestroyWindow();
        BusTest::TearDown();
    }
    std::string Path(const std::string& name) const { return test.Path(name); }
    std::string Read(const std::string& name) const { return ReadWholeFile(Path(name)); }
    // Opens the window on a command file as the last one used.
    void OpenOn(const std::string& text, int selection)
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the window loads it. The settings entry must then be written before
        // RestoreLastCommandFile reads it, and the restore comes before Create so that the window
        // opens already filled.
        std::ofstream(Path("init.cmd")) << text;
        CPersis().SaveLastCommandFile(Path("init.cmd"), "", selection);
        dialog.RestoreLastCommandFile();
        // A failed ASSERT leaves this helper but not the calling test, which would carry on
        // without a window.
        ASSERT_TRUE(dialog.Create());
    }
    std::string Status() const { return dialog.GetDlgItemText(IDC_INIT_STATUS); }

    CSaveSettings dialog;
    std::shared_ptr<CSimRegisterChip> decoderChip;
};

TEST_F(SaveSettingsTest, OpensOnTheLastCommandFile)
{
    OpenOn(kTwoDatasets, 7);
    EXPECT_EQ(dialog.GetWindowText(), "System Initialization");
    // The list has 250 rows however few datasets the file holds; rows past the last dataset show a
    // number and no name. Row numbers start at 1 and are padded to two places, while indexes start
    // at 0, so index 249 reads "250 = ".
    EXPECT_EQ(dialog.GetCount(IDC_INIT_DATASETS), 250);
    EXPECT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 0), " 1 = first");
    EXPECT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 1), " 2 = second");
    EXPECT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 249), "250 = ");
    EXPECT_EQ(dialog.GetCurSel(IDC_INIT_DATASETS), 1) << "a selection past the datasets becomes the last";
    EXPECT_EQ(dialog.GetDlgItemText(IDC_INIT_CMD_FILE), Path("init.cmd"));
    EXPECT_EQ(Status(), "Ready");
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_INIT_APPEND));
}

TEST_F(SaveSettingsTest, ProgramConvertsOnceAndSendsEachTime)
{
    OpenOn(kTwoDatasets, 0);
    Events();
    dialog.ClickItem(IDC_INIT_PROGRAM);
    EXPECT_TRUE(dialog.IsConverted());
    dialog.ClickItem(IDC_INIT_PROGRAM);
    // Two clicks give two identical transactions: the second sends again although the dataset is
    // already converted. Picking another row drops the conversion, so the next click has to
    // convert that row.
    EXPECT_EQ(Events(), "S 88a 10a 01a P S 88a 10a 01a P");
    dialog.ChooseItem(IDC_INIT_DATASETS, 1);
    EXPECT_FALSE(dialog.IsConverted());
    dialog.ClickItem(IDC_INIT_PROGRAM);
    EXPECT_EQ(Events(), "S 88a 20a 02a P");
    EXPECT_EQ(Status(), "Ready");
}

TEST_F(SaveSettingsTest, ProgramAsksBeforeUsingAChangedFile)
{
    OpenOn(kTwoDatasets, 0);
    std::ofstream(Path("init.cmd")) << "BEGIN_DATASET\nWR_REG,VID_DEC,1,0x30,0x03\n";
    // The time is pushed an hour ahead because a rewrite this soon after the load could carry the
    // same timestamp on a file system with coarse times, and the change would go unnoticed.
    std::filesystem::last_write_time(Path("init.cmd"),
                                     std::filesystem::last_write_time(Path("init.cmd")) + std::chrono::hours(1));
    test.ui.AnswerMessage(MsgResult::No);
    Events();
    dialog.ClickItem(IDC_INIT_PROGRAM);
    EXPECT_EQ(Events(), "S 88a 10a 01a P") << "No programs from the loaded text";
    EXPECT_EQ(test.ui.TextsSoFar().back(),
              "Command File: \"" + Path("init.cmd") + "\" has changed.  Reload command file?");
    // The question comes up again on this click: answering No did not make the window accept the
    // new file time.
    test.ui.AnswerMessage(MsgResult::Yes);
    dialog.ClickItem(IDC_INIT_PROGRAM);
    EXPECT_EQ(Events(), "") << "Yes reloads and stops";
    // The rewritten dataset has no DATASET_NAME line, so its row has an empty name. It has no
    // END_DATASET either and still loads and programs.
    EXPECT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 0), " 1 = ");
    dialog.ClickItem(IDC_INIT_PROGRAM);
    EXPECT_EQ(Events(), "S 88a 30a 03a P");
}

TEST_F(SaveSettingsTest, LoadingForgetsThePatchPayload)
{
    std::ofstream(Path("code.hex")) << "123456\n";
    OpenOn("BEGIN_DATASET\nWR_MEM,VID_DEC,code.hex\n", 0);
    // The first decoder, a chip without a class here, takes the payload as
    // a burst to 0x7E.
    dialog.ClickItem(IDC_INIT_PROGRAM);
    // The dataset names code.hex without a folder, and the name comes back as the full path beside
    // init.cmd.
    EXPECT_EQ(dialog.GetCmdFile().GetPatchFileName(), Path("code.hex"));
    dialog.ClickItem(IDC_INIT_RELOAD);
    EXPECT_EQ(dialog.GetCmdFile().GetPatchFileName(), "");
    EXPECT_EQ(dialog.GetCmdFile().GetPatchLength(), 0u);
    EXPECT_EQ(dialog.GetCmdFile().GetPatchImage(), nullptr);
}

TEST_F(SaveSettingsTest, ProgramNeedsAFileAndADataset)
{
    // Created without RestoreLastCommandFile, so the window has no command file and PROGRAM stops
    // at the first of the two messages.
    ASSERT_TRUE(dialog.Create());
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    dialog.ClickItem(IDC_INIT_PROGRAM);
    dialog.DestroyWindow();
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    OpenOn("// no datasets\n", 0);
    dialog.ClickItem(IDC_INIT_PROGRAM);
    // The texts accumulate over both windows. Comparing the whole list also shows that opening a
    // file without datasets raises no message by itself.
    EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{"Click Browse button to select an input CMD file.",
                                                              "Please select a dataset from the list."}));
}

TEST_F(SaveSettingsTest, AppendAddsANamedDatasetAndReloads)
{
    OpenOn(kTwoDatasets, 0);
    test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [](CDialog& d) {
        // The dialog lists the two datasets already in the file. APPEND starts with an empty
        // description, whereas REPLACE offers the selected name.
        EXPECT_EQ(d.GetCount(IDC_SAVE_EXISTING), 2);
        EXPECT_EQ(d.GetDlgItemText(IDC_SAVE_DESCRIPTION), "");
        d.TypeText(IDC_SAVE_DESCRIPTION, "Saved now");
        d.ClickItem(IDC_SAVE_ALL);
        d.ClickItem(IDOK);
    });
    dialog.ClickItem(IDC_INIT_APPEND);
    EXPECT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 2), " 3 = Saved now");
    EXPECT_NE(Read("init.cmd").find("BEGIN_DATASET  // Appended by Lumbra v5.00g.  Saved all registers.\r\n"),
              std::string::npos);
    // The old text must remain as an exact prefix, LF line ends included, although the appended
    // lines end in CRLF.
    EXPECT_EQ(Read("init.cmd").substr(0, std::string(kTwoDatasets).size()), kTwoDatasets);
}

// The devices a save reads: a decoder and an encoder, registers 0x00 and
// 0x01 of each readable and writable.
class CTwoDevices : public CDeviceManager {
public:
    explicit CTwoDevices(const CConfigTable& config) : CDeviceManager(config)
    {
        // One register map serves both devices, so any difference in what is saved comes from the
        // bus and not from the definitions.
        const auto map = [](CTestDevice& d) { d.Define(0x00, 0x01, kRegReadable | kRegWritable); };
        PlaceDevice(0, ::BuildDevice<CTestDevice>(kFamilyVidDec, kDecoder, map));
        PlaceDevice(1, ::BuildDevice<CTestDevice>(kFamilyVidEnc, kEncoder, map));
    }
};

TEST_F(SaveSettingsTest, ADeviceWhoseReadFailsIsLeftOutOfTheDatasetAndNamed)
{
    auto encoder = AddChip(kEncoder);
    encoder->SetRegister(0x00, 0x5A);
    encoder->SetRegister(0x01, 0xA5);
    test.ClearConfigRows(); // the manager makes no devices of its own
    CTwoDevices devices(test.config);
    // The row is put back after the manager has been built, so the manager's constructor saw none
    // while the window finds the decoder configured.
    test.config.SetRow(2, 2, 1, kDecoder);
    dialog.UseDeviceManager(&devices);
    OpenOn(kTwoDatasets, 0);
    // The decoder still acknowledges its write address, so the register pointer is set and the
    // failure comes at the read address 0x89.
    board.Faults().NackAt(kDecoder, SimPhase::AddressRead);
    test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [](CDialog& d) {
        d.TypeText(IDC_SAVE_DESCRIPTION, "Saved now");
        d.ClickItem(IDC_SAVE_ALL);
        d.ClickItem(IDOK);
    });
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    Events();
    dialog.ClickItem(IDC_INIT_APPEND);

    // The decoder gives up at 89n, and the save goes on to the encoder. Both encoder registers
    // come in one burst: 0x5A is acknowledged to ask for more, and 0xA5 is not, which ends the
    // read.
    EXPECT_EQ(Events(), "S 88a 00a P S 89n P S 40a 00a P S 41a 5Aa A5n P");
    // The whole file is compared, so a stray VID_DEC line would fail here. An encoder line holds
    // the count, the register and the value: 0x01,0x00,0x5A is one byte, 0x5A, to register 0x00.
    EXPECT_EQ(Read("init.cmd"), std::string(kTwoDatasets) + "\r\n" + std::string(80, '/') +
                                    "\r\n\r\nBEGIN_DATASET  // Appended by Lumbra v5.00g.  Saved all registers.\r\n"
                                    "\r\nDATASET_NAME,\"Saved now\"\r\n\r\n"
                                    "\r\nWR_REG,VID_ENC,0x01,0x00,0x5A // \r\nWR_REG,VID_ENC,0x01,0x01,0xA5 // \r\n"
                                    "\r\nEND_DATASET\r\n");
    EXPECT_EQ(test.ui.TextsSoFar(),
              (std::vector<std::string>{"", "Read,  Dev=0x88, Addr=0x00, Data=??\t - NO ACKN: RD2-DEV",
                                        "These registers could not be read and were left out of the saved dataset:\n"
                                        "VID_DEC (I2C address 0x88): direct registers"}));
    EXPECT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 2), " 3 = Saved now");
}

// A decoder whose standard status is register 0x3F and whose register
// 0x01 has a default for each standard: 0x20 on the 525-line standards,
// 0x30 on the others.
class CStandardDecoder : public CTestDevice {
public:
    // Register 0x3F is left out of the map, so a save does not treat it as a register to store; it
    // is read in GetDetectedStandard alone.
    CStandardDecoder()
        : CTestDevice(kFamilyVidDec, kDecoder,
                      [](CTestDevice& d) { d.Define(0x00, 0x01, kRegReadable | kRegWritable); })
    {
        AddStdDefault(0x01, 0x20, 0x30, 0x20, 0x30);
    }
    // On success two bytes of result3 are filled, so the caller must provide room for both. On a
    // failed read the error is reported, result3 stays as it was, and false tells the save that no
    // standard is known.
    bool GetDetectedStandard(BYTE* result3, DWORD) override
    {
        BYTE status = 0;
        try {
            Ctx().Bus()->ReadReg(kDecoder, 0x3F, &status, false, false);
        } catch (const CUserException& e) {
            Ctx().Bus()->ReportError(false, kDecoder, 0x3F, 0, e.GetCode());
            return false;
        }
        result3[0] = status;
        result3[1] = 2;
        return true;
    }
};

class CStandardDevices : public CDeviceManager {
public:
    explicit CStandardDevices(const CConfigTable& config) : CDeviceManager(config)
    {
        PlaceDevice(0, ::BuildDevice<CStandardDecoder>());
    }
};

// Registers off their default are saved by the standard the decoder
// reports; without one, every register whose default depends on it is.
TEST_F(SaveSettingsTest, AStandardThatWasNotReadChoosesNoDefaults)
{
    decoderChip->SetRegister(0x00, 0x00);
    decoderChip->SetRegister(0x01, 0x30); // the default of the standards with 625 lines
    decoderChip->SetRegister(0x3F, 0x02);
    test.ClearConfigRows();
    CStandardDevices devices(test.config);
    test.config.SetRow(2, 2, 1, kDecoder);
    dialog.UseDeviceManager(&devices);
    OpenOn(kTwoDatasets, 0);
    // An error-report answer is queued just for the save that is expected to fail, since one left
    // over would break the pending-answers check at the end. "All Registers" is not clicked, so
    // registers at their default are left out.
    const auto save = [&](bool refused) {
        test.ui.AnswerMessage(MsgResult::Yes);
        test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [](CDialog& d) {
            d.TypeText(IDC_SAVE_DESCRIPTION, "Saved now");
            d.ClickItem(IDOK);
        });
        if (refused)
            test.ui.AnswerErrorReport(kReportContinue);
        Events();
        dialog.ClickItem(IDC_INIT_REPLACE);
    };
    const std::string head = "BEGIN_DATASET  // Replaced by Lumbra v5.00g.  Saved all registers with non-default "
                             "values.\r\n\r\nDATASET_NAME,\"Saved now\"\r\n\r\n\r\n";
    // END_DATASET follows the head directly here, so a match on head + rest proves that no
    // register line was written. The second dataset keeps its LF ends after the CRLF of the saved
    // one.
    const std::string rest = "\r\nEND_DATASET\r\nBEGIN_DATASET\nDATASET_NAME,\"second\"\n";

    save(false);
    // The standard is read first (0x3F gives 0x02), then registers 0x00 and 0x01 in one burst. The
    // value 0x30 is the default for that standard, so register 0x01 is omitted.
    EXPECT_EQ(Events(), "S 88a 3Fa P S 89a 02n P S 88a 00a P S 89a 00a 30n P");
    EXPECT_EQ(Read("init.cmd").rfind(head + rest, 0), 0u) << Read("init.cmd");

    board.Faults().NackSubAddress(kDecoder, 0x3F, 1);
    save(true);
    // The sub-address 0x3F is refused, so there is no standard to pick a default by. Register 0x01
    // still holds 0x30 but is now written, while 0x00, whose default does not depend on the
    // standard, stays out.
    EXPECT_EQ(Events(), "S 88a 3Fn P S 88a 00a P S 89a 00a 30n P");
    EXPECT_EQ(Read("init.cmd").rfind(head + "WR_REG,VID_DEC,0x01,0x01,0x30 // \r\n" + rest, 0), 0u)
        << Read("init.cmd");
    EXPECT_EQ(test.ui.PendingAnswers(), 0u);
}

TEST_F(SaveSettingsTest, ReplaceAsksFirstAndOffersTheSelectedName)
{
    OpenOn(kTwoDatasets, 1);
    test.ui.AnswerMessage(MsgResult::No);
    dialog.ClickItem(IDC_INIT_REPLACE);
    // Answering No ends the command before the save dialog opens, and the file keeps its bytes.
    EXPECT_EQ(Read("init.cmd"), kTwoDatasets);

    test.ui.AnswerMessage(MsgResult::Yes);
    test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SAVE_DESCRIPTION), "second");
        d.ClickItem(IDOK);
    });
    dialog.ClickItem(IDC_INIT_REPLACE);
    const std::string text = Read("init.cmd");
    // Everything ahead of the replaced dataset must equal the first dataset's original text. The
    // empty third row below shows that the second was overwritten and not added again.
    EXPECT_EQ(text.substr(0, text.find("BEGIN_DATASET  // Replaced")),
              std::string(kTwoDatasets).substr(0, std::string(kTwoDatasets).find("BEGIN_DATASET\nDATASET_NAME,\"sec")));
    EXPECT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 1), " 2 = second");
    EXPECT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 2), " 3 = ");
}

TEST_F(SaveSettingsTest, AppendIsOffAtTheDatasetLimit)
{
    std::string text;
    // A BEGIN_DATASET line opens a new dataset even when the one before it was never closed, so
    // 250 such lines fill all 250 rows and leave no place for another.
    for (int i = 0; i < 250; ++i)
        text += "BEGIN_DATASET\n";
    OpenOn(text, 0);
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_INIT_APPEND));
}

TEST_F(SaveSettingsTest, CloseKeepsTheFileAndSelection)
{
    OpenOn(kTwoDatasets, 0);
    dialog.ChooseItem(IDC_INIT_DATASETS, 1);
    dialog.ClickItem(IDC_INIT_CLOSE);
    EXPECT_FALSE(dialog.IsCreated());
    std::string path;
    std::string time;
    // Starting at -1 makes a load that sets nothing fail the check. The window was opened on
    // selection 0, so reading 1 shows that closing stored the new choice.
    int selection = -1;
    CPersis().LoadLastCommandFile(path, time, selection);
    EXPECT_EQ(path, Path("init.cmd"));
    EXPECT_EQ(selection, 1);
    EXPECT_FALSE(time.empty());
}

} // namespace

namespace {

// Tools/System Initialization through the view: open-or-activate, the window
// list, and the last command file kept when the window closes.
class InitSystemViewTest : public BusTest {
protected:
    std::string Path(const std::string& name) const { return test.Path(name); }
    // The frame belongs to the fixture, so it outlives the view that each test builds on it.
    CMainFrame frame;
};

TEST_F(InitSystemViewTest, ToolsOpensOnceAndCloseKeepsTheFile)
{
    std::ofstream(Path("init.cmd")) << kTwoDatasets;
    CPersis().SaveLastCommandFile(Path("init.cmd"), "", 1);
    // Queued before the view starts, because the configuration dialog comes up during
    // OnInitialUpdate.
    test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) { d.ClickItem(IDOK); });
    CLumbraView view(frame);
    view.OnInitialUpdate();
    view.OnCommand(ID_TOOLS_SYSTEM_INIT);
    // The second command finds the window open and adds no second entry to the window list.
    view.OnCommand(ID_TOOLS_SYSTEM_INIT);
    CSaveSettings& dialog = *view.GetSaveSettings();
    ASSERT_TRUE(dialog.IsCreated());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_EQ(frame.GetWindowList().GetTitle(0), "System Initialization");
    EXPECT_EQ(dialog.GetCurSel(IDC_INIT_DATASETS), 1);

    dialog.ChooseItem(IDC_INIT_DATASETS, 0);
    dialog.ClickItem(IDC_INIT_CLOSE);
    // Closing destroys the window and removes its list entry, but the object the view holds
    // remains, so the reference can still be asked.
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
    std::string path;
    std::string time;
    int selection = -1;
    CPersis().LoadLastCommandFile(path, time, selection);
    EXPECT_EQ(path, Path("init.cmd"));
    EXPECT_EQ(selection, 0);
}

} // namespace

} // namespace save_settings_test
