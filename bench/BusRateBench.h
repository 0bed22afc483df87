#pragma once
// What the benchmarks of the bus at its rate share: a clock whose waits
// only spin (to set the half-bit wait as built beside one that never
// sleeps), a busy loop on every core, the machine's load average and the
// processor time of the calling thread and of the whole process.
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bus_rate_bench {

// The steady clock for a wait that never sleeps: its sleeps are said to end
// a second late, so a wait spins its whole length.
class CSpinOnlyClock final : public IClock {
public:
    time_point Now() override { return m_steady.Now(); }
    void Spend(std::chrono::nanoseconds) override {}
    void Sleep(std::chrono::nanoseconds d) override { m_steady.Sleep(d); }
    std::chrono::nanoseconds SleepOvershoot() override { return std::chrono::seconds(1); }
    std::chrono::nanoseconds ThreadCpuTime() override { return m_steady.ThreadCpuTime(); }

private:
    CSteadyClock m_steady;
};

enum WaitKind { kWaitAsBuilt = 0, kWaitSpinning = 1 };
enum LoadKind { kQuiet = 0, kEveryCoreBusy = 1 };

// A busy loop on every core while it lives, each in a process of its own,
// so that the processor time of this process stays the benchmark's.
class CBusyCores {
public:
    explicit CBusyCores(bool on)
    {
        if (!on)
            return;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                volatile unsigned long spins = 0;
                for (;;)
                    spins = spins + 1;
            }
            if (child > 0)
                m_children.push_back(child);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // all running
    }
    ~CBusyCores()
    {
        for (const pid_t child : m_children)
            kill(child, SIGKILL);
        for (const pid_t child : m_children)
            waitpid(child, nullptr, 0);
    }
    CBusyCores(const CBusyCores&) = delete;
    CBusyCores& operator=(const CBusyCores&) = delete;

private:
    std::vector<pid_t> m_children;
};

// The machine's load average over the last minute.
inline double LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = -1.0;
    in >> one;
    return one;
}

inline double CpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
inline double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
inline double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

inline void SetLabel(benchmark::State& state, int wait, int load)
{
    char label[96];
    std::snprintf(label, sizeof label, "%s wait, %s, load average %.2f", wait == kWaitAsBuilt ? "built" : "spinning",
                  load == kQuiet ? "quiet" : "every core busy", LoadAverage());
    state.SetLabel(label);
}

} // namespace bus_rate_bench
