// Read All of the QMD6634's first property page at 10 kbit/s (half-bits of
// 140 us) on the simulated module, one transaction per register, on the
// steady clock: the time until the read's progress window shows, and, with
// Stop clicked as it shows, the time from the Stop to the read's end (its
// progress window gone) and to the end of the gesture (the page shown again
// and the window's input taken). Without Stop, the time of the whole read.
// The machine's load average is given with each run.
#include "chips/QMD6634.h"
#include "device/ChipClasses.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"

#include "SimBenchPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>

namespace {

constexpr BYTE kPageReadDecoder = 0xB8;
constexpr DWORD kHalfBitUs = 140; // 10 kbit/s

double PageReadLoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = -1.0;
    in >> one;
    return one;
}

double MsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_PageReadAt10kbit(benchmark::State& state)
{
    const bool stop = state.range(0) != 0;
    CSimBenchPlatform<CSteadyClock> rig(kPageReadDecoder);
    rig.board.Attach(kPageReadDecoder, std::make_shared<CSimDecoder>(Qmd6634Personality(), rig.clock));
    auto device = std::make_unique<CQMD6634>(0, kFamilyVidDec, 5, kPageReadDecoder, CQMD6634::kPartName);
    CMySheet* sheet = BuildSheetOf(*device);
    if (sheet == nullptr) {
        state.SkipWithError("no property sheet");
        return;
    }
    sheet->CreateModeless(); // at the module's full speed
    rig.bus.SetLowDelay(kHalfBitUs);
    rig.bus.SetHighDelay(kHalfBitUs);
    CMyPage* page = sheet->GetPageByIndex(0);

    using Clock = std::chrono::steady_clock;
    double shownMs = 0.0;
    double stopToReadEndMs = 0.0;
    double stopToGestureEndMs = 0.0;
    double gestureMs = 0.0;
    int shown = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Clock::time_point shownAt{};
        Clock::time_point stoppedAt{};
        Clock::time_point readEndAt{};
        QTimer watch; // runs only when the read lets the event loop run
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* progress = QApplication::activeModalWidget();
            if (progress == nullptr || shownAt != Clock::time_point{})
                return;
            shownAt = Clock::now();
            QObject::connect(progress, &QObject::destroyed, [&] { readEndAt = Clock::now(); });
            if (!stop)
                return;
            if (auto* button = progress->findChild<QAbstractButton*>()) {
                stoppedAt = Clock::now();
                button->click();
            }
        });
        watch.start(0);
        page->ClickItem(IDC_READ_ALL);
        const Clock::time_point end = Clock::now();
        watch.stop();
        gestureMs += MsBetween(start, end);
        if (shownAt != Clock::time_point{}) {
            ++shown;
            shownMs += MsBetween(start, shownAt);
        }
        if (stoppedAt != Clock::time_point{}) {
            stopToReadEndMs += MsBetween(stoppedAt, readEndAt != Clock::time_point{} ? readEndAt : end);
            stopToGestureEndMs += MsBetween(stoppedAt, end);
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["gesture_ms"] = gestureMs / runs;
    state.counters["progress_shown_runs"] = shown;
    state.counters["progress_shown_after_ms"] = shown > 0 ? shownMs / shown : -1.0;
    if (stop) {
        state.counters["stop_to_read_end_ms"] = stopToReadEndMs / runs;
        state.counters["stop_to_gesture_end_ms"] = stopToGestureEndMs / runs;
    }
    state.counters["loadavg1"] = PageReadLoadAverage();
    sheet->DestroyWindow();
}
BENCHMARK(BM_PageReadAt10kbit)->ArgName("stop")->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
// The whole read takes seconds: once is enough.
BENCHMARK(BM_PageReadAt10kbit)->ArgName("stop")->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
