#include "cmdfile/DatasetRewriter.h"

#include "cmdfile/CmdFile.h"
#include "cmdfile/CmdText.h"
#include "common/FileBuf.h"
#include "common/MessageDlg.h"

#include <algorithm>

namespace {

constexpr DWORD kBufferSize = 4096;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kChangedSinceLoadText =
    "The command file has changed since it was loaded.  Click Reload, then REPLACE again.";

// The command part of a physical line as the loader joins it: its comment
// cut, blanks, tabs, line breaks and Ctrl-Z outside double quotes removed.
std::string CommandPartOf(std::string_view line)
{
    std::string text(line);
    if (StripComment(text) == 0)
        return {};
    StripChars(text, " \t\n\r\x1A");
    return text;
}

// The key word of a physical line as the loader reads it.
std::string KeyWordOf(std::string_view line)
{
    std::string text = CommandPartOf(line);
    if (text.empty())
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

// Where the text's last line with a command part begins, when that command
// part ends in "," and so goes on in whatever line comes next; npos when
// the text ends in a finished line.
std::size_t OpenLastLine(std::string_view text)
{
    std::size_t open = std::string_view::npos;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = LineEnd(text, at);
        const std::string command = CommandPartOf(LineText(text, at, end));
        if (!command.empty())
            open = command.back() == ',' ? at : std::string_view::npos;
        at = end;
    }
    return open;
}

// The dataset's last own line in the list: its END_DATASET line, or, when
// it has none, the last line of its range.
int LastOwnLine(const CLineRec& record)
{
    for (DWORD i = 0; i < record.GetLineCount(); ++i) {
        const std::string text = record.GetLineText(static_cast<int>(i));
        if (std::string_view(text).substr(0, text.find(',')) == "END_DATASET")
            return static_cast<int>(record.GetLineNumber(static_cast<int>(i)));
    }
    return static_cast<int>(record.GetFirstLine() + record.GetLineCount()) - 1;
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
    // A text that ends in a line that goes on in the next would take the
    // dataset's first line into it, and the file would no longer load. The
    // loader knows of one that ends an included file; the bytes tell of one
    // written since the load.
    std::string open;
    if (const std::size_t at = OpenLastLine(before); at != std::string::npos)
        open = CCmdFile::DescribeOffset(m_cmdFile.GetPath(), static_cast<DWORD>(at));
    else if (CFileBuf::FormatFileTime(m_cmdFile.GetPath()) == m_cmdFile.GetLineInfo().GetFileTime())
        open = m_cmdFile.GetOpenLastLine();
    if (!open.empty()) {
        ReportMessage("The command file ends in a line that ends in \",\", which goes on in the next line: the "
                      "appended dataset would become part of it.  Finish that line, then APPEND again:\n" +
                      open);
        return false;
    }
    // The dataset starts on a line of its own.
    if (!before.empty() && before != kUtf8ByteOrderMark && before.back() != '\n' && before.back() != '\r')
        before += "\r\n";
    return WriteFile(before, write, bytes.substr(textEnd));
}

bool CDatasetRewriter::Replace(int dataset, const DatasetWriter& write) const
{
    const CLineRec* record = m_cmdFile.GetLineInfo().GetRecord(dataset);
    DWORD offset = 0;
    if (record == nullptr || dataset >= m_cmdFile.GetDatasetCount() || record->GetLineCount() == 0 ||
        !m_cmdFile.IsLineInCommandFile(static_cast<int>(record->GetFirstLine()), offset)) {
        ReportMessage("The selected dataset is not in the command file itself (it comes from an INCLUDE file), so "
                      "it cannot be replaced there.");
        return false;
    }
    if (CFileBuf::FormatFileTime(m_cmdFile.GetPath()) != m_cmdFile.GetLineInfo().GetFileTime()) {
        ReportMessage(kChangedSinceLoadText);
        return false;
    }
    // The dataset's own lines end with its END_DATASET, in the command file
    // or in an included one: then the INCLUDE line that brought it in goes
    // with the dataset, and may take nothing else with it.
    const int last = LastOwnLine(*record);
    if (const std::string later = m_cmdFile.DescribeLaterLineOfSameEnd(last); !later.empty()) {
        ReportMessage("The selected dataset ends in an INCLUDE file that holds more after it, which REPLACE would "
                      "take out of the command file with the dataset:\n" +
                      later);
        return false;
    }
    std::string bytes;
    if (!ReadFile(bytes))
        return false;
    // The dataset is looked for in the text a load reads, and ends at its
    // Ctrl-Z at the latest: what stands after it is kept as it is.
    const std::string_view text(bytes.data(), TextEnd(bytes));
    // The read of the dataset's first line began at the offset; the line
    // itself starts after the line breaks a read skips, and, as the loader
    // reads it, after a byte-order mark that opens the file.
    std::size_t begin = std::min<std::size_t>(offset, text.size());
    while (begin < text.size() && text[begin] == '\n')
        ++begin;
    if (begin == 0 && text.starts_with(kUtf8ByteOrderMark))
        begin = kUtf8ByteOrderMark.size();
    if (KeyWordOf(LineText(text, begin, LineEnd(text, begin))) != "BEGIN_DATASET") {
        ReportMessage(kChangedSinceLoadText);
        return false;
    }
    // After the line break that ended the read of the last line; a CR LF
    // is one break.
    std::size_t end = std::min<std::size_t>(m_cmdFile.EndInCommandFile(last), text.size());
    if (end > 0 && end < text.size() && text[end - 1] == '\r' && text[end] == '\n')
        ++end;
    if (end <= begin) {
        ReportMessage(kChangedSinceLoadText);
        return false;
    }
    return WriteFile(bytes.substr(0, begin), write, bytes.substr(end));
}
