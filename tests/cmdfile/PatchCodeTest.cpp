// Patch code: its signature and trailer, its download by PROGRAM into the
// QMD6634 model's patch memory, and the verification window stepping its
// comparison and the decoder's test through the idle loop.
#include "chips/QMD6634.h"
#include "cmdfile/CmdFile.h"
#include "cmdfile/PatchCodeCRC.h"
#include "cmdfile/SaveSettings.h"
#include "common/DialogTemplate.h"
#include "decoder/DecoderTrace.h"
#include "device/DeviceManager.h"
#include "res/CmdFileIds.h"
#include "res/CommonIds.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/LumbraApp.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "shell/Persis.h"
#include "sim/SimDecoder.h"
#include "sim/SimFaults.h"
#include "sim/SimQmd6634.h"
#include "support/BusFixture.h"
#include "support/RecordingDevice.h"
#include "vbi/VbiFifoData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The decoder's address as it goes out in a write. A read carries the same address with bit 0 set,
// so the traces below show B9 where the decoder is read.
constexpr BYTE kDev = 0xB8;

TEST(PatchCodeSignature, SignaturesAndTrailer)
{
    // A lone byte gives the same signature as no data, 0x4225, so a single leftover byte does not
    // change the starting value. The two-byte case shows the first value that does.
    const struct {
        Bytes data;
        WORD signature;
    } cases[] = {
        {{}, 0x4225}, {{0x55}, 0x4225}, {{0x01, 0x00}, 0x8448}, {{'a', 'b', 'c'}, 0x4089}, {{'a', 'b', 'c', 'd'}, 0x49D5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCmdFile::PatchCodeSignature(c.data.data(), static_cast<DWORD>(c.data.size())), c.signature)
            << c.data.size();
    // A null pointer with a length of 4 must give the signature of empty data, so the length alone
    // may not lead to a read.
    EXPECT_EQ(CCmdFile::PatchCodeSignature(nullptr, 4), 0x4225);

    CCmdFile cmd;
    // The trailer is counted from the end and each word has its low byte first. The bytes 34 12
    // state 0x1234 words, which is 0x2468 bytes, and 78 56 is the signature 0x5678. The leading
    // 0xAA makes the length odd, so the test also shows that the trailer need not start at an even
    // offset.
    const Bytes image = {0xAA, 0x34, 0x12, 0x78, 0x56};
    cmd.SetPatchImage(image.data(), 5, "P.C");
    EXPECT_EQ(cmd.GetStatedByteLength(), 0x2468);
    EXPECT_EQ(cmd.GetEmbeddedSignature(), 0x5678);
    // Under four bytes there is no trailer, and nothing outside is read.
    cmd.SetPatchImage(image.data() + 2, 3, "P.C");
    // The three bytes passed are 12 78 56, cut from the middle of the array, so the bytes in front
    // of them do exist and would give a plausible trailer if they were read. -1 lies outside the
    // range of a 16-bit word, so it cannot be mistaken for a stored value.
    EXPECT_EQ(cmd.GetStatedByteLength(), -1);
    EXPECT_EQ(cmd.GetEmbeddedSignature(), -1);
}

// A patch image of `size` bytes whose trailer states its length and
// carries its signature, as a C array file.
Bytes PatchImage(std::size_t size)
{
    // The size must be at least 4, since the trailer is written at size - 4, and even, since the
    // trailer holds the length in words. The loop tests i + 4 < size so that the last four bytes
    // stay free. As 37 is odd, the pattern repeats only after 256 bytes, so a lost or shifted byte
    // shows in a comparison.
    Bytes image(size);
    for (std::size_t i = 0; i + 4 < size; ++i)
        image[i] = static_cast<BYTE>(i * 37 + 1);
    // For 100 bytes this is 50 words, stored as 32 00.
    const WORD words = static_cast<WORD>(size / 2);
    image[size - 4] = static_cast<BYTE>(words);
    image[size - 3] = static_cast<BYTE>(words >> 8);
    // The signature covers everything but its own two bytes, so the length word must be in place
    // first. For 100 bytes it runs over the first 98, and the tests compute their expected
    // signature over the same 98.
    const WORD signature = CCmdFile::PatchCodeSignature(image.data(), static_cast<DWORD>(size - 2));
    image[size - 2] = static_cast<BYTE>(signature);
    image[size - 1] = static_cast<BYTE>(signature >> 8);
    return image;
}

std::string CArray(const Bytes& bytes)
{
    std::string text = "const unsigned char patch[] = {\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char value[8];
        std::snprintf(value, sizeof value, "0x%02X,", bytes[i]);
        text += value;
        // A line ends after every 16th value and after the last one, so 100 bytes make six full
        // lines and one of four values. The comma after the final value is allowed in a C
        // initializer.
        if (i % 16 == 15 || i + 1 == bytes.size())
            text += "\n";
    }
    return text + "};\n";
}

std::string Hex4(unsigned value)
{
    // The precision pads with zeros to four digits, so 100 becomes 0064. For a single byte the
    // tests drop the first two digits with substr(2).
    char text[8];
    std::snprintf(text, sizeof text, "%4.4X", value);
    return text;
}

