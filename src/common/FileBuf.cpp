/*
 * Reads and writes files through one block buffer, with 32-bit positions. Its two counters change
 * meaning with the mode: when reading they mark the next byte and the bytes left, when writing the
 * next free place and the room left. A file to be created is written under a temporary name and
 * takes its real name only in Close, or, if the folder allows no such file, it is emptied and
 * overwritten while its old contents stay in memory. A failure in Flush or Close goes through
 * FailWrite, which discards the output and throws, leaving the object closed.
 */
#include "common/FileBuf.h"

#include "common/MessageDlg.h"
#include "common/PathResolve.h"
#include "common/Scrambler.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrorText(int error)
{
    return std::strerror(error);
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", so the result can always be
// followed by a slash and a name.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Shared by all objects in the process; being atomic, it gives two threads different numbers.
std::atomic<unsigned> g_tempCounter{0};

// The whole file; false (errno set) when it cannot be read.
bool ReadWhole(const std::string& path, std::string& contents)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char block[4096];
    while (const std::size_t got = std::fread(block, 1, sizeof block, file))
        contents.append(block, got);
    const bool failed = std::ferror(file) != 0;
    // fclose() may change errno, and the caller builds its message from it.
    const int error = errno;
    std::fclose(file);
    errno = error;
    return !failed;
}

// Writes `contents` over the file and cuts it to their length.
bool PutBack(const std::string& path, const std::string& contents)
{
    // This mode opens the existing file without emptying it and never creates one.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file)
        return false;
    // The flush comes before the cut, so that no buffered bytes arrive afterwards. If 300 bytes
    // had been written over an old file of 100, the cut removes the last 200.
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() &&
                         std::fflush(file) == 0 &&
                         ::ftruncate(::fileno(file), static_cast<off_t>(contents.size())) == 0;
    // fclose() stands first so that the file is closed even when the writing failed.
    return std::fclose(file) == 0 && written;
}

