// A full NTSC channel scan (channels 1 to 99) on the simulated tuner module
// with eight carriers on the grid, stepped as the idle loop steps it, on a
// zero-delay bus and the manual clock: processor time per scan (it should
// stay under half a second) and the scan's duration in the module's virtual
// time, most of it the AFC settling waits of the 91 empty channels.
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "sim/SimBoard.h"
#include "sim/SimTunerModule.h"
#include "vbi/NtscCatvTuner.h"
#include "vbi/Tuner.h"
#include "vbi/TunerDlg.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kCarrierChannels[] = {2, 4, 7, 13, 23, 40, 60, 95};

void BM_FullNtscScan(benchmark::State& state)
{
    CManualClock clock;
    CScriptedUiServices ui;
    CExitPath exitPath;
    CAppContext context;
    context.SetClock(&clock);
    context.SetUi(&ui);
    context.SetExit(&exitPath);
    CAppContext* previous = context.Install();
    CSimBoard board(clock);
    context.SetPort(&board);
    CI2CBus bus(100.0); // a known loop rate: zero delays, no calibration
    bus.SetNoHardware(false);
    context.SetBus(&bus);
    auto module = std::make_shared<CSimTunerModule>(clock);
    std::vector<double> carriers;
    for (int channel : kCarrierChannels)
        carriers.push_back(CNtscCatvTuner::Dividers()[channel] / 16.0 - CNtscCatvTuner::kIfMHz);
    module->SetCarriers(carriers);
    module->AttachTo(board);

    CTunerDlg dialog;
    CTuner& tuner = *dialog.GetTuner(CTunerDlg::kNtscCatv);
    dialog.SetViewMessageSink([&dialog](int) { dialog.ScanFinished(); });
    std::chrono::nanoseconds virtualTime{0};
    long long steps = 0;
    for (auto _ : state) {
        const auto start = clock.Elapsed();
        tuner.StartScan();
        while (tuner.GetScanState() != CTuner::kIdle) {
            tuner.RunScanStep();
            ++steps;
        }
        virtualTime += clock.Elapsed() - start;
    }
    const double scans = static_cast<double>(state.iterations());
    state.counters["virtual_seconds_per_scan"] = std::chrono::duration<double>(virtualTime).count() / scans;
    state.counters["idle_steps_per_scan"] = static_cast<double>(steps) / scans;
    int found = 0;
    for (int channel = 1; channel <= 99; ++channel)
        found += tuner.IsChannelActive(channel) ? 1 : 0;
    state.counters["channels_found"] = found;
    previous->Install();
}
BENCHMARK(BM_FullNtscScan)->Unit(benchmark::kMillisecond);

} // namespace