// The program on the QMD6634 model: the view started with the decoder
// configured, System Initialization open on a command file.
class PatchDownloadTest : public BusTest {
protected:
    PatchDownloadTest()
    {
        // The TEST records write a report that is opened in an editor. The command true exits at
        // once, so naming it here keeps a run from waiting on a person.
        setenv("VISUAL", "true", 1);
        // WAIT and RESET wait on the clock.
        test.clock.SetAutoStep(std::chrono::microseconds(250));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it. With blocks of 32, the 100 bytes of PATCH.C go out as three full blocks
        // and one of 4. The 400 bytes of BIG.C leave room for more miscompares than the window
        // lists.
        std::ofstream(Path("PATCH.C")) << CArray(PatchImage(100));
        std::ofstream(Path("BIG.C")) << CArray(PatchImage(400));
    }
    void TearDown() override
    {
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    std::string Path(const std::string& name) const { return test.Path(name); }
    void Start(const std::string& datasets)
    {
        // The file is saved as the last command file with dataset 0, so System Initialization
        // opens on it without a browse. The answers to the modal dialogs are queued before
        // OnInitialUpdate, because the dialogs come up while the view starts.
        std::ofstream(Path("init.cmd")) << datasets;
        CPersis().SaveLastCommandFile(Path("init.cmd"), "", 0);
        test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) {
            d.ChooseItem(IDC_CONFIG_DECODER_LIST, 2); // QMD6634PFP
            // The address chosen here has to match kDev, where the model is attached. Otherwise
            // the program would talk to an address at which nothing answers.
            d.ClickItem(IDC_CONFIG_DECODER_B8);
            d.ClickItem(IDOK);
        });
        test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
        view.OnInitialUpdate();
        view.OnCommand(ID_TOOLS_SYSTEM_INIT);
        init = view.GetSaveSettings();
        // A failed ASSERT leaves only this function, not the test that called it, and it needs a
        // function returning void. This is why the window is kept in the member init and not
        // returned.
        ASSERT_TRUE(init != nullptr && init->IsCreated());
    }
    void Program(int dataset, const char* bytesPerBlock = "32")
    {
        // The dataset is chosen by its index from 0. The block size is typed on every call, so a
        // size left by an earlier call does not carry over unless the caller passes an empty text.
        init->ChooseItem(IDC_INIT_DATASETS, dataset);
        init->TypeText(IDC_INIT_BYTES_PER_BLOCK, bytesPerBlock);
        init->ClickItem(IDC_INIT_PROGRAM);
    }
    std::vector<std::string> TextsSince(std::size_t count) const
    {
        const std::vector<std::string> texts = test.ui.TextsSoFar();
        // The count is a size taken from TextsSoFar before the action under test. The min keeps
        // the range valid, and the result empty, should the count be larger than the list.
        return {texts.begin() + static_cast<std::ptrdiff_t>(std::min(count, texts.size())), texts.end()};
    }
    CPatchCodeCRC& Verify()
    {
        // Opening the window already reads the firmware level from the decoder. A fault or an old
        // firmware meant for that read must therefore be set before Verify is called, and a fault
        // meant for a later transfer after it.
        init->ClickItem(IDC_INIT_VERIFY);
        return *init->GetPatchCodeCRCDlg();
    }
    // Idle calls until the window has nothing more to do.
    static int RunIdle(CPatchCodeCRC& crc)
    {
        // The limit of 100 keeps a window that never finishes from hanging the run. Callers
        // compare the returned count with the number of steps they expect, so it counts the step
        // that delivers the outcome too.
        int steps = 0;
        while (crc.HasIdleWork() && steps < 100) {
            crc.RunIdleStep();
            ++steps;
        }
        return steps;
    }
    std::vector<std::string> Texts(const CPatchCodeCRC& crc, std::initializer_list<int> ids) const
    {
        std::vector<std::string> texts;
        for (int id : ids)
            texts.push_back(crc.GetDlgItemText(id));
        return texts;
    }

    // The model is attached in a member initializer, which runs after the base fixture has built
    // the board and clock and before the view is made. Members are destroyed in reverse order, so
    // the view and frame go before this reference to the model does.
    std::shared_ptr<CSimDecoder> decoder = [this] {
        auto model = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
        board.Attach(kDev, model);
        return model;
    }();
    CMainFrame frame;
    CLumbraView view{frame};
    // Null until Start has opened the window, so Program and Verify may be called only after
    // Start.
    CSaveSettings* init = nullptr;
};

// Dataset 0 runs through the record kinds one after another, and dataset 1 holds nothing but the
// larger download. The test number 0x30105 is shown in the report byte by byte, as 0. 3. 1. 5, and
// the record passes when register 0x70 reads 0x05.
const char* const kDatasets = "BEGIN_DATASET\n"
                              "DATASET_NAME,\"patch\"\n"
                              "WR_MEM,VID_DEC,PATCH.C\n"
                              "WAIT,500\n"
                              "RESET,VID_DEC,10\n"
                              "SELECT,VID_DEC,2\n"
                              "TEST,VID_DEC,0x30105,44,0,0x70,0x05,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                              "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                              "WR_REG,VID_DEC,1,0x01,0x02\n"
                              "END_DATASET\n"
                              "BEGIN_DATASET\n"
                              "DATASET_NAME,\"big\"\n"
                              "WR_MEM,VID_DEC,BIG.C\n"
                              "END_DATASET\n";

