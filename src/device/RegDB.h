#pragma once
// The catalogue of bit fields of a device family: for every field, where its
// bits lie in which register of a bank. The family fills it from a straight
// list of SetField calls, the chip class amends it (FindField + SetField or
// ClearField, or SeekEntry(kSeekAppend) + SetField rows + SetEndMarker), and
// each bank's shadow (CHWRegs) folds fields through its entry table.
//
// The entry table has 1024 rows of six words (RDWR, FADR, FPOS, WIDTH, RADR,
// RPOS). A field wider than one register is written as consecutive rows with
// the same FADR. The last row is reserved for the end marker, so at most 1023
// rows carry fields.
#include "platform/WinTypes.h"

#include <array>
#include <string>

class CRegDB {
public:
    static constexpr DWORD kRowCount = 1024;  // the end marker included
    static constexpr DWORD kRowStride = 6;    // words per row
    static constexpr DWORD kMaxFields = 1024; // FADR is 0-1023
    static constexpr DWORD kLastRow = kRowCount - 1;

    // Word positions inside a row.
    static constexpr DWORD kColRdwr = 0;  // 1 written to the hardware, -1 blank, other values read only
    static constexpr DWORD kColFadr = 1;  // field index, -1 in the end marker
    static constexpr DWORD kColFpos = 2;  // bit position inside the field value
    static constexpr DWORD kColWidth = 3; // number of bits
    static constexpr DWORD kColRadr = 4;  // register number in the bank
    static constexpr DWORD kColRpos = 5;  // bit position inside the register byte

    static constexpr DWORD kBlank = 0xFFFFFFFF;     // RDWR of a blank row
    static constexpr DWORD kEndMarker = 0xFFFFFFFF; // FADR of the end marker
    static constexpr DWORD kReadWrite = 1;          // RDWR of a field written to the hardware

    // SeekEntry positions.
    static constexpr int kSeekFirst = -1;  // row 0
    static constexpr int kSeekAppend = -2; // behind the last row

    static constexpr const char* kFadrOutOfRangeText = "CRegDB::SetField() -> nFldAdr out of range.";
    static constexpr const char* kTableFullText = "CRegDB::SetField() -> Table is full.";

    // 1023 blank rows, the end marker in the last row, the cursor on row 0.
    CRegDB();
    virtual ~CRegDB() = default;

    // Writes a row at the cursor and advances it. A FADR outside 0-1023, or a
    // cursor on the end marker's row, shows a message and writes nothing.
    void SetField(DWORD rdwr, int fadr, DWORD fpos, DWORD width, DWORD radr, DWORD rpos, const std::string& name);
    // Writes a blank row at the cursor and advances it (never on the last row).
    void ClearField();
    // The rows before the cursor become the entries; the end marker goes at
    // the cursor, which stays there.
    void SetEndMarker();
    // Cursor on the first entry with this FADR and FPOS (true), or on the
    // entry count (false).
    bool FindField(DWORD fadr, DWORD fpos);
    // kSeekFirst, kSeekAppend or a row 0-1023; anything else leaves the
    // cursor where it is.
    void SeekEntry(int position);
    // The FADR of the first entry with exactly this name, its row in
    // *position. Not found: a message, *position = the entry count, -1.
    int FindFieldByName(const std::string& name, DWORD* position);
    // Total width of the field at `position`: the WIDTH of that row and of
    // the rows that follow it with the same FADR, within the entries.
    DWORD GetFieldWidth(DWORD position) const;
    // The n low bits of value.
    static DWORD MaskToWidth(DWORD value, DWORD n);

    // The entry table: kRowCount rows of kRowStride words.
    const DWORD* GetFieldTable() const { return m_rows.data(); }
    // One text line per row up to the end marker; see the .cpp for the
    // format. A file that cannot be opened ends the dump.
    void DumpToFile(const std::string& path) const;

    // Rows before the end marker.
    DWORD GetEntryCount() const { return m_entryCount; }
    DWORD GetCursor() const { return m_cursor; }
    // The six words of a row (row 0-1023), null otherwise.
    const DWORD* GetRow(DWORD row) const;
    std::string GetName(DWORD row) const;

private:
    void WriteRow(DWORD row, DWORD rdwr, DWORD fadr, DWORD fpos, DWORD width, DWORD radr, DWORD rpos,
                  const std::string& name);
    DWORD Word(DWORD row, DWORD column) const { return m_rows[row * kRowStride + column]; }

    DWORD m_entryCount = 0; // rows
    DWORD m_cursor = 0;     // row
    std::array<DWORD, kRowCount * kRowStride> m_rows{};
    std::array<std::string, kRowCount> m_names;
};
