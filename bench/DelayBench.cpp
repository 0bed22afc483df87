// How long a half-bit delay really lasts: measured / requested on the steady
// clock, as the median over all waits of a run. A delay must never end early
// (a ratio below 1.00) and should not overshoot much (above 1.10).
#include "i2c/Delay.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ScriptedUiServices.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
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

void BM_DelayWait(benchmark::State& state)
{
    Rig rig;
    const DWORD us = static_cast<DWORD>(state.range(0));
    const CDelay delay(us); // calibrated, as the bus makes its delays
    std::vector<double> ratios;
    ratios.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(delay.Wait());
        const auto end = std::chrono::steady_clock::now();
        ratios.push_back(std::chrono::duration<double, std::micro>(end - start).count() / us);
    }
    if (ratios.empty())
        return;
    auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    state.counters["measured_per_requested"] = *middle;
    state.counters["shortest"] = *std::min_element(ratios.begin(), middle + 1);
    state.counters["loops_per_us"] = delay.GetLoopsPerUs();
}
BENCHMARK(BM_DelayWait)->Arg(2)->Arg(5)->Arg(10)->Arg(50);

} // namespace

BENCHMARK_MAIN();
