#pragma once
// The platform of a benchmark on the zero-delay simulated module: a clock,
// the module, the bus and a configuration with only the video decoder, all
// installed as the program's context for the benchmark's lifetime.
#include "device/Device.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "shell/ConfigTable.h"
#include "sim/SimBoard.h"

template <class Clock>
struct CSimBenchPlatform {
    explicit CSimBenchPlatform(BYTE decoderAddress)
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
        config.SetRow(CConfigTable::kVidDec, kFamilyVidDec, 5, decoderAddress);
    }
    ~CSimBenchPlatform() { previous->Install(); }
    CSimBenchPlatform(const CSimBenchPlatform&) = delete;
    CSimBenchPlatform& operator=(const CSimBenchPlatform&) = delete;

    Clock clock;
    CScriptedUiServices ui;
    CExitPath exitPath;
    CSimBoard board{clock};
    CI2CBus bus{1000.0};
    CConfigTable config;
    CAppContext context;
    CAppContext* previous = nullptr;
};
