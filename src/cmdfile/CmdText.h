#pragma once
// The lexical functions of command-file lines: comment and character
// stripping, upper-casing outside quotes, and the comma-separated fields the
// record parsers read. Double quotes protect what stands between them from
// stripping, upper-casing and field separation, but not from "//".
#include <cstddef>
#include <string>
#include <string_view>

// Cuts the text at its first "//" outside a pair of double quotes (a name
// such as "see http://x.y" keeps it); returns the number of characters left.
int StripComment(std::string& text);
// Where the comment of the text starts: its first "//" that stands outside
// a pair of double quotes closing on the text; npos when it has none. A
// quote that never closes protects nothing.
std::size_t FindComment(std::string_view text);
// Removes every character of `set` that stands outside double quotes;
// returns the new length.
int StripChars(std::string& text, std::string_view set);
// Removes every occurrence of `c`, quotes or not; returns the new length.
int RemoveChar(std::string& text, char c);
// Upper-cases every letter a to z outside double quotes.
void ToUpperOutsideQuotes(std::string& text);

// Field n (from 0) of the line, fields separated by "," outside double
// quotes; the quotes stay in the field. Returns the field's length, or -1
// with `out` left as it was when the line has no field n. A field that
// would start right after the line's last "," counts as missing; an empty
// field between two separators is an empty text.
int GetField(std::string_view line, int n, std::string& out);
// The same without quote handling; a null line gives an empty field and 0.
int GetFieldFromText(const char* line, int n, std::string& out);
// The number of "," outside double quotes plus one; 0 for an empty line.
int CountFields(std::string_view line);
// Whether a character of `set` stands among the first `limit` characters
// of the text (0: the whole text).
bool ContainsAnyOf(std::string_view text, std::string_view set, std::size_t limit);
