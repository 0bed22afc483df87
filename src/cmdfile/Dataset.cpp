#include "cmdfile/Dataset.h"

#include "cmdfile/KeyWords.h"
#include "common/MessageDlg.h"

#include <cstdlib>

namespace {

bool IsHexText(const std::string& text)
{
    return text.size() > 1 && text[0] == '0' && text[1] == 'X';
}

// Reads the number at the start of the text as a formatted scan would
// (leading blanks, a sign, digits up to the first other character); false
// when there is no number. Out-of-range values saturate instead of being
// undefined.
bool Scan(const std::string& text, unsigned long& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    if (IsHexText(text)) {
        value = std::strtoul(start, &end, 16);
    } else {
        value = static_cast<unsigned long>(std::strtol(start, &end, 10));
    }
    return end != start;
}

void ReportFailedConversion()
{
    ReportMessage("CDataset::ConvertParameter()->Failed to convert numerical argument.");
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
