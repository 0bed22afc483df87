// How long a half-bit delay really lasts, and what it costs the processor:
// measured / requested on the steady clock, as the median over all waits of
// a run, and the process's processor time over the run's wall time. A delay
// must never end early (a ratio below 1.00) and should not overshoot much
// (above 1.10); a long one sleeps through most of its length, so its
// processor share stays well below 1.
#include "i2c/Delay.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ScriptedUiServices.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

struct Rig {
    Rig()
    {
        context.SetClock(&clock);
        context.SetUi(&ui);
        previous = context.Install();
    }
    ~Rig() { previous->Install(); }

    CSteadyClock clock;
    CScriptedUiServices ui;
    CAppContext context;
    CAppContext* previous = nullptr;
};

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_DelayWait(benchmark::State& state)
{
    Rig rig;
    const DWORD us = static_cast<DWORD>(state.range(0));
    const CDelay delay(us); // calibrated, as the bus makes its delays
    std::vector<double> ratios;
    ratios.reserve(1 << 16);
    const double cpuBefore = ProcessSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(delay.Wait());
        const auto end = std::chrono::steady_clock::now();
        ratios.push_back(std::chrono::duration<double, std::micro>(end - start).count() / us);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = ProcessSeconds() - cpuBefore;
    if (ratios.empty())
        return;
    auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    state.counters["measured_per_requested"] = *middle;
    state.counters["shortest"] = *std::min_element(ratios.begin(), middle + 1);
    state.counters["loops_per_us"] = delay.GetLoopsPerUs();
    state.counters["cpu_per_wall"] = wall > 0.0 ? cpu / wall : 0.0;
    state.counters["wake_lateness_us"] = std::chrono::duration<double, std::micro>(delay.WakeLateness()).count();
}
// Half-bits of the bit-rate dialog's rates, from 2 us at 170 kbit/s to
// 140 us at 10 kbit/s, and a wait far longer than any.
BENCHMARK(BM_DelayWait)->Arg(2)->Arg(5)->Arg(10)->Arg(50)->Arg(140)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
