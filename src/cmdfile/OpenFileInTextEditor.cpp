#include "cmdfile/OpenFileInTextEditor.h"

#include "common/Util.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "shell/Persis.h"

#include <vector>

namespace {

// What the desktop's opener says by its exit status.
struct OpenerStatus {
    int status;
    const char* reason;
};
constexpr OpenerStatus kOpenerStatus[] = {
    {2, "the file was not found"},
    {3, "there is no application for text files"},
    {4, "the application for text files failed to open it"},
};
constexpr const char* kOpener = "xdg-open";

std::string EditorFailureText(const std::string& program, const std::string& path, int exitStatus)
{
    std::string reason;
    if (CUtil::GetFileName(program) == kOpener)
        for (const OpenerStatus& known : kOpenerStatus)
            if (known.status == exitStatus)
                reason = std::string(known.reason) + " (" + kOpener + " ended with exit status " +
                         std::to_string(exitStatus) + ")";
    if (reason.empty())
        reason = exitStatus < 0 ? program + " ended abnormally"
                                : program + " ended with exit status " + std::to_string(exitStatus);
    return "Failed to show \"" + path + "\" in a text editor: " + reason + ".";
}

} // namespace

void OpenFileInTextEditor(const std::string& path)
{
    std::vector<std::string> command;
    if (CPersis().GetTextEditorPath(command) != 0)
        return; // the lookup has told the user what it tried
    const std::string program = command.front();
    // The path is one argument of its own: no shell sees it.
    command.push_back(path);
    // The editor, or the opener that looks for one, can start and then
    // give up: the user hears of it when it does.
    const std::string failure = Ctx().Ui().StartProgram(command, [program, path](int exitStatus) {
        Ctx().Ui().MessageBox(EditorFailureText(program, path, exitStatus));
    });
    if (!failure.empty())
        Ctx().Ui().MessageBox(failure);
}
