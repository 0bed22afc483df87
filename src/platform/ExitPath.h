#pragma once
// The one way out of the program. Every exit route (File Exit, the instance
// guard, Exit Program in the configuration dialog, the prompt and the I2C
// error reports, a nested error report) ends here: stop the polling worker,
// close the windows, write "Instance Count" = 0, sync the settings, end the
// process at once. Tests replace the final step with a throw they catch.
#include <atomic>
#include <functional>
#include <mutex>

// Thrown by the test final step in place of ending the process.
struct CProgramExit {
    int exitCode;
};

class CExitPath {
public:
    using Step = std::function<void()>;
    using FinalStep = std::function<void(int exitCode)>;

    CExitPath();

    void SetStopWorker(Step step);
    void SetCloseWindows(Step step);
    void SetFinalStep(FinalStep step);

    // A copy refused because another one runs leaves "Instance Count" to
    // that one: clearInstanceCount false.
    [[noreturn]] void Shutdown(int exitCode, bool clearInstanceCount = true);
    bool IsShuttingDown() const { return m_shuttingDown.load(); }

    // Final step for tests: throws CProgramExit.
    static void ThrowProgramExit(int exitCode);

private:
    std::mutex m_mutex;
    Step m_stopWorker;
    Step m_closeWindows;
    FinalStep m_final;
    std::atomic<bool> m_shuttingDown{false};
};
