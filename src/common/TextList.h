#pragma once
// A list of text lines that grows at its end: text is appended to the last
// (current) line, and a newline or TextListAddNode starts a new one. It is
// the output "window" that can be saved as a text file, and it holds the
// lines of the loaded command file.
//
// Every line carries two words: valueA, the text's length (kept by
// TextListAppendString), and valueB, a word its owner may attach. Reads go
// through four cursors (text, valueA, valueB, valueB writes), each with its
// own position; index -1 reads the line after that cursor's position.
#include "platform/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

struct TEXTLISTNODE {
    std::string text;
    DWORD valueA = 0;
    DWORD valueB = 0;
};

class TEXTLISTHEAD {
public:
    // One empty line.
    TEXTLISTHEAD();

    void SetupInitialNode();
    // Drops every line: the list is then empty (no current line) until
    // SetupInitialNode or Reset.
    void FreeAll();
    void Reset();
    int GetCount() const { return static_cast<int>(m_lines.size()); }

    // Each moves its own cursor to the line it reads; a missing line leaves
    // the cursor where it was and gives -1 (SetLineValueB: 0).
    // GetLineText copies the text into out and returns its length.
    int GetLineText(int index, std::string& out);
    int GetLineValueA(int index);
    int GetLineValueB(int index);
    int SetLineValueB(int index, DWORD value);
    // The same reads without a cursor (-1 is not allowed here).
    int GetLineTextFromFirst(int index, std::string& out) const;
    int GetLineValueAFromFirst(int index) const;
    int GetLineValueBFromFirst(int index) const;
    // The line itself, to read without a copy; null when there is none.
    const TEXTLISTNODE* LineAt(int index) const
    {
        return index >= 0 && index < GetCount() ? &m_lines[static_cast<std::size_t>(index)] : nullptr;
    }

    // Asks for a file name ("*.TXT") and writes every line to it with CR LF;
    // an empty last line (the one text would go on) is left out. Cancel does
    // nothing.
    bool TextListToFile();
    // The same with the name already chosen; nullopt stands for Cancel.
    // Returns true when the file was written.
    bool TextListToFile(const std::optional<std::string>& path);

    // The current (last) line; null when the list is empty.
    TEXTLISTNODE* Current() { return m_lines.empty() ? nullptr : &m_lines.back(); }
    TEXTLISTNODE& NewLine();

private:
    enum Cursor { kText, kValueA, kValueB, kValueBWrite, kCursors };
    // The line the cursor reads for this index, the cursor moved there.
    TEXTLISTNODE* Walk(Cursor cursor, int index);

    std::vector<TEXTLISTNODE> m_lines;
    int m_cursor[kCursors] = {};
};

// Appends the text to the current line; an empty text does nothing.
void TextListAppendString(TEXTLISTHEAD* list, const char* text);
// Starts a new empty current line.
void TextListAddNode(TEXTLISTHEAD* list);
// Appends text that may hold line breaks: every LF starts a new line and is
// not stored, so "x\ny\n" leaves x, y and an empty current line.
void TextToWindow(TEXTLISTHEAD* list, const char* text);

// The lines of the loaded command file: one logical command line per list
// line, valueA its length, valueB its file mark. The command-file reader
// creates the list and installs it here; the line table reads it. Null while
// there is none.
TEXTLISTHEAD* GetCmdFileLines();
void SetCmdFileLines(TEXTLISTHEAD* list);
