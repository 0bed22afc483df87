#pragma once
// The platform of a benchmark on the zero-delay simulated module: a clock,
// the module, the bus and a configuration with only the video decoder, all
// installed as the program's context for the benchmark's lifetime.
#include "device/ChipClasses.h"
#include "device/Device.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "shell/ConfigTable.h"
#include "sim/SimBoard.h"

class CMySheet;

// The device's register map page and banks and its family's set-up, as the
// device manager builds them; its property sheet comes back (null when it
// has none).
template <class Device>
CMySheet* BuildSheetOf(Device& device)
{
    device.CreateRegMapPage(nullptr, 0);
    device.CreateDataXfers();
    RunFamilySetUp(device);
    return device.GetPropSheet();
}

// The context wired to a clock the caller keeps, the scripted user, the
// module and the bus, every configuration row empty; the context before it
// is put back at the end.
struct CSimBenchWiring {
    explicit CSimBenchWiring(IClock& clock) : board(clock)
    {
        context.SetClock(&clock);
        context.SetUi(&ui);
        context.SetExit(&exitPath);
        context.SetPort(&board);
        context.SetBus(&bus);
        context.SetConfigTable(&config);
        previous = context.Install();
        bus.SetNoHardware(false);
        for (int row = 0; row < config.GetRowCount(); ++row)
            config.SetRow(row, 0, 0, 0);
    }
    ~CSimBenchWiring() { previous->Install(); }
    CSimBenchWiring(const CSimBenchWiring&) = delete;
    CSimBenchWiring& operator=(const CSimBenchWiring&) = delete;

    CScriptedUiServices ui;
    CExitPath exitPath;
    CSimBoard board;
    CI2CBus bus{1000.0};
    CConfigTable config;
    CAppContext context;
    CAppContext* previous = nullptr;
};

// The clock a platform owns, made before the wiring that uses it.
template <class Clock>
struct CSimBenchClock {
    Clock clock;
};

template <class Clock>
struct CSimBenchPlatform : CSimBenchClock<Clock>, CSimBenchWiring {
    explicit CSimBenchPlatform(BYTE decoderAddress) : CSimBenchWiring(CSimBenchClock<Clock>::clock)
    {
        config.SetRow(CConfigTable::kVidDec, kFamilyVidDec, 5, decoderAddress);
    }
    using CSimBenchClock<Clock>::clock;
};
