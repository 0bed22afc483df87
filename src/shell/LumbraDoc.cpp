#include "shell/LumbraDoc.h"

#include "common/LongTask.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"

#include <chrono>

void CLumbraDoc::Delay(unsigned milliseconds)
{
    IClock& clock = Ctx().Clock();
    const IClock::time_point deadline = clock.Now() + std::chrono::milliseconds(milliseconds);
    while (clock.Now() < deadline && !LongTask::StopAsked())
        LongTask::Pulse();
}

void CLumbraDoc::Hold(unsigned milliseconds)
{
    IClock& clock = Ctx().Clock();
    const IClock::time_point deadline = clock.Now() + std::chrono::milliseconds(milliseconds);
    while (clock.Now() < deadline)
        LongTask::Pulse();
}
