// Saving register state as a dataset, and what the saved dataset does when it
// is loaded and programmed again; the text-editor launch.
#include "cmdfile/CmdFile.h"
#include "cmdfile/OpenFileInTextEditor.h"
#include "device/DeviceFixture.h"
#include "device/DeviceManager.h"
#include "support/BusFixture.h"
#include "support/ScriptFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

// A namespace of its own: the file compiles in a batch with others.
namespace cmd_file_writer_test {

namespace {

// Drives the saving of registers from in-memory arrays to dataset text, and the launch of a text
// editor on a file. The writing tests send a head, register lines and a tail through CCmdFile into
// a CFileBuf, close it, and compare the file's bytes or load it again with a second CCmdFile. One
// test goes full circle: registers read from one simulated chip are saved, loaded, converted and
// programmed into a chip on another board. The editor tests start nothing by hand; they read the
// recorded program starts and feed exit statuses back through the scripted user interface.
constexpr BYTE kDecoder = 0x88;
constexpr int kDecoderRow = 2;

// The decoder's slot holds a test device: registers 0x00 to 0x0F readable
// and writable, the rest not, and an indirect space whose addresses the
// test device makes up (0x40 + index).
class CSavingManager : public CDeviceManager {
public:
    explicit CSavingManager(const CConfigTable& config) : CDeviceManager(config)
    {
        // Slot 0 has to agree with the family lookup in the fixture and with the 0 that the tests
        // pass to WriteRegisterLines and GetChangedRegs.
        PlaceDevice(0, ::BuildDevice<CTestDevice>(kFamilyVidDec, kDecoder, [](CTestDevice& d) {
            d.Define(0x00, 0x0F, kRegReadable | kRegWritable);
        }));
    }
};

// Gives each test a configuration that knows one device, the decoder, and a manager built on that
// configuration. The rows are cleared first, so no other device takes part.
class CmdFileWriterTest : public BusTest {
protected:
    CmdFileWriterTest()
    {
        test.ClearConfigRows();
        // Family 2 maps to slot 0, where CSavingManager places its device; every other family gets
        // -1, no slot.
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : -1; });
        manager = std::make_unique<CSavingManager>(test.config);
        test.config.SetRow(kDecoderRow, 2, 1, kDecoder);
    }
    std::string Path(const std::string& name) const { return test.Path(name); }

    std::unique_ptr<CSavingManager> manager;
};

TEST_F(CmdFileWriterTest, HeadLinesAndTail)
{
    // Both arrays start as zeros, so the two indexes set below are the only ones whose mask asks
    // for a line. They are set high index first, yet the expected text lists 0x10 before 0x7F:
    // lines come out in index order.
    std::array<BYTE, 1024> data{};
    std::array<BYTE, 1024> mask{};
    data[0x7F] = 0x3C;
    mask[0x7F] = 1;
    data[0x10] = 0x3C;
    mask[0x10] = 1;
    struct Case {
        int replace;
        bool all;
        bool indirect;
        std::string text;
    };
    // Texts made by appending: GCC 12 at -O3 warns, wrongly, of copies out
    // of bounds (-Warray-bounds) in "text" + std::string and its kin.
    const Case cases[] = {
        {1, true, false,
         "BEGIN_DATASET  // Replaced by Lumbra v5.00g.  Saved all registers.\r\n\r\nDATASET_NAME,\"My set\"\r\n\r\n"
         "\r\nWR_REG,VID_DEC,0x01,0x10,0x3C // \r\nWR_REG,VID_DEC,0x01,0x7F,0x3C // \r\n\r\nEND_DATASET\r\n"},
        {2, false, true,
         std::string("\r\n").append(80, '/').append(
             "\r\n\r\nBEGIN_DATASET  // Appended by Lumbra v5.00g.  Saved all registers with non-default values.\r\n"
             "\r\nDATASET_NAME,\"My set\"\r\n\r\n\r\nWR_IND,VID_DEC,0x01,0x00000050,0x3C // \r\n"
             "WR_IND,VID_DEC,0x01,0x000000BF,0x3C // \r\n\r\nEND_DATASET\r\n")},
    };
    // The same arrays serve both cases. Written directly, index 0x10 stays register 0x10; written
    // indirectly, it becomes 0x40 + 0x10 = 0x50, and 0x7F becomes 0xBF, printed with eight digits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replace);
        {
            CFileBuf out(4096);
            ASSERT_TRUE(out.Open(Path("saved.cmd"), CFileBuf::modeCreate | CFileBuf::modeWrite));
            CCmdFile::WriteDatasetHead(out, "My set", c.replace, c.all);
            CCmdFile::WriteRegisterLines(0, out, "VID_DEC", data.data(), mask.data(), c.indirect, manager.get());
            CCmdFile::WriteDatasetTail(out);
            out.Close();
        }
        EXPECT_EQ(ReadWholeFile(Path("saved.cmd")), c.text);
    }
}

