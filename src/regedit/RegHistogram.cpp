/*
 * Keeps, for each row, a set of bins that pair a byte value with its count, and writes the values
 * that occurred as text tables. The writers stop at a row's first zero count, so Sort or SortAll
 * must run before them to bring the counted bins to the front.
 */
#include "regedit/RegHistogram.h"

#include "common/FileBuf.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace {
const char* const kAllRule = "----------------------------------------------------";
} // namespace

// A negative row count becomes 0. The size of m_bins is taken from m_rows, so m_rows must be
// declared first in the class.
CRegHistogram::CRegHistogram(int rows) : m_rows(rows < 0 ? 0 : rows), m_bins(Index(m_rows, 0))
{
    // Values start again from 0 in each row. Sorting moves whole bins, after which a bin's index
    // no longer tells its value.
    for (size_t i = 0; i < m_bins.size(); ++i)
        m_bins[i].value = static_cast<BYTE>(i % kBins);
}

// On failure *mask is left untouched. Empty text succeeds with 0.
bool CRegHistogram::ParseMask(const std::string& text, BYTE* mask)
{
    unsigned value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        const unsigned digit = std::isdigit(static_cast<unsigned char>(c))
                                   ? static_cast<unsigned>(c - '0')
                                   : static_cast<unsigned>(std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
        // "1F" goes from 1 to 0x1F; "100" reaches 0x100 and is refused. Testing after each digit
        // also keeps long input from overflowing, while leading zeros pass.
        value = (value << 4) | digit;
        // One byte: a wider mask is refused, never cut to its low byte.
        if (value > 0xFFu)
            return false;
    }
    *mask = static_cast<BYTE>(value);
    return true;
}

// Each position takes, one after another, any later bin that counts more;
// bins of equal count are never swapped with each other directly.
void CRegHistogram::Sort(int row)
{
    Bin* bins = &m_bins[Index(row, 0)];
    // Counts 1, 3, 2 become 3, 1, 2 after the first position and 3, 2, 1 after the second.
    for (int a = 0; a < kBins - 1; ++a)
        for (int b = a + 1; b < kBins; ++b)
            if (bins[b].count > bins[a].count)
                std::swap(bins[a], bins[b]);
}

void CRegHistogram::SortAll()
{
    for (int row = 0; row < m_rows; ++row)
        Sort(row);
}

template <typename Visit>
void CRegHistogram::ForEachOccurred(int row, Visit visit) const
{
    // In an unsorted row with counts 0, 5 this would visit nothing.
    for (int i = 0; i < kBins && At(row, i).count != 0; ++i)
        visit(At(row, i).value, At(row, i).count);
}

void CRegHistogram::WriteSingle(CFileBuf& file, const std::string& timeText) const
{
    file.WriteLine(timeText.c_str(), -1);
    file.WriteLine("Masked Data (hex)  Occurrences (dec)", -1);
    file.WriteLine("------------------------------------", -1);
    // An empty histogram has no row 0 to read; the heading alone is written.
    if (m_rows == 0)
        return;
    ForEachOccurred(0, [&file](BYTE value, DWORD count) {
        char line[64];
        std::snprintf(line, sizeof line, "%2.2X                 %u", value, count);
        file.WriteLine(line, -1);
    });
}

void CRegHistogram::WriteAll(CFileBuf& file, const std::vector<DWORD>& registers) const
{
    file.WriteLine(kAllRule, -1);
    file.WriteLine("Register (hex)  Masked Data (hex)  Occurrences (dec)", -1);
    // Row n belongs to registers[n]; the shorter of the two ends the table.
    for (int row = 0; row < m_rows && static_cast<size_t>(row) < registers.size(); ++row) {
        file.WriteLine(kAllRule, -1);
        const DWORD reg = registers[row];
        ForEachOccurred(row, [&file, reg](BYTE value, DWORD count) {
            char line[96];
            std::snprintf(line, sizeof line, "%2.2X                   %2.2X                         %u",
                          static_cast<unsigned>(reg & 0xFF), value, count);
            file.WriteLine(line, -1);
        });
    }
    file.WriteLine(kAllRule, -1);
}
