#include "cmdfile/CmdFile.h"

#include "cmdfile/CmdLineReader.h"
#include "cmdfile/CmdText.h"
#include "cmdfile/Dataset.h"
#include "cmdfile/DatasetImage.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/LineContext.h"
#include "cmdfile/ProcDset.h"
#include "cmdfile/ProgressDlg.h"
#include "cmdfile/RecReset.h"
#include "cmdfile/RecSelect.h"
#include "cmdfile/RecTest.h"
#include "cmdfile/RecWait.h"
#include "cmdfile/RecWrInd.h"
#include "cmdfile/RecWrMem.h"
#include "cmdfile/RecWrReg.h"
#include "common/MessageDlg.h"
#include "common/NumberText.h"
#include "common/PathResolve.h"
#include "common/Util.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "platform/AppContext.h"
#include "platform/ExitPath.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "res/ViewMessages.h"
#include "shell/LumbraView.h"
#include "shell/Version.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include <sys/stat.h>

namespace {

constexpr std::size_t kNameScanLimit = 256;
constexpr DWORD kProgressStep = 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Which file a reader has open, as the system tells files apart: names may
// differ (links, "..", case) for one file.
CCmdFileId FileIdOf(const CFileBuf& file)
{
    struct stat st {};
    if (fstat(file.GetHandle(), &st) != 0)
        return {};
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// The key words that make a line part of the dataset before it.
bool IsCountedKeyWord(std::string_view keyWord)
{
    switch (CDataset::FindKeyWord(keyWord)) {
    case kRecWrReg:
    case kRecWrMem:
    case kRecWait:
    case kRecReset:
    case kRecWrInd:
    case kRecTest:
    case kRecSelect:
    case kRecEndDataset:
    case kRecDatasetName:
        return true;
    default:
        return false;
    }
}

CProgressDlg* ProgressWindow()
{
    CLumbraView* view = CLumbraView::Get();
    return view ? view->GetProgressDlg() : nullptr;
}

std::string Field(const std::string& line, int n)
{
    std::string field;
    GetField(line, n, field);
    return field;
}

// Whether the command part of a line (what stands before "//") holds at
// most the characters a line may have. Of a line cut short only a double
// quote in the rest counts: it may close a quote that protects a "//".
bool CommandPartFits(std::string_view text, const CCmdLineReader::Line& line)
{
    const std::size_t comment = line.quoteBeyond ? FindComment(std::string(text) + '"') : FindComment(text);
    const bool fits = comment != std::string_view::npos ? comment <= CCmdFile::kLineBufferSize
                                                        : line.whole && text.size() <= CCmdFile::kLineBufferSize;
    return fits;
}

// A line as the list stores it, from the command part of a physical line:
// blanks, tabs, LF, CR and Ctrl-Z outside double quotes removed, and, with
// `upper`, everything outside double quotes upper-cased. One pass, into a
// buffer that is reused from line to line.
void StoredForm(std::string_view command, bool upper, std::string& out)
{
    out.resize(command.size());
    char* to = out.data();
    bool quoted = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == CFileBuf::kCtrlZ)
                continue;
            if (upper && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        *to++ = c;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

// Field 0 of a line: up to its first "," outside double quotes.
std::string_view KeyWordField(std::string_view line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ',' && !quoted)
            return line.substr(0, i);
    }
    return line;
}

} // namespace

CCmdFile::CCmdFile() : m_lines(std::make_unique<TEXTLISTHEAD>())
{
    m_firstFile.fill(-1);
    SetCmdFileLines(m_lines.get());
}

CCmdFile::~CCmdFile()
{
    if (GetCmdFileLines() == m_lines.get())
        SetCmdFileLines(nullptr);
}

int CCmdFile::PromptUser(const std::string& message, int buttonMask)
{
    const int result = Ctx().Ui().Prompt(message, buttonMask);
    if (result == kExitProgram)
        Ctx().Exit().Shutdown(0);
    return result;
}

void CCmdFile::PromptAbort(const std::string& message)
{
    if (PromptUser(message, kButtonsAbortExit) == kPromptAbort)
        throw CUserException();
}

// ---------------------------------------------------------------- loading