TEST_F(CmdFileWriterTest, TheDescriptionIsWrittenSoThatItReadsBackWhole)
{
    // One byte short of the 128 that a name holds. A one-byte "b" still fits, but the two-byte
    // character would make 129, so it is dropped whole and 127 bytes remain.
    const std::string a127(127, 'a');
    // Texts made by appending, as in HeadLinesAndTail.
    const struct {
        const char* name;
        std::string description;
        std::string written;
    } cases[] = {
        {"longer than a name holds", std::string(300, 'a').append("tail"), std::string(128, 'a')},
        {"exactly as long as a name", std::string(a127).append("b"), std::string(a127).append("b")},
        {"a character of two bytes is not split", std::string(a127).append("\xC3\xA9"), a127},
        {"double quotes would end the field", "say \"hi\", twice", "say hi, twice"},
        {"a web address", "PAL B/G see http://x.y/z", "PAL B/G see http://x.y/z"},
        {"slashes at both ends", "//a // b//", "//a // b//"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CFileBuf out(4096);
            ASSERT_TRUE(out.Open(Path("saved.cmd"), CFileBuf::modeCreate | CFileBuf::modeWrite));
            CCmdFile::WriteDatasetHead(out, c.description, 1, true);
            CCmdFile::WriteDatasetTail(out);
            out.Close();
        }
        // The file is split at LF only, so each line keeps its CR. That is why the length limit
        // allows one byte more and the expected name line ends in "\r".
        std::istringstream lines(ReadWholeFile(Path("saved.cmd")));
        std::string line;
        std::string nameLine;
        while (std::getline(lines, line)) {
            EXPECT_LE(line.size(), 256u + 1) << line; // with its CR
            if (line.starts_with("DATASET_NAME"))
                nameLine = line;
        }
        EXPECT_EQ(nameLine, std::string("DATASET_NAME,\"").append(c.written).append("\"\r"));
        // Reading back through the loader proves more than the text does: a "//" inside the quotes
        // must not be taken for a comment, and a shortened name must come back exactly as written.
        CCmdFile cmd;
        cmd.Open(Path("saved.cmd"));
        cmd.Recount();
        EXPECT_EQ(cmd.GetDatasetName(0), c.written);
    }
}

TEST_F(CmdFileWriterTest, SavedRegistersProgramAFreshBoardToTheSameContents)
{
    auto chip = AddChip(kDecoder);
    // Each register gets a value of its own, from 0xA0 for register 0 to 0xCD for register 15, so
    // a value saved under the wrong register would show up.
    for (BYTE reg = 0; reg < 0x10; ++reg)
        chip->SetRegister(reg, static_cast<BYTE>(0xA0 + reg * 3));
    std::array<BYTE, 256> values{};
    std::array<BYTE, 256> changed{};
    DWORD count = 0;
    manager->GetChangedRegs(0, &count, values.data(), changed.data(), kBankDirect, 0, 0, true);
    // Sixteen is the number of registers the test device defines as readable and writable, 0x00 to
    // 0x0F; the other 240 entries must not be counted.
    ASSERT_EQ(count, 16u);
    {
        CFileBuf out(4096);
        ASSERT_TRUE(out.Open(Path("saved.cmd"), CFileBuf::modeCreate | CFileBuf::modeWrite));
        CCmdFile::WriteDatasetHead(out, "Saved", 2, true);
        CCmdFile::WriteRegisterLines(0, out, "VID_DEC", values.data(), changed.data(), false, manager.get());
        CCmdFile::WriteDatasetTail(out);
        out.Close();
    }

    CSimBoard fresh{test.clock};
    fresh.EnableTraces(true);
    auto freshChip = fresh.AddRegisterChip(kDecoder);
    // From here on the traffic goes to the fresh board. The switch has to follow GetChangedRegs,
    // which reads the original chip, and precede RunDataset.
    test.context.SetPort(&fresh);
    CCmdFile cmd;
    cmd.Open(Path("saved.cmd"));
    cmd.Recount();
    ASSERT_EQ(cmd.GetDatasetCount(), 1);
    EXPECT_EQ(cmd.GetDatasetName(0), "Saved");
    // Converts the text of the dataset into the form that RunDataset then programs, so it must
    // succeed first.
    ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
    cmd.RunDataset(0, manager.get());
    for (BYTE reg = 0; reg < 0x10; ++reg)
        EXPECT_EQ(freshChip->GetRegister(reg), chip->GetRegister(reg)) << int(reg);
    // The first 21 characters cover one whole transfer and the start of the next: address 88,
    // register 00, value A0, then a stop. Registers are thus written one per transfer, not as one
    // block.
    EXPECT_EQ(fresh.TakeEvents().substr(0, 21), "S 88a 00a A0a P S 88a");
    // The fresh board is a local of this test, so the context must not go on pointing at it after
    // the test ends.
    test.context.SetPort(&board);
}

