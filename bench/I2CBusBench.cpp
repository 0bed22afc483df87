// Bus transactions per second on the simulated module, and how many port
// accesses each transferred byte costs.
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "sim/SimBoard.h"
#include "sim/SimRegisterChip.h"

#include "CountingPort.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// A module with one register chip at 0x88 and a bus with zero delays.
struct Rig {
    Rig()
    {
        board.AddRegisterChip(0x88);
        context.SetClock(&clock);
        context.SetUi(&ui);
        context.SetExit(&exitPath);
        context.SetPort(&port);
        context.SetBus(&bus);
        previous = context.Install();
        bus.SetNoHardware(false);
    }
    ~Rig() { previous->Install(); }

    CSteadyClock clock;
    CScriptedUiServices ui;
    CExitPath exitPath;
    CSimBoard board{clock};
    CCountingPort port{board};
    CI2CBus bus{1000.0};
    CAppContext context;
    CAppContext* previous = nullptr;
};

void Report(benchmark::State& state, const Rig& rig, long long bytesPerTransaction)
{
    const long long bytes = static_cast<long long>(state.iterations()) * bytesPerTransaction;
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
    state.counters["port_accesses_per_byte"] = static_cast<double>(rig.port.accesses) / static_cast<double>(bytes);
}

void BM_SingleWrite(benchmark::State& state)
{
    Rig rig;
    BYTE value = 0;
    for (auto _ : state)
        rig.bus.WriteReg(0x88, 0x10, value++, true);
    Report(state, rig, 1);
}
BENCHMARK(BM_SingleWrite);

void BM_BurstRead256(benchmark::State& state)
{
    Rig rig;
    std::vector<BYTE> out(256);
    for (auto _ : state) {
        rig.bus.ReadBlock(0x88, 0x00, out.data(), 256, true, true, true, true);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, rig, 256);
}
BENCHMARK(BM_BurstRead256);

void BM_NonBurstRead16(benchmark::State& state)
{
    Rig rig;
    std::vector<BYTE> out(16);
    for (auto _ : state) {
        rig.bus.ReadBlock(0x88, 0x00, out.data(), 16, false, true, true, true);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, rig, 16);
}
BENCHMARK(BM_NonBurstRead16);

} // namespace

BENCHMARK_MAIN();
