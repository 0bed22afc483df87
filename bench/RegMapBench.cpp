// Read All of the register-map window on the simulated module: 256
// read/write registers in one run, read as one burst, and the list filled,
// once and with the loop count at 100 and 999: a looped Read All should
// cost about its bus passes, the list being filled once per command.
#include "device/Device.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "sim/SimBoard.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

class CBenchDevice : public CDevice {
public:
    CBenchDevice() : CDevice(0, kFamilyPrototype, 1, 0x88, "BENCH") {}
    void BuildRegMap() override
    {
        for (DWORD reg = 0; reg < kDirectRegCount; ++reg)
            Record(reg).Init(reg, "", "", kRegReadable | kRegWritable, 0xFF, -1, 0, 0xFFFFFFFF);
    }
    bool GetMultiByteXfer() override { return true; }
};

void BM_RegMapReadAll(benchmark::State& state)
{
    CSteadyClock clock;
    CScriptedUiServices ui;
    CExitPath exitPath;
    CSimBoard board{clock};
    board.AddRegisterChip(0x88);
    CI2CBus bus{1000.0};
    CAppContext context;
    context.SetClock(&clock);
    context.SetUi(&ui);
    context.SetExit(&exitPath);
    context.SetPort(&board);
    context.SetBus(&bus);
    CAppContext* previous = context.Install();
    bus.SetNoHardware(false);

    InstallRegMapWindows(nullptr);
    CBenchDevice device;
    device.CreateRegMapPage(nullptr, 0);
    device.CreateDataXfers();
    auto* page = dynamic_cast<CRegMapPropPage*>(device.GetRegMapPage());
    page->CreateModeless();
    const int passes = static_cast<int>(state.range(0));
    page->TypeText(IDC_REGMAP_LOOP_COUNT, std::to_string(passes));
    for (auto _ : state)
        page->ClickItem(IDC_READ_ALL);
    state.SetItemsProcessed(state.iterations() * passes * 256);
    SetRegMapWindowFactory({});
    previous->Install();
}
BENCHMARK(BM_RegMapReadAll)->Arg(1)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond);

} // namespace
