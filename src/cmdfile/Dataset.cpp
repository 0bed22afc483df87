#include "cmdfile/Dataset.h"

#include "cmdfile/KeyWords.h"
#include "cmdfile/LineContext.h"
#include "common/MessageDlg.h"

#include <cctype>
#include <cstdlib>

namespace {

bool IsHexText(const std::string& text)
{
    return text.size() > 1 && text[0] == '0' && (text[1] == 'X' || text[1] == 'x');
}

// The whole text is one number: "0X" and hex digits, or decimal digits
// after an optional sign. Anything after the digits ("0X1G", "12AB") makes
// it no number at all, so that a typo never passes for the value of its
// leading digits. Out-of-range values saturate instead of being undefined.
bool Scan(const std::string& text, unsigned long& value)
{
    const std::size_t digits = IsHexText(text) ? 2 : (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (digits == text.size())
        return false;
    const bool hex = digits == 2;
    for (std::size_t i = digits; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!(hex ? std::isxdigit(c) : std::isdigit(c)))
            return false;
    }
    value = hex ? std::strtoul(text.c_str(), nullptr, 16)
                : static_cast<unsigned long>(std::strtol(text.c_str(), nullptr, 10));
    return true;
}

void ReportFailedConversion()
{
    const std::string text = "CDataset::ConvertParameter()->Failed to convert numerical argument.";
    if (!CLineContext::NoteFailure(text))
        ReportMessage(text);
}

} // namespace

signed char CDataset::FindKeyWord(const std::string& word)
{
    for (std::size_t code = 0; code < kRecordKeyWords.size(); ++code)
        if (kRecordKeyWords[code] == word)
            return static_cast<signed char>(code);
    return -1;
}

void CDataset::ConvertParameter(const std::string& text, BYTE& value)
{
    unsigned long scanned = 0;
    if (!Scan(text, scanned)) {
        ReportFailedConversion();
        value = 0;
        return;
    }
    value = static_cast<BYTE>(scanned);
}

void CDataset::ConvertParameter(const std::string& text, WORD& value)
{
    unsigned long scanned = 0;
    if (!Scan(text, scanned)) {
        ReportFailedConversion();
        return;
    }
    value = static_cast<WORD>(scanned);
}

void CDataset::ConvertParameter(const std::string& text, DWORD& value)
{
    unsigned long scanned = 0;
    if (!Scan(text, scanned)) {
        ReportFailedConversion();
        return;
    }
    value = static_cast<DWORD>(scanned);
}