TEST_F(PatchDownloadTest, ProgramDownloadsWaitsResetsSelectsTestsAndWrites)
{
    Start(kDatasets);
    // The control value is taken from the model before the download changes it, and the expected
    // trace is built from it. Peeking looks into the model directly and puts nothing on the bus.
    const BYTE control = decoder->PeekMemory(0xB00060);
    const Bytes image = PatchImage(100);
    // One block is one bus transaction: the address, the data port 0xE1, the bytes, a stop. The
    // memory address is sent once, before the first block, so the later blocks rely on the port
    // moving on by itself.
    const auto burst = [&](std::size_t from, std::size_t count) {
        std::string events = "S B8a E1a";
        for (std::size_t i = from; i < from + count; ++i) {
            char value[8];
            std::snprintf(value, sizeof value, " %02Xa", image[i]);
            events += value;
        }
        return events + " P";
    };
    // A memory address goes into three registers, low byte first. 0xB00060 is sent as 60 to 0xE8,
    // 00 to 0xE9 and B0 to 0xEA.
    const auto host = [](DWORD address) {
        return Join({Wr(kDev, 0xE8, BYTE(address)), Wr(kDev, 0xE9, BYTE(address >> 8)),
                     Wr(kDev, 0xEA, BYTE(address >> 16))});
    };
    // The order matters: bit 0 is set to get host access before the payload, bit 1 is added after
    // it, and bit 0 is cleared last. With c = 0 the three values are 0x01, 0x03 and 0x02. The last
    // write needs no address, since 0xE8 to 0xEA still hold 0xB00060 from the write before.
    const std::string expected = Join({
        host(0xB00060), Rd(kDev, 0xE0, control),                           // read c
        host(0xB00060), Wr(kDev, 0xE0, BYTE(control | 1)),                 // c | 1
        host(0x400000), burst(0, 32), burst(32, 32), burst(64, 32), burst(96, 4),
        host(0xB00060), Wr(kDev, 0xE0, BYTE(control | 3)),                 // c | 3
        Wr(kDev, 0xE0, BYTE((control | 3) & 0xFE)),                        // straight to 0xE0
        Rd(kDev, 0x70, 0x05),                                              // TEST
        Wr(kDev, 0x01, 0x02),                                              // WR_REG
    });
    // Two unlike values are set so that the checks after the run can tell whether the download
    // left the channel masks as they were, or mixed them up.
    bus.SetReadChannelMask(0x21);
    bus.SetWriteChannelMask(0x43);
    // Events returns what was logged since it was last called, so this call drops the traffic of
    // starting up and the comparison below sees the run alone.
    Events();
    const auto start = test.clock.Elapsed();
    Program(0);
    EXPECT_EQ(Events(), expected) << "WAIT, RESET and SELECT send nothing here";
    // WAIT gives 500 ms and RESET another 10. The check is a lower bound because the simulated
    // clock also moves on by itself.
    EXPECT_GE(test.clock.Elapsed() - start, std::chrono::milliseconds(510));
    EXPECT_EQ(decoder->PatchImage(), image);
    EXPECT_EQ(bus.GetReadChannelMask(), 0x21u);
    EXPECT_EQ(bus.GetWriteChannelMask(), 0x43u);
    EXPECT_EQ(ReadWholeFile(Path("init.TXT")),
              "\t   I2C  DEFAULT TEST\r\n\r\nTest ID\t\t STATUS  VALUE\r\n 0. 3. 1. 5\t  PASS\t     5\r\n");
    ASSERT_EQ(test.ui.StartedPrograms().size(), 1u);
    EXPECT_EQ(view.GetPollingModeFlag(), 1) << "the download switched polling";
    EXPECT_EQ(init->GetCmdFile().GetPatchFileName(), Path("PATCH.C"));

    // Without a block size the payload goes in one block.
    Events();
    Program(1, "0");
    const std::string big = Events();
    std::size_t blocks = 0;
    // Each transaction to the data port opens with this text, so counting it counts the blocks. A
    // block size of 0 must give exactly one for all 400 bytes.
    for (std::size_t at = big.find("S B8a E1a"); at != std::string::npos; at = big.find("S B8a E1a", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 1u);
    EXPECT_EQ(decoder->PatchImage(), PatchImage(400));
}

// A block size the download cannot take is refused by the box's name and
// range, and nothing is sent; an empty box keeps the size as it is.
TEST_F(PatchDownloadTest, ABlockSizeOutOfRangeIsRefusedAndNothingSent)
{
    Start(kDatasets);
    // A known size is set first, so that each refused entry can be shown to leave it alone. -5 and
    // 65536 are integers outside the range, and 65536 is the first value above it. \"3 2\" must
    // not be taken as 3 or as 32.
    view.SetBytesPerBlock(32);
    const std::string name = "Bytes Per Block (0 = All in 1 block): ";
    const struct {
        const char* typed;
        std::string message;
    } cases[] = {
        {"-5", name + "Please enter an integer between 0 and 65535."},
        {"65536", name + "Please enter an integer between 0 and 65535."},
        {"abc", name + "Please enter an integer."},
        {"3 2", name + "Please enter an integer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Events();
        test.ui.AnswerMessage();
        Program(0, c.typed);
        EXPECT_EQ(test.ui.TextsSoFar().back(), c.message);
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(view.GetBytesPerBlock(), 32);
    }
    // The download runs although nothing was typed, and it uses the 32 set at the top of the test.
    Program(0, "");
    EXPECT_NE(Events(), "");
    EXPECT_EQ(view.GetBytesPerBlock(), 32);
}

TEST_F(PatchDownloadTest, AppendAfterTheDownloadStartsWithIt)
{
    Start(kDatasets);
    Program(0);
    test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [](CDialog& d) {
        d.TypeText(IDC_SAVE_DESCRIPTION, "with patch");
        d.ClickItem(IDOK);
    });
    init->ClickItem(IDC_INIT_APPEND);
    const std::string saved = ReadWholeFile(Path("init.cmd"));
    // The description typed into the dialog becomes the name of the dataset. The patch line must
    // come straight after this head, ahead of the register writes, so that running the appended
    // dataset loads the patch first.
    const std::string head = "BEGIN_DATASET  // Appended by Lumbra v5.00g.  Saved all registers with non-default "
                             "values.\r\n\r\nDATASET_NAME,\"with patch\"\r\n\r\n";
    const std::size_t at = saved.find(head);
    ASSERT_NE(at, std::string::npos);
    // The file is named as the command file names it, without the folder, although the loaded path
    // is a full one. The text stops after 0x01, so the test does not depend on the register's
    // value.
    const std::string patch = "WR_MEM,VID_DEC,PATCH.C\r\n\r\n\r\nWR_REG,VID_DEC,0x01,";
    EXPECT_EQ(saved.substr(at + head.size(), patch.size()), patch);
    EXPECT_EQ(saved.find("Unlock"), std::string::npos);
}

TEST_F(PatchDownloadTest, VerifyComparesByIdleStepsAndShowsTheSignatures)
{
    Start(kDatasets);
    Program(0);
    CPatchCodeCRC& crc = Verify();
    ASSERT_TRUE(crc.IsCreated());
    EXPECT_EQ(crc.GetWindowText(), "Patch Code CRC Diagnostics: QMD6634PFP (0xB8)");
    EXPECT_EQ(frame.GetWindowList().GetTitle(1), "Patch Code CRC Diagnostics");
    const Bytes image = PatchImage(100);
    // The signature in the file covers 98 of the 100 bytes. Computed and embedded values agree
    // because PatchImage wrote a matching trailer, and both sizes read 0064: one is the file's
    // length, the other 50 words doubled.
    const std::string signature = Hex4(CCmdFile::PatchCodeSignature(image.data(), 98));
    EXPECT_EQ(Texts(crc, {IDC_CRC_FILE_NAME, IDC_CRC_FILE_SIZE, IDC_CRC_FILE_CRC, IDC_CRC_EMBEDDED_SIZE,
                          IDC_CRC_EMBEDDED_CRC}),
              (std::vector<std::string>{Path("PATCH.C"), "0064", signature, "0064", signature}));
    EXPECT_TRUE(crc.IsDlgItemEnabled(IDC_CRC_RUN_TEST));
    EXPECT_FALSE(crc.IsDlgItemEnabled(IDC_CRC_ABORT_TEST));
    EXPECT_FALSE(crc.IsDlgItemVisible(IDC_CRC_UPLOAD_ROM));

    // The click only sets the work up. Each idle step then does one part and shows the name of the
    // next, so upload, comparison and CRC take three steps, and the result appears with the third.
    crc.ClickItem(IDC_CRC_COMPARE);
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_COMPARE_STATUS), "Uploading...");
    EXPECT_EQ(crc.GetCompareStep(), 2);
    crc.RunIdleStep();
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_COMPARE_STATUS), "Comparing buffers...");
    crc.RunIdleStep();
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_COMPARE_STATUS), "Computing CRC...");
    crc.RunIdleStep();
    EXPECT_FALSE(crc.HasIdleWork());
    EXPECT_EQ(Texts(crc, {IDC_CRC_COMPARE_STATUS, IDC_CRC_RAM_CRC, IDC_CRC_RAM_SIZE}),
              (std::vector<std::string>{"PASSED", signature, "0064"}));
    EXPECT_EQ(crc.GetCount(IDC_CRC_MISCOMPARES), 0);

    // Patch memory starts at 0x400000, so this changes the byte at offset 10. The image holds 10 *
    // 37 + 1 = 371 there, which is 0x73 in a byte, and the row therefore reads 0000000A, 73, EE.
    decoder->PokeMemory(0x40000A, {0xEE});
    crc.ClickItem(IDC_CRC_COMPARE);
    RunIdle(crc);
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_COMPARE_STATUS), "FAILED");
    ASSERT_EQ(crc.GetCount(IDC_CRC_MISCOMPARES), 1);
    EXPECT_EQ((std::vector<std::string>{crc.GetItemText(IDC_CRC_MISCOMPARES, 0, 0),
                                        crc.GetItemText(IDC_CRC_MISCOMPARES, 0, 1),
                                        crc.GetItemText(IDC_CRC_MISCOMPARES, 0, 2)}),
              (std::vector<std::string>{"0000000A", Hex4(image[10]).substr(2), "EE"}));
    EXPECT_NE(crc.GetDlgItemText(IDC_CRC_RAM_CRC), signature);

    // The decoder's own test sees the changed byte too.
    decoder->SetCrcBusyPolls(2);
    crc.ClickItem(IDC_CRC_RUN_TEST);
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), "Running...");
    EXPECT_FALSE(crc.IsDlgItemEnabled(IDC_CRC_RUN_TEST));
    EXPECT_EQ(RunIdle(crc), 3) << "two busy polls, then the outcome";
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), "FAILED");
    // Putting the byte back shows that the failure came from the memory's contents and that a
    // later run is not held to the earlier outcome.
    decoder->PokeMemory(0x40000A, {image[10]});
    crc.ClickItem(IDC_CRC_RUN_TEST);
    RunIdle(crc);
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), "PASSED");
    EXPECT_TRUE(crc.IsDlgItemEnabled(IDC_CRC_RUN_TEST));
    EXPECT_EQ(decoder->CrcTestsStarted(), 2);

    // Abort ends a test that never finishes.
    decoder->SetCrcBusyPolls(1000);
    // With 1000 busy polls the test cannot end by itself here. The click on Abort is taken up by
    // the next idle step, so one more step is needed before the status reads ABORTED.
    crc.ClickItem(IDC_CRC_RUN_TEST);
    crc.RunIdleStep();
    crc.ClickItem(IDC_CRC_ABORT_TEST);
    crc.RunIdleStep();
    EXPECT_FALSE(crc.HasIdleWork());
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), "ABORTED");

    crc.PressEscape();
    EXPECT_FALSE(crc.IsCreated());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
}

