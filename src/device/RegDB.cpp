/*
 * Holds a table of rows tying bit fields to register bits, built and amended through one shared
 * cursor. Writers store at the cursor and step it on; SetEndMarker then turns everything before
 * the cursor into the entries, and the lookups and the dump stop at that count. Amending therefore
 * takes a seek first, then the writes, and SetEndMarker again when rows were appended. Names sit
 * in a parallel array under the same row number.
 */
#include "device/RegDB.h"

#include "common/FileBuf.h"
#include "common/MessageDlg.h"

#include <cstdio>

namespace {

constexpr DWORD kDumpBufferSize = 4096;
constexpr int kDumpLineMax = 256;

} // namespace

CRegDB::CRegDB()
{
    for (DWORD row = 0; row < kLastRow; ++row)
        ClearField();
    // The cursor stands on row 1023 here, so the count is 1023 and lookups walk blank rows until a
    // later SetEndMarker shortens it.
    SetEndMarker();
    m_cursor = 0;
}

void CRegDB::WriteRow(DWORD row, DWORD rdwr, DWORD fadr, DWORD fpos, DWORD width, DWORD radr, DWORD rpos,
                      const std::string& name)
{
    DWORD* words = &m_rows[row * kRowStride];
    words[kColRdwr] = rdwr;
    words[kColFadr] = fadr;
    words[kColFpos] = fpos;
    words[kColWidth] = width;
    words[kColRadr] = radr;
    words[kColRpos] = rpos;
    m_names[row] = name;
}

void CRegDB::SetField(DWORD rdwr, int fadr, DWORD fpos, DWORD width, DWORD radr, DWORD rpos,
                      const std::string& name)
{
    // A negative index would be taken for the end marker (or land beyond
    // every field array), so it is refused like one that is too large.
    if (fadr < 0 || static_cast<DWORD>(fadr) >= kMaxFields) {
        ReportMessage(kFadrOutOfRangeText);
        return;
    }
    // The last row belongs to the end marker.
    if (m_cursor >= kLastRow) {
        ReportMessage(kTableFullText);
        return;
    }
    WriteRow(m_cursor, rdwr, static_cast<DWORD>(fadr), fpos, width, radr, rpos, name);
    ++m_cursor;
}

void CRegDB::ClearField()
{
    if (m_cursor >= kLastRow)
        return;
    WriteRow(m_cursor, kBlank, 0, 0, 8, 0, 0, std::string());
    ++m_cursor;
}

void CRegDB::SetEndMarker()
{
    // With the cursor on row 42 the entries are rows 0-41 and the marker overwrites row 42. The
    // cursor never passes 1023, so the marker always has a row.
    m_entryCount = m_cursor;
    WriteRow(m_cursor, kBlank, kEndMarker, 0, 8, 0, 0, std::string());
}

bool CRegDB::FindField(DWORD fadr, DWORD fpos)
{
    // The cursor is the loop variable: a hit leaves it on the row the next SetField or ClearField
    // overwrites, a miss on the end marker.
    for (m_cursor = 0; m_cursor < m_entryCount; ++m_cursor) {
        if (Word(m_cursor, kColFadr) == fadr && Word(m_cursor, kColFpos) == fpos)
            return true;
    }
    return false;
}

// Append lands on the end marker itself, so the first appended row overwrites it and SetEndMarker
// must follow.
void CRegDB::SeekEntry(int position)
{
    if (position == kSeekFirst)
        m_cursor = 0;
    else if (position == kSeekAppend)
        m_cursor = m_entryCount;
    else if (position >= 0 && static_cast<DWORD>(position) < kRowCount)
        m_cursor = static_cast<DWORD>(position);
}

int CRegDB::FindFieldByName(const std::string& name, DWORD* position)
{
    for (DWORD row = 0; row < m_entryCount; ++row) {
        if (m_names[row] == name) {
            if (position)
                *position = row;
            return static_cast<int>(Word(row, kColFadr));
        }
    }
    char text[320];
    std::snprintf(text, sizeof text, "Bit field name not found: %s", name.c_str());
    ReportMessage(text);
    // GetFieldWidth returns 0 for this position, so a failed lookup yields no width.
    if (position)
        *position = m_entryCount;
    return -1;
}

DWORD CRegDB::GetFieldWidth(DWORD position) const
{
    if (position >= m_entryCount)
        return 0;
    const DWORD fadr = Word(position, kColFadr);
    DWORD width = 0;
    // Counts from the given row on: rows of 8 and 2 bits give 10 from the first, 2 from the
    // second.
    for (DWORD row = position; row < m_entryCount && Word(row, kColFadr) == fadr; ++row)
        width += Word(row, kColWidth);
    return width;
}

DWORD CRegDB::MaskToWidth(DWORD value, DWORD n)
{
    // Shifting a 32-bit word by 32 is undefined, so such widths return early; n = 10 gives the
    // mask 0x3FF.
    if (n >= 32)
        return value;
    return value & ((DWORD{1} << n) - 1);
}

const DWORD* CRegDB::GetRow(DWORD row) const
{
    return row < kRowCount ? &m_rows[row * kRowStride] : nullptr;
}

std::string CRegDB::GetName(DWORD row) const
{
    return row < kRowCount ? m_names[row] : std::string();
}

void CRegDB::DumpToFile(const std::string& path) const
{
    CFileBuf file(kDumpBufferSize);
    try {
        // The file class reports a failed open itself.
        if (!file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeReplace))
            return;
        for (DWORD row = 0; row < m_entryCount && Word(row, kColFadr) != kEndMarker; ++row) {
            char line[kDumpLineMax + 64];
            // RDWR is shown signed, so a blank row reads -01.
            std::snprintf(line, sizeof line,
                          "%4.4X:  RDWR=%2.2d  FADR=%4.4X  FPOS=%2.2d  WIDTH=%2.2d  RADR=%3.3X  RPOS=%1.1d  NAME=%s",
                          static_cast<unsigned>(row), static_cast<int>(Word(row, kColRdwr)),
                          static_cast<unsigned>(Word(row, kColFadr)), static_cast<int>(Word(row, kColFpos)),
                          static_cast<int>(Word(row, kColWidth)), static_cast<unsigned>(Word(row, kColRadr)),
                          static_cast<int>(Word(row, kColRpos)), m_names[row].c_str());
            file.WriteLine(line, kDumpLineMax);
        }
        file.Close();
    } catch (const CFileException& e) {
        file.Abandon();
        ReportMessage(e.what());
    }
}
