#pragma once
// Shows a written text file in the text editor the settings name, without
// waiting for it. A failure to start it, or an editor (or the desktop's
// opener) that ends in failure later, is shown in a message box.
#include <string>

void OpenFileInTextEditor(const std::string& path);
