// The command files of examples/: each loads and programs every dataset on
// the simulated module, as the program starts on it by default and with a
// QMD6634 configured, through Tools, System Initialization, without a
// message to the user; and the README shows each one as it is.
#include "cmdfile/SaveSettings.h"
#include "common/DialogTemplate.h"
#include "res/CmdFileIds.h"
#include "res/MenuIds.h"
#include "shell/LumbraView.h"
#include "sim/SimDecoder.h"
#include "support/ScriptedStartFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace examples_test {

namespace {

namespace fs = std::filesystem;

constexpr BYTE kGeneric = 0xFC;
constexpr BYTE kDecoder = 0xB8;

// The example command files, by name (a run leaves its report beside them).
std::vector<std::string> ExampleNames()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(LUMBRA_EXAMPLES))
        if (entry.path().extension() == ".cmd")
            names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

class ExamplesTest : public ScriptedStartTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        setenv("VISUAL", "true", 1); // the report's editor
        test.clock.SetAutoStep(std::chrono::milliseconds(1)); // WAIT and RESET wait on the clock
        board.SetFollowsConfiguration(true);
        AnswerConfigWithQmd6634(WithDecoder());
        view.OnInitialUpdate();
        // The examples are copied: a run writes its report beside its file.
        for (const std::string& name : ExampleNames())
            fs::copy_file(fs::path(LUMBRA_EXAMPLES) / name, test.Path(name));
        view.OnCommand(ID_TOOLS_SYSTEM_INIT);
        ASSERT_NE(view.GetSaveSettings(), nullptr);
    }
    void TearDown() override
    {
        unsetenv("VISUAL");
        if (view.GetSaveSettings() != nullptr)
            view.GetSaveSettings()->DestroyWindow();
        ScriptedStartTest::TearDown();
    }
    static bool WithDecoder() { return GetParam(); }

    // Browses to the example and programs each of its datasets in turn;
    // the number of datasets.
    int ProgramEvery(const std::string& name)
    {
        CSaveSettings& dialog = *view.GetSaveSettings();
        test.ui.AnswerFile(test.Path(name));
        dialog.ClickItem(IDC_INIT_BROWSE);
        const int count = dialog.GetCmdFile().GetDatasetCount();
        for (int i = 0; i < count; ++i) {
            dialog.ChooseItem(IDC_INIT_DATASETS, i);
            dialog.ClickItem(IDC_INIT_PROGRAM);
        }
        return count;
    }
    // What was put before the user: messages, I2C error reports, prompts.
    std::vector<std::string> Reports() const
    {
        using Kind = CScriptedUiServices::Kind;
        std::vector<std::string> texts;
        for (const CScriptedUiServices::Shown& shown : test.ui.ShownSoFar())
            if (shown.kind == Kind::Message || shown.kind == Kind::ErrorReport || shown.kind == Kind::Prompt)
                texts.push_back(shown.text);
        return texts;
    }
    std::shared_ptr<CSimRegisterChip> Generic() const
    {
        return std::dynamic_pointer_cast<CSimRegisterChip>(board.SlaveAt(kGeneric));
    }
    std::shared_ptr<CSimDecoder> Decoder() const
    {
        return std::dynamic_pointer_cast<CSimDecoder>(board.SlaveAt(kDecoder));
    }

    CMainFrame frame;
    CLumbraView view{frame};
};

TEST_P(ExamplesTest, EveryDatasetProgramsWithoutAMessage)
{
    int datasets = 0;
    for (const std::string& name : ExampleNames()) {
        SCOPED_TRACE(name);
        datasets += ProgramEvery(name);
        EXPECT_EQ(Reports(), std::vector<std::string>{});
    }
    EXPECT_EQ(datasets, 10);

    // What the last datasets left on the module.
    ASSERT_NE(Generic(), nullptr);
    EXPECT_EQ(Generic()->GetRegister(0x10), 0x12);
    EXPECT_EQ(Generic()->GetRegister(0x11), 0x34);
    EXPECT_EQ(Generic()->GetRegister(0x20), 0x02);
    EXPECT_EQ(Generic()->GetRegister(0x30), 0x5A);
    EXPECT_EQ(Generic()->GetRegister(0x40), 0x01);
    ASSERT_EQ(Decoder() != nullptr, WithDecoder());
    if (WithDecoder()) {
        EXPECT_EQ(Decoder()->Peek(0x09), 0x80) << "picture-setup.cmd's reset values";
        EXPECT_EQ(Decoder()->Peek(0x0C), 0x00);
        EXPECT_EQ(Decoder()->PeekMemory(0x800600, 4), (std::vector<BYTE>{0x15, 0xFF, 0x16, 0xFF}));
    }
}

// The register tests' reports: every test of a configured device runs and
// passes; a test of the decoder writes no row without one.
TEST_P(ExamplesTest, TheTestReportPassesEveryTestThatRan)
{
    const struct {
        const char* file;
        const char* report;
        std::string rows;
        std::string decoderRows;
    } cases[] = {
        {"register-test.cmd", "register-test.TXT", " 0. 3. 1. 1\t  PASS\t    5A\r\n",
         " 0. 3. 1. 2\t  PASS\t    66\r\n 0. 3. 1. 3\t  PASS\t    34\r\n"},
        {"internal-test.cmd", "internal-test.TXT", "",
         " 0. 3. 2. 0\t  PASS\t   700\t  150E\t    73\t     0\t     0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ProgramEvery(c.file);
        EXPECT_EQ(Reports(), std::vector<std::string>{});
        ASSERT_FALSE(test.ui.StartedPrograms().empty());
        EXPECT_EQ(test.ui.StartedPrograms().back().back(), test.Path(c.report));
        EXPECT_EQ(ReadWholeFile(test.Path(c.report)), "\t   I2C  DEFAULT TEST\r\n\r\nTest ID\t\t STATUS  VALUE\r\n" +
                                                           c.rows + (WithDecoder() ? c.decoderRows : ""));
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, ExamplesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithQMD6634" : "AsTheProgramStarts";
                         });

// Each example stands in the README as a block under its name, exactly as
// the file holds it, and the README shows no example the folder lacks.
TEST(ExamplesReadmeTest, TheReadmeShowsEachExampleAsItIs)
{
    const std::string readme = ReadWholeFile(LUMBRA_README);
    ASSERT_FALSE(readme.empty());
    const std::vector<std::string> names = ExampleNames();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string head = "`examples/" + name + "`:\n\n```\n";
        const std::size_t at = readme.find(head);
        ASSERT_NE(at, std::string::npos) << "no block headed " << head;
        const std::size_t start = at + head.size();
        const std::size_t end = readme.find("```\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(readme.substr(start, end - start), ReadWholeFile(std::string(LUMBRA_EXAMPLES) + "/" + name));
    }
    std::size_t shown = 0;
    for (std::size_t at = readme.find("`examples/"); at != std::string::npos; at = readme.find("`examples/", at + 1))
        if (readme.compare(readme.find('`', at + 1), 4, "`:\n\n") == 0)
            ++shown;
    EXPECT_EQ(shown, names.size());
}

} // namespace

} // namespace examples_test