TEST_F(PatchDownloadTest, TheDecodersTestStatusShowsAsTheChipGivesIt)
{
    Start(kDatasets);
    Program(0);
    CPatchCodeCRC& crc = Verify();
    // With no busy polls the first poll already finds an outcome, so each case takes a single idle
    // step. The text must depend on the two state bits alone: 0x05 is the command bit 0x04 with
    // state 1, and it shows as PASSED.
    decoder->SetCrcBusyPolls(0);
    // The model keeps the command bit beside the state: 0x05, 0x07, 0x06.
    const struct {
        BYTE state;
        const char* text;
    } cases[] = {{1, "PASSED"}, {3, "FAILED"}, {2, "INVALID"}};
    for (const auto& c : cases) {
        decoder->SetCrcOutcome(c.state);
        crc.ClickItem(IDC_CRC_RUN_TEST);
        EXPECT_EQ(RunIdle(crc), 1) << int(c.state) << ": any state but 0 ends the test";
        EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), c.text) << int(c.state);
    }
}

// A status the decoder did not send shows no outcome; the read is reported.
TEST_F(PatchDownloadTest, AnUnreadStatusShowsNoOutcome)
{
    Start(kDatasets);
    Program(0);
    CPatchCodeCRC& crc = Verify();
    decoder->SetCrcBusyPolls(1);
    crc.ClickItem(IDC_CRC_RUN_TEST);
    // The count is taken after the click, so the one text allowed beyond it is the report of the
    // refused status read.
    const std::size_t shown = test.ui.TextsSoFar().size();
    // The first poll reads 0x04 (running), the second the outcome, then
    // the status read is refused.
    board.Faults().NackSubAddress(kDev, 0xE0, 1, 2);
    test.ui.AnswerErrorReport(kReportContinue);
    RunIdle(crc);
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), "");
    EXPECT_EQ(test.ui.TextsSoFar().size(), shown + 1);
}