int CCmdFile::Open(const std::string& path)
{
    m_path = path;
    m_loaded = false;
    SetCmdFileLines(m_lines.get());
    ClearLoad();
    if (!m_reader.Open(path, CFileBuf::modeRead)) {
        m_datasetCount = 0;
        PromptAbort("Could not open command file:\n" + path);
        return 0;
    }
    m_lineInfo.SetFileName(path);
    m_lineInfo.SetFileTime(m_reader.GetFileTimeText());
    m_sourceNames.push_back(path);
    m_openSources.push_back({path, 0, 0, 0, FileIdOf(m_reader)});
    int lines = 0;
    try {
        lines = Load(m_reader);
        m_reader.Close();
    } catch (const CUserException&) {
        AbortLoad();
    } catch (const CFileException& e) {
        ReportMessage(e.what());
        ClearLoad();
        m_datasetCount = 0;
        return 0;
    }
    m_openSources.clear();
    m_loaded = true;
    return lines;
}

void CCmdFile::AbortLoad()
{
    ClearLoad();
    m_lineInfo.ClearRecords();
    m_datasetCount = 0;
    throw CUserException();
}

void CCmdFile::ClearLoad()
{
    if (m_reader.IsOpen())
        m_reader.Abandon();
    m_lines->Reset();
    m_fileNames.Reset();
    m_fileTimes.Reset();
    m_sourceNames.clear();
    m_openSources.clear();
    m_origins.clear();
    m_versionOrigins.clear();
    m_openLastLine.clear();
    m_includeDepth = 0;
    m_lineCount = 0;
    m_version.clear();
    m_logical.clear();
}

int CCmdFile::Load(CFileBuf& file)
{
    const bool top = m_includeDepth == 0;
    if (top)
        ShowLoadStart(file);
    const std::size_t sourceIndex = m_openSources.size() - 1;
    int lineCount = 0;
    CCmdLineReader reader(file);
    CCmdLineReader::Line line;
    for (;;) {
        const CCmdLineReader::Status status = reader.Next(line);
        if (status == CCmdLineReader::Status::End)
            break;
        m_openSources[sourceIndex].offset = line.offset;
        m_openSources[sourceIndex].end = file.GetPosition();
        const std::string& path = m_openSources[sourceIndex].path;
        if (status == CCmdLineReader::Status::NotText) {
            PromptAbort(FormatNumber("The file is not a text file: it holds the byte 0x%2.2X at offset %lu:\n",
                                     static_cast<unsigned>(reader.BadByte()),
                                     static_cast<unsigned long>(reader.BadOffset())) +
                        DescribeOffset(path, line.offset));
            throw CUserException();
        }
        std::string_view text = line.text;
        // A byte-order mark may open a file written as UTF-8.
        if (line.offset == 0 && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        if (line.length > kLineBufferSize && !CommandPartFits(text, line)) {
            PromptAbort("The command part of the line is longer than " + std::to_string(kLineBufferSize) +
                        " characters:\n" + DescribeOffset(path, line.offset));
            throw CUserException();
        }
        if (top)
            ShowLoadProgress(line.length);
        lineCount += TakeLine(text, sourceIndex);
        if (line.ctrlZ) {
            CheckRestAfterCtrlZ(file, m_openSources[sourceIndex]);
            break;
        }
    }
    // A last line that ends in "," stays open in the list, as it was read.
    if (top && !m_logical.empty()) {
        m_openLastLine = DescribeOffset(m_logicalSource.path, m_logicalSource.offset);
        FinishLogicalLine(false);
    }
    if (top)
        ShowLoadEnd();
    return lineCount;
}

int CCmdFile::TakeLine(std::string_view text, std::size_t sourceIndex)
{
    const std::size_t comment = FindComment(text);
    const std::string_view command = comment == std::string_view::npos ? text : text.substr(0, comment);
    StoredForm(command, true, m_text);
    if (m_text.empty())
        return 0;
    const std::string_view keyWord = KeyWordField(m_text);
    // Nearly every line is a whole record: it goes to the list as it is.
    if (m_logical.empty() && m_text.back() != ',' && keyWord != "INCLUDE" && keyWord != "VERSION" &&
        keyWord != "WR_MEM") {
        StoreLine(m_text, m_openSources[sourceIndex]);
        TextListAddNode(m_lines.get());
        return 1;
    }
    const OpenSource& source = m_openSources[sourceIndex];
    if (!m_logical.empty()) {
        // Only arguments go on a line after one that ends in ",".
        if (CDataset::FindKeyWord(keyWord) >= 0 || keyWord == "VERSION") {
            PromptAbort("A command follows a line that ends in \",\" and would become part of it:\n" +
                        DescribeOffset(source.path, source.offset));
            throw CUserException();
        }
    } else {
        m_logicalSource = source;
    }
    // Joined and taken as the one-line record when its last line is read,
    // the case of each piece kept until then.
    StoredForm(command, false, m_text);
    m_logical += m_text;
    return m_logical.back() == ',' ? 0 : FinishLogicalLine(true);
}

int CCmdFile::FinishLogicalLine(bool close)
{
    std::string line = std::move(m_logical);
    m_logical.clear();
    std::string keyWord = Field(line, 0);
    ToUpperOutsideQuotes(keyWord);
    if (keyWord == "VERSION") {
        ToUpperOutsideQuotes(line);
        m_version = Field(line, 1);
        RemoveChar(m_version, '"');
        m_versionOrigins.push_back(
            {{m_logicalSource.file, m_logicalSource.offset, m_openSources.front().end}, m_lines->GetCount() - 1});
        return 0;
    }
    if (keyWord == "INCLUDE") {
        // A file name keeps the case it was written in.
        int added = 0;
        Include(Field(line, 1), OpenSource(m_logicalSource), added);
        return added;
    }
    line = StoredText(line, keyWord == "WR_MEM");
    if (keyWord == "WR_MEM")
        RememberFile(ResolvePath(PayloadFileOf(line, m_logicalSource)));
    StoreLine(line, m_logicalSource);
    if (close)
        TextListAddNode(m_lines.get());
    return close ? 1 : 0;
}

std::string CCmdFile::StoredText(const std::string& line, bool payloadLine)
{
    std::string stored = line;
    ToUpperOutsideQuotes(stored);
    if (!payloadLine)
        return stored;
    // The payload file keeps the name the user wrote: messages show it so,
    // and the file is found on disk ignoring case either way. Upper-casing
    // moves no comma, so the field stands at the same place in both texts.
    const int wanted = CRecWrMem::FileFieldNumber(stored);
    int field = 0;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || (line[i] == ',' && !quoted)) {
            if (field == wanted) {
                stored.replace(start, i - start, line, start, i - start);
                break;
            }
            ++field;
            start = i + 1;
        } else if (line[i] == '"') {
            quoted = !quoted;
        }
    }
    return stored;
}

