/*
 * Holds text as a vector of lines and saves it as a text file. TextToWindow cuts its input at each
 * LF; TextListAppendString joins a piece to the last line and TextListAddNode opens the next one.
 * Cursor reads and valueB writes go through Walk, which moves one of four independent cursors,
 * while the FromFirst reads leave the cursors alone. The free functions turn a failed allocation
 * into a reported message.
 */
#include "common/TextList.h"

#include "common/FileBuf.h"
#include "common/MessageDlg.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"

#include <cstring>
#include <new>
#include <string_view>

namespace {

// Held without ownership: SetCmdFileLines replaces the pointer and frees nothing, so whoever
// deletes the list must clear this first.
TEXTLISTHEAD* g_cmdFileLines = nullptr;

constexpr DWORD kTextFileBufferSize = 4096;

} // namespace

TEXTLISTHEAD::TEXTLISTHEAD()
{
    SetupInitialNode();
}

void TEXTLISTHEAD::SetupInitialNode()
{
    m_lines.clear();
    m_lines.emplace_back();
    for (int& position : m_cursor)
        position = 0;
}

void TEXTLISTHEAD::FreeAll()
{
    m_lines.clear();
    for (int& position : m_cursor)
        position = 0;
}

void TEXTLISTHEAD::Reset()
{
    FreeAll();
    SetupInitialNode();
}

TEXTLISTNODE& TEXTLISTHEAD::NewLine()
{
    // Growing the vector may move its nodes, so pointers taken earlier from Current, Walk or
    // LineAt must not be used after this.
    return m_lines.emplace_back();
}

TEXTLISTNODE* TEXTLISTHEAD::Walk(Cursor cursor, int index)
{
    int target = index;
    if (index == -1)
        target = m_cursor[cursor] + 1;
    if (target < 0 || target >= GetCount())
        return nullptr;
    m_cursor[cursor] = target;
    return &m_lines[static_cast<std::size_t>(target)];
}

int TEXTLISTHEAD::GetLineText(int index, std::string& out)
{
    const TEXTLISTNODE* line = Walk(kText, index);
    if (!line)
        return -1;
    out = line->text;
    return static_cast<int>(line->text.size());
}

int TEXTLISTHEAD::GetLineValueA(int index)
{
    const TEXTLISTNODE* line = Walk(kValueA, index);
    return line ? static_cast<int>(line->valueA) : -1;
}

int TEXTLISTHEAD::GetLineValueB(int index)
{
    const TEXTLISTNODE* line = Walk(kValueB, index);
    return line ? static_cast<int>(line->valueB) : -1;
}

int TEXTLISTHEAD::SetLineValueB(int index, DWORD value)
{
    // Writes have their own cursor, so a pass that stores valueB with -1 does not disturb one that
    // reads it.
    TEXTLISTNODE* line = Walk(kValueBWrite, index);
    if (!line)
        return 0;
    line->valueB = value;
    return 1;
}

int TEXTLISTHEAD::GetLineTextFromFirst(int index, std::string& out) const
{
    if (index < 0 || index >= GetCount())
        return -1;
    out = m_lines[static_cast<std::size_t>(index)].text;
    return static_cast<int>(out.size());
}

int TEXTLISTHEAD::GetLineValueAFromFirst(int index) const
{
    if (index < 0 || index >= GetCount())
        return -1;
    return static_cast<int>(m_lines[static_cast<std::size_t>(index)].valueA);
}

int TEXTLISTHEAD::GetLineValueBFromFirst(int index) const
{
    if (index < 0 || index >= GetCount())
        return -1;
    return static_cast<int>(m_lines[static_cast<std::size_t>(index)].valueB);
}

bool TEXTLISTHEAD::TextListToFile()
{
    FileChoice choice;
    choice.save = true;
    choice.initialName = "*.TXT";
    choice.defaultExtension = "TXT";
    return TextListToFile(Ctx().Ui().ChooseFile(choice));
}

bool TEXTLISTHEAD::TextListToFile(const std::optional<std::string>& path)
{
    if (!path)
        return false;
    CFileBuf file(kTextFileBufferSize);
    if (!file.Open(*path, CFileBuf::modeCreate | CFileBuf::modeWrite)) {
        ReportMessage("TEXTLISTHEAD::TextListToFile()->Failed to open file \"" + *path + "\" for writing.");
        return false;
    }
    try {
        // Every line ends with CR LF, a blank one too; the open last line
        // adds nothing while it is empty.
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const std::string& text = m_lines[i].text;
            if (text.empty() && i + 1 == m_lines.size())
                break;
            file.WriteLine(text.c_str(), -1);
        }
        // Close stays inside the try so that a CFileException raised here is also reported and
        // gives false.
        file.Close();
    } catch (const CFileException& e) {
        ReportMessage(e.what());
        return false;
    }
    return true;
}

void TextListAppendString(TEXTLISTHEAD* list, const char* text)
{
    if (!text || !*text)
        return;
    TEXTLISTNODE* line = list ? list->Current() : nullptr;
    if (!line) {
        ReportMessage("ERROR: TextListAppendString()->pNode is NULL");
        return;
    }
    try {
        // The new text is built aside and moved in last: if memory runs out, the line and its
        // valueA still match the old text.
        std::string joined;
        joined.reserve(line->text.size() + std::strlen(text));
        joined = line->text;
        joined += text;
        line->text = std::move(joined);
        line->valueA = static_cast<DWORD>(line->text.size());
    } catch (const std::bad_alloc&) {
        ReportMessage("TextListAppendString()-> Out of memory.");
    }
}

void TextListAddNode(TEXTLISTHEAD* list)
{
    if (!list)
        return;
    try {
        list->NewLine();
    } catch (const std::bad_alloc&) {
        ReportMessage("ERROR: TextListAddNode()-> Out of memory.");
    }
}

void TextToWindow(TEXTLISTHEAD* list, const char* text)
{
    if (!text)
        return;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        std::string segment;
        try {
            // Without an LF, lf is npos and the segment is the whole rest.
            segment.assign(rest.substr(0, lf));
        } catch (const std::bad_alloc&) {
            ReportMessage("TextToWindow()-> Out of memory.");
            return;
        }
        TextListAppendString(list, segment.c_str());
        if (lf == std::string_view::npos)
            break;
        TextListAddNode(list);
        rest.remove_prefix(lf + 1);
    }
}

TEXTLISTHEAD* GetCmdFileLines()
{
    return g_cmdFileLines;
}

void SetCmdFileLines(TEXTLISTHEAD* list)
{
    g_cmdFileLines = list;
}