// A file the user may not write, or made read-only: no write bit is set
// for anyone. The bits are read for themselves, since the system lets the
// superuser write a file whatever they say, and the user's protection must
// hold for it too.
bool IsWriteProtected(const std::string& path, const struct stat& st)
{
    // Devices, pipes and the like are left for fopen() to judge.
    if (!S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

} // namespace

// The action is a verb phrase that fits between "Could not" and "the file", such as "read" or
// "seek in".
CFileException::CFileException(const std::string& path, const std::string& reason, const std::string& action)
    : std::runtime_error("Could not " + action + " the file \"" + path + "\": " + reason + "."),
      m_path(path),
      m_reason(reason)
{
}

// A size of 0 becomes 1, since Write and Read could not advance through an empty buffer.
CFileBuf::CFileBuf(DWORD bufferSize)
    : m_buffer(std::max<DWORD>(bufferSize, 1)), m_bufferSize(std::max<DWORD>(bufferSize, 1))
{
}

CFileBuf::~CFileBuf()
{
    if (!m_file)
        return;
    // More exceptions in flight than at Open mean that the owner is being unwound by a failure, so
    // the unfinished output must not replace the good file. Comparing with the count at Open lets
    // a file opened and finished during some earlier unwinding be closed normally.
    if (m_writeMode && std::uncaught_exceptions() > m_uncaughtAtOpen) {
        try {
            Abandon();
        } catch (...) {
            // Nothing more can be done while the owner's failure unwinds.
        }
        return;
    }
    // Close can throw, and an exception leaving a destructor ends the program, so the failure is
    // reported instead.
    try {
        Close();
    } catch (const CFileException& e) {
        ReportMessage(e.what());
    }
}

// Forgets the open file without closing it, which is the caller's part. The path, the mode and the
// error text stay, so they can still be used after a close or a failed open.
void CFileBuf::ResetState()
{
    m_file = nullptr;
    m_tempPath.clear();
    m_original.reset();
    m_fileLength = 0;
    m_unread = 0;
    m_bufferPos = 0;
    m_bufferCount = 0;
}

bool CFileBuf::Open(const char* name, DWORD mode)
{
    // This completes a pending write, and can therefore throw.
    if (m_file)
        Close();
    m_fileName = name ? name : "";
    m_path = ResolvePath(m_fileName);
    m_writeMode = (mode & modeWrite) != 0;
    m_bufferPos = 0;
    // Taken before anything is written, so it tells the time of the file as it was found.
    m_fileTimeText = FormatFileTime(m_fileName);
    m_errorText.clear();
    m_lineCut = false;
    m_stoppedAtCtrlZ = false;
    m_hexLine = {};
    m_uncaughtAtOpen = std::uncaught_exceptions();
    return m_writeMode ? OpenForWrite(mode) : OpenForRead(mode);
}

bool CFileBuf::OpenForRead(DWORD mode)
{
    m_ctrlZIsData = (mode & modeCtrlZIsData) != 0;
    std::FILE* file = std::fopen(m_path.c_str(), "rb");
    if (!file) {
        m_errorText = ErrorText(errno);
        return false;
    }
    struct stat st {};
    int error = 0;
    // On Linux fopen() opens a directory for reading without complaint, so it is refused here. So
    // is a file whose size does not fit the 32-bit positions.
    if (::fstat(::fileno(file), &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (st.st_size > static_cast<off_t>(UINT32_MAX))
        error = EFBIG;
    if (error) {
        std::fclose(file);
        m_errorText = ErrorText(error);
        return false;
    }
    // The buffer here is the only one: every read goes straight to the file.
    std::setvbuf(file, nullptr, _IONBF, 0);
    m_file = file;
    m_fileLength = static_cast<DWORD>(st.st_size);
    m_unread = m_fileLength;
    m_bufferCount = 0;
    // The first block is read at once, so Open itself can throw when the disk reports a read
    // error.
    Refill();
    return true;
}

bool CFileBuf::OpenForWrite(DWORD mode)
{
    struct stat st {};
    const bool exists = ::stat(m_path.c_str(), &st) == 0;
    // An existing file is kept and written over when truncation is ruled out or creation was not
    // asked for. With modeCreate alone it is replaced, and a missing file without modeCreate is an
    // error.
    const bool inPlace = exists && ((mode & modeNoTruncate) != 0 || (mode & modeCreate) == 0);
    bool opened = false;
    if (exists && IsWriteProtected(m_path, st)) {
        // Neither written in place nor replaced by a new file.
        m_errorText = ErrorText(EACCES);
    } else if (inPlace) {
        m_file = std::fopen(m_path.c_str(), "r+b");
        if (!m_file)
            m_errorText = ErrorText(errno);
        opened = m_file != nullptr;
    } else if ((mode & modeCreate) != 0) {
        // The second way is tried only when no temporary file could be made.
        opened = OpenTemporary() || OpenReplacingInPlace();
    } else {
        m_errorText = ErrorText(ENOENT);
    }
    if (!opened) {
        ResetState();
        if ((mode & modeNoReport) == 0)
            ReportMessage("CFileBuf::OpenForWrite()->Failed to open file \"" + m_fileName + "\" for writing.");
        return false;
    }
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_bufferPos = 0;
    // In write mode this counts free room, so an empty buffer starts with the full size.
    m_bufferCount = m_bufferSize;
    return true;
}

bool CFileBuf::OpenTemporary()
{
    // The file that will be replaced: a link is followed so that the link
    // stays and its target gets the new contents.
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(m_path.c_str(), nullptr)) {
            m_path = real;
            std::free(real);
        }
    }
    const bool exists = ::stat(m_path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        m_errorText = ErrorText(EISDIR);
        return false;
    }
    const std::string folder = FolderOf(m_path);
    // The temporary lies in the target's own folder because rename() cannot cross file systems.
    // For "/d/a.txt", process 42 and counter 0 it is "/d/.a.txt.42.0.tmp".
    const std::string stem = folder + "/." + NameOf(m_path) + "." + std::to_string(::getpid()) + ".";
    int fd = -1;
    // Only a name already taken is worth another try; any other error would come back for the next
    // name too.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::string candidate = stem + std::to_string(g_tempCounter++) + ".tmp";
        fd = CreateTemporary(candidate);
        if (fd >= 0)
            m_tempPath = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0) {
        m_errorText = ErrorText(errno);
        return false;
    }
    // The new file takes over the permission bits of the one it will replace; the mask leaves out
    // the file type.
    if (exists)
        ::fchmod(fd, st.st_mode & 07777);
    m_file = ::fdopen(fd, "w+b");
    if (!m_file) {
        m_errorText = ErrorText(errno);
        ::close(fd);
        ::unlink(m_tempPath.c_str());
        // An empty path tells Close and Discard that there is no temporary, which matters if the
        // file is then written in place.
        m_tempPath.clear();
        return false;
    }
    return true;
}

