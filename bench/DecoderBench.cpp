// The QMD6634 model on the simulated module: Read All of its register-map
// window, one transaction per register (multi-byte off) and one per run
// (on), with the port accesses each takes; and the polling worker following
// the locked decoder: the processor time of one pass, the worker's
// processor share while nothing changes, and the time from a change of the
// detected standard to the encoder dataset's first write.
#include "chips/QMD6634.h"
#include "device/ChipClasses.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "shell/ConfigTable.h"
#include "sim/SimBoard.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"
#include "sim/SimRegisterChip.h"
#include "vbi/RealTimePollingDlg.h"
#include "vbi/VbiFifoData.h"

#include "CountingPort.h"
#include "SimBenchPlatform.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr BYTE kDecoder = 0xB8;
constexpr BYTE kEncoder = 0x40;

// The platform of one benchmark: the steady clock, the module, the bus.
struct CBenchRig : CSimBenchPlatform<CSteadyClock> {
    // countAccesses: the port accesses go through a counter on their way.
    explicit CBenchRig(bool countAccesses = true) : CSimBenchPlatform(kDecoder)
    {
        if (countAccesses)
            context.SetPort(&port);
    }

    CCountingPort port{board};
};

std::unique_ptr<CQMD6634> MakeQMD6634(CDeviceManager* manager, DWORD slot)
{
    auto device = std::make_unique<CQMD6634>(slot, kFamilyVidDec, 5, kDecoder, CQMD6634::kPartName);
    device->CreateRegMapPage(manager, slot);
    device->CreateDataXfers();
    RunFamilySetUp(*device);
    return device;
}

void BM_QMD6634ReadAll(benchmark::State& state)
{
    CBenchRig rig;
    rig.board.Attach(kDecoder, std::make_shared<CSimDecoder>(Qmd6634Personality(), rig.clock));
    InstallRegMapWindows(nullptr);
    {
        auto device = MakeQMD6634(nullptr, 0);
        if (state.range(0) != 0)
            device->ToggleMultiByteXfer();
        auto* page = dynamic_cast<CRegMapPropPage*>(device->GetRegMapPage());
        page->CreateModeless();
        const long long before = rig.port.accesses;
        for (auto _ : state)
            page->ClickItem(IDC_READ_ALL);
        const double readAlls = static_cast<double>(state.iterations());
        state.counters["read_all_per_s"] = benchmark::Counter(readAlls, benchmark::Counter::kIsRate);
        state.counters["port_accesses_each"] = static_cast<double>(rig.port.accesses - before) / readAlls;
        state.counters["registers"] = device->GetDefinedCount();
        state.counters["runs"] = device->GetRunCount();
        page->DestroyWindow();
    }
    SetRegMapWindowFactory({});
}
BENCHMARK(BM_QMD6634ReadAll)->ArgName("multibyte")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An output device for the polling worker: the QME1205, whose built-in
// datasets the worker runs on the wire.
class CBenchEncoder : public CDevice {
public:
    CBenchEncoder(DWORD slot) : CDevice(slot, kFamilyVidEnc, 3, kEncoder, "QME1205") {}
};

class CBenchManager : public CDeviceManager {
public:
    explicit CBenchManager(const CConfigTable& config) : CDeviceManager(config)
    {
        PlaceDevice(0, MakeQMD6634(this, 0));
        PlaceDevice(1, std::make_unique<CBenchEncoder>(1));
    }
};

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A manager with the QMD6634 model, locked on a PAL source of 625 lines,
// and the encoder; the polling worker runs unless `worker` is false.
struct CPollingRig : CBenchRig {
    explicit CPollingRig(bool worker = true) : CBenchRig(false)
    {
        decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), clock);
        decoder->SetSignal({.standard = 2, .lines = 625, .locked = true, .standardFlag = true});
        board.Attach(kDecoder, decoder);
        encoder = board.AddRegisterChip(kEncoder);
        // The manager places its devices itself; the rows then tell the
        // dataset records where the encoder is.
        config.SetRow(CConfigTable::kVidDec, 0, 0, 0);
        manager = std::make_unique<CBenchManager>(config);
        config.SetRow(CConfigTable::kVidDec, kFamilyVidDec, 5, kDecoder);
        config.SetRow(CConfigTable::kVidEnc, kFamilyVidEnc, 3, kEncoder);
        config.SetFamilySlotLookup([this](int family) {
            DWORD slot = 0;
            return manager->FindFamily(static_cast<DWORD>(family), &slot) ? static_cast<int>(slot) : -1;
        });
        dialog = std::make_unique<CRealTimePollingDlg>(manager.get());
        manager->GetVbiFifoData()->SetPollingDlg(dialog.get());
        dialog->EnablePolling(1, true);
        dialog->EnablePolling(2, true);
        manager->PollingAllowed(true, 0, true);
        if (worker)
            manager->EnablePolling(kFamilyVidDec, true, false);
    }
    ~CPollingRig()
    {
        manager->StopPollWorker();
        config.SetFamilySlotLookup({});
    }
    void WaitUntilApplied() const
    {
        while (!manager->GetVbiFifoData()->IsStandardApplied() || !manager->GetVbiFifoData()->IsLineCountApplied())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The worker's pass: the jobs of the auto-switch and the line-count
    // correction, as the worker runs them between its sleeps.
    void Pass()
    {
        static constexpr DWORD kDecoderOnly[] = {0};
        static constexpr DWORD kDecoderAndEncoder[] = {0, 1};
        manager->RunPollJobs(1, kDecoderOnly, 1);
        manager->RunPollJobs(2, kDecoderAndEncoder, 2);
    }

    std::shared_ptr<CSimDecoder> decoder;
    std::shared_ptr<CSimRegisterChip> encoder;
    std::unique_ptr<CBenchManager> manager;
    std::unique_ptr<CRealTimePollingDlg> dialog;
};

// The processor time of one pass once the decoder's standard has been
// applied: what the worker spends between two of its 1 ms sleeps.
void BM_PollingPass(benchmark::State& state)
{
    CPollingRig rig(false);
    rig.Pass(); // applies the standard: the encoder's dataset and the pulse
    rig.Pass();
    for (auto _ : state)
        rig.Pass();
}
BENCHMARK(BM_PollingPass)->Unit(benchmark::kMicrosecond);

void BM_PollingWorkerCpuShare(benchmark::State& state)
{
    CPollingRig rig;
    rig.WaitUntilApplied();
    // Past the chroma-control pulse of the first pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    double processor = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessorSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        processor += ProcessorSeconds() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["cpu_share_pct"] = 100.0 * processor / wall;
}
BENCHMARK(BM_PollingWorkerCpuShare)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_StandardChangeToEncoderWrite(benchmark::State& state)
{
    CPollingRig rig;
    rig.WaitUntilApplied();
    std::atomic<bool> written{false};
    std::atomic<std::chrono::steady_clock::rep> writtenAt{0};
    rig.encoder->SetWriteHook([&](BYTE, BYTE) {
        if (!written.exchange(true))
            writtenAt = std::chrono::steady_clock::now().time_since_epoch().count();
    });
    int standard = 2;
    double worst = 0;
    for (auto _ : state) {
        // Past the pulse that ended the last switch.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        written = false;
        standard = standard == 2 ? 1 : 2;
        const auto changed = std::chrono::steady_clock::now();
        rig.decoder->SetSignal({.standard = standard});
        while (!written)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        const auto at = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(writtenAt.load()));
        const double seconds = std::chrono::duration<double>(at - changed).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000.0;
}
BENCHMARK(BM_StandardChangeToEncoderWrite)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
