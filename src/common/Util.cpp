/*
 * Converts numbers, versions and letter case, takes paths apart, dumps bytes as hex and checks hex
 * input. The path helpers rest on Split, with FullPath run first where an absolute path is wanted.
 * The hex checks test the characters and the digit count before converting, and their refusals
 * share one message and focus routine. What lasts between calls is the pending hex line, which
 * belongs to the CFileBuf passed in, so dumps to different files do not mix.
 */
#include "common/Util.h"

#include "common/FileBuf.h"
#include "common/MessageDlg.h"
#include "common/PathResolve.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"

#include <QLineEdit>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace {

// Eight hex digits fill a DWORD.
constexpr int kMaxHexDigits = 8;
constexpr WORD kMaxBytesPerLine = 128; // refused, and everything above
// The fullest line, 127 entries of 4 characters, takes 508 and stays below this.
constexpr int kHexLineLimit = 512;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Number of hex digits after any leading zeros.
int SignificantDigits(const char* digits, const char* end)
{
    // Zeros in front do not use up the 8-digit limit: "0000000012" counts as 2 digits, "000" as
    // none.
    while (digits < end && *digits == '0')
        ++digits;
    return static_cast<int>(end - digits);
}

struct PathParts {
    std::string dir;  // with its trailing "/"
    std::string name;
    std::string ext;  // with its dot
};

PathParts Split(const std::string& path)
{
    const std::string slashed = ToSlashes(path);
    PathParts parts;
    const std::size_t slash = slashed.rfind('/');
    const std::string file = slash == std::string::npos ? slashed : slashed.substr(slash + 1);
    parts.dir = slash == std::string::npos ? std::string() : slashed.substr(0, slash + 1);
    // The dot is looked for in the file part, so one in a directory name does not count.
    // "a.tar.gz" splits into "a.tar" and ".gz"; ".rc" is all name.
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        parts.name = file;
    } else {
        parts.name = file.substr(0, dot);
        parts.ext = file.substr(dot);
    }
    return parts;
}

std::string FullPath(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string slashed = ToSlashes(path);
    // An empty path stands for the current directory: "." below /data normalizes to "/data/".
    // Normalizing works on the text alone, so the file need not exist and links are not followed.
    fs::path full = fs::absolute(slashed.empty() ? fs::path(".") : fs::path(slashed), error);
    if (error)
        return slashed;
    return full.lexically_normal().string();
}

void WriteHexLine(CFileBuf& file, CHexLineState& hex)
{
    // Text and count are cleared together, because count is the number of entries in the text.
    file.WriteLine(hex.text.c_str(), kHexLineLimit);
    hex.text.clear();
    hex.count = 0;
}

// The refusal's text: the message with where the value stands, or with the
// box named on a second line.
std::string HexRefusal(const std::string& message, const std::string& where, const std::string& boxName,
                       const std::string& text)
{
    if (!where.empty())
        return message + " in " + where + ": \"" + text + "\"";
    if (!boxName.empty())
        return message + "\n" + boxName + ": \"" + text + "\"";
    return message;
}