void CCmdFile::CheckRestAfterCtrlZ(CFileBuf& file, const OpenSource& source)
{
    // A Ctrl-Z ends the text. One that only closes the file, as old editors
    // wrote it, is no news; anything else after it is lost to the load and
    // the user is told. What stands there is never read as text, so no byte
    // of it refuses the file.
    BYTE chunk[kIncludeBufferSize];
    for (DWORD got = 0; (got = file.Read(chunk, sizeof chunk)) > 0;) {
        const bool unread = std::any_of(chunk, chunk + got, [](BYTE c) {
            return c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != CFileBuf::kCtrlZ;
        });
        if (unread) {
            ReportMessage("The text ends at a Ctrl-Z character before the end of the file; the lines after it were "
                          "not read:\n" +
                          DescribeOffset(source.path, source.offset));
            return;
        }
    }
}

std::string CCmdFile::PayloadFileOf(const std::string& text, const OpenSource& source) const
{
    // The line is only measured here: what its fields say is reported when
    // the dataset is converted.
    CLineContext line([&source] { return DescribeOffset(source.path, source.offset); });
    return CRecWrMem(text, 0, 0, m_path).GetFileName();
}

void CCmdFile::Include(const std::string& field, const OpenSource& source, int& lineCount)
{
    std::string name = field;
    // A quoted name keeps its case; the quotes are not part of it.
    RemoveChar(name, '"');
    const std::string where = DescribeOffset(source.path, source.offset);
    if (name.empty()) {
        PromptAbort("The INCLUDE line names no file:\n" + where);
        throw CUserException();
    }
    if (!ContainsAnyOf(name, "\\/", kNameScanLimit))
        name = CUtil::MoveToDirectory(name, m_path);

    CFileBuf included(kIncludeBufferSize);
    if (!included.Open(name, CFileBuf::modeRead)) {
        RememberFile(name);
        PromptAbort("Could not open INCLUDE file for input:\n" + name + "\n" + where);
        return;
    }
    // From here on the file goes by the name it was found under on disk,
    // which may differ from the line's in case and separators.
    name = included.GetPath();
    RememberFile(name);
    // Whatever the answer, a cycle or a nesting too deep ends the load:
    // going on would read the same files again and again.
    const CCmdFileId id = FileIdOf(included);
    if (std::ranges::any_of(m_openSources, [&id](const OpenSource& open) { return open.id == id; })) {
        PromptAbort("The INCLUDE file is already being read (the INCLUDE lines form a cycle):\n" + name + "\n" +
                    where);
        throw CUserException();
    }
    if (m_includeDepth >= kMaxIncludeDepth) {
        PromptAbort("INCLUDE files are nested more than " + std::to_string(kMaxIncludeDepth) + " levels deep:\n" +
                    name + "\n" + where);
        throw CUserException();
    }

    ++m_includeDepth;
    m_sourceNames.push_back(name);
    m_openSources.push_back({name, static_cast<int>(m_sourceNames.size() - 1), 0, 0, id});
    lineCount += Load(included);
    m_openSources.pop_back();
    --m_includeDepth;
    included.Close();
}

