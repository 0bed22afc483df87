// A QMD8804 page's Read All on the simulated module: every direct register
// one transaction (multi-byte off), every indirect one five (four address
// writes and the data read), counted once with the module's trace on and
// timed with it off.
#include "device/ChipClasses.h"
#include "families/QMD8804.h"
#include "families/QMD8804Sheet.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "regedit/RegMapPropPage.h"
#include "shell/ConfigTable.h"
#include "sim/SimBoard.h"
#include "sim/SimQmd8804.h"

#include <benchmark/benchmark.h>

namespace {

constexpr BYTE kAddress = 0xB8;

// How often a piece of text occurs in a trace.
double Count(const std::string& events, const std::string& what)
{
    double n = 0;
    for (std::size_t at = events.find(what); at != std::string::npos; at = events.find(what, at + 1))
        ++n;
    return n;
}

void BM_QMD8804PageReadAll(benchmark::State& state)
{
    CSteadyClock clock;
    CScriptedUiServices ui;
    CExitPath exitPath;
    CSimBoard board{clock};
    CI2CBus bus{1000.0};
    CConfigTable config;
    CAppContext context;
    context.SetClock(&clock);
    context.SetUi(&ui);
    context.SetExit(&exitPath);
    context.SetPort(&board);
    context.SetBus(&bus);
    context.SetConfigTable(&config);
    CAppContext* previous = context.Install();
    bus.SetNoHardware(false);
    board.Attach(kAddress, std::make_shared<CSimQmd8804>(clock));
    InstallRegMapWindows(nullptr);
    {
        CQMD8804 device(0, kFamilyQMD8804, 1, kAddress, CQMD8804::kPartName);
        device.CreateRegMapPage(nullptr, 0);
        device.CreateDataXfers();
        RunFamilySetUp(device);
        CQMD8804Sheet& sheet = *device.GetPropSheet();
        sheet.CreateModeless();
        CMyPage& page = *sheet.GetPageByIndex(CQMD8804Sheet::kSync);
        sheet.SetActivePage(CQMD8804Sheet::kSync);

        board.EnableTraces(true);
        board.ClearTraces();
        page.RefreshFromDevice();
        // A register read is two messages (sub-address, then the read);
        // it counts as one transaction.
        const std::string events = board.TakeEvents();
        state.counters["messages"] = Count(" " + events, " S ");
        state.counters["transactions"] = Count(" " + events, " S ") - Count(events, "S B9a");
        board.EnableTraces(false);

        for (auto _ : state)
            page.RefreshFromDevice();
        state.counters["direct_registers"] = device.GetDefinedCount(kBankDirect);
        state.counters["indirect_registers"] = device.GetDefinedCount(kBankIndirect);
        sheet.DestroyWindow();
    }
    SetRegMapWindowFactory({});
    previous->Install();
}
BENCHMARK(BM_QMD8804PageReadAll)->Unit(benchmark::kMillisecond);

} // namespace
