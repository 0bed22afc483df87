// libFuzzer target: the input is loaded as a command file and every dataset
// it holds is converted into the dataset image, with a stand-in user who
// answers Abort to every prompt and OK to every message, so that nothing
// opens a window or waits. Nothing may crash, hang or touch memory it does
// not own, and every prompt must name the file and line it is about.
//
// The input is written as "input.cmd" into a folder of its own. When
// LUMBRA_FUZZ_FILES names a folder, its files are copied beside the input
// first, so that INCLUDE lines and payload names of the seeds find theirs.
#include "cmdfile/CmdFile.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "platform/UserException.h"
#include "shell/ConfigTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "lumbra-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        if (const char* files = std::getenv("LUMBRA_FUZZ_FILES"))
            fs::copy(files, pattern, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::atexit([] { fs::remove_all(Folder()); });
        return fs::path(pattern);
    }();
    return folder;
}

void CheckPrompts(const CScriptedUiServices& ui)
{
    static const std::regex kPlace("\n[^\n]+, line [0-9]+$");
    for (const CScriptedUiServices::Shown& shown : ui.ShownSoFar()) {
        if (shown.kind == CScriptedUiServices::Kind::Prompt && !std::regex_search(shown.text, kPlace)) {
            std::fprintf(stderr, "A prompt does not name its file and line:\n%s\n", shown.text.c_str());
            std::abort();
        }
    }
}

void LoadAndConvert(const std::string& path)
{
    CCmdFile cmd;
    try {
        cmd.Open(path);
    } catch (const CUserException&) {
        return; // Abort in a prompt of the load
    }
    cmd.Recount();
    for (int dataset = 0; dataset < cmd.GetDatasetCount(); ++dataset) {
        try {
            cmd.SendDatasetFromTextList(dataset);
        } catch (const CUserException&) {
            // Abort in a prompt of the conversion: on with the next dataset.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = (Folder() / "input.cmd").string();
    {
        std::ofstream input(path, std::ios::binary | std::ios::trunc);
        input.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CManualClock clock;
    CScriptedUiServices ui;
    ui.AnswerTheRestByDefault();
    CExitPath exitPath;
    exitPath.SetFinalStep(CExitPath::ThrowProgramExit);
    CConfigTable config;
    CAppContext context;
    context.SetClock(&clock);
    context.SetUi(&ui);
    context.SetExit(&exitPath);
    context.SetConfigTable(&config);
    CAppContext* previous = context.Install();
    LoadAndConvert(path);
    previous->Install();
    CheckPrompts(ui);
    return 0;
}
