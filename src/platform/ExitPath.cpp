/*
 * Runs the program's shutdown in a fixed order: stop the worker, close the windows, store the
 * settings, then the final step, which by default ends the process. The steps are replaceable, and
 * empty stop and close steps are skipped.
 */
#include "platform/ExitPath.h"

#include "platform/AppContext.h"
#include "platform/Settings.h"

#include <cstdio>
#include <cstdlib>

namespace {
void EndProcess(int exitCode)
{
    // _Exit flushes no stdio buffers and runs no destructors or atexit handlers, so buffered
    // output must go out first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
} // namespace

CExitPath::CExitPath() : m_final(EndProcess) {}

void CExitPath::SetStopWorker(Step step)
{
    std::lock_guard lock(m_mutex);
    m_stopWorker = std::move(step);
}

void CExitPath::SetCloseWindows(Step step)
{
    std::lock_guard lock(m_mutex);
    m_closeWindows = std::move(step);
}

void CExitPath::SetFinalStep(FinalStep step)
{
    std::lock_guard lock(m_mutex);
    m_final = std::move(step);
}

void CExitPath::ThrowProgramExit(int exitCode)
{
    throw CProgramExit{exitCode};
}

void CExitPath::Shutdown(int exitCode, bool clearInstanceCount)
{
    Step stopWorker, closeWindows;
    FinalStep finalStep;
    {
        // The steps are copied under the lock and run after it is released, so a step may call a
        // setter or Shutdown itself without deadlocking.
        std::lock_guard lock(m_mutex);
        stopWorker = m_stopWorker;
        closeWindows = m_closeWindows;
        finalStep = m_final;
    }
    // A second shutdown started from inside the first (a step that fails and
    // reports) goes straight to the end.
    const bool first = !m_shuttingDown.exchange(true);
    try {
        if (first) {
            if (stopWorker)
                stopWorker();
            if (closeWindows)
                closeWindows();
            if (CSettings* settings = Ctx().SettingsOrNull()) {
                // Written before Sync so that the same store covers it.
                if (clearInstanceCount)
                    settings->WriteProfileInt("Settings", "Instance Count", 0);
                const std::string failure = settings->Sync();
                if (!failure.empty())
                    std::fprintf(stderr, "lumbra: %s\n", failure.c_str());
            }
        }
        finalStep(exitCode);
    } catch (...) {
        // Reached when a step throws; clearing the flag lets a later Shutdown run the whole
        // sequence again.
        m_shuttingDown = false;
        throw;
    }
    std::abort(); // a final step must not return
}
