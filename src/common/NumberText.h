#pragma once
// Numbers as text with a decimal point, whatever locale the process runs
// under: printf-style formatting and strtod-style parsing under the C
// numeric conventions. Every number with a fraction that the program shows,
// writes to a file or reads from an edit goes through these, so a German
// desktop sees "1.125" and a typed "1.5" is one and a half.
#include <cstdarg>
#include <string>

std::string FormatNumber(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatNumberV(const char* format, va_list args);

// strtod under the C conventions: leading blanks skipped; *end (when end is
// not null) points behind the number, or at text when there is none.
double ParseNumber(const char* text, char** end = nullptr);
inline double ParseNumber(const std::string& text)
{
    return ParseNumber(text.c_str());
}

// The checked parse of a number box: the whole text, blanks around it
// allowed, read under the C conventions. False for an empty text, for any
// other character in it (a decimal comma too) and for a number no double
// holds; *value is set only when true.
bool ParseWholeNumber(const std::string& text, double* value);