TEST_F(CmdFileWriterTest, TheEditorGetsThePathAsOneArgument)
{
    setenv("VISUAL", "true", 1);
    // Blanks and quotes in the name would break the path apart if it were pasted into a command
    // line; the last argument has to equal it unchanged.
    const std::string path = Path("with blank \"quoted\".TXT");
    OpenFileInTextEditor(path);
    ASSERT_EQ(test.ui.StartedPrograms().size(), 1u);
    EXPECT_EQ(test.ui.StartedPrograms()[0].back(), path);

    // Started, the editor still fails later: the user is told then.
    test.ui.AnswerMessage();
    // Program 0 is the one recorded above. The answer is queued before this call because the
    // message appears during it.
    test.ui.EndStartedProgram(0, 1);
    ASSERT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Failed to show \"" + path + "\" in a text editor: " +
                                               test.ui.StartedPrograms()[0].front() + " ended with exit status 1.");

    // Now the start itself fails, so the message comes from the OpenFileInTextEditor call and
    // carries the start error alone.
    test.ui.FailProgramStarts("Cannot start true: not found");
    test.ui.AnswerMessage();
    OpenFileInTextEditor(path);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Cannot start true: not found");
    // The environment belongs to the whole process, so VISUAL is removed before other tests run.
    unsetenv("VISUAL");
}

// With the desktop's opener installed, an opener that finds no application
// for text files ends in failure after it started.
TEST_F(CmdFileWriterTest, AnOpenerThatFindsNoEditorIsReported)
{
    QTemporaryDir bin;
    const QString opener = bin.filePath("xdg-open");
    ASSERT_TRUE(WriteShellScript(opener, "exit 3\n"));
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the old PATH, so this script is found before an installed
    // xdg-open.
    qputenv("PATH", bin.path().toUtf8() + ":" + path);
    const std::string file = Path("report.TXT");
    OpenFileInTextEditor(file);
    // PATH is put back right after the launch, ahead of the assertions that can leave the test
    // early.
    qputenv("PATH", path);
    ASSERT_EQ(test.ui.StartedPrograms().size(), 1u);
    EXPECT_EQ(test.ui.StartedPrograms()[0], (std::vector<std::string>{opener.toStdString(), file}));
    const struct {
        int status;
        std::string reason;
    } cases[] = {
        {3, "there is no application for text files (xdg-open ended with exit status 3)"},
        {4, "the application for text files failed to open it (xdg-open ended with exit status 4)"},
        {1, opener.toStdString() + " ended with exit status 1"},
        {-1, opener.toStdString() + " ended abnormally"},
    };
    // The same recorded program is ended once per status, so messages pile up and each round
    // compares with the count before it. Statuses 3 and 4 have reasons of their own; 1 and -1 get
    // the general wording with the full path of the opener.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        test.ui.AnswerMessage();
        const std::size_t before = test.ui.TextsSoFar().size();
        test.ui.EndStartedProgram(0, c.status);
        ASSERT_EQ(test.ui.TextsSoFar().size(), before + 1);
        EXPECT_EQ(test.ui.TextsSoFar().back(), "Failed to show \"" + file + "\" in a text editor: " + c.reason + ".");
    }
    const std::size_t shown = test.ui.TextsSoFar().size();
    test.ui.EndStartedProgram(0, 0);
    EXPECT_EQ(test.ui.TextsSoFar().size(), shown) << "an editor that ends well says nothing";
}

} // namespace

} // namespace cmd_file_writer_test