// A start the decoder refused runs no test: the window shows no status (not
// the last run's), and the I2C error report, the one dialog, says so.
TEST_F(PatchDownloadTest, ARefusedStartShowsNoStatus)
{
    Start(kDatasets);
    Program(0);
    CPatchCodeCRC& crc = Verify();
    decoder->SetCrcBusyPolls(0);
    // A first run is brought to PASSED so that an old status left standing would be seen. It also
    // accounts for the single started test counted further down.
    crc.ClickItem(IDC_CRC_RUN_TEST);
    RunIdle(crc);
    ASSERT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), "PASSED");

    const std::size_t shown = test.ui.TextsSoFar().size();
    // The fault lets two accesses to 0xE0 through and refuses the third. Without those two passes
    // it would strike before the start command and test something else.
    board.Faults().NackSubAddress(kDev, 0xE0, 1, 2); // the start command to 0xB00063
    test.ui.AnswerErrorReport(kReportContinue);
    crc.ClickItem(IDC_CRC_RUN_TEST);
    EXPECT_FALSE(crc.HasIdleWork());
    EXPECT_EQ(decoder->CrcTestsStarted(), 1);
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), "");
    EXPECT_TRUE(crc.IsDlgItemEnabled(IDC_CRC_RUN_TEST));
    EXPECT_FALSE(crc.IsDlgItemEnabled(IDC_CRC_ABORT_TEST));
    const std::vector<std::string> texts = test.ui.TextsSoFar();
    ASSERT_EQ(texts.size(), shown + 1);
    EXPECT_NE(texts.back().find("NO ACKN"), std::string::npos) << texts.back();
    // The reason is added to the I2C report after an empty line, and not shown in a dialog of its
    // own. The count above would be one higher if it were.
    EXPECT_NE(texts.back().find("\n\nThe patch code CRC test could not be started."), std::string::npos)
        << texts.back();
}

// A firmware level the decoder did not give, at opening or at Run Test, is
// reported once and decides nothing: no test starts, Abort Test is off and
// Run Test stays available, so that the test runs once the decoder answers.
TEST_F(PatchDownloadTest, AnUnreadFirmwareLevelLeavesRunTestAvailable)
{
    Start(kDatasets);
    Program(0);
    decoder->SetCrcBusyPolls(0);
    const std::string report = "Read,  Dev=0xB8, Addr=0x70, Data=??\t - NO ACKN: RD1-SUB";
    // These are the buttons of a window at rest. They must look the same after a refused read as
    // after a finished test.
    const auto expectIdleButtons = [](CPatchCodeCRC& crc) {
        EXPECT_FALSE(crc.HasIdleWork());
        EXPECT_TRUE(crc.IsDlgItemEnabled(IDC_CRC_RUN_TEST));
        EXPECT_FALSE(crc.IsDlgItemEnabled(IDC_CRC_ABORT_TEST));
    };
    // Abort Test is checked between the click and the idle steps, because it is available only
    // while the test is under way.
    const auto runTest = [&](CPatchCodeCRC& crc) {
        crc.ClickItem(IDC_CRC_RUN_TEST);
        EXPECT_TRUE(crc.IsDlgItemEnabled(IDC_CRC_ABORT_TEST));
        RunIdle(crc);
        EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), "PASSED");
        expectIdleButtons(crc);
    };

    std::size_t shown = test.ui.TextsSoFar().size();
    // The refusal counts for one read. It is used up by opening the window, so the run that
    // follows can read the level and start.
    board.Faults().NackSubAddress(kDev, 0x70, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    CPatchCodeCRC& crc = Verify();
    ASSERT_EQ(test.ui.TextsSoFar().size(), shown + 1);
    EXPECT_EQ(test.ui.TextsSoFar().back(), report);
    expectIdleButtons(crc);
    runTest(crc);
    EXPECT_EQ(decoder->CrcTestsStarted(), 1);

    shown = test.ui.TextsSoFar().size();
    // Run Test asks for the firmware level again before it starts anything. With that read
    // refused, the PASSED of the run before must go and the number of started tests must stay at
    // 1.
    board.Faults().NackSubAddress(kDev, 0x70, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    crc.ClickItem(IDC_CRC_RUN_TEST);
    ASSERT_EQ(test.ui.TextsSoFar().size(), shown + 1);
    EXPECT_EQ(test.ui.TextsSoFar().back(), report);
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), "");
    EXPECT_EQ(decoder->CrcTestsStarted(), 1);
    expectIdleButtons(crc);
    runTest(crc);
    EXPECT_EQ(decoder->CrcTestsStarted(), 2);
}

// A patch RAM the chip would not send is compared with nothing: no result,
// no miscompare rows, no RAM signature; the read is reported.
TEST_F(PatchDownloadTest, APatchRamThatWasNotReadIsNotCompared)
{
    Start(kDatasets);
    Program(0);
    CPatchCodeCRC& crc = Verify();
    // The click reads nothing yet; the upload comes with the first idle step. This is why the
    // trace can be emptied and the fault set after it.
    crc.ClickItem(IDC_CRC_COMPARE);
    Events();
    const std::size_t reports = test.ui.TextsSoFar().size();
    board.Faults().NackSubAddress(kDev, 0xE1, 1); // the patch memory's data port
    test.ui.AnswerErrorReport(kReportContinue);
    // A failed upload ends the comparison in its own step, and the steps for comparing and for the
    // CRC do not follow. Host access is still given back: the control register goes from 02 to 03
    // and back to 02, its bit 1 left from the download.
    EXPECT_EQ(RunIdle(crc), 1);
    // Host access asked for (0xB00060 bit 0), the address 0x400000, the
    // refused read, host access given back.
    EXPECT_EQ(Events(), "S B8a E8a 60a P S B8a E9a 00a P S B8a EAa B0a P S B8a E0a P S B9a 02n P "
                        "S B8a E8a 60a P S B8a E9a 00a P S B8a EAa B0a P S B8a E0a 03a P "
                        "S B8a E8a 00a P S B8a E9a 00a P S B8a EAa 40a P S B8a E1n P "
                        "S B8a E8a 60a P S B8a E9a 00a P S B8a EAa B0a P S B8a E0a 02a P");
    EXPECT_EQ(Texts(crc, {IDC_CRC_COMPARE_STATUS, IDC_CRC_RAM_CRC, IDC_CRC_RAM_SIZE}),
              (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(crc.GetCount(IDC_CRC_MISCOMPARES), 0);
    EXPECT_FALSE(crc.HasIdleWork());
    EXPECT_EQ(test.ui.TextsSoFar().size(), reports + 1);
}

TEST_F(PatchDownloadTest, ThreeHundredMiscomparesListTheFirst256Once)
{
    Start(kDatasets);
    Program(1);
    Bytes wrong = decoder->PeekMemory(0x400000, 300);
    // Inverting changes every byte, so all 300 miscompare and the list must stop at its limit.
    for (BYTE& b : wrong)
        b = static_cast<BYTE>(~b);
    decoder->PokeMemory(0x400000, wrong);
    CPatchCodeCRC& crc = Verify();
    // One answer is queued, so the notice about the limit may come up once and not for each of the
    // 44 miscompares beyond 256.
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    crc.ClickItem(IDC_CRC_COMPARE);
    RunIdle(crc);
    EXPECT_EQ(crc.GetCount(IDC_CRC_MISCOMPARES), 256);
    // Rows and offsets both count from 0, so the last of 256 rows shows offset 0xFF. The RAM size
    // below is still the whole 400 bytes, 0x190.
    EXPECT_EQ(crc.GetItemText(IDC_CRC_MISCOMPARES, 255, 0), "000000FF");
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Reached limit of 256 displayed errors.");
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_COMPARE_STATUS), "FAILED");
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_RAM_SIZE), "0190");
}

