// Bus transactions per second on the simulated module, and how many port
// accesses each transferred byte costs. Then the bus at the bit-rate
// dialog's rates, with its half-bit wait as built beside a wait that only
// spins: how long a read of registers takes against the time its waits ask
// for (the nominal bus time), and the processor share of a polling worker
// (a job of register reads, then a 1 ms sleep, over and over). Each runs on
// a quiet machine and with a busy loop on every core; the machine's load
// average is printed beside the figures.
#include "i2c/I2CBitRateDlg.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "sim/SimBoard.h"
#include "sim/SimRegisterChip.h"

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

// The steady clock for a wait that never sleeps: its sleeps are said to end
// a second late, so a wait spins its whole length.
class CSpinOnlyClock final : public IClock {
public:
    time_point Now() override { return m_steady.Now(); }
    void Spend(std::chrono::nanoseconds) override {}
    void Sleep(std::chrono::nanoseconds d) override { m_steady.Sleep(d); }
    std::chrono::nanoseconds SleepOvershoot() override { return std::chrono::seconds(1); }

private:
    CSteadyClock m_steady;
};

enum WaitKind { kWaitAsBuilt = 0, kWaitSpinning = 1 };
enum LoadKind { kQuiet = 0, kEveryCoreBusy = 1 };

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

// A busy loop on every core while it lives.
class CBusyCores {
public:
    explicit CBusyCores(bool on)
    {
        if (!on)
            return;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long spins = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spins = spins + 1;
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // all running
    }
    ~CBusyCores()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    CBusyCores(const CBusyCores&) = delete;
    CBusyCores& operator=(const CBusyCores&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// The machine's load average over the last minute.
double LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = -1.0;
    in >> one;
    return one;
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void SetLabel(benchmark::State& state, int wait, int load)
{
    char label[96];
    std::snprintf(label, sizeof label, "%s wait, %s, load average %.2f", wait == kWaitAsBuilt ? "built" : "spinning",
                  load == kQuiet ? "quiet" : "every core busy", LoadAverage());
    state.SetLabel(label);
}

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

// A polling worker at a rate (its half-bit in us): a job of three register
// reads, then a 1 ms sleep, for 400 ms; the worker thread's processor time
// over the wall time.
void BM_PollerCpuShare(benchmark::State& state)
{
    const DWORD halfBitUs = static_cast<DWORD>(state.range(0));
    const int wait = static_cast<int>(state.range(1));
    const int load = static_cast<int>(state.range(2));
    CSteadyClock steady;
    CSpinOnlyClock spinning;
    RateRig rig(wait == kWaitAsBuilt ? static_cast<IClock&>(steady) : spinning, halfBitUs);
    const CBusyCores busy(load == kEveryCoreBusy);
    double share = 0.0;
    long long jobs = 0;
    for (auto _ : state) {
        std::thread worker([&] {
            const double cpu0 = ThreadCpuSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            const auto end = t0 + std::chrono::milliseconds(400);
            while (std::chrono::steady_clock::now() < end) {
                for (DWORD r = 0; r < 3; ++r) {
                    BYTE value = 0;
                    rig.bus.ReadReg(0x88, r, &value, false, false);
                    benchmark::DoNotOptimize(value);
                }
                ++jobs;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            share += (ThreadCpuSeconds() - cpu0) / wall;
        });
        worker.join();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["kbit_per_s"] = static_cast<double>(CI2CBitRateDlg::GetRate(CI2CBitRateDlg::FindNearestRate(halfBitUs)));
    state.counters["cpu_pct"] = 100.0 * share / runs;
    state.counters["jobs_per_s"] = static_cast<double>(jobs) / (0.4 * runs);
    state.counters["loadavg1"] = LoadAverage();
    SetLabel(state, wait, load);
}
BENCHMARK(BM_PollerCpuShare)
    ->ArgNames({"half_bit_us", "spin", "busy"})
    ->ArgsProduct({{140, 50, 20, 8, 4}, {kWaitAsBuilt, kWaitSpinning}, {kQuiet, kEveryCoreBusy}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
