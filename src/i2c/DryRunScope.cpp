#include "i2c/DryRunScope.h"

#include <atomic>

namespace {
thread_local int t_dryRunDepth = 0;
thread_local int t_dryRunTrials = 0;
thread_local unsigned t_dryRunAttempts = 0;
std::atomic<CDryRunScope::Watch> g_dryRunWatch{nullptr};
} // namespace

CDryRunScope::CDryRunScope()
{
    ++t_dryRunDepth;
}

CDryRunScope::CDryRunScope(Trial) : m_trial(true)
{
    ++t_dryRunDepth;
    ++t_dryRunTrials;
}

CDryRunScope::~CDryRunScope()
{
    --t_dryRunDepth;
    if (m_trial)
        --t_dryRunTrials;
}

bool CDryRunScope::Held()
{
    return t_dryRunDepth > 0;
}

bool CDryRunScope::Refuses()
{
    if (t_dryRunDepth == 0)
        return false;
    ++t_dryRunAttempts;
    return true;
}

bool CDryRunScope::RefusesBus()
{
    if (!Refuses())
        return false;
    if (t_dryRunTrials == 0)
        if (const Watch watch = g_dryRunWatch.load())
            watch();
    return true;
}

unsigned CDryRunScope::Attempts()
{
    return t_dryRunAttempts;
}

CDryRunScope::Watch CDryRunScope::SetWatch(Watch watch)
{
    return g_dryRunWatch.exchange(watch);
}
