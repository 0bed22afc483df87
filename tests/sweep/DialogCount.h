#pragma once
// The dialogs one action of a sweep row brought: error reports and the
// stuck-clock notice alike, for rows that hold an action to one dialog.
#include "support/FaultSweep.h"

#include <string>

inline int DialogsInRun(const SweepCase& run)
{
    int dialogs = 0;
    for (const auto& shown : run.ShownInRun())
        dialogs += shown.kind == CScriptedUiServices::Kind::ErrorReport ? 1 : 0;
    return dialogs;
}

// Bus messages (each START or repeated START opens one) in a run's events.
inline int MessagesIn(const std::string& events)
{
    int messages = 0;
    for (std::size_t at = 0; at < events.size(); ++at)
        if (events[at] == 'S' && (at == 0 || events[at - 1] == ' ')
            && (at + 1 == events.size() || events[at + 1] == ' ' || events[at + 1] == 'r'))
            ++messages;
    return messages;
}
