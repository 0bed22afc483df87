// A patch-code download of 65,535 bytes into the QMD6634 model by a
// command-file run, then its verification by the byte-for-byte comparison
// (the patch memory read back and both signatures), on the zero-delay
// simulated bus: the time of the two together.
#include "SimBenchPlatform.h"
#include "cmdfile/CmdFile.h"
#include "cmdfile/PatchCodeCRC.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "res/CmdFileIds.h"
#include "shell/ConfigTable.h"
#include "sim/SimBoard.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr BYTE kDecoder = 0xB8;
constexpr int kPayloadBytes = 65535;

struct CPatchRig : CSimBenchPlatform<CSteadyClock> {
    CPatchRig() : CSimBenchPlatform(kDecoder)
    {
        // Only the video decoder's family gets a slot, 0; every other family code gives -1.
        config.SetFamilySlotLookup([](int family) { return family == kFamilyVidDec ? 0 : -1; });
        board.Attach(kDecoder, decoder);
        manager = std::make_unique<CDeviceManager>(config);

        std::string payload(kPayloadBytes, '\0');
        // The low byte of i * 7 repeats every 256 bytes, so i >> 8 shifts each block by one: byte
        // 0 is 0, byte 256 is 1793 mod 256 = 1. Data displaced by a whole block therefore differs.
        for (int i = 0; i < kPayloadBytes; ++i)
            payload[static_cast<std::size_t>(i)] = static_cast<char>(i * 7 + (i >> 8));
        // The unnamed stream closes at the end of the statement, so the payload is on disk before
        // the dataset runs.
        std::ofstream(dir.filePath("PATCH.BIN").toStdString(), std::ios::binary) << payload;
        const std::string cmdPath = dir.filePath("patch.cmd").toStdString();
        std::ofstream(cmdPath) << "BEGIN_DATASET\nDATASET_NAME,\"patch\"\nWR_MEM,VID_DEC,PATCH.BIN\nEND_DATASET\n";
        cmd.Open(cmdPath);
        cmd.Recount();
        cmd.SendDatasetFromTextList(0);
        crc.UseDeviceManager(manager.get());
        crc.SetCmdFile(&cmd);
    }
    ~CPatchRig()
    {
        // The window goes first, as crc was handed a bare pointer to the manager that the next
        // line deletes.
        crc.DestroyWindow();
        manager.reset();
        config.SetFamilySlotLookup({});
    }

    // Initialised before the constructor's body attaches it, and from the base's clock, which
    // already exists by then.
    std::shared_ptr<CSimDecoder> decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), clock);
    std::unique_ptr<CDeviceManager> manager;
    QTemporaryDir dir;
    CCmdFile cmd;
    CPatchCodeCRC crc;
};

void BM_PatchDownloadAndVerify(benchmark::State& state)
{
    // Built outside the timed loop, so writing the files and loading the dataset are not measured.
    CPatchRig rig;
    bool passed = true;
    for (auto _ : state) {
        rig.cmd.RunDataset(0, rig.manager.get());
        rig.crc.Create();
        rig.crc.ClickItem(IDC_CRC_COMPARE);
        // No event loop runs here, so the comparison's idle work is stepped by hand until none is
        // left; only then is the status read.
        while (rig.crc.HasIdleWork())
            rig.crc.RunIdleStep();
        // One failed iteration keeps this false for the rest of the run.
        passed = passed && rig.crc.GetDlgItemText(IDC_CRC_COMPARE_STATUS) == "PASSED";
    }
    state.counters["bytes"] = kPayloadBytes;
    state.counters["passed"] = passed ? 1 : 0;
}
BENCHMARK(BM_PatchDownloadAndVerify)->Unit(benchmark::kMillisecond);

} // namespace
