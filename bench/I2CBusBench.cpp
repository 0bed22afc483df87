// Bus transactions per second on the simulated module, and how many port
// accesses each transferred byte costs. Then the bus at the bit-rate
// dialog's rates, with its half-bit wait as built beside a wait that only
// spins: how long a read of registers takes against the time its waits ask
// for (the nominal bus time), on a quiet machine and with a busy loop on
// every core; the machine's load average is printed beside the figures.
// The polling worker's processor share at every rate is bench_poller's.
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "sim/SimBoard.h"
#include "sim/SimRegisterChip.h"

#include "BusRateBench.h"
#include "CountingPort.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bus_rate_bench;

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

// ------------------------------------------------------ the bus at its rate

// A module with one register chip at 0x88; the bus's half-bit delays as the
// bit-rate dialog sets them, on the clock given.
struct RateRig {
    RateRig(IClock& clock, DWORD halfBitUs) : board(clock)
    {
        board.AddRegisterChip(0x88);
        context.SetClock(&clock);
        context.SetUi(&ui);
        context.SetExit(&exitPath);
        context.SetPort(&board);
        context.SetBus(&bus);
        previous = context.Install();
        bus.SetNoHardware(false);
        bus.SetLowDelay(halfBitUs);
        bus.SetHighDelay(halfBitUs);
    }
    ~RateRig() { previous->Install(); }

    CScriptedUiServices ui;
    CExitPath exitPath;
    CSimBoard board;
    CI2CBus bus{1000.0};
    CAppContext context;
    CAppContext* previous = nullptr;
};

// What the register-map window's activation does on a small chip: register
// after register, one read each.
constexpr int kRegistersRead = 16;
void ReadRegisters(CI2CBus& bus)
{
    for (int r = 0; r < kRegistersRead; ++r) {
        BYTE value = 0;
        bus.ReadReg(0x88, static_cast<DWORD>(r), &value, true, false);
        benchmark::DoNotOptimize(value);
    }
}

// The bus time the reads' waits ask for: the same reads on a clock that
// moves only by what the waits spend.
double NominalSeconds(DWORD halfBitUs)
{
    CManualClock manual;
    RateRig rig(manual, halfBitUs);
    ReadRegisters(rig.bus);
    return std::chrono::duration<double>(manual.Elapsed()).count();
}

// The reads at 10 kbit/s (half-bits of 140 us): the time they take over the
// nominal bus time, and the reading thread's processor share.
void BM_ReadAt10kbit(benchmark::State& state)
{
    constexpr DWORD kHalfBitUs = 140;
    const int wait = static_cast<int>(state.range(0));
    const int load = static_cast<int>(state.range(1));
    const double nominal = NominalSeconds(kHalfBitUs);
    CSteadyClock steady;
    CSpinOnlyClock spinning;
    RateRig rig(wait == kWaitAsBuilt ? static_cast<IClock&>(steady) : spinning, kHalfBitUs);
    ReadRegisters(rig.bus); // the wait learns how late wake-ups come
    const CBusyCores busy(load == kEveryCoreBusy);
    double wall = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        const double cpu0 = ThreadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        ReadRegisters(rig.bus);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += ThreadCpuSeconds() - cpu0;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["nominal_ms"] = 1e3 * nominal;
    state.counters["measured_ms"] = 1e3 * wall / runs;
    state.counters["ratio"] = wall / runs / nominal;
    state.counters["cpu_pct"] = 100.0 * cpu / wall;
    state.counters["loadavg1"] = LoadAverage();
    SetLabel(state, wait, load);
}
BENCHMARK(BM_ReadAt10kbit)
    ->ArgNames({"spin", "busy"})
    ->Args({kWaitAsBuilt, kQuiet})
    ->Args({kWaitSpinning, kQuiet})
    ->Args({kWaitAsBuilt, kEveryCoreBusy})
    ->Args({kWaitSpinning, kEveryCoreBusy})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
