// How long a page that shows a register the shadow does not know takes to
// find which of its controls wait: every control's move tried over the
// shadow, its handler included. The QMD6650's page with the most controls,
// one register made unknown (the argument: one the page stores, one of
// another page); a new byte in it each time, so that no run is taken from
// the last one. The machine's load average is given
// with each run.
#include "chips/QMD6650.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6650.h"

#include "SimBenchPlatform.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

constexpr BYTE kDependenceDecoder = 0xB8;

double DependenceLoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = -1.0;
    in >> one;
    return one;
}

void BM_DependenceRunOfTheLargestPage(benchmark::State& state)
{
    CSimBenchPlatform<CManualClock> rig(kDependenceDecoder);
    rig.config.SetRow(CConfigTable::kVidDec, kFamilyVidDec, 11, kDependenceDecoder);
    rig.board.Attach(kDependenceDecoder, std::make_shared<CSimDecoder>(Qmd6650Personality(), rig.clock));
    auto device = std::make_unique<CQMD6650>(0, kFamilyVidDec, 11, kDependenceDecoder, CQMD6650::kPartName);
    CMySheet* sheet = BuildSheetOf(*device);
    if (sheet == nullptr) {
        state.SkipWithError("no property sheet");
        return;
    }
    sheet->CreateModeless();
    // The page with the most controls.
    DWORD largest = 0;
    std::size_t most = 0;
    for (DWORD index = 0; index < sheet->GetPageCount(); ++index) {
        sheet->SetActivePage(static_cast<int>(index));
        const std::size_t controls = sheet->GetPageByIndex(index)->ControlIds().size();
        if (controls > most) {
            most = controls;
            largest = index;
        }
    }
    sheet->SetActivePage(static_cast<int>(largest));
    CMyPage* page = sheet->GetPageByIndex(largest);
    CDataXfer* bank = device->GetDataXfer();
    const auto unknown = static_cast<DWORD>(state.range(0));
    bank->SetRegisterKnown(unknown, false);
    BYTE byte = 0;
    for (auto _ : state) {
        bank->SetRegister(unknown, ++byte, CHWRegs::kSetQuiet);
        bank->MarkAllDirty();
        page->LoadAllPages();
        page->ShowShadow();
    }
    state.counters["controls"] = static_cast<double>(most);
    state.counters["page"] = static_cast<double>(largest);
    state.counters["load"] = DependenceLoadAverage();
    sheet->DestroyWindow();
}
BENCHMARK(BM_DependenceRunOfTheLargestPage)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0x33)->Arg(0x08)->Arg(0x00);

} // namespace
