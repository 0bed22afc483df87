#pragma once
// The file chooser of the program's "save as text" commands.
#include <optional>
#include <string>

// Asks for the name of a file to write, starting with initialName (a pattern
// such as "*.TXT" becomes the filter); asks before an existing file is
// overwritten. A name without an extension gets defaultExtension. nullopt
// when the user cancels.
std::optional<std::string> ChooseSaveFile(const std::string& initialName, const std::string& defaultExtension);
