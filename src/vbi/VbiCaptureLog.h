#pragma once
// The program-wide capture log text: the FIFO reader appends to it, each
// live-capture step empties it, the capture window saves it, and the
// polling worker copies it for the capture window. One lock guards it, so
// the worker's copy never sees a text half written.
#include <mutex>
#include <string>

class CVbiCaptureLog {
public:
    // The one log of the program.
    static CVbiCaptureLog& Global();

    void Append(const std::string& text);
    void Clear();
    // A copy of the text as it stands.
    std::string Text() const;
    bool IsEmpty() const;

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};
