// Processor time of the program at rest: the whole start-up on the
// simulated module (the configuration answered with OK), then ten seconds of
// the event loop with nothing to do. Reported as counters, not asserted; a
// program at rest should use next to none.
#include "common/Dialog.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "platform/Settings.h"
#include "res/ShellIds.h"
#include "shell/LumbraApp.h"
#include "sim/SimBoard.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int kRestMs = 10'000;

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_ProgramAtRest(benchmark::State& state)
{
    QTemporaryDir dir;
    CSteadyClock clock;
    CScriptedUiServices ui;
    CSettings settings(dir.filePath("Lumbra.conf"));
    CExitPath exitPath;
    CAppContext context;
    context.SetClock(&clock);
    context.SetUi(&ui);
    context.SetSettings(&settings);
    context.SetExit(&exitPath);
    CAppContext* previous = context.Install();
    CSimBoard board(clock);
    context.SetPort(&board);
    CI2CBus bus(100.0);
    context.SetBus(&bus);

    for (auto _ : state) {
        ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) { d.ClickItem(IDOK); });
        CLumbraApp app;
        app.InitInstance();
        const double before = ProcessorSeconds();
        // A loop of its own: quitting the application would close the main
        // window, whose close ends the process before the results are out.
        QEventLoop rest;
        QTimer::singleShot(kRestMs, &rest, &QEventLoop::quit);
        rest.exec();
        const double used = ProcessorSeconds() - before;
        state.counters["cpu_seconds"] = used;
        state.counters["cpu_percent"] = 100.0 * used / (kRestMs / 1000.0);
        state.counters["idle_timer_running"] = app.GetIdleScheduler().IsRunning() ? 1 : 0;
    }
    if (previous)
        previous->Install();
}
BENCHMARK(BM_ProgramAtRest)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
