#pragma once
// How often each masked byte value occurred in repeated register reads: 256
// bins (count, value) per row, sorted by falling count and written as the
// text file the register-map window shows.
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CFileBuf;

class CRegHistogram {
public:
    static constexpr int kBins = 256;

    struct Bin {
        DWORD count = 0;
        BYTE value = 0;
    };

    // rows x 256 bins, every count 0, bin i holding value i mod 256.
    explicit CRegHistogram(int rows = 1);

    // Reads the AND-mask text as hexadecimal ("" is 0). False when it holds
    // a character that is not a hexadecimal digit, or a value above 0xFF.
    static bool ParseMask(const std::string& text, BYTE* mask);

    void Add(int row, BYTE maskedValue) { ++m_bins[Index(row, maskedValue)].count; }
    // Moves the bins of a row so that higher counts come first.
    void Sort(int row);
    void SortAll();
    const Bin& At(int row, int position) const { return m_bins[Index(row, position)]; }
    int GetRows() const { return m_rows; }

    // The file of a single-register read: the time line, the heading and
    // one line per value that occurred.
    void WriteSingle(CFileBuf& file, const std::string& timeText) const;
    // The file of a read of every register: per row its register and the
    // values that occurred. registers[r] is the sub-address of row r.
    void WriteAll(CFileBuf& file, const std::vector<DWORD>& registers) const;

private:
    static size_t Index(int row, int position) { return static_cast<size_t>(row) * kBins + position; }
    // Calls visit(value, count) for each bin of the row in order up to the
    // first that never occurred.
    template <typename Visit>
    void ForEachOccurred(int row, Visit visit) const;

    int m_rows;
    std::vector<Bin> m_bins;
};
