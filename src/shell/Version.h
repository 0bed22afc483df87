#pragma once
// The program's version: 5.00g. The title, the About dialog and the
// command-file writers show it.
#include <string>

constexpr int kVersionMajor = 5;
constexpr int kVersionMinor = 0;
constexpr char kVersionLetter = 'g';
constexpr const char* kVersionSuffix = "";

// "%d.%2.2d%c%s" of the four parts: "5.00g".
std::string VersionText();
