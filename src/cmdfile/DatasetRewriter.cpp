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
std::size_t LineEnd(const std::string& bytes, std::size_t at)
{
    const std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string::npos)
        return bytes.size();
    return bytes.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
}

std::string_view LineText(const std::string& bytes, std::size_t at, std::size_t end)
{
    std::string_view line(bytes.data() + at, end - at);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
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
        // A Ctrl-Z would end the text for a reader before the new dataset:
        // the copy that is written back holds blanks in its place. Done
        // here, not on the file, so a file that cannot be written is
        // refused once, by the write.
        std::ranges::replace(bytes, CFileBuf::kCtrlZ, ' ');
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

bool CDatasetRewriter::Append(const DatasetWriter& write) const
{
    std::string bytes;
    if (!ReadFile(bytes))
        return false;
    // The dataset starts on a line of its own.
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r')
        bytes += "\r\n";
    return WriteFile(bytes, write, {});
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
    // The read of the dataset's first line began at the offset; the line
    // itself starts after the line breaks a read skips.
    std::size_t begin = std::min<std::size_t>(offset, bytes.size());
    while (begin < bytes.size() && bytes[begin] == '\n')
        ++begin;
    if (KeyWordOf(LineText(bytes, begin, LineEnd(bytes, begin))) != "BEGIN_DATASET") {
        ReportMessage("The command file has changed since it was loaded.  Click Reload, then REPLACE again.");
        return false;
    }
    std::size_t end = LineEnd(bytes, begin);
    while (end < bytes.size()) {
        const std::size_t next = LineEnd(bytes, end);
        const std::string keyWord = KeyWordOf(LineText(bytes, end, next));
        if (keyWord == "BEGIN_DATASET")
            break;
        end = next;
        if (keyWord == "END_DATASET")
            break;
    }
    return WriteFile(bytes.substr(0, begin), write, bytes.substr(end));
}
