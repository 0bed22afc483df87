#include "i2c/DryRunScope.h"

#include <atomic>

namespace {
thread_local int t_dryRunDepth = 0;
std::atomic<CDryRunScope::Watch> g_dryRunWatch{nullptr};
} // namespace

CDryRunScope::CDryRunScope()
{
    ++t_dryRunDepth;
}

CDryRunScope::~CDryRunScope()
{
    --t_dryRunDepth;
}

bool CDryRunScope::Held()
{
    return t_dryRunDepth > 0;
}

void CDryRunScope::NoteBusTransaction()
{
    if (t_dryRunDepth == 0)
        return;
    if (const Watch watch = g_dryRunWatch.load())
        watch();
}

CDryRunScope::Watch CDryRunScope::SetWatch(Watch watch)
{
    return g_dryRunWatch.exchange(watch);
}
