#include "cmdfile/DatasetRewriter.h"

#include "cmdfile/CmdFile.h"
#include "cmdfile/CmdText.h"
#include "common/FileBuf.h"
#include "common/MessageDlg.h"

#include <algorithm>

namespace {

constexpr DWORD kBufferSize = 4096;

// The key word of a physical line as the loader reads it.
std::string KeyWordOf(std::string_view line)
{
    std::string text(line);
    if (StripComment(text) == 0 || StripChars(text, " \t\n\r\x1A") == 0)
        return {};
    ToUpperOutsideQuotes(text);
    std::string keyWord;
    GetField(text, 0, keyWord);
    return keyWord;
}

// The end of the physical line that starts at `at`: after its CR, LF or
// CR LF.
std::size_t LineEnd(std::string_view text, std::size_t at)
{
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
        return text.size();
    return text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
}

std::string_view LineText(std::string_view text, std::size_t at, std::size_t end)
{
    std::string_view line = text.substr(at, end - at);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// Where the text a load reads ends: at the first Ctrl-Z, or the end.
std::size_t TextEnd(const std::string& bytes)
{
    return std::min(bytes.find(CFileBuf::kCtrlZ), bytes.size());
}

} // namespace

bool CDatasetRewriter::ReadFile(std::string& bytes) const
{
    const std::string& path = m_cmdFile.GetPath();
    CFileBuf in(kBufferSize);
    if (!in.Open(path, CFileBuf::modeRead | CFileBuf::modeCtrlZIsData)) {
        ReportMessage("Could not open command file:\n" + path);
        return false;
    }
    try {
        bytes.resize(in.GetLength());
        bytes.resize(in.Read(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
        in.Close();
    } catch (const CFileException& e) {
        ReportMessage(e.what());
        return false;
    }
    return true;
}

bool CDatasetRewriter::WriteFile(const std::string& before, const DatasetWriter& write,
                                 const std::string& after) const
{
    CFileBuf out(kBufferSize);
    if (!out.Open(m_cmdFile.GetPath(), CFileBuf::modeCreate | CFileBuf::modeWrite))
        return false; // the file layer has told the user
    try {
        out.Write(reinterpret_cast<const BYTE*>(before.data()), static_cast<DWORD>(before.size()));
        write(out);
        out.Write(reinterpret_cast<const BYTE*>(after.data()), static_cast<DWORD>(after.size()));
        out.Close();
    } catch (const CFileException& e) {
        out.Abandon();
        ReportMessage(e.what());
        return false;
    }
    return true;
}

// A Ctrl-Z ends the text a load reads. The new dataset goes before it, and
// the Ctrl-Z and every byte after it stay as they were: what a load left
// unread stays unread.
bool CDatasetRewriter::Append(const DatasetWriter& write) const
{
    std::string bytes;
    if (!ReadFile(bytes))
        return false;
    const std::size_t textEnd = TextEnd(bytes);
    std::string before = bytes.substr(0, textEnd);
    // The dataset starts on a line of its own.
    if (!before.empty() && before.back() != '\n' && before.back() != '\r')
        before += "\r\n";
    return WriteFile(before, write, bytes.substr(textEnd));
}

bool CDatasetRewriter::Replace(int dataset, const DatasetWriter& write) const
{
    const CLineRec* record = m_cmdFile.GetLineInfo().GetRecord(dataset);
    DWORD offset = 0;
    if (record == nullptr || dataset >= m_cmdFile.GetDatasetCount() ||
        !m_cmdFile.IsLineInCommandFile(static_cast<int>(record->GetFirstLine()), offset)) {
        ReportMessage("The selected dataset is not in the command file itself (it comes from an INCLUDE file), so "
                      "it cannot be replaced there.");
        return false;
    }
    if (CFileBuf::FormatFileTime(m_cmdFile.GetPath()) != m_cmdFile.GetLineInfo().GetFileTime()) {
        ReportMessage("The command file has changed since it was loaded.  Click Reload, then REPLACE again.");
        return false;
    }
    std::string bytes;
    if (!ReadFile(bytes))
        return false;
    // The dataset is looked for in the text a load reads, and ends at its
    // Ctrl-Z at the latest: what stands after it is kept as it is.
    const std::string_view text(bytes.data(), TextEnd(bytes));
    // The read of the dataset's first line began at the offset; the line
    // itself starts after the line breaks a read skips.
    std::size_t begin = std::min<std::size_t>(offset, text.size());
    while (begin < text.size() && text[begin] == '\n')
        ++begin;
    if (KeyWordOf(LineText(text, begin, LineEnd(text, begin))) != "BEGIN_DATASET") {
        ReportMessage("The command file has changed since it was loaded.  Click Reload, then REPLACE again.");
        return false;
    }
    std::size_t end = LineEnd(text, begin);
    while (end < text.size()) {
        const std::size_t next = LineEnd(text, end);
        const std::string keyWord = KeyWordOf(LineText(text, end, next));
        if (keyWord == "BEGIN_DATASET")
            break;
        end = next;
        if (keyWord == "END_DATASET")
            break;
    }
    return WriteFile(bytes.substr(0, begin), write, bytes.substr(end));
}
