#pragma once
// Small helpers many parts share: the pointer test made before deleting,
// number and version texts, hex dumps into a buffered file, path splitting,
// hex checks of edit-box input, rounding and string helpers.
//
// Paths are Linux paths; "\" is accepted as a separator as well and comes
// back as "/". A directory part ends with "/" so that a name can be appended
// to it. There are no drive parts.
#include "platform/WinTypes.h"

#include <cstddef>
#include <string>
#include <string_view>

class CFileBuf;
class QLineEdit;

class CUtil {
public:
    virtual ~CUtil() = default;

    // False for null and for the debug heap's fill patterns (0xCDCDCDCD,
    // 0xFDFDFDFD, 32 or 64 bits wide).
    static bool IsValidPointer(const void* pointer);

    // Radix 16: optional blanks, sign and "0x", then hex digits; a value of
    // more than 8 significant digits does not fit and gives 0, as does a
    // text without digits. Any other radix: decimal, limited to the int range.
    static int StringToNumber(const char* text, int radix);
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // The value of the decimal digits at the start of the text, as a byte.
    static BYTE DigitsToNumber(const char* text);

    // A version is three bytes: major, minor, letter (blank when absent).
    // {5, 0, 'g'} is "5.00g".
    static std::string VersionToText(const BYTE* version);
    // The digits before the first non-digit are the major number, the digits
    // after that separator the minor number (of each, the last two digits
    // count), the character after them the letter. "1.05a" gives 1, 5, 'a';
    // "5.00" gives 5, 0, ' '. Reading stops at the end of the text.
    static void TextToVersion(const char* text, BYTE* version);
    // 1, -1 or 0: major, then minor, then letter decide.
    static int CompareVersions(BYTE a0, BYTE a1, BYTE a2, BYTE b0, BYTE b1, BYTE b2);
    // A length byte followed by that many characters.
    static std::string PascalToString(const BYTE* pascal);

    // Appends the bytes to the file's pending hex line as "%2.2X  " entries
    // and writes the line (with CR LF) whenever it holds wBytesPerLine
    // entries, or when the data is used up and flush is set. Without flush a
    // partial line stays pending for the next call on the same file. At most
    // 127 entries per line.
    static void OutputHex(CFileBuf* file, const BYTE* data, DWORD count, WORD wBytesPerLine, bool flush);
    // Drops the file's pending hex line.
    static void ResetHexColumn(CFileBuf* file);

    // Removes every c in place; returns the new length.
    static int RemoveChar(char* text, char c);

    // The absolute path with its extension replaced ("TXT" or ".TXT"; empty
    // removes it).
    static std::string ReplaceExtension(const std::string& path, const std::string& extension);
    // The extension without its dot; a name starting with a dot has none.
    static std::string GetExtension(const std::string& path);
    // Name and extension.
    static std::string GetFileName(const std::string& path);
    // The directory of the absolute path, ending with "/".
    static std::string GetPathDirectory(const std::string& path);
    // The directory part of the path as written, ending with "/"; empty for a
    // bare name.
    static std::string ExtractDirectory(const std::string& path);
    // The file's name and extension in the directory part of dirPath.
    static std::string MoveToDirectory(const std::string& file, const std::string& dirPath);

    // Checks edit-box input as hex: an empty text becomes "00"; anything but
    // 0-9, A-F, a-f is "Invalid value entered", more than 8 significant digits
    // "Out of range value entered". A refusal is shown in a message box, puts
    // the focus on the edit box (may be null) with its text selected and
    // returns false; value is then unchanged. A non-empty `where` names the
    // box in the message, with the text: "Invalid value entered in <where>:
    // "<text>"". Otherwise a non-empty `boxName` names the box on a second
    // line: "<boxName>: "<text>"".
    static bool ValidateHexDword(std::string& text, QLineEdit* edit, DWORD& value, const std::string& where = {},
                                 const std::string& boxName = {});
    // The same, and a value above 0xFF is "Out of range value entered".
    static bool ValidateHexByte(std::string& text, QLineEdit* edit, DWORD& value, const std::string& where = {},
                                const std::string& boxName = {});

    // Little-endian: b0 is the lowest byte.
    static DWORD BytesToDword(BYTE b0, BYTE b1, BYTE b2, BYTE b3);
    // Half away from zero: 2.5 gives 3, -2.5 gives -3.
    static double RoundHalfUp(double value);
    // True at the first character that is not a hex digit; false for an
    // empty text.
    static bool HasNonHexChar(const char* text);
    // Case-converted copy into dest of destSize bytes, cut to fit and always
    // terminated.
    static void ToLower(char* dest, std::size_t destSize, const char* src);
    static void ToUpper(char* dest, std::size_t destSize, const char* src);
    static std::string ToLower(std::string_view text);
    static std::string ToUpper(std::string_view text);
    // 0 when the line, cut at its first "//", equals the word ignoring case;
    // 1 otherwise.
    static int CompareNoCase(const char* line, const char* word);
};
