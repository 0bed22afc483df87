#pragma once
// Reading the argument fields that several record types share: the device
// field, numbers, and the run of data bytes at the end of a line.
#include "platform/WinTypes.h"

#include <string>

// Field n of the line, or an empty text when the line has none.
std::string RecordField(const std::string& line, int n);
// How many fields the line has from field `first` on.
int CountDataFields(const std::string& line, int first);
// Checks that the line holds exactly `count` data bytes from field `first`
// on and that they fit its field numbers; the problem in words, or empty.
std::string CheckDataFields(const std::string& line, int first, WORD count, WORD maxCount, const char* keyWord);
// Converts the data fields `first` onward into `count` bytes at `to`.
void ConvertDataFields(const std::string& line, int first, WORD count, BYTE* to);
