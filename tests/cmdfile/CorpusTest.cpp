// The seed corpus of the command-file fuzzer: command files that once
// crashed the loader or the conversion, or made it send what the file did
// not say. Each is loaded and every dataset converted, with a user who
// answers every prompt with Abort; none may crash, a conversion either
// fills the dataset image whole or leaves it empty, and every prompt names
// the file and line it is about.
#include "cmdfile/CmdFile.h"
#include "cmdfile/DatasetImage.h"
#include "platform/UserException.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace {

void ExpectPromptsNameTheirLine(const CScriptedUiServices& ui)
{
    static const std::regex kPlace("\n[^\n]+, line [0-9]+$");
    for (const CScriptedUiServices::Shown& shown : ui.ShownSoFar()) {
        if (shown.kind == CScriptedUiServices::Kind::Prompt) {
            EXPECT_TRUE(std::regex_search(shown.text, kPlace)) << shown.text;
        }
    }
}

TEST(CorpusTest, EverySeedLoadsAndConvertsWithoutHarm)
{
    int seeds = 0;
    for (const fs::directory_entry& seed : fs::directory_iterator(LUMBRA_CMD_CORPUS)) {
        if (seed.path().extension() != ".cmd")
            continue;
        SCOPED_TRACE(seed.path().filename().string());
        ++seeds;
        CTestContext test;
        test.ui.AnswerTheRestByDefault();
        // The seed's INCLUDE and payload files stand beside it.
        fs::copy(LUMBRA_CMD_CORPUS, test.dir.path().toStdString(), fs::copy_options::recursive);
        CCmdFile cmd;
        try {
            cmd.Open(test.Path(seed.path().filename().string()));
        } catch (const CUserException&) {
            EXPECT_EQ(cmd.GetDatasetCount(), 0);
            ExpectPromptsNameTheirLine(test.ui);
            continue;
        }
        cmd.Recount();
        for (int dataset = 0; dataset < cmd.GetDatasetCount(); ++dataset) {
            bool converted = false;
            try {
                converted = cmd.SendDatasetFromTextList(dataset);
            } catch (const CUserException&) {
            }
            const CDatasetImage& image = CDatasetImage::Get();
            EXPECT_EQ(image.GetDataset(), converted ? dataset : -1) << "dataset " << dataset;
            if (!converted) {
                EXPECT_EQ(image.GetSize(), 0u) << "dataset " << dataset;
            }
            EXPECT_EQ(cmd.GetImageOffset(), 0u);
        }
        ExpectPromptsNameTheirLine(test.ui);
    }
    EXPECT_GT(seeds, 0);
}

} // namespace
