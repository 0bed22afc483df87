#include "cmdfile/Dataset.h"

#include "cmdfile/KeyWords.h"
#include "cmdfile/LineContext.h"
#include "common/MessageDlg.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

bool IsHexText(const std::string& text)
{
    return text.size() > 1 && text[0] == '0' && (text[1] == 'X' || text[1] == 'x');
}

// The whole text is one number: "0X" and hex digits, or decimal digits
// after an optional sign. Anything after the digits ("0X1G", "12AB") makes
// it no number at all, so that a typo never passes for the value of its
// leading digits. A value beyond what the scan holds is left as too large.
struct Scanned {
    bool number = false;
    bool negative = false;
    bool tooLarge = false;
    unsigned long long magnitude = 0;
};

Scanned Scan(const std::string& text)
{
    Scanned result;
    const bool hex = IsHexText(text);
    const bool sign = !hex && !text.empty() && (text[0] == '-' || text[0] == '+');
    const std::size_t digits = hex ? 2 : sign ? 1 : 0;
    if (digits == text.size())
        return result;
    for (std::size_t i = digits; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!(hex ? std::isxdigit(c) : std::isdigit(c)))
            return result;
    }
    errno = 0;
    result.magnitude = std::strtoull(text.c_str() + digits, nullptr, hex ? 16 : 10);
    result.number = true;
    result.tooLarge = errno == ERANGE;
    result.negative = text[0] == '-' && result.magnitude != 0;
    return result;
}

void ReportFailedConversion(const std::string& text)
{
    if (!CLineContext::NoteFailure(text))
        ReportMessage(text);
}

// Whether a scanned number fits a field of T's width: up to the field's
// largest value, or, when negative, down to the lowest two's-complement
// value of that width (-128 in 8 bits).
template <typename T>
bool Fits(const Scanned& scanned)
{
    constexpr unsigned long long kLowest = (static_cast<unsigned long long>(std::numeric_limits<T>::max()) >> 1) + 1;
    return !scanned.tooLarge && scanned.magnitude <= (scanned.negative ? kLowest : std::numeric_limits<T>::max());
}

// Converts the text into a field of T's width: a text that is no number,
// and a number the field cannot hold, are failures; a value is never cut to
// fit. A negative number is taken as its two's-complement bit pattern in
// the field (-1 is 0xFF in 8 bits). On a failure the 8-bit form stores 0,
// the wider ones keep their value.
template <typename T>
void Convert(const std::string& text, T& value)
{
    const Scanned scanned = Scan(text);
    if (!scanned.number) {
        ReportFailedConversion("CDataset::ConvertParameter()->Failed to convert numerical argument.");
    } else if (!Fits<T>(scanned)) {
        ReportFailedConversion("CDataset::ConvertParameter()->Failed to convert numerical argument: " + text +
                               " does not fit in " + std::to_string(std::numeric_limits<T>::digits) + " bits.");
    } else {
        value = static_cast<T>(scanned.negative ? T{0} - static_cast<T>(scanned.magnitude)
                                                : static_cast<T>(scanned.magnitude));
        return;
    }
    if constexpr (sizeof(T) == 1)
        value = 0;
}

} // namespace

signed char CDataset::FindKeyWord(std::string_view word)
{
    for (std::size_t code = 0; code < kRecordKeyWords.size(); ++code)
        if (kRecordKeyWords[code] == word)
            return static_cast<signed char>(code);
    return -1;
}

void CDataset::ConvertParameter(const std::string& text, BYTE& value)
{
    Convert(text, value);
}

void CDataset::ConvertParameter(const std::string& text, WORD& value)
{
    Convert(text, value);
}

void CDataset::ConvertParameter(const std::string& text, DWORD& value)
{
    Convert(text, value);
}
