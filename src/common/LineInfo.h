#pragma once
// The line table of the loaded command file: for each of up to 250
// datasets, where its lines start in the command-file line list
// (GetCmdFileLines) and how many there are, with its name; and the command
// file's name, its modification-time text and the selected dataset.
#include "platform/WinTypes.h"

#include <string>

// One dataset's range of lines.
class CLineRec {
public:
    static constexpr std::size_t kMaxName = 128;

    // The name is cut to 128 characters.
    void Set(DWORD firstLine, DWORD lineCount, const std::string& name);
    DWORD GetFirstLine() const { return m_firstLine; }
    DWORD GetLineCount() const { return m_lineCount; }
    std::string GetName() const { return m_name; }
    // The text of list line first + n; empty when there is no such line.
    std::string GetLineText(int n) const;
    DWORD GetLineNumber(int n) const { return m_firstLine + static_cast<DWORD>(n); }
    void SetExtra(DWORD extra1, DWORD extra2);

private:
    DWORD m_firstLine = 0;
    DWORD m_lineCount = 0;
    std::string m_name;
    DWORD m_extra1 = 0;
    DWORD m_extra2 = 0;
};

class CLineInfo {
public:
    static constexpr int kMaxRecords = 250;

    CLineInfo() = default;
    virtual ~CLineInfo() = default;

    // Record numbers outside 0..249 are ignored (reads give 0 or "").
    void SetRecord(int i, DWORD firstLine, DWORD lineCount, const std::string& name);
    // Every record back to line 0, no lines, no name.
    void ClearRecords();
    std::string GetName(int i) const;
    DWORD GetLineCount(int i) const;
    DWORD GetFirstLine(int i) const;
    const CLineRec* GetRecord(int i) const;

    // Line `line` of dataset i: its text into out and its length; 0 and an
    // empty text when the line is missing or empty.
    int GetRecordText(std::string& out, int i, int line) const;

    const std::string& GetFileName() const { return m_fileName; }
    void SetFileName(const std::string& name) { m_fileName = name; }
    const std::string& GetFileTime() const { return m_fileTime; }
    void SetFileTime(const std::string& time) { m_fileTime = time; }
    int GetSelection() const { return m_selection; }
    void SetSelection(int selection) { m_selection = selection; }

private:
    int m_selection = -1;
    std::string m_fileTime;
    std::string m_fileName;
    DWORD m_extra = 0;
    CLineRec m_records[kMaxRecords];
};