TEST_F(PatchDownloadTest, WithoutAPayloadNothingStarts)
{
    Start(kDatasets);
    CPatchCodeCRC& crc = Verify();
    EXPECT_EQ(Texts(crc, {IDC_CRC_FILE_NAME, IDC_CRC_FILE_SIZE, IDC_CRC_FILE_CRC, IDC_CRC_EMBEDDED_SIZE}),
              (std::vector<std::string>{"", "", "", ""}));
    // Compare and Run Test each refuse with a message of their own, so two answers are needed.
    // Neither may touch the bus.
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    Events();
    crc.ClickItem(IDC_CRC_COMPARE);
    crc.ClickItem(IDC_CRC_RUN_TEST);
    EXPECT_FALSE(crc.HasIdleWork());
    EXPECT_EQ(Events(), "");
    const std::vector<std::string> texts = test.ui.TextsSoFar();
    EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
              (std::vector<std::string>{"Cannot upload Patch RAM.  Patch RAM has not been loaded.",
                                        "Cannot perform CRC test.  Patch RAM has not been loaded."}));
}

TEST_F(PatchDownloadTest, AFailedDownloadLeavesNothingToVerify)
{
    Start(kDatasets);
    const std::string nothing = "Cannot upload Patch RAM.  Patch RAM has not been loaded.";
    const struct {
        const char* name;
        SimPhase phase;
        int dataIndex;
    } cases[] = {
        {"no acknowledge at the first step", SimPhase::AddressWrite, 0},
        {"no acknowledge inside the payload", SimPhase::Data, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good download comes first in each case. The failed one that follows must then clear a
        // payload that was really there, and not merely fail to add one.
        Program(0);
        ASSERT_EQ(init->GetCmdFile().GetPatchLength(), 100u) << "a download that went through is kept";
        board.Faults().NackAt(kDev, c.phase, c.dataIndex, 1);
        test.ui.AnswerErrorReport(kReportContinue);
        Program(0);
        CPatchCodeCRC& crc = Verify();
        EXPECT_EQ(Texts(crc, {IDC_CRC_FILE_NAME, IDC_CRC_FILE_SIZE, IDC_CRC_FILE_CRC}),
                  (std::vector<std::string>{"", "", ""}));
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        Events();
        crc.ClickItem(IDC_CRC_COMPARE);
        EXPECT_FALSE(crc.HasIdleWork());
        EXPECT_EQ(Events(), "") << "no comparison with a download that did not happen";
        ASSERT_FALSE(test.ui.TextsSoFar().empty());
        EXPECT_EQ(test.ui.TextsSoFar().back(), nothing);
        // The window is closed so that Verify opens it anew in the next case and fills its fields
        // from the command file's state at that time.
        crc.PressEscape();
    }
}

const char* const kTestOf0x70 = "TEST,VID_DEC,0x30105,44,0,0x70,0x05,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                 "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";

// PROGRAM on a decoder that is gone: the first failure is reported (its
// Continue goes on), the later ones are counted and named once at the end,
// and polling, which the run switched, is held instead of started into the
// same failure.
TEST_F(PatchDownloadTest, ADecoderThatIsGoneIsReportedOnceAndPollingIsHeld)
{
    Start(std::string("BEGIN_DATASET\nDATASET_NAME,\"gone\"\nWR_REG,VID_DEC,1,0x01,0x02\nWR_MEM,VID_DEC,PATCH.C\n")
          + "WR_REG,VID_DEC,1,0x02,0x03\nEND_DATASET\n");
    CVbiFifoData& poller = *view.GetDeviceManager()->GetVbiFifoData();
    Events();
    // No count is given, so the decoder stays silent to the end of the test, and polling would run
    // into the same failure if it were started.
    board.Faults().NackAt(kDev, SimPhase::AddressWrite);
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    const std::size_t before = test.ui.TextsSoFar().size();
    Program(0);
    // There is one attempt for each of the three records. The download gives up at its first
    // refused transfer, so it adds one failure, not one for each step and block. The first failure
    // is reported in full and the other two make up the \"2 more\".
    EXPECT_EQ(Events(), "S B8n P S B8n P S B8n P");
    EXPECT_EQ(TextsSince(before),
              (std::vector<std::string>{
                  "Write, Dev=0xB8, Addr=0x01, Data=0x02 - NO ACKN: WR-DEV",
                  "The dataset ran on after the I2C failure reported; more transfers failed: Dev=0xB8 2 more.",
              }));
    EXPECT_TRUE(poller.IsHeld());
    EXPECT_FALSE(poller.IsRunning());
    EXPECT_EQ(view.GetPollingModeFlag(), 1);
    // No start of polling may be waiting in the queue either, since it would run after the dataset
    // has ended.
    EXPECT_EQ(test.ui.RunPosted(), 0);
    EXPECT_EQ(Events(), "") << "polling read nothing";
}

// A clock held past its time-out in a TEST record's read: the stuck-clock
// notice is the run's one dialog, and the run ends there: neither the TEST's
// other reads nor the next record's write meet the busy bus.
TEST_F(PatchDownloadTest, AClockHeldInATestsReadEndsTheRunWithTheNoticeAlone)
{
    const std::string zeros = ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
    const struct {
        const char* name;
        std::string test;
        // Messages are counted from 0, so this equals the number of messages in the events before
        // the held read: the register write and the sub-address give 2, and the second case has
        // one write more.
        int heldMessage;
        const char* before; // the events before the held read
    } cases[] = {
        {"a single read", kTestOf0x70, 2, "S B8a 01a 02a P S B8a 70a P"},
        {"the first of a stability test's reads", "TEST,VID_DEC,0x3020A,44,0,0x70,0x05,0" + zeros, 3,
         "S B8a 01a 02a P S B8a 70a 05a P S B8a 00a P"},
    };
    std::string datasets;
    for (const auto& c : cases)
        datasets += std::string("BEGIN_DATASET\nDATASET_NAME,\"held\"\nWR_REG,VID_DEC,1,0x01,0x02\n") + c.test
                    + "WR_REG,VID_DEC,1,0x02,0x03\nEND_DATASET\n";
    Start(datasets);
    board.SetAccessCost(std::chrono::milliseconds(1));
    for (int dataset = 0; const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test.clock.Advance(std::chrono::seconds(1)); // the clock held before is free again
        Events();
        // The clock is held 500 ms longer than the time-out, so the bus gives up first. What is
        // left of the hold is shorter than the second by which the loop advances the clock before
        // the next case.
        board.Faults().FaultAtMessage(c.heldMessage, SimMessageFault::HoldClock, 0,
                                      CI2CBus::kClockStretchTimeout + std::chrono::milliseconds(500));
        test.ui.AnswerErrorReport(kReportContinue);
        const std::size_t before = test.ui.TextsSoFar().size();
        Program(dataset++);
        // The held read of the case before ends with the next START's STOP.
        std::string events = Events();
        // That STOP belongs to the case before, so it is cut off before this case's events are
        // compared.
        if (events.rfind("P ", 0) == 0)
            events.erase(0, 2);
        EXPECT_EQ(events.substr(0, events.find(" S B9a")), c.before) << events;
        // The search begins just behind the START of the held read. Finding no other START proves
        // that the run sent nothing after it.
        EXPECT_EQ(events.find("S", events.find("S B9a") + 1), std::string::npos) << events;
        EXPECT_EQ(TextsSince(before), std::vector<std::string>{CI2CBus::kClockStuckText});
    }
}

TEST_F(PatchDownloadTest, AnOldFirmwareHasNoTest)
{
    Start(kDatasets);
    Program(0);
    // The version must be set before Verify, because the window reads it on opening and decides
    // then what it shows. The signature of the file is computed from the image, so it stays
    // visible.
    CSimSignalStep oldRom;
    oldRom.romVersion = 2;
    decoder->SetSignal(oldRom);
    CPatchCodeCRC& crc = Verify();
    EXPECT_FALSE(crc.IsDlgItemEnabled(IDC_CRC_RUN_TEST));
    EXPECT_FALSE(crc.IsDlgItemEnabled(IDC_CRC_TEST_STATUS));
    for (int id : {IDC_CRC_EMBEDDED_CRC, IDC_CRC_EMBEDDED_SIZE, IDC_CRC_EMBEDDED_LABEL, IDC_CRC_EMBEDDED_CRC_LABEL,
                   IDC_CRC_EMBEDDED_SIZE_LABEL})
        EXPECT_FALSE(crc.IsDlgItemVisible(id)) << id;
    EXPECT_TRUE(crc.IsDlgItemVisible(IDC_CRC_FILE_CRC));
}

// The application's idle loop steps the verification once Compare or Run
// Test has given it work.
class PatchCodeAppTest : public BusTest {};

TEST_F(PatchCodeAppTest, TheApplicationsIdleLoopRunsTheVerification)
{
    setenv("VISUAL", "true", 1);
    test.clock.SetAutoStep(std::chrono::microseconds(250));
    auto decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
    board.Attach(kDev, decoder);
    std::ofstream(test.Path("PATCH.C")) << CArray(PatchImage(100));
    std::ofstream(test.Path("BIG.C")) << CArray(PatchImage(400));
    std::ofstream(test.Path("init.cmd")) << kDatasets;
    // This test repeats the set-up instead of using the fixture above, because the application
    // makes its own view and frame. Dataset 0 is saved as the last one, so Program can be clicked
    // below without choosing a dataset.
    CPersis().SaveLastCommandFile(test.Path("init.cmd"), "", 0);
    test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) {
        d.ChooseItem(IDC_CONFIG_DECODER_LIST, 2);
        d.ClickItem(IDC_CONFIG_DECODER_B8);
        d.ClickItem(IDOK);
    });
    test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
    CLumbraApp app;
    ASSERT_TRUE(app.InitInstance());
    CIdleScheduler& idle = app.GetIdleScheduler();
    app.GetView()->OnCommand(ID_TOOLS_SYSTEM_INIT);
    CSaveSettings& init = *app.GetView()->GetSaveSettings();
    init.ClickItem(IDC_INIT_PROGRAM);
    init.ClickItem(IDC_INIT_VERIFY);
    CPatchCodeCRC& crc = *init.GetPatchCodeCRCDlg();
    ASSERT_TRUE(crc.IsCreated());
    // An open window without work must not keep the idle loop turning. The click on Compare has to
    // wake it.
    EXPECT_FALSE(idle.IsRunning());
    crc.ClickItem(IDC_CRC_COMPARE);
    EXPECT_TRUE(idle.IsRunning()) << "Compare woke the idle calls";
    // Three calls match the upload, the comparison and the CRC. The loop for Run Test below allows
    // four, as it has to poll until the model is done.
    for (int call = 1; call <= 3; ++call)
        idle.OnIdle(call);
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_COMPARE_STATUS), "PASSED");
    crc.ClickItem(IDC_CRC_RUN_TEST);
    for (int call = 1; call <= 4; ++call)
        idle.OnIdle(call);
    EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), "PASSED");
    // The windows are closed before the application goes out of scope, the verification window
    // ahead of the one it was opened from.
    crc.DestroyWindow();
    init.DestroyWindow();
    test.ExpectScriptDone();
}

