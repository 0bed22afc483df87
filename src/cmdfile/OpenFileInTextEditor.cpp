#include "cmdfile/OpenFileInTextEditor.h"

#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "shell/Persis.h"

#include <vector>

void OpenFileInTextEditor(const std::string& path)
{
    std::vector<std::string> command;
    if (CPersis().GetTextEditorPath(command) != 0)
        return; // the lookup has told the user what it tried
    // The path is one argument of its own: no shell sees it.
    command.push_back(path);
    const std::string failure = Ctx().Ui().StartProgram(command);
    if (!failure.empty())
        Ctx().Ui().MessageBox(failure);
}
