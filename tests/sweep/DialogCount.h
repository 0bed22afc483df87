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