// The window on a device that stands in for the decoder.
class PatchCodeCRCTest : public BusTest {
protected:
    PatchCodeCRCTest()
    {
        // The one configured row, the lookup and the placed device have to agree: family 2 leads
        // to slot 0, and the device is put into slot 0. For other families the lookup gives -1.
        test.ClearConfigRows();
        test.config.SetRow(2, 2, 5, kDev);
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : -1; });
        auto device = BuildRecordingDevice(kFamilyVidDec, 5, kDev, 4, true);
        // The raw pointer is taken before the device is moved into the manager, and may be used as
        // long as the manager keeps the device there.
        probe = device.get();
        manager.Place(0, std::move(device));
        // The image is handed to the command file directly, without a download. Eight bytes are
        // four of data and the trailer, enough for the window to treat the patch as loaded.
        const Bytes image = PatchImage(8);
        cmd.SetPatchImage(image.data(), 8, "P.C");
        crc.SetCmdFile(&cmd);
        crc.UseDeviceManager(&manager);
    }
    void TearDown() override
    {
        crc.DestroyWindow();
        test.ExpectScriptDone();
        BusTest::TearDown();
    }

    CPlacingManager manager{test.config};
    CRecordingDevice* probe = nullptr;
    CCmdFile cmd;
    // Declared last and so destroyed first, while the command file and the manager it points to
    // still exist.
    CPatchCodeCRC crc;
};

