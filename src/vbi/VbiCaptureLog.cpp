/*
 * Each method holds the mutex for its whole body, and Text returns a copy made under it, so
 * callers read their own string without locking.
 */
#include "vbi/VbiCaptureLog.h"

CVbiCaptureLog& CVbiCaptureLog::Global()
{
    static CVbiCaptureLog log;
    return log;
}

void CVbiCaptureLog::Append(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_text += text;
}

void CVbiCaptureLog::Clear()
{
    std::lock_guard lock(m_mutex);
    m_text.clear();
}

std::string CVbiCaptureLog::Text() const
{
    std::lock_guard lock(m_mutex);
    return m_text;
}

bool CVbiCaptureLog::IsEmpty() const
{
    std::lock_guard lock(m_mutex);
    return m_text.empty();
}
