/*
 * Next scans the buffered bytes for the end of one line and loops for more when the line runs on.
 * A line that ends in the buffer it started in is returned as a view of it; otherwise Keep gathers
 * its pieces in m_assembled, which the next call clears. No state remembers a Ctrl-Z, so calling
 * again after line.ctrlZ reads the bytes behind it.
 */
#include "cmdfile/CmdLineReader.h"

#include "common/FileBuf.h"

CCmdLineReader::Status CCmdLineReader::Next(Line& line)
{
    line = Line{};
    line.offset = m_file.GetPosition();
    m_assembled.clear();
    bool started = false;
    bool pieces = false; // the line ran over the end of the buffer
    for (;;) {
        const std::string_view buffer = m_file.PeekBuffered();
        if (buffer.empty()) {
            if (!started)
                return Status::End;
            line.text = m_assembled;
            return Status::Line; // the end of the file ends the last line
        }
        std::size_t i = 0;
        if (!started) {
            while (i < buffer.size() && buffer[i] == '\n')
                ++i;
            // Nothing but LFs starts no line: if the file ends here, the result is End, not an
            // empty line.
            if (i == buffer.size()) {
                m_file.Skip(static_cast<DWORD>(i));
                continue;
            }
            started = true;
        }
        const std::size_t start = i;
        // The one pass: nearly every byte is plain text.
        while (i < buffer.size() && IsTextByte(static_cast<unsigned char>(buffer[i])))
            ++i;
        const std::string_view piece = buffer.substr(start, i - start);
        line.length += static_cast<DWORD>(piece.size());
        if (i == buffer.size()) {
            // Copied before the skip, because the next peek may refill the buffer under this view.
            Keep(piece, line);
            pieces = true;
            m_file.Skip(static_cast<DWORD>(i));
            continue;
        }
        const char end = buffer[i];
        if (end != '\r' && end != '\n' && end != CFileBuf::kCtrlZ) {
            m_badByte = static_cast<BYTE>(end);
            // Nothing of this buffer is skipped yet, so the position is still that of buffer[0].
            m_badOffset = m_file.GetPosition() + static_cast<DWORD>(i);
            return Status::NotText;
        }
        line.ctrlZ = end == CFileBuf::kCtrlZ;
        if (pieces) {
            Keep(piece, line);
            line.text = m_assembled;
        } else {
            line.text = piece;
        }
        // The view stays valid: skipping reads nothing.
        m_file.Skip(static_cast<DWORD>(i + 1));
        return Status::Line;
    }
}

void CCmdLineReader::Keep(std::string_view piece, Line& line)
{
    // With 200 characters kept, a piece of 100 has room for 58; the other 42 are only searched for
    // a quote.
    const std::size_t room = kKeptLength - std::min(kKeptLength, m_assembled.size());
    m_assembled.append(piece.substr(0, room));
    if (piece.size() > room) {
        line.whole = false;
        line.quoteBeyond = line.quoteBeyond || piece.substr(room).find('"') != std::string_view::npos;
    }
}