void CCmdFile::RememberFile(const std::string& name)
{
    TextListAppendString(&m_fileNames, name.c_str());
    TextListAddNode(&m_fileNames);
    TextListAppendString(&m_fileTimes, CFileBuf::FormatFileTime(name).c_str());
    TextListAddNode(&m_fileTimes);
    // The line that receives the file's first line (an included file) or
    // that names it (WR_MEM) carries one mark for each file entry.
    ++m_lines->Current()->valueB;
}

void CCmdFile::StoreLine(std::string& text, const OpenSource& source)
{
    TEXTLISTNODE* current = m_lines->Current();
    if (current == nullptr) {
        TextListAppendString(m_lines.get(), text.c_str()); // reports the missing line
        return;
    }
    if (current->text.empty()) {
        m_origins.resize(static_cast<std::size_t>(m_lines->GetCount()));
        m_origins.back() = {source.file, source.offset, 0};
    }
    if (!m_origins.empty())
        m_origins.back().topEnd = m_openSources.front().end;
    // Straight onto the open line, as TextListAppendString would put it:
    // an empty line takes the text's buffer itself.
    try {
        if (current->text.empty())
            current->text.swap(text);
        else
            current->text += text;
        current->valueA = static_cast<DWORD>(current->text.size());
    } catch (const std::bad_alloc&) {
        ReportMessage("TextListAppendString()-> Out of memory.");
    }
}

std::string CCmdFile::DescribeLine(int listLine) const
{
    if (listLine < 0 || static_cast<std::size_t>(listLine) >= m_origins.size())
        return m_path;
    const LineOrigin& origin = m_origins[static_cast<std::size_t>(listLine)];
    if (origin.file < 0 || static_cast<std::size_t>(origin.file) >= m_sourceNames.size())
        return m_path;
    return DescribeOffset(m_sourceNames[static_cast<std::size_t>(origin.file)], origin.offset);
}

bool CCmdFile::IsLineInCommandFile(int listLine, DWORD& offset) const
{
    if (listLine < 0 || static_cast<std::size_t>(listLine) >= m_origins.size())
        return false;
    const LineOrigin& origin = m_origins[static_cast<std::size_t>(listLine)];
    offset = origin.offset;
    return origin.file == 0;
}

DWORD CCmdFile::EndInCommandFile(int listLine) const
{
    if (listLine < 0 || static_cast<std::size_t>(listLine) >= m_origins.size())
        return 0;
    return m_origins[static_cast<std::size_t>(listLine)].topEnd;
}

