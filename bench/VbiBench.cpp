// VBI capture: the FIFO reader's packet checks and the service decoders on
// records held in memory, and capture end to end: the reader taking the
// records of a full teletext VBI (16 lines a field) one by one from the
// QMD6634 model's FIFO over the bus, on the zero-delay simulated module. A
// full teletext VBI at 59.94 fields a second is 959 records a second; the
// end-to-end rate should be at least twice that, and the checks and
// decoders alone at least 100,000 records a second.
#include "SimBenchPlatform.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "shell/ConfigTable.h"
#include "sim/SimBoard.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"
#include "sim/SimVbiRecord.h"
#include "vbi/VbiCaptureClient.h"
#include "vbi/VbiCaptureLog.h"
#include "vbi/VbiFifoData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr BYTE kDecoder = 0xB8;
constexpr int kLinesPerField = 16;

// The platform of one benchmark: virtual time, the module, the bus.
struct CVbiBenchRig : CSimBenchPlatform<CManualClock> {
    CVbiBenchRig() : CSimBenchPlatform(kDecoder) {}
};

class CCounter : public IVbiCaptureClient {
public:
    bool IsSweeping() const override { return false; }
    int GetBitShift() const override { return 0; }
    void CountPass() override {}
    void PublishCiRun() override {}
};

void BM_VbiChecksAndDecoders(benchmark::State& state)
{
    CVbiBenchRig rig;
    CVbiFifoData reader;
    reader.SetPacketOffset(9);
    std::array<BYTE, 32> data{};
    std::vector<std::vector<BYTE>> records;
    for (int i = 0; i < 64; ++i) {
        std::fill(data.begin(), data.end(), static_cast<BYTE>(i));
        records.push_back(CSimVbiRecord::Teletext(5, CSimVbiRecord::IdlA(1, static_cast<BYTE>(i), data), true));
    }
    records.push_back(CSimVbiRecord::Teletext(5, CSimVbiRecord::Format1(0x4101), true));
    records.push_back(CSimVbiRecord::Teletext(
        5, CSimVbiRecord::Format2({.day = 17, .month = 9, .hour = 20, .minute = 15, .cni = 0x24C1}), true));
    std::vector<BYTE> vps = CSimVbiRecord::Vps(4, {.day = 17, .month = 9, .cni = 0x04C1});
    vps.resize(52);
    records.push_back(vps);
    CVbi830Format1Decoder format1(reader.Record());
    CVbi830Format2Decoder format2(reader.Record());
    CVbiVpsDecoder vpsDecoder(reader.Record());
    format1.SetPacketOffset(9);
    format2.SetPacketOffset(9);
    std::string label, pty, country, network;
    std::size_t next = 0;
    long long done = 0;
    for (auto _ : state) {
        const std::vector<BYTE>& r = records[next];
        next = (next + 1) % records.size();
        std::copy(r.begin(), r.end(), reader.Record());
        if (r[4] == 4) {
            vpsDecoder.Decode(label, pty, country, network);
            reader.CheckPilCodes();
        } else if (r[11] == CSimVbiRecord::Hamming84(2)) {
            reader.CheckFormat2Packet();
            format2.Decode(label, pty, country, network);
        } else if (r[11] == CSimVbiRecord::Hamming84(0) && r[10] == CSimVbiRecord::Hamming84(15) &&
                   r[9] == CSimVbiRecord::Hamming84(0)) {
            reader.CheckFormat1Packet();
            format1.Decode(label, pty, country, network);
        } else {
            reader.CheckIdlAPacket(0);
        }
        CVbiCaptureLog::Global().Clear();
        benchmark::DoNotOptimize(label);
        ++done;
    }
    state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VbiChecksAndDecoders);

void BM_VbiCaptureEndToEnd(benchmark::State& state)
{
    CVbiBenchRig rig;
    auto decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), rig.clock);
    rig.board.Attach(kDecoder, decoder);
    // The records of a full teletext VBI, 16 lines a field, from the
    // broadcast model; the FIFO is kept topped up with them, so every call
    // finds a record, as a reader that keeps up with the broadcast does.
    CSimVbiSource source(1);
    source.SetSchedule(std::vector<CSimVbiLine>(kLinesPerField, CSimVbiLine{CSimVbiService::IdlA}));
    std::vector<std::vector<BYTE>> pool;
    for (int field = 0; field < 16; ++field)
        for (std::vector<BYTE>& record : source.NextField(1 + field % 2, CSimVbiSource::kOptimumSlice,
                                                          CSimVbiSource::kOptimumOffset))
            pool.push_back(std::move(record));
    {
        CDeviceManager manager(rig.config);
        CVbiFifoData& reader = *manager.GetVbiFifoData();
        CCounter client;
        reader.SetCaptureClient(&client);
        reader.SetPacketOffset(9);
        CVbiReadSet set;
        DWORD sinceCiError = 0;
        std::size_t next = 0;
        for (auto _ : state) {
            while (decoder->FifoBytes() <= 510 - 2 * 52) {
                decoder->PushVbiRecord(pool[next]);
                next = (next + 1) % pool.size();
            }
            CVbiCaptureLog::Global().Clear();
            reader.ReadFifo(&sinceCiError, set, 0, true);
        }
        const double records = set.packets[CVbiReadSet::kIdlA];
        state.counters["records_per_s"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
        state.counters["errors"] = set.errors[CVbiReadSet::kIdlA];
        state.counters["fifo_resets"] = set.fifoResets;
        reader.SetCaptureClient(nullptr);
    }
    rig.board.DetachAll();
}
BENCHMARK(BM_VbiCaptureEndToEnd)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
