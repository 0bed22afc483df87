// Loading and converting a large command file: 100,000 lines in 100
// datasets of WR_REG lines, loaded and cut into datasets, then every
// dataset converted into the dataset image.
#include "cmdfile/CmdFile.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/ScriptedUiServices.h"
#include "shell/ConfigTable.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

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
    for (auto _ : state) {
        benchmark::DoNotOptimize(cmd.Open(path));
        cmd.Recount();
    }
    state.counters["datasets"] = cmd.GetDatasetCount();
    state.counters["lines"] = cmd.GetLineCount();
    context.Check(state);
}
BENCHMARK(BM_LoadLargeCommandFile)->Unit(benchmark::kMillisecond);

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
