#pragma once
// The command line that is being read into a record, for the messages its
// fields raise. While a context is open on a thread, the field readers hand
// their messages to it instead of showing them: a number that does not
// convert is a failure of the line, which its reader refuses as a whole, and
// any other message waits for the reader to show it with the line's file and
// line number. Contexts nest; the innermost one takes the messages.
#include <functional>
#include <string>
#include <vector>

class CLineContext {
public:
    // `where` tells the line's place as "<file>, line <n>"; it is asked only
    // when a message needs it.
    explicit CLineContext(std::function<std::string()> where);
    ~CLineContext();
    CLineContext(const CLineContext&) = delete;
    CLineContext& operator=(const CLineContext&) = delete;

    // The text followed by the line's place on a line of its own, when a
    // context is open on this thread; else the text alone.
    static std::string Locate(const std::string& text);
    // Keeps a failure for the open context; false when none is open, and
    // the caller shows the text itself.
    static bool NoteFailure(const std::string& text);
    // The same for a message that does not stop the line.
    static bool NoteMessage(const std::string& text);

    std::string Where() const { return m_where ? m_where() : std::string(); }
    // The first failure noted, empty when there was none.
    const std::string& GetFailure() const { return m_failure; }
    const std::vector<std::string>& GetMessages() const { return m_messages; }

private:
    std::function<std::string()> m_where;
    std::string m_failure;
    std::vector<std::string> m_messages;
    CLineContext* m_outer;
};