TEST_F(PatchCodeCRCTest, TheStateTheDeviceGivesIsShownByItsText)
{
    ASSERT_TRUE(crc.Create());
    // Only 0, 1 and 3 are outcomes of the test; the device gives its state,
    // and any other value is shown as invalid, but for the one that says
    // the state could not be read, which shows none.
    const std::map<int, std::string> known = {{0, "IN PROGRESS"}, {1, "PASSED"}, {3, "FAILED"}};
    for (int status = 0; status <= 0xFF; ++status) {
        // The status is set before the click, and a new test is started for every value. The count
        // of 256 handshakes at the end shows that no earlier status kept a later start from
        // happening.
        probe->indirectStatus = static_cast<BYTE>(status);
        crc.ClickItem(IDC_CRC_RUN_TEST);
        EXPECT_TRUE(crc.HasIdleWork());
        crc.RunIdleStep();
        // The known outcomes are looked up first, then the value for an unread state, and the rest
        // falls to INVALID. State 2 is in neither group, so it shows as INVALID.
        const auto it = known.find(status);
        const std::string expected = it != known.end() ? it->second
                                     : status == CDevice::kIndirectStatusUnread ? ""
                                                                                : "INVALID";
        EXPECT_EQ(crc.GetDlgItemText(IDC_CRC_TEST_STATUS), expected) << status;
    }
    EXPECT_EQ(probe->handshakes, 256);
}

TEST_F(PatchCodeCRCTest, TheFirmwareIsAskedOnOpeningAndBeforeATestOnly)
{
    ASSERT_TRUE(crc.Create());
    EXPECT_EQ(probe->firmwareReads, 1);
    for (int i = 0; i < 3; ++i) {
        // The event goes straight to the Qt window, so the test does not depend on the desktop
        // really giving it the focus.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(crc.Window(), &activate);
    }
    EXPECT_EQ(probe->firmwareReads, 1) << "activation asks the decoder nothing";
    // The level changes while the window is open, so only a fresh read at the click can notice it.
    // The window then also takes on the look for firmware without the test.
    probe->firmwareLevel = 0;
    crc.ClickItem(IDC_CRC_RUN_TEST);
    EXPECT_EQ(probe->firmwareReads, 2);
    EXPECT_EQ(probe->handshakes, 0) << "a firmware without the test is not asked to run it";
    EXPECT_FALSE(crc.IsDlgItemEnabled(IDC_CRC_RUN_TEST));
    EXPECT_FALSE(crc.IsDlgItemVisible(IDC_CRC_EMBEDDED_CRC));
}

// A ROM that could not be read is not written to ROM.BIN.
TEST_F(PatchCodeCRCTest, AnUnreadRomWritesNoFile)
{
    const QString previous = QDir::currentPath();
    // ROM.BIN is written into the current folder, so the test moves to its temporary one and goes
    // back at the end.
    QDir::setCurrent(test.dir.path());
    ASSERT_TRUE(crc.Create());
    crc.ShowDlgItem(IDC_CRC_UPLOAD_ROM, true); // the button is hidden in the template
    probe->failReadsAfter = 0;
    test.ui.AnswerErrorReport(kReportContinue);
    crc.ClickItem(IDC_CRC_UPLOAD_ROM);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(test.Path("ROM.BIN"))));
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u); // the read's report

    // 0 makes the very first read fail and -1 lets them all through. The byte 0x5A, put at the
    // start of the memory, shows that the file holds what was read.
    probe->failReadsAfter = -1;
    probe->memory[0] = 0x5A;
    crc.ClickItem(IDC_CRC_UPLOAD_ROM);
    QFile rom(QString::fromStdString(test.Path("ROM.BIN")));
    ASSERT_TRUE(rom.open(QIODevice::ReadOnly));
    const QByteArray bytes = rom.readAll();
    EXPECT_EQ(bytes.size(), 40960);
    EXPECT_EQ(bytes.front(), 0x5A);
    QDir::setCurrent(previous);
}

TEST_F(PatchCodeCRCTest, WithoutADecoderSlotNoDeviceIsCalled)
{
    // The command file still holds its payload, so the messages come from the missing decoder row
    // and not from a patch that was not loaded.
    test.ClearConfigRows();
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    ASSERT_TRUE(crc.Create());
    crc.ClickItem(IDC_CRC_COMPARE);
    crc.ClickItem(IDC_CRC_RUN_TEST);
    EXPECT_FALSE(crc.HasIdleWork());
    EXPECT_EQ(probe->firmwareReads, 0);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(probe->handshakes, 0);
    EXPECT_EQ(test.ui.TextsSoFar(),
              (std::vector<std::string>{"CPatchCodeCRC::MyInitDialog()->Failed to get VID_DEC device index.",
                                        "CPatchCodeCRC::MyInitDialog()->Failed to get VID_DEC device index."}));
}

} // namespace
