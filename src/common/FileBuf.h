#pragma once
// The one file class of the system. Every text and binary file is read and
// written through it: block reads and writes through a buffer whose size the
// owner chooses, text lines with CR/LF handling and an optional Ctrl-Z end
// mark, lines written with CR LF, seeking, the modification time as text,
// blanking of Ctrl-Z bytes, and descrambling of scrambled payloads.
//
// Opening fails quietly for reading (the caller reports, GetErrorText() says
// why) and with a message for writing. Read, write, seek and close errors
// raise CFileException, which owners catch around their file work.
//
// A file opened with modeCreate (and without modeNoTruncate) is written to a
// temporary file in the same folder and renamed over the old one by Close:
// until then, and after any failure, the old file stays as it was. Where the
// folder takes no new file but the existing file is writable, the file is
// written in place instead, its old contents kept aside: a failure puts them
// back, and says so when even that fails (the file may then be incomplete).
// Opening an existing file without modeCreate, or with modeNoTruncate, writes
// in place.
#include "platform/WinTypes.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A read, write, seek or close failure: which file and what the system said.
class CFileException : public std::runtime_error {
public:
    // `action` completes "Could not <action> the file": "read", "write" ...
    CFileException(const std::string& path, const std::string& reason, const std::string& action);
    const std::string& GetPath() const { return m_path; }
    const std::string& GetReason() const { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

// The hex dump line CUtil::OutputHex is building for one file, and how many
// bytes are on it. It belongs to the file so that two dumps never mix.
struct CHexLineState {
    std::string text;
    WORD count = 0;
};

class CFileBuf {
public:
    // Open modes.
    static constexpr DWORD modeRead = 0x0000;
    static constexpr DWORD modeWrite = 0x0001;
    static constexpr DWORD modeCreate = 0x1000;
    static constexpr DWORD modeNoTruncate = 0x2000;
    // Passed by writers that replace an existing file. Opens never ask the
    // user: an existing file is always replaced.
    static constexpr DWORD modeReplace = 0x40000000;
    // Read opens only: Ctrl-Z is ordinary data rather than the end of the text.
    static constexpr DWORD modeCtrlZIsData = 0x80000000;
    // Write opens only: a failed open is not shown; the caller tells the
    // user in its own words (GetErrorText() says why).
    static constexpr DWORD modeNoReport = 0x20000000;

    // Seek origins.
    static constexpr WORD begin = 0;
    static constexpr WORD current = 1;
    static constexpr WORD end = 2;

    static constexpr char kCtrlZ = 26;

    // A buffer of bufferSize bytes (at least 1).
    explicit CFileBuf(DWORD bufferSize);
    // Closes an open file. A file being written is put in place, except while
    // an exception is unwinding the owner: then the old file is kept. A close
    // failure here is shown in the message dialog.
    virtual ~CFileBuf();
    CFileBuf(const CFileBuf&) = delete;
    CFileBuf& operator=(const CFileBuf&) = delete;

    // The name may use "\" and differ in case from the file (ResolvePath).
    // Bit 0 of the mode chooses writing. An open file is closed first.
    bool Open(const char* name, DWORD mode);
    bool Open(const std::string& name, DWORD mode) { return Open(name.c_str(), mode); }

    // Reads one text line into the first `size` bytes of buf, which are
    // zeroed first: up to `size` characters are stored, so a line that fills
    // them has no terminator there (callers give buf one more byte) and
    // nothing past buf[size - 1] is ever touched. Returns the line's length;
    // *eof (may be null) becomes 1 at the end of the file or at a Ctrl-Z end
    // mark.
    //  - CR, LF and CR LF end a line; an LF before the first character is
    //    skipped (so the LF of CR LF and runs of bare LF vanish), a CR there
    //    ends an empty line.
    //  - The end of the file after some characters returns the line with
    //    *eof = 0; the next call returns 0 with *eof = 1.
    //  - Without modeCtrlZIsData a Ctrl-Z ends the text: the line so far
    //    comes back with *eof = 1, and StoppedAtCtrlZ() says so until the
    //    next call; the bytes after the Ctrl-Z are left to Read.
    //  - A line that does not fit is cut: WasLineCut() says so until the next
    //    call, which returns the rest of the line.
    DWORD ReadLine(char* buf, DWORD size, DWORD* eof);
    bool WasLineCut() const { return m_lineCut; }
    bool StoppedAtCtrlZ() const { return m_stoppedAtCtrlZ; }

    // Copies up to `size` bytes; returns how many (fewer only at the end).
    DWORD Read(BYTE* buf, DWORD size);
    // Read mode: the bytes of the buffer not taken yet, refilled from the
    // file when none are left; empty at the end of the file. They stay
    // where they are until the next call that reads or seeks.
    std::string_view PeekBuffered();
    // Takes the first `count` of those bytes (at most all of them).
    void Skip(DWORD count);

    // Writes the text cut after maxLen characters (a negative maxLen takes
    // the whole text) followed by CR LF; maxLen 0 writes nothing.
    void WriteLine(const char* text, int maxLen);
    void Write(const BYTE* data, DWORD len);
    // Write mode: hands the filled part of the buffer to the file.
    void Flush();
    // Flushes and closes; a file written through a temporary name is renamed
    // into place now.
    void Close();
    // Closes without keeping what was written: a temporary is removed, a
    // file replaced in place gets its old contents back (a message says so
    // when it cannot).
    void Abandon();

    // Origins begin, current (from GetPosition()) and end. Returns the new
    // position.
    DWORD Seek(std::int32_t offset, WORD from);
    DWORD GetPosition() const;
    DWORD GetLength();

    bool IsOpen() const { return m_file != nullptr; }
    bool IsWriteMode() const { return m_writeMode; }
    const std::string& GetFileName() const { return m_fileName; }
    // The name as found on disk (see Open), which may differ from the name
    // given in its separators and case.
    const std::string& GetPath() const { return m_path; }
    // Why the last open failed (the system's text).
    const std::string& GetErrorText() const { return m_errorText; }
    const std::string& GetFileTimeText() const { return m_fileTimeText; }
    void SetFileTimeToNow();

    // Replaces every Ctrl-Z byte of the named file by a blank, in place.
    // Returns how many (0 when the file cannot be opened).
    DWORD ReplaceCtrlZ(const char* name);
    // The modification time as "MM/DD/YYYY  hh:mm:ss AM" (two blanks after
    // the year, 12-hour clock); empty when the file cannot be found.
    static std::string FormatFileTime(const std::string& name);
    // A time in the same form.
    static std::string FormatTime(std::time_t seconds);
    void Descramble(BYTE* buf, DWORD len);

    std::FILE* GetFile() const { return m_file; }
    int GetHandle() const;
    CHexLineState& HexLine() { return m_hexLine; }

protected:
    // Makes the temporary file a replacing write goes to (created new, never
    // an existing one); its descriptor, or -1 with errno set.
    virtual int CreateTemporary(const std::string& path);

private:
    bool OpenForRead(DWORD mode);
    bool OpenForWrite(DWORD mode);
    bool OpenTemporary();
    bool OpenReplacingInPlace();
    // Abandon's work; false when a file replaced in place could not be put
    // back as it was.
    bool Discard();
    // Read mode: true at the end of the file.
    bool Refill();
    void ResetState();
    [[noreturn]] void FailWrite(int error, const char* action);

    std::string m_fileTimeText;
    bool m_ctrlZIsData = true;
    std::string m_fileName;
    bool m_writeMode = false;
    std::FILE* m_file = nullptr;
    DWORD m_fileLength = 0;
    DWORD m_unread = 0;
    std::vector<BYTE> m_buffer;
    DWORD m_bufferSize;
    DWORD m_bufferPos = 0;
    DWORD m_bufferCount = 0;

    std::string m_path;       // the name as resolved on disk
    std::string m_tempPath;   // where a replacing write goes until Close
    std::optional<std::string> m_original; // a file replaced in place: its old contents
    std::string m_errorText;
    bool m_lineCut = false;
    bool m_stoppedAtCtrlZ = false;
    int m_uncaughtAtOpen = 0;
    CHexLineState m_hexLine;
};
