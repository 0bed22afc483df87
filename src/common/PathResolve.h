#pragma once
// File names in command files and settings were written on Windows: they use
// "\" and their case need not match the files on disk. Every function that
// opens a file by name passes the name through ResolvePath first.
#include <string>

// Turns every "\" into "/". When no file or folder of that name exists, each
// component is looked up in its folder ignoring case (ASCII); the first
// component with no match and everything after it stay as written, so a new
// file in an existing folder of another case lands in that folder. A name
// that exists as written comes back unchanged apart from the separators.
std::string ResolvePath(const std::string& name);

// Only the separator step: every "\" becomes "/".
std::string ToSlashes(std::string name);
