#pragma once
// Collects every control id that a window was asked for but does not have,
// for as long as it lives. Dialog tests hold one and expect it to stay empty:
// the code uses only ids its templates hold. A watch made while another
// lives takes over and hands back to it when it goes.
#include "common/ControlRegistry.h"

#include <string>
#include <vector>

class CUnknownIdWatch {
public:
    CUnknownIdWatch();
    ~CUnknownIdWatch();
    CUnknownIdWatch(const CUnknownIdWatch&) = delete;
    CUnknownIdWatch& operator=(const CUnknownIdWatch&) = delete;

    // "<window>: <id>" for each unknown id asked for so far.
    const std::vector<std::string>& Seen() const { return m_seen; }

private:
    std::vector<std::string> m_seen;
    CControlRegistry::UnknownIdListener m_previous;
};
