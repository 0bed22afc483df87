/*
 * Maps a dataset number and a relative line to a line of the shared command-file list, and fetches
 * the text from that list on demand. The records hold only positions, counts and names, so they
 * must be set again when the list's line numbering changes. Reads by dataset number go through one
 * range check, which turns a bad number into an empty result.
 */
#include "common/LineInfo.h"

#include "common/MessageDlg.h"
#include "common/TextList.h"

#include <new>

void CLineRec::Set(DWORD firstLine, DWORD lineCount, const std::string& name)
{
    m_firstLine = firstLine;
    m_lineCount = lineCount;
    m_name = name.substr(0, kMaxName);
}

std::string CLineRec::GetLineText(int n) const
{
    std::string text;
    if (TEXTLISTHEAD* lines = GetCmdFileLines(); lines && n >= 0)
        lines->GetLineText(static_cast<int>(GetLineNumber(n)), text);
    return text;
}

void CLineRec::SetExtra(DWORD extra1, DWORD extra2)
{
    m_extra1 = extra1;
    m_extra2 = extra2;
}

void CLineInfo::SetRecord(int i, DWORD firstLine, DWORD lineCount, const std::string& name)
{
    if (i >= 0 && i < kMaxRecords)
        m_records[i].Set(firstLine, lineCount, name);
}

void CLineInfo::ClearRecords()
{
    for (CLineRec& record : m_records) {
        record.Set(0, 0, std::string());
        // Set leaves the two extra values alone, so they need their own reset.
        record.SetExtra(0, 0);
    }
}

const CLineRec* CLineInfo::GetRecord(int i) const
{
    // The pointer leads into this object's own array: it must not outlive the object, and later
    // SetRecord calls show through it.
    return i >= 0 && i < kMaxRecords ? &m_records[i] : nullptr;
}

std::string CLineInfo::GetName(int i) const
{
    const CLineRec* record = GetRecord(i);
    return record ? record->GetName() : std::string();
}

DWORD CLineInfo::GetLineCount(int i) const
{
    const CLineRec* record = GetRecord(i);
    return record ? record->GetLineCount() : 0;
}

DWORD CLineInfo::GetFirstLine(int i) const
{
    const CLineRec* record = GetRecord(i);
    return record ? record->GetFirstLine() : 0;
}

int CLineInfo::GetRecordText(std::string& out, int i, int line) const
{
    // Cleared first so that each early return leaves no text from an earlier call.
    out.clear();
    const CLineRec* record = GetRecord(i);
    TEXTLISTHEAD* lines = GetCmdFileLines();
    if (!record || !lines || line < 0)
        return 0;
    const int index = static_cast<int>(record->GetLineNumber(line));
    const int length = lines->GetLineValueA(index);
    if (length <= 0)
        return 0;
    try {
        lines->GetLineText(index, out);
    } catch (const std::bad_alloc&) {
        ReportMessage("CLineInfo::GetRecordText()->Out of memory.");
        // The copy may have failed partway; clearing keeps a result of 0 paired with empty text.
        out.clear();
        return 0;
    }
    return length;
}