// The folder took no temporary file (it is not writable, say), but the file
// itself may be: it is then emptied and written in place, its old contents
// kept so that a failure can put them back.
bool CFileBuf::OpenReplacingInPlace()
{
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false; // nothing to replace: the temporary's reason stands
    std::FILE* file = std::fopen(m_path.c_str(), "r+b");
    if (!file) {
        m_errorText = ErrorText(errno);
        return false;
    }
    // Read through a reader of its own: the writer sees no I/O before its
    // buffering is set.
    std::string original;
    // The old contents must be read completely before the file is emptied; if the reading fails,
    // the file is still untouched.
    if (!ReadWhole(m_path, original) || ::ftruncate(::fileno(file), 0) != 0) {
        m_errorText = ErrorText(errno);
        std::fclose(file);
        return false;
    }
    m_file = file;
    // From here on Discard has something to put back.
    m_original = std::move(original);
    return true;
}

// O_EXCL makes the call fail on an existing name, so no other file is ever opened or emptied. The
// process's umask narrows the permissions.
int CFileBuf::CreateTemporary(const std::string& path)
{
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// Replaces the buffer with the next block and returns true when there is nothing more to read. A
// file of 10000 bytes with a buffer of 4096 comes in blocks of 4096, 4096 and 1808. It drops
// whatever was still buffered, so callers use it on an empty buffer or after a seek.
bool CFileBuf::Refill()
{
    m_bufferPos = 0;
    m_bufferCount = 0;
    if (!m_file || m_writeMode || m_unread == 0)
        return true;
    const DWORD want = std::min(m_unread, m_bufferSize);
    const std::size_t got = std::fread(m_buffer.data(), 1, want, m_file);
    if (got < want) {
        if (std::ferror(m_file))
            throw CFileException(m_path, ErrorText(errno), "read");
        // The file became shorter since it was opened: its end is here.
        m_unread = 0;
    } else {
        m_unread -= want;
    }
    m_bufferCount = static_cast<DWORD>(got);
    return got == 0;
}

// Returns fewer bytes than asked for only at the end of the file or when not open for reading; a
// read error throws.
DWORD CFileBuf::Read(BYTE* buf, DWORD size)
{
    if (!m_file || m_writeMode || !buf)
        return 0;
    DWORD copied = 0;
    while (copied < size) {
        if (m_bufferCount == 0 && Refill())
            break;
        const DWORD n = std::min(size - copied, m_bufferCount);
        std::memcpy(buf + copied, m_buffer.data() + m_bufferPos, n);
        copied += n;
        m_bufferPos += n;
        m_bufferCount -= n;
    }
    return copied;
}

// The view points into the buffer and holds until the next refill. Nothing is consumed until Skip
// is called, and an empty view means the end.
std::string_view CFileBuf::PeekBuffered()
{
    if (!m_file || m_writeMode)
        return {};
    if (m_bufferCount == 0)
        Refill();
    return {reinterpret_cast<const char*>(m_buffer.data()) + m_bufferPos, m_bufferCount};
}

// Passes over buffered bytes only, so a count beyond the peeked view is cut to it.
void CFileBuf::Skip(DWORD count)
{
    count = std::min(count, m_bufferCount);
    m_bufferPos += count;
    m_bufferCount -= count;
}

// A '\r' ends a line at once, and the '\n' after it is dropped by the next call as a leading one.
// So "ab\r\n\r\ncd" gives "ab", an empty line and "cd", and the call after that reports the end.
DWORD CFileBuf::ReadLine(char* buf, DWORD size, DWORD* eof)
{
    if (eof)
        *eof = 0;
    m_lineCut = false;
    m_stoppedAtCtrlZ = false;
    if (size == 0 || !buf)
        return 0;
    // A line shorter than the buffer thus ends in a zero, but one that fills it has none, so the
    // returned length counts.
    std::memset(buf, 0, size);
    DWORD stored = 0;
    bool started = false;
    const bool readable = m_file && !m_writeMode;
    for (;;) {
        if (!readable || (m_bufferCount == 0 && Refill())) {
            // A last line without a line end is returned first, and the end is reported by the
            // next call.
            if (!started && eof)
                *eof = 1;
            break;
        }
        const char c = static_cast<char>(m_buffer[m_bufferPos]);
        const bool endMark = c == kCtrlZ && !m_ctrlZIsData;
        const bool lineEnd = c == '\r' || (c == '\n' && started);
        // Tested before the room check, so a line that exactly fills the buffer is not marked as
        // cut.
        if (endMark || lineEnd) {
            ++m_bufferPos;
            --m_bufferCount;
            m_stoppedAtCtrlZ = endMark;
            // Unlike the real end, the mark is reported together with the characters before it.
            if (endMark && eof)
                *eof = 1;
            break;
        }
        if (c == '\n') { // before the first character
            ++m_bufferPos;
            --m_bufferCount;
            continue;
        }
        // With a size of 4, "abcdef" comes as "abcd", marked as cut, and then "ef".
        if (stored == size) {
            // No room for this character: it starts the next call's line.
            m_lineCut = true;
            break;
        }
        buf[stored++] = c;
        started = true;
        ++m_bufferPos;
        --m_bufferCount;
    }
    return stored;
}

// A negative maxLen takes the whole string and 0 writes nothing, not even the line end. A positive
// one is an upper bound, and the text then needs no terminating zero within it.
void CFileBuf::WriteLine(const char* text, int maxLen)
{
    if (maxLen == 0)
        return;
    if (!text)
        text = "";
    const std::size_t length = maxLen < 0 ? std::strlen(text) : ::strnlen(text, static_cast<std::size_t>(maxLen));
    std::string line(text, length);
    line += "\r\n";
    Write(reinterpret_cast<const BYTE*>(line.data()), static_cast<DWORD>(line.size()));
}

// With a buffer of 4, writing 10 bytes flushes after the fourth and the eighth and leaves 2
// waiting. A full buffer is flushed at once, so each round finds room.
void CFileBuf::Write(const BYTE* data, DWORD len)
{
    if (!m_file || !m_writeMode)
        throw CFileException(m_path, "the file is not open for writing", "write");
    while (len > 0) {
        const DWORD n = std::min(len, m_bufferCount);
        std::memcpy(m_buffer.data() + m_bufferPos, data, n);
        data += n;
        len -= n;
        m_bufferPos += n;
        m_bufferCount -= n;
        if (m_bufferCount == 0)
            Flush();
    }
}

void CFileBuf::Flush()
{
    if (!m_file || !m_writeMode)
        return;
    if (m_bufferPos > 0) {
        const std::size_t done = std::fwrite(m_buffer.data(), 1, m_bufferPos, m_file);
        if (done != m_bufferPos || std::fflush(m_file) != 0)
            FailWrite(errno, "write");
    }
    m_bufferPos = 0;
    m_bufferCount = m_bufferSize;
}

// The error number is passed in by value because the clean-up in Discard can change errno. Discard
// runs before the throw, so the destructor later finds nothing open.
void CFileBuf::FailWrite(int error, const char* action)
{
    const std::string path = m_path;
    std::string reason = ErrorText(error != 0 ? error : EIO);
    if (!Discard())
        reason += "; its old contents could not be put back, so it may be incomplete";
    throw CFileException(path, reason, action);
}

void CFileBuf::Close()
{
    if (!m_file)
        return;
    if (!m_writeMode) {
        std::fclose(m_file);
        ResetState();
        return;
    }
    Flush();
    // The new contents must reach the disk before the rename makes them the file; otherwise a
    // system crash could leave the real name on incomplete data.
    if (!m_tempPath.empty() && ::fsync(::fileno(m_file)) != 0)
        FailWrite(errno, "write");
    const int closed = std::fclose(m_file);
    const int closeError = errno;
    // fclose() releases the stream even when it fails, so the pointer is cleared before FailWrite
    // could lead to a second close.
    m_file = nullptr;
    if (closed != 0)
        FailWrite(closeError, "write");
    // rename() swaps the file in one step: a reader of the path finds either the old contents or
    // the complete new ones.
    if (!m_tempPath.empty() && std::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        FailWrite(errno, "replace");
    ResetState();
}

// Reports a failure by message where FailWrite throws, since it also serves the destructor during
// unwinding.
void CFileBuf::Abandon()
{
    const std::string path = m_path;
    if (!Discard())
        ReportMessage("The file \"" + path +
                      "\" could not be put back as it was before writing; it may be incomplete.");
}

bool CFileBuf::Discard()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    bool asBefore = true;
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    else if (m_writeMode && m_original)
        asBefore = PutBack(m_path, *m_original);
    // Comes last, as it drops the temporary's path and the kept contents used above.
    ResetState();
    return asBefore;
}

DWORD CFileBuf::Seek(std::int32_t offset, WORD from)
{
    if (!m_file)
        throw CFileException(m_path, "the file is not open", "seek in");
    long long base = 0;
    if (m_writeMode) {
        // The buffered bytes belong to the old position and must be written there before the file
        // moves.
        Flush();
        if (from == current)
            base = ::ftello(m_file);
        else if (from == end)
            base = GetLength();
    } else {
        if (from == current)
            base = GetPosition();
        else if (from == end)
            base = m_fileLength;
    }
    const long long target = base + offset;
    if (target < 0 || target > static_cast<long long>(UINT32_MAX))
        throw CFileException(m_path, ErrorText(EINVAL), "seek in");
    if (::fseeko(m_file, static_cast<off_t>(target), SEEK_SET) != 0)
        throw CFileException(m_path, ErrorText(errno), "seek in");
    if (!m_writeMode) {
        // With a length of 100, an offset of -10 from the end gives target 90 and leaves 10 bytes
        // unread. Refill then replaces the buffer, which still held data from the old position.
        m_unread = target >= m_fileLength ? 0 : m_fileLength - static_cast<DWORD>(target);
        Refill();
    }
    return static_cast<DWORD>(target);
}

DWORD CFileBuf::GetPosition() const
{
    if (!m_file)
        return 0;
    // The file itself has been read further than the caller has, by the bytes still buffered. With
    // 10000 bytes, 5904 unread and 3996 buffered, the position is 100.
    if (!m_writeMode)
        return m_fileLength - m_unread - m_bufferCount;
    const off_t at = ::ftello(m_file);
    // Bytes waiting in the buffer count as written already.
    return static_cast<DWORD>(at < 0 ? 0 : at) + m_bufferPos;
}

DWORD CFileBuf::GetLength()
{
    if (!m_file)
        return 0;
    if (!m_writeMode)
        return m_fileLength;
    // Without this the size would miss the buffered bytes; it also means that asking for the
    // length can throw.
    Flush();
    struct stat st {};
    if (::fstat(::fileno(m_file), &st) != 0)
        throw CFileException(m_path, ErrorText(errno), "examine");
    return static_cast<DWORD>(st.st_size);
}

int CFileBuf::GetHandle() const
{
    return m_file ? ::fileno(m_file) : -1;
}

void CFileBuf::SetFileTimeToNow()
{
    // A null time pointer stands for the present time. The call goes by path, which is kept after
    // Close, so it needs no open file.
    if (!m_path.empty())
        ::utimensat(AT_FDCWD, m_path.c_str(), nullptr, 0); // a failure changes nothing
}

// Works in two passes: the first notes where the marks stand, the second writes a blank over each.
// A file without any is thus never opened for writing. The result is the number replaced, and 0
// also when the file cannot be opened.
DWORD CFileBuf::ReplaceCtrlZ(const char* name)
{
    std::vector<DWORD> positions;
    {
        CFileBuf in(m_bufferSize);
        // The mark has to pass as data here, as it is what the search looks for.
        if (!in.Open(name, modeRead | modeCtrlZIsData))
            return 0;
        std::vector<BYTE> block(m_bufferSize);
        DWORD offset = 0;
        while (const DWORD got = in.Read(block.data(), m_bufferSize)) {
            for (DWORD i = 0; i < got; ++i)
                if (block[i] == static_cast<BYTE>(kCtrlZ))
                    positions.push_back(offset + i);
            offset += got;
        }
        in.Close();
    }
    if (positions.empty())
        return 0;
    CFileBuf out(m_bufferSize);
    // modeNoTruncate writes into the existing file, so all other bytes stay in place.
    if (!out.Open(name, modeWrite | modeNoTruncate))
        return 0;
    const BYTE blank = ' ';
    for (const DWORD position : positions) {
        out.Seek(static_cast<std::int32_t>(position), begin);
        out.Write(&blank, 1);
    }
    out.Close();
    return static_cast<DWORD>(positions.size());
}

std::string CFileBuf::FormatFileTime(const std::string& name)
{
    struct stat st {};
    // An empty name or a file that cannot be examined gives an empty text.
    if (name.empty() || ::stat(ResolvePath(name).c_str(), &st) != 0)
        return {};
    return FormatTime(st.st_mtim.tv_sec);
}

std::string CFileBuf::FormatTime(std::time_t seconds)
{
    std::tm local {};
    if (!::localtime_r(&seconds, &local))
        return {};
    // Spelled out rather than left to strftime, whose AM/PM follows the
    // locale: the text is compared with texts stored earlier.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900. Hour 0 is written as 12 AM, hour 12 as 12 PM and
    // hour 15 as 03 PM.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d  %02d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return text;
}

void CFileBuf::Descramble(BYTE* buf, DWORD len)
{
    // The bytes are changed in place, with a new descrambler object for each call.
    CDescrambler descrambler;
    descrambler.Descramble(buf, len);
}