// Gives false in every case, so a check can return this call directly as its own refusal.
bool RefuseHex(const std::string& message, QLineEdit* edit)
{
    Ctx().Ui().MessageBox(message, MsgIcon::Exclamation, MsgButtons::Ok);
    if (edit) {
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

template <typename Convert>
void CaseCopy(char* dest, std::size_t destSize, const char* src, Convert convert)
{
    if (!dest || destSize == 0)
        return;
    std::size_t i = 0;
    // The last byte is kept for the terminator: with destSize 4, "abcdef" becomes "abc" in the new
    // case. A null src gives an empty text.
    for (; src && src[i] && i + 1 < destSize; ++i)
        dest[i] = static_cast<char>(convert(static_cast<unsigned char>(src[i])));
    dest[i] = '\0';
}

} // namespace

bool CUtil::IsValidPointer(const void* pointer)
{
    // The address is compared, not read, so true does not prove that it points to a live object.
    // Where uintptr_t has 32 bits, the casts cut the long patterns down to the short ones.
    const auto value = reinterpret_cast<std::uintptr_t>(pointer);
    return value != 0 && value != 0xCDCDCDCDu && value != 0xFDFDFDFDu &&
           value != static_cast<std::uintptr_t>(0xCDCDCDCDCDCDCDCDull) &&
           value != static_cast<std::uintptr_t>(0xFDFDFDFDFDFDFDFDull);
}

int CUtil::StringToNumber(const char* text, int radix)
{
    if (!text)
        return 0;
    if (radix != 16) {
        // Read in a wider type first, so that a value beyond int can be seen and limited; strtoll
        // itself stops at the ends of long long.
        const long long value = std::strtoll(text, nullptr, 10);
        if (value > INT_MAX)
            return INT_MAX;
        if (value < INT_MIN)
            return INT_MIN;
        return static_cast<int>(value);
    }
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // The prefix is skipped when a hex digit follows it. In "0x" alone the 0 is read as the
    // number.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsHexDigit(p[2]))
        p += 2;
    const char* digits = p;
    while (IsHexDigit(*p))
        ++p;
    if (p == digits || SignificantDigits(digits, p) > kMaxHexDigits)
        return 0;
    // Negating in unsigned arithmetic is defined for every value: "-1" gives 0xFFFFFFFF, which is
    // -1 as an int, and so does "FFFFFFFF".
    const DWORD value = static_cast<DWORD>(std::strtoul(std::string(digits, p).c_str(), nullptr, 16));
    return static_cast<int>(negative ? 0u - value : value);
}

BYTE CUtil::DigitsToNumber(const char* text)
{
    BYTE value = 0;
    // Each step is cut to a byte, so larger numbers wrap: "300" gives 44.
    for (const char* p = text; p && IsDigit(*p); ++p)
        value = static_cast<BYTE>(value * 10 + (*p - '0'));
    return value;
}

std::string CUtil::VersionToText(const BYTE* version)
{
    char text[16];
    // A blank letter is printed too: {5, 0, ' '} gives "5.00 " with a space at its end.
    std::snprintf(text, sizeof text, "%1d.%2.2d%c", version[0], version[1], static_cast<char>(version[2]));
    return text;
}

void CUtil::TextToVersion(const char* text, BYTE* version)
{
    const char* p = text ? text : "";
    // Only the last two digits of each number count.
    auto number = [&p] {
        BYTE value = 0;
        // Dropping the old tens digit keeps the value below 100: "123" goes 1, 12, 23.
        for (; IsDigit(*p); ++p)
            value = static_cast<BYTE>(value % 10 * 10 + (*p - '0'));
        return value;
    };
    version[0] = number();
    version[1] = 0;
    version[2] = ' ';
    // The end must be tested before the separator is skipped, or p would pass the terminator. "7"
    // gives 7, 0, ' '.
    if (*p == '\0')
        return;
    ++p; // the separator
    version[1] = number();
    if (*p != '\0')
        version[2] = static_cast<BYTE>(*p);
}

int CUtil::CompareVersions(BYTE a0, BYTE a1, BYTE a2, BYTE b0, BYTE b1, BYTE b2)
{
    const BYTE a[3] = {a0, a1, a2};
    const BYTE b[3] = {b0, b1, b2};
    // A blank sorts before the letters, so 1.05 is older than 1.05a.
    for (int i = 0; i < 3; ++i) {
        if (a[i] > b[i])
            return 1;
        if (a[i] < b[i])
            return -1;
    }
    return 0;
}

std::string CUtil::PascalToString(const BYTE* pascal)
{
    if (!pascal)
        return {};
    // The length comes from the first byte, so zero bytes inside the text are kept; that many
    // bytes must be readable after it.
    return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

void CUtil::OutputHex(CFileBuf* file, const BYTE* data, DWORD count, WORD wBytesPerLine, bool flush)
{
    if (!file) {
        ReportMessage("CUtil::OutputHex()->Error: Passed in a NULL file pointer.");
        return;
    }
    if (!data)
        count = 0;
    CHexLineState& hex = file->HexLine();
    // A line left pending by a wider dump may already be too long: with 10 entries pending, a
    // width of 8 is refused, and nothing is added. A width of 0 is refused here as well.
    if (hex.count >= wBytesPerLine) {
        ReportMessage("CUtil::OutputHex()->Error: wCurrCount >= wBytesPerLine");
        return;
    }
    if (wBytesPerLine >= kMaxBytesPerLine) {
        ReportMessage("CUtil::OutputHex()->Error: wBytesPerLine > 128 is not supported");
        return;
    }
    // With no bytes the loop below would not run, so a flush has to write the pending line here.
    if (count == 0 && flush) {
        if (!hex.text.empty())
            WriteHexLine(*file, hex);
        hex = {};
        return;
    }
    for (DWORD i = 0; i < count; ++i) {
        char entry[8];
        std::snprintf(entry, sizeof entry, "%2.2X  ", data[i]);
        hex.text += entry;
        ++hex.count;
        if (hex.count > wBytesPerLine) {
            ReportMessage("CUtil::OutputHex()->Error: g_wCurrCount > wBytesPerLine");
            return;
        }
        // At width 16, 20 bytes with flush give lines of 16 and 4 entries. When the last byte also
        // fills the line, it is written once.
        if (hex.count == wBytesPerLine || (flush && i + 1 == count))
            WriteHexLine(*file, hex);
    }
}

void CUtil::ResetHexColumn(CFileBuf* file)
{
    if (file)
        file->HexLine() = {};
}

int CUtil::RemoveChar(char* text, char c)
{
    if (!text)
        return 0;
    // Writing in place works because out is never ahead of in, so no character is overwritten
    // before it is read.
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (*in != c)
            *out++ = *in;
    *out = '\0';
    return static_cast<int>(out - text);
}

std::string CUtil::ReplaceExtension(const std::string& path, const std::string& extension)
{
    // Just the last extension goes: "a.tar.gz" with "TXT" ends in "a.tar.TXT".
    const PathParts parts = Split(FullPath(path));
    std::string result = parts.dir + parts.name;
    if (!extension.empty()) {
        if (extension.front() != '.')
            result += '.';
        result += extension;
    }
    return result;
}

std::string CUtil::GetExtension(const std::string& path)
{
    const std::string ext = Split(path).ext;
    return ext.empty() ? ext : ext.substr(1);
}

std::string CUtil::GetFileName(const std::string& path)
{
    const PathParts parts = Split(path);
    return parts.name + parts.ext;
}

std::string CUtil::GetPathDirectory(const std::string& path)
{
    return Split(FullPath(path)).dir;
}

std::string CUtil::ExtractDirectory(const std::string& path)
{
    return Split(path).dir;
}

std::string CUtil::MoveToDirectory(const std::string& file, const std::string& dirPath)
{
    // dirPath needs its closing "/": "/a/x.txt" moved to "/b/" gives "/b/x.txt", but "/b" gives
    // "/x.txt", since b then counts as a file name.
    return ExtractDirectory(dirPath) + GetFileName(file);
}

bool CUtil::ValidateHexDword(std::string& text, QLineEdit* edit, DWORD& value, const std::string& where,
                             const std::string& boxName)
{
    // Where the value stands and what it is, when the window has many boxes.
    const std::string typed = text;
    const auto refuse = [&](const std::string& message) {
        return RefuseHex(HexRefusal(message, where, boxName, typed), edit);
    };
    if (text.empty())
        text = "00";
    // This also refuses blanks, signs and "0x", which strtoul would accept.
    if (HasNonHexChar(text.c_str()))
        return refuse("Invalid value entered");
    if (SignificantDigits(text.data(), text.data() + text.size()) > kMaxHexDigits)
        return refuse("Out of range value entered");
    value = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

bool CUtil::ValidateHexByte(std::string& text, QLineEdit* edit, DWORD& value, const std::string& where,
                            const std::string& boxName)
{
    // Read into a local first, so that value stays unchanged when the number is above 0xFF.
    DWORD read = 0;
    if (!ValidateHexDword(text, edit, read, where, boxName))
        return false;
    if (read > 0xFF)
        return RefuseHex(HexRefusal("Out of range value entered", where, boxName, text), edit);
    value = read;
    return true;
}

DWORD CUtil::BytesToDword(BYTE b0, BYTE b1, BYTE b2, BYTE b3)
{
    // Widening before the shift keeps a b3 of 0x80 or more out of the sign bit of an int. 0x78,
    // 0x56, 0x34, 0x12 give 0x12345678.
    return static_cast<DWORD>(b0) | static_cast<DWORD>(b1) << 8 | static_cast<DWORD>(b2) << 16 |
           static_cast<DWORD>(b3) << 24;
}

double CUtil::RoundHalfUp(double value)
{
    // Rounding the magnitude and restoring the sign treats both sides alike. Comparing the
    // fraction, instead of adding 0.5 first, keeps a value just below one half from rounding up
    // through the addition.
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    if (magnitude - whole >= 0.5)
        whole += 1.0;
    return value < 0 ? -whole : whole;
}

bool CUtil::HasNonHexChar(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (!IsHexDigit(*p))
            return true;
    return false;
}

void CUtil::ToLower(char* dest, std::size_t destSize, const char* src)
{
    CaseCopy(dest, destSize, src, [](unsigned char c) { return std::tolower(c); });
}

void CUtil::ToUpper(char* dest, std::size_t destSize, const char* src)
{
    CaseCopy(dest, destSize, src, [](unsigned char c) { return std::toupper(c); });
}

std::string CUtil::ToLower(std::string_view text)
{
    std::string result(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::string CUtil::ToUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

int CUtil::CompareNoCase(const char* line, const char* word)
{
    if (!line || !word)
        return 1;
    // Blanks before the "//" still count: "END//x" equals "end", "END // x" does not. The length
    // test also keeps "endif" from matching "end".
    const char* comment = std::strstr(line, "//");
    const std::size_t length = comment ? static_cast<std::size_t>(comment - line) : std::strlen(line);
    if (length != std::strlen(word))
        return 1;
    return ::strncasecmp(line, word, length) == 0 ? 0 : 1;
}
