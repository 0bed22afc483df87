// Loading and converting a large command file: 100,000 lines in 100
// datasets of WR_REG lines, loaded and cut into datasets, then every
// dataset converted into the dataset image. Beside the load, the least a
// reader of the file must do (read each line and split it at its commas),
// and the load's time over it, measured in the same run ("x_baseline").
#include "cmdfile/CmdFile.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "shell/ConfigTable.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kDatasets = 100;
constexpr int kLinesPerDataset = 1000;

// BEGIN_DATASET, DATASET_NAME, 997 register lines with a comment, END_DATASET.
std::string WriteLargeFile(const QTemporaryDir& dir)
{
    const std::string path = dir.filePath("large.cmd").toStdString();
    std::ofstream out(path);
    for (int d = 0; d < kDatasets; ++d) {
        out << "BEGIN_DATASET\r\nDATASET_NAME, \"Dataset " << d << "\"\r\n";
        for (int i = 0; i < kLinesPerDataset - 3; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "wr_reg, vid_dec, 1, 0x%02X, 0x%02X   // register\r\n", i & 0xFF,
                          (i * 7) & 0xFF);
            out << line;
        }
        out << "END_DATASET\r\n";
    }
    return path;
}

// The baseline: every line read with getline and split at its commas.
std::size_t GetlineAndSplit(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::vector<std::string> fields;
    std::size_t count = 0;
    while (std::getline(in, line)) {
        fields.clear();
        std::size_t start = 0;
        for (std::size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', start)) {
            fields.emplace_back(line, start, comma - start);
            start = comma + 1;
        }
        fields.emplace_back(line, start);
        count += fields.size();
    }
    return count;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The best of a few runs of the baseline, in seconds.
double BaselineSeconds(const std::string& path)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(GetlineAndSplit(path));
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

class CBenchContext {
public:
    CBenchContext()
    {
        m_context.SetClock(&m_clock);
        m_context.SetUi(&m_ui);
        m_context.SetExit(&m_exit);
        m_context.SetConfigTable(&m_config);
        m_previous = m_context.Install();
    }
    ~CBenchContext()
    {
        if (m_previous)
            m_previous->Install();
    }
    CBenchContext(const CBenchContext&) = delete;
    CBenchContext& operator=(const CBenchContext&) = delete;
    // Nothing in the file may ask the user anything.
    void Check(benchmark::State& state) const
    {
        if (!m_ui.ShownSoFar().empty())
            state.SkipWithError("the command file made the program ask the user");
    }

private:
    CManualClock m_clock;
    CScriptedUiServices m_ui;
    CExitPath m_exit;
    CConfigTable m_config;
    CAppContext m_context;
    CAppContext* m_previous = nullptr;
};

void BM_LoadLargeCommandFile(benchmark::State& state)
{
    CBenchContext context;
    QTemporaryDir dir;
    const std::string path = WriteLargeFile(dir);
    CCmdFile cmd;
    double best = 1e9;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(cmd.Open(path));
        cmd.Recount();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    state.counters["datasets"] = cmd.GetDatasetCount();
    state.counters["lines"] = cmd.GetLineCount();
    // Best against best, so that a stray slow run on either side does not
    // move the ratio.
    state.counters["x_baseline"] = best / BaselineSeconds(path);
    context.Check(state);
}
// At least half a second whatever the command line asks: CI's short runs
// gave the load one run, its first and coldest, to set against the best of
// five of the baseline.
BENCHMARK(BM_LoadLargeCommandFile)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_GetlineAndSplitBaseline(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = WriteLargeFile(dir);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetlineAndSplit(path));
}
BENCHMARK(BM_GetlineAndSplitBaseline)->Unit(benchmark::kMillisecond);

void BM_ConvertLargeCommandFile(benchmark::State& state)
{
    CBenchContext context;
    QTemporaryDir dir;
    const std::string path = WriteLargeFile(dir);
    CCmdFile cmd;
    cmd.Open(path);
    cmd.Recount();
    for (auto _ : state)
        for (int d = 0; d < cmd.GetDatasetCount(); ++d)
            benchmark::DoNotOptimize(cmd.SendDatasetFromTextList(d));
    state.counters["datasets"] = cmd.GetDatasetCount();
    context.Check(state);
}
BENCHMARK(BM_ConvertLargeCommandFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
