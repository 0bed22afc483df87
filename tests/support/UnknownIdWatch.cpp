#include "support/UnknownIdWatch.h"

CUnknownIdWatch::CUnknownIdWatch()
{
    CControlRegistry::SetUnknownIdListener(
        [this](const char* owner, int id) { m_seen.push_back(std::string(owner) + ": " + std::to_string(id)); });
}

CUnknownIdWatch::~CUnknownIdWatch()
{
    CControlRegistry::SetUnknownIdListener({});
}