std::string CCmdFile::DescribeLaterLineOfSameEnd(int listLine) const
{
    const DWORD end = EndInCommandFile(listLine);
    const auto place = [this](const LineOrigin& origin) {
        if (origin.file < 0 || static_cast<std::size_t>(origin.file) >= m_sourceNames.size())
            return m_path;
        return DescribeOffset(m_sourceNames[static_cast<std::size_t>(origin.file)], origin.offset);
    };
    // A VERSION line read while the next list line was open came before it.
    const VersionOrigin* later = nullptr;
    for (const VersionOrigin& version : m_versionOrigins)
        if (version.listLine > listLine && version.origin.topEnd == end &&
            (later == nullptr || version.listLine < later->listLine))
            later = &version;
    if (later != nullptr && later->listLine == listLine + 1)
        return place(later->origin);
    if (EndInCommandFile(listLine + 1) == end && end != 0)
        return DescribeLine(listLine + 1);
    return later != nullptr ? place(later->origin) : std::string();
}

std::string CCmdFile::DescribeOffset(const std::string& path, DWORD offset)
{
    // A line read skips the LF that ends the line before (and blank LF
    // lines), so the line begins after the LFs at the offset. CR, LF and
    // CR LF each end one line.
    int line = 1;
    try {
        CFileBuf file(kIncludeBufferSize);
        if (file.Open(path, CFileBuf::modeRead | CFileBuf::modeCtrlZIsData)) {
            BYTE c = 0;
            BYTE previous = 0;
            DWORD at = 0;
            while (file.Read(&c, 1) == 1 && (at < offset || c == '\n')) {
                if (c == '\n' ? previous != '\r' : c == '\r')
                    ++line;
                previous = c;
                ++at;
            }
            file.Close();
        }
    } catch (const CFileException&) {
        // The line number is a help to the reader; the name alone will do.
        return path;
    }
    return path + ", line " + std::to_string(line);
}

void CCmdFile::ShowLoadStart(CFileBuf& file)
{
    m_bytesRead = 0;
    m_lastShownKb = 0;
    if (CLumbraView* view = CLumbraView::Get())
        view->OnUserMessage(WM_USER_START_PROG);
    if (CProgressDlg* progress = ProgressWindow()) {
        progress->SetMessage("Loading command file: " + m_path);
        progress->SetTotal(file.GetLength());
        progress->SetPosition(0);
    }
}

void CCmdFile::ShowLoadProgress(DWORD lineLength)
{
    m_bytesRead += lineLength + 2;
    const DWORD rounded = m_bytesRead / kProgressStep * kProgressStep;
    if (rounded <= m_lastShownKb)
        return;
    m_lastShownKb = rounded;
    if (CProgressDlg* progress = ProgressWindow())
        progress->SetPosition(m_bytesRead);
}

void CCmdFile::ShowLoadEnd()
{
    if (CProgressDlg* progress = ProgressWindow()) {
        progress->ShowCounters(false);
        progress->SetMessage("Processing command file...");
        progress->SetPosition(0);
        progress->SetTotal(0);
    }
}

// ---------------------------------------------------------------- datasets

int CCmdFile::Recount()
{
    m_lineCount = m_lines->GetCount();
    m_lineInfo.ClearRecords();
    m_datasetCount = CountDatasets() + 1;
    return 0;
}

int CCmdFile::CountDatasets()
{
    m_firstFile.fill(-1);
    int current = -1;
    DWORD first = 0;
    DWORD end = 0;
    std::string name;
    int fileEntry = 0;
    bool entryRecorded = false;
    bool ended = false;
    // A dataset's lines run from its BEGIN_DATASET line to its END_DATASET,
    // and on to the last counted line (a record, DATASET_NAME, END_DATASET)
    // before the next BEGIN_DATASET; stray lines after those are in no
    // dataset. Without END_DATASET it runs to the next BEGIN_DATASET or the
    // end of the list.
    auto store = [&] {
        if (current >= 0)
            m_lineInfo.SetRecord(current, first, end - first, name);
    };
    const int count = m_lines->GetCount();
    for (int n = 0; n < count; ++n) {
        const std::string& text = m_lines->LineAt(n)->text;
        if (text.empty())
            continue; // the open last line
        // Field 0 without quote handling, read where it stands.
        const std::string_view keyWord = std::string_view(text).substr(0, text.find(','));
        if (keyWord == "BEGIN_DATASET") {
            if (current >= 0) {
                store();
                if (current >= kMaxDatasets - 1) {
                    ReportMessage("The command file contains more than " + std::to_string(kMaxDatasets) +
                                  " datasets. The remainder of the command file will be ignored.");
                    return kMaxDatasets - 1;
                }
            }
            ++current;
            first = static_cast<DWORD>(n);
            end = first + 1;
            name.clear();
            entryRecorded = false;
            ended = false;
        } else if (!ended || IsCountedKeyWord(keyWord)) {
            end = static_cast<DWORD>(n) + 1;
            ended = ended || keyWord == "END_DATASET";
            if (keyWord == "DATASET_NAME") {
                name = Field(text, 1);
                RemoveChar(name, '"');
                name = name.substr(0, CLineRec::kMaxName);
            }
        }
        if (const int marks = m_lines->GetLineValueBFromFirst(n); marks > 0) {
            if (current >= 0 && !entryRecorded) {
                m_firstFile[static_cast<std::size_t>(current)] = fileEntry;
                entryRecorded = true;
            }
            fileEntry += marks;
        }
    }
    store();
    return current;
}

