/*
 * The listener captures this, so the destructor must put the saved one back before m_seen goes.
 */
#include "support/UnknownIdWatch.h"

CUnknownIdWatch::CUnknownIdWatch() : m_previous(CControlRegistry::GetUnknownIdListener())
{
    CControlRegistry::SetUnknownIdListener(
        [this](const char* owner, int id) { m_seen.push_back(std::string(owner) + ": " + std::to_string(id)); });
}

CUnknownIdWatch::~CUnknownIdWatch()
{
    CControlRegistry::SetUnknownIdListener(std::move(m_previous));
}
