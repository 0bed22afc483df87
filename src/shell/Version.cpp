/*
 * Formats the version constants as text, cut at 31 characters.
 */
#include "shell/Version.h"

#include <cstdio>

std::string VersionText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%2.2d%c%s", kVersionMajor, kVersionMinor, kVersionLetter, kVersionSuffix);
    return text;
}