int CCmdFile::IsDatasetFileChanged(int dataset, std::string& name) const
{
    const CLineRec* record = m_lineInfo.GetRecord(dataset);
    if (record == nullptr || m_firstFile[static_cast<std::size_t>(dataset)] < 0)
        return 0;
    int k = m_firstFile[static_cast<std::size_t>(dataset)];
    for (DWORD i = 0; i < record->GetLineCount(); ++i) {
        const int line = static_cast<int>(record->GetFirstLine() + i);
        std::string unused;
        if (m_lines->GetLineTextFromFirst(line, unused) < 0)
            continue;
        for (int mark = m_lines->GetLineValueBFromFirst(line); mark > 0; --mark, ++k) {
            std::string file;
            std::string time;
            m_fileNames.GetLineTextFromFirst(k, file);
            m_fileTimes.GetLineTextFromFirst(k, time);
            if (CFileBuf::FormatFileTime(file) != time) {
                name = file;
                return 1;
            }
        }
    }
    return 0;
}

void CCmdFile::SetFileInfo(const std::string& name, const std::string& time, int selection)
{
    m_lineInfo.SetFileName(name);
    m_lineInfo.SetFileTime(time);
    m_lineInfo.SetSelection(selection);
}

int CCmdFile::GetFileInfo(std::string& name, std::string& time) const
{
    name = m_lineInfo.GetFileName();
    time = m_lineInfo.GetFileTime();
    return m_lineInfo.GetSelection();
}

// ---------------------------------------------------------------- conversion and run

template <typename Record>
void CCmdFile::ConvertRecord(const std::string& text, WORD index, int listLine, const CLineContext& line)
{
    Record record(text, index);
    PlaceRecord(record, listLine, line, [&](BYTE* to) { return record.Serialize(to, text); });
}

template <typename Record, typename Write>
void CCmdFile::PlaceRecord(Record& record, int listLine, const CLineContext& line, Write&& write)
{
    std::size_t shown = 0;
    CheckLine(record.GetProblem(), listLine, line, shown);
    CDatasetImage& image = CDatasetImage::Get();
    BYTE* to = image.Reserve(record.GetLength());
    if (to == nullptr)
        RefuseLine("The dataset does not fit the dataset image of " + std::to_string(CDatasetImage::kCapacity) +
                       " bytes:",
                   listLine);
    const DWORD length = write(to);
    CheckLine(record.GetProblem(), listLine, line, shown);
    if (length != record.GetLength())
        RefuseLine("The record could not be written whole.", listLine);
    image.Commit(length);
    m_imageOffset += length;
}

void CCmdFile::CheckLine(const std::string& problem, int listLine, const CLineContext& line, std::size_t& shown) const
{
    const std::vector<std::string>& messages = line.GetMessages();
    for (; shown < messages.size(); ++shown)
        ReportMessage(messages[shown] + "\n" + DescribeLine(listLine));
    // A number that did not convert is the first cause of what else is
    // wrong with the line.
    if (!line.GetFailure().empty())
        RefuseLine(line.GetFailure(), listLine);
    if (!problem.empty())
        RefuseLine(problem, listLine);
}

void CCmdFile::RefuseLine(const std::string& problem, int listLine) const
{
    PromptAbort(problem + "\n" + DescribeLine(listLine));
    throw CUserException();
}

void CCmdFile::SetPatchImage(const BYTE* image, DWORD length, const std::string& fileName)
{
    if (image == nullptr)
        length = 0;
    m_patchImage.assign(image, image + length);
    m_patchFileName = fileName;
}

