/*
 * Links the open contexts of each thread into a stack through m_outer; the static calls reach only
 * its top.
 */
#include "cmdfile/LineContext.h"

#include <utility>

namespace {
thread_local CLineContext* g_current = nullptr;
}

CLineContext::CLineContext(std::function<std::string()> where) : m_where(std::move(where)), m_outer(g_current)
{
    g_current = this;
}

CLineContext::~CLineContext()
{
    // Contexts must close in reverse order of opening, or this restores a destroyed one.
    g_current = m_outer;
}

std::string CLineContext::Locate(const std::string& text)
{
    if (g_current == nullptr)
        return text;
    const std::string where = g_current->Where();
    return where.empty() ? text : text + "\n" + where;
}

bool CLineContext::NoteFailure(const std::string& text)
{
    if (g_current == nullptr)
        return false;
    // Later failures are dropped, yet still count as taken.
    if (g_current->m_failure.empty())
        g_current->m_failure = text;
    return true;
}

bool CLineContext::NoteMessage(const std::string& text)
{
    if (g_current == nullptr)
        return false;
    g_current->m_messages.push_back(text);
    return true;
}
