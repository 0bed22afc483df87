// The polling worker's processor share at every rate of the bit-rate
// dialog: the program's worker, at its own period and pass, follows a
// locked QMD6634 model on the simulated module with a QME1205 encoder
// beside it (features 1 and 2 on, the output set up already, so that a pass
// only reads). Each rate runs with the half-bit wait as built and with a
// wait that only spins, on a quiet machine and with a busy loop on every
// core; beside each figure the machine's load average, the passes a second
// (those seen: a short pass may slip by between two looks) and the bus
// time of one pass (what its waits and port accesses, 1 us each as on a
// real port, ask for).
#include "device/DeviceManager.h"
#include "i2c/I2CBitRateDlg.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "shell/ConfigTable.h"
#include "sim/SimBoard.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "vbi/MyWinThread.h"
#include "vbi/RealTimePollingDlg.h"
#include "vbi/VbiFifoData.h"

#include "BusRateBench.h"
#include "SimBenchPlatform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace bus_rate_bench;

constexpr BYTE kDecoderAddress = 0xB8;
constexpr BYTE kEncoderAddress = 0x40;
constexpr int kQmd6634Chip = 5;
constexpr int kQme1205Chip = 3;
// How long the worker is watched at each rate, once the output is set up.
constexpr std::chrono::milliseconds kWatched{300};

// The program's devices and poller on the module, the bus at a half-bit
// delay, on the clock given.
struct PollingRig : CSimBenchWiring {
    PollingRig(IClock& clock, DWORD halfBitUs) : CSimBenchWiring(clock)
    {
        bus.SetLowDelay(halfBitUs);
        bus.SetHighDelay(halfBitUs);
        config.SetRow(CConfigTable::kVidDec, kFamilyVidDec, kQmd6634Chip, kDecoderAddress);
        config.SetRow(CConfigTable::kVidEnc, kFamilyVidEnc, kQme1205Chip, kEncoderAddress);
        FollowConfiguration(board, config);
        // The model makes no VBI data as time goes by: that work is the
        // chip's, and on the worker's thread it would be counted as polling's.
        if (auto* decoder = dynamic_cast<CSimDecoder*>(board.SlaveAt(kDecoderAddress).get())) {
            decoder->SetVbiSource(nullptr);
            decoder->SetSignal({.standard = 2, .lines = 625, .locked = true, .standardFlag = true});
        }
        manager = std::make_unique<CDeviceManager>(config);
        config.SetFamilySlotLookup([this](int familyCode) {
            DWORD slot = 0;
            return manager->FindFamily(static_cast<DWORD>(familyCode), &slot) ? static_cast<int>(slot) : -1;
        });
        dialog = std::make_unique<CRealTimePollingDlg>(manager.get());
        poller().SetPollingDlg(dialog.get());
        dialog->EnablePolling(1, true);
        dialog->EnablePolling(2, true);
        manager->PollingAllowed(true, 0, true);
    }
    ~PollingRig()
    {
        manager->StopPollWorker();
        config.SetFamilySlotLookup({});
        manager.reset();
    }
    PollingRig(const PollingRig&) = delete;
    PollingRig& operator=(const PollingRig&) = delete;

    CVbiFifoData& poller() { return *manager->GetVbiFifoData(); }
    bool SetUp() { return poller().IsStandardApplied() && poller().IsLineCountApplied(); }

    std::unique_ptr<CDeviceManager> manager;
    std::unique_ptr<CRealTimePollingDlg> dialog;
};

// One pass of the worker's jobs, as the worker runs them.
CMyWinThread::PassEnd RunOnePass(PollingRig& rig)
{
    CMyWinThread::CJobBlock jobs{};
    DWORD decoder = 0;
    DWORD encoder = 0;
    rig.manager->FindFamily(kFamilyVidDec, &decoder);
    rig.manager->FindFamily(kFamilyVidEnc, &encoder);
    jobs[0] = {.type = 1, .slotList = {decoder}, .slotCount = 1};
    jobs[1] = {.type = 2, .slotList = {decoder, encoder}, .slotCount = 2};
    return CMyWinThread::RunPass(jobs, [&rig](DWORD type, const DWORD* slotList, DWORD count) {
        rig.manager->RunPollJobs(type, slotList, count);
    });
}

// The bus time one pass of a set-up output asks for: a pass on a clock
// that moves only by what the waits spend.
double PassBusSeconds(DWORD halfBitUs)
{
    CManualClock manual;
    PollingRig rig(manual, halfBitUs);
    static_cast<void>(RunOnePass(rig)); // sets the output up
    const auto start = manual.Elapsed();
    static_cast<void>(RunOnePass(rig));
    return std::chrono::duration<double>(manual.Elapsed() - start).count();
}

// Waits until the worker starts a pass: it is at its wait point, then
// leaves it.
void AwaitPassStart(CVbiFifoData& poller)
{
    while (!poller.IsPollingIdle())
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    while (poller.IsPollingIdle())
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

// The worker's processor time over the wall time while it polls, from the
// start of a pass to the start of a later one (whole periods of pass and
// rest, kWatched at least); the process's other threads (this one,
// watching) are not counted.
void BM_PollingWorkerCpuShare(benchmark::State& state)
{
    const int rateIndex = static_cast<int>(state.range(0));
    const DWORD halfBitUs = CI2CBitRateDlg::GetDelay(rateIndex);
    const int wait = static_cast<int>(state.range(1));
    const int load = static_cast<int>(state.range(2));
    const double passSeconds = PassBusSeconds(halfBitUs);
    CSteadyClock steady;
    CSpinOnlyClock spinning;
    PollingRig rig(wait == kWaitAsBuilt ? static_cast<IClock&>(steady) : spinning, halfBitUs);
    const CBusyCores busy(load == kEveryCoreBusy);
    double share = 0.0;
    double passesPerSecond = 0.0;
    for (auto _ : state) {
        // The output is set up here, as polling left it before a change of
        // the bit rate: the worker's passes then only read.
        if (RunOnePass(rig) != CMyWinThread::PassEnd::Done || !rig.SetUp() || !rig.poller().Enable(true, true)) {
            state.SkipWithError("polling did not start");
            return;
        }
        AwaitPassStart(rig.poller());
        const double process0 = ProcessCpuSeconds();
        const double own0 = ThreadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        int passes = 0;
        do {
            AwaitPassStart(rig.poller());
            ++passes;
        } while (std::chrono::steady_clock::now() - t0 < kWatched);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        share += (ProcessCpuSeconds() - process0 - (ThreadCpuSeconds() - own0)) / wall;
        passesPerSecond += passes / wall;
        rig.poller().Enable(false, true);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["kbit_per_s"] = CI2CBitRateDlg::GetRate(rateIndex);
    state.counters["half_bit_us"] = static_cast<double>(halfBitUs);
    state.counters["pass_bus_ms"] = 1e3 * passSeconds;
    state.counters["passes_seen_per_s"] = passesPerSecond / runs;
    state.counters["cpu_pct"] = 100.0 * share / runs;
    state.counters["loadavg1"] = LoadAverage();
    SetLabel(state, wait, load);
}

void EveryRate(benchmark::internal::Benchmark* bench)
{
    for (int load : {kQuiet, kEveryCoreBusy})
        for (int index = 1; index <= CI2CBitRateDlg::kRateCount; ++index)
            for (int wait : {kWaitAsBuilt, kWaitSpinning})
                bench->Args({index, wait, load});
}
BENCHMARK(BM_PollingWorkerCpuShare)
    ->ArgNames({"rate_step", "spin", "busy"})
    ->Apply(EveryRate)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