int CCmdFile::GetEmbeddedSignature() const
{
    const std::size_t n = m_patchImage.size();
    return n < 4 ? -1 : m_patchImage[n - 2] | (m_patchImage[n - 1] << 8);
}

int CCmdFile::GetStatedByteLength() const
{
    const std::size_t n = m_patchImage.size();
    return n < 4 ? -1 : 2 * (m_patchImage[n - 4] | (m_patchImage[n - 3] << 8));
}

WORD CCmdFile::PatchCodeSignature(const BYTE* data, DWORD length)
{
    WORD s = 0x4225;
    if (data == nullptr)
        return s;
    for (DWORD i = 0; i + 1 < length; i += 2) {
        s = static_cast<WORD>(s ^ (data[i] | (data[i + 1] << 8)));
        const int feedback = ((s >> 6) ^ (s >> 8) ^ (s >> 11) ^ (s >> 15)) & 1;
        s = static_cast<WORD>((s << 1) | feedback);
    }
    return s;
}

void CCmdFile::NotePayloadFile(const BYTE* payload, const std::string& fileName)
{
    m_payloadNotes.push_back({payload, fileName});
}

std::string CCmdFile::PayloadFileOf(const BYTE* payload) const
{
    for (const PayloadNote& note : m_payloadNotes)
        if (note.payload == payload)
            return note.fileName;
    return {};
}

void CCmdFile::TakePatchPayload(const BYTE* payload, DWORD length)
{
    for (const PayloadNote& note : m_payloadNotes)
        if (note.payload == payload) {
            SetPatchImage(payload, length, note.fileName);
            return;
        }
}

bool CCmdFile::SendDatasetFromTextList(int dataset)
{
    CDatasetImage& image = CDatasetImage::Get();
    image.Begin(dataset);
    m_imageOffset = 0;
    m_payloadNotes.clear(); // the payloads of the image just left
    const CLineRec* range = dataset < m_datasetCount ? m_lineInfo.GetRecord(dataset) : nullptr;
    if (range == nullptr)
        return false;
    if (CFileBuf::FormatFileTime(m_path).empty()) {
        Ctx().Ui().MessageBox("CMD file not found.");
        return false;
    }
    try {
        bool ended = false;
        for (DWORD i = 0; i < range->GetLineCount(); ++i) {
            const int listLine = static_cast<int>(range->GetLineNumber(static_cast<int>(i)));
            std::string text;
            m_lines->GetLineTextFromFirst(listLine, text);
            std::string keyWord;
            GetFieldFromText(text.c_str(), 0, keyWord);
            // Between END_DATASET and the next dataset only the counted
            // lines belong to this one; a stray line there is no record.
            if (ended && !IsCountedKeyWord(keyWord))
                continue;
            const WORD index = static_cast<WORD>(i);
            CLineContext line([this, listLine] { return DescribeLine(listLine); });
            switch (CDataset::FindKeyWord(keyWord)) {
            case kRecEndDataset:
                ended = true;
                break;
            case kRecBeginDataset:
            case kRecDcidPair:
            case kRecDatasetName:
                break;
            case kRecWrReg:
                ConvertRecord<CRecWrReg>(text, index, listLine, line);
                break;
            case kRecWrInd:
                ConvertRecord<CRecWrInd>(text, index, listLine, line);
                break;
            case kRecWait:
                ConvertRecord<CRecWait>(text, index, listLine, line);
                break;
            case kRecReset:
                ConvertRecord<CRecReset>(text, index, listLine, line);
                break;
            case kRecSelect:
                ConvertRecord<CRecSelect>(text, index, listLine, line);
                break;
            case kRecTest:
                ConvertRecord<CRecTest>(text, index, listLine, line);
                break;
            case kRecWrMem: {
                CRecWrMem record(text, index, 0, m_path);
                PlaceRecord(record, listLine, line, [&](BYTE* to) { return record.Serialize(to, text, *this); });
                break;
            }
            default:
                RefuseLine("Unrecognized record type in command file:\n" + keyWord, listLine);
            }
        }
    } catch (...) {
        image.Clear();
        m_imageOffset = 0;
        m_payloadNotes.clear();
        throw;
    }
    image.Finish();
    m_imageOffset = 0;
    return true;
}

