#pragma once
// Shows a written text file in the text editor the settings name, without
// waiting for it. A failure to start it is shown in a message box.
#include <string>

void OpenFileInTextEditor(const std::string& path);
