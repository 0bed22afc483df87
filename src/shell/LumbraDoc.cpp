#include "shell/LumbraDoc.h"

#include "common/LongTask.h"
#include "i2c/DryRunScope.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"

#include <chrono>

namespace {
// A chip's hold inside a move tried over the shadow (a reset's) is noted
// and ends at once; in any other dry run it is refused, as a transaction
// would be.
bool HoldTried(unsigned milliseconds)
{
    if (CDryRunScope::RecordsWait(milliseconds))
        return true;
    if (CDryRunScope::RefusesBus())
        throw CDryRunRefusal{};
    return false;
}
} // namespace

void CLumbraDoc::Delay(unsigned milliseconds)
{
    IClock& clock = Ctx().Clock();
    const IClock::time_point deadline = clock.Now() + std::chrono::milliseconds(milliseconds);
    while (clock.Now() < deadline && !LongTask::StopAsked())
        LongTask::Pulse();
}

void CLumbraDoc::Hold(unsigned milliseconds)
{
    if (HoldTried(milliseconds))
        return;
    IClock& clock = Ctx().Clock();
    const IClock::time_point deadline = clock.Now() + std::chrono::milliseconds(milliseconds);
    while (clock.Now() < deadline)
        LongTask::Pulse();
}