void CCmdFile::RunDataset(int dataset, CDeviceManager* manager)
{
    CDatasetImage& image = CDatasetImage::Get();
    if (image.GetDataset() != dataset || dataset < 0)
        return; // a failed conversion has been reported; nothing is sent
    CProcDset processor(m_path, manager);
    processor.SetCmdFile(this);
    try {
        processor.ProcessReport(image.GetData(), image.GetSize(), image.GetRecordCount(), true);
    } catch (const CUserException&) {
        // Abort: the run ends here.
    }
    m_imageOffset = 0;
}

// ---------------------------------------------------------------- writers

namespace {

constexpr int kWriteLineLimit = 256;
constexpr int kSeparatorLength = 80;
constexpr DWORD kDirectRegisters = 256;
constexpr DWORD kIndirectRegisters = 1024;

std::string ProgramVersionText()
{
    char text[16];
    if (kVersionLetter == ' ')
        std::snprintf(text, sizeof text, "v%d.%2.2d", kVersionMajor, kVersionMinor);
    else
        std::snprintf(text, sizeof text, "v%d.%2.2d%c", kVersionMajor, kVersionMinor, kVersionLetter);
    return text;
}

void WriteText(CFileBuf& out, const std::string& text)
{
    out.WriteLine(text.c_str(), kWriteLineLimit);
}

// A description as the name field of a dataset: without double quotes, which
// would end the field early, and no longer than a dataset name, cut between
// characters of several bytes, never inside one. So the name line stays
// within the line limit and reads back as it was written.
std::string DatasetNameText(std::string description)
{
    RemoveChar(description, '"');
    if (description.size() > CLineRec::kMaxName) {
        std::size_t cut = CLineRec::kMaxName;
        while (cut > 0 && (static_cast<unsigned char>(description[cut]) & 0xC0) == 0x80)
            --cut;
        description.resize(cut);
    }
    return description;
}

} // namespace

void CCmdFile::WriteDatasetHead(CFileBuf& out, const std::string& name, int replace, bool allRegisters)
{
    const char* mode = replace == 1 ? "Replaced" : "Appended";
    const char* extent = allRegisters ? "all registers." : "all registers with non-default values.";
    if (replace != 1) {
        WriteText(out, "");
        WriteText(out, std::string(kSeparatorLength, '/'));
        WriteText(out, "");
    }
    // Appended piece by piece: GCC 12 at -O2 warns, wrongly, of a copy out
    // of bounds in a chain of "+" on a temporary string.
    std::string head = "BEGIN_DATASET  // ";
    head.append(mode).append(" by Lumbra ").append(ProgramVersionText()).append(".  Saved ").append(extent);
    WriteText(out, head);
    WriteText(out, "");
    WriteText(out, "DATASET_NAME,\"" + DatasetNameText(name) + "\"");
    WriteText(out, "");
}

void CCmdFile::WriteRegisterLines(DWORD slot, CFileBuf& out, const std::string& deviceWord, const BYTE* data,
                                  const BYTE* mask, bool indirect, CDeviceManager* manager)
{
    if (manager == nullptr)
        if (CLumbraView* view = CLumbraView::Get())
            manager = view->GetDeviceManager();
    WriteText(out, "");
    const std::string prefix = (indirect ? "WR_IND," : "WR_REG,") + deviceWord + ",0x01,";
    const DWORD count = indirect ? kIndirectRegisters : kDirectRegisters;
    const DWORD bank = indirect ? kBankIndirect : kBankDirect;
    for (DWORD i = 0; i < count; ++i) {
        if (mask[i] == 0)
            continue;
        char fields[32];
        if (indirect)
            std::snprintf(fields, sizeof fields, "0x%8.8X,0x%2.2X",
                          manager ? static_cast<unsigned>(manager->GetIndRegAddr(slot, i)) : 0u, data[i]);
        else
            std::snprintf(fields, sizeof fields, "0x%2.2X,0x%2.2X", static_cast<unsigned>(i), data[i]);
        const std::string name = manager ? manager->GetRegName(slot, i, bank) : std::string();
        WriteText(out, prefix + fields + " // " + name);
    }
}

void CCmdFile::WriteDatasetTail(CFileBuf& out)
{
    WriteText(out, "");
    WriteText(out, "END_DATASET");
}
