#pragma once
// Reads the physical lines of a command file in one pass over its bytes,
// straight from the file's buffer: a line that lies within the buffer is
// handed out where it stands, without a copy; only a line that runs over the
// end of the buffer is put together.
//
// CR, LF and CR LF end a line; LFs before a line's first character are
// skipped (the LF of a CR LF, blank LF lines), a CR there ends an empty line.
// A Ctrl-Z ends the text: the line before it is the last. A byte below 0x20
// other than tab, LF, CR, form feed and that Ctrl-Z is no text: the read
// stops at the first.
#include "platform/WinTypes.h"

#include <string>
#include <string_view>

class CFileBuf;

class CCmdLineReader {
public:
    // A line that runs over the end of the buffer keeps this many of its
    // first characters, enough to tell whether its command part (what
    // stands before "//") is within the 256 characters it may hold.
    static constexpr std::size_t kKeptLength = 258;

    enum class Status { Line, End, NotText };

    struct Line {
        // The line without its line break; valid until the next Next.
        std::string_view text;
        // Where the read of the line began (before the LFs it skipped).
        DWORD offset = 0;
        // How many characters the line has, all of them.
        DWORD length = 0;
        // False when `text` holds only the first kKeptLength characters;
        // `quoteBeyond` then says whether a double quote stands in the rest.
        bool whole = true;
        bool quoteBeyond = false;
        // A Ctrl-Z ended the text right after this line.
        bool ctrlZ = false;
    };

    explicit CCmdLineReader(CFileBuf& file) : m_file(file) {}
    CCmdLineReader(const CCmdLineReader&) = delete;
    CCmdLineReader& operator=(const CCmdLineReader&) = delete;

    // Status::Line with the next line; Status::End at the end of the file;
    // Status::NotText at a byte no text holds (BadByte, BadOffset), with
    // line.offset where the read of its line began. Read failures raise
    // CFileException.
    Status Next(Line& line);
    BYTE BadByte() const { return m_badByte; }
    DWORD BadOffset() const { return m_badOffset; }

    // Whether a byte may stand in a line of text (Ctrl-Z and the line
    // breaks are not in a line).
    static bool IsTextByte(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\f'; }

private:
    // Adds a piece of a line that runs over the end of the buffer.
    void Keep(std::string_view piece, Line& line);

    CFileBuf& m_file;
    std::string m_assembled;
    BYTE m_badByte = 0;
    DWORD m_badOffset = 0;
};
