/*
 * Hands the calls of long steps to the progress object in one shared pointer, which scopes set and
 * restore, and drops them off the application's thread.
 */
#include "common/LongTask.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace {

std::atomic<ILongTaskProgress*> g_longTask{nullptr};

// The task's progress when called on the window's thread.
ILongTaskProgress* RunningHere()
{
    ILongTaskProgress* progress = g_longTask.load();
    const QCoreApplication* app = QCoreApplication::instance();
    if (!progress || !app || QThread::currentThread() != app->thread())
        return nullptr;
    return progress;
}

} // namespace

void LongTask::Pulse()
{
    if (ILongTaskProgress* progress = RunningHere())
        progress->Pulse();
}

bool LongTask::StopAsked()
{
    const ILongTaskProgress* progress = RunningHere();
    return progress && progress->StopAsked();
}

bool LongTask::StepDone(int done)
{
    ILongTaskProgress* progress = RunningHere();
    return !progress || progress->PassDone(done, false);
}

CLongTaskScope::CLongTaskScope(ILongTaskProgress* progress) : m_previous(g_longTask.exchange(progress)) {}

// Scopes must end in reverse order: were the outer to end first, the inner would put the outer's
// progress back after its end.
CLongTaskScope::~CLongTaskScope()
{
    g_longTask.store(m_previous);
}
