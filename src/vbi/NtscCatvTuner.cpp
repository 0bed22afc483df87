/*
 * Builds the NTSC cable tuner's divider and name tables on first use and hands them to the shared
 * CTuner base, which does the tuning and listing. The constructor passes the divider table and
 * channel range to SetUp, so that must run before a channel is tuned or listed.
 */
#include "vbi/NtscCatvTuner.h"

#include <array>
#include <climits>
#include <cstdlib>

namespace {

// The dividers run in 6 MHz (96) steps over stretches of channels.
struct CDividerRun {
    int first;
    int last;
    int divider; // of the run's first channel
};
constexpr CDividerRun kNtscCatvRuns[] = {
    {1, 1, 1904}, {2, 4, 1616}, {5, 6, 1968}, {7, 13, 3536}, {14, 22, 2672}, {23, 94, 4208}, {95, 99, 2192},
};
constexpr int kStep = 96;

std::array<int, CNtscCatvTuner::kChannelCount> BuildDividers()
{
    std::array<int, CNtscCatvTuner::kChannelCount> dividers{};
    // The runs cover channels 1 to 99 without gap or overlap, and entry 0 keeps its zero. Channel
    // 8 gets 3536 + 96 * (8 - 7) = 3632, which at 16 steps per MHz is 227 MHz, the 181.25 MHz
    // carrier plus the 45.75 MHz IF.
    for (const CDividerRun& run : kNtscCatvRuns)
        for (int channel = run.first; channel <= run.last; ++channel)
            dividers[channel] = run.divider + kStep * (channel - run.first);
    return dividers;
}

} // namespace

const int* CNtscCatvTuner::Dividers()
{
    static const std::array<int, kChannelCount> dividers = BuildDividers();
    return dividers.data();
}

const std::string* CNtscCatvTuner::Names()
{
    static const std::array<std::string, kChannelCount> names = [] {
        std::array<std::string, kChannelCount> table;
        for (int channel = 0; channel < kChannelCount; ++channel)
            table[channel] = std::to_string(channel);
        return table;
    }();
    return names.data();
}

CNtscCatvTuner::CNtscCatvTuner(CTunerDlg* owner) : CTuner(kChannelCount)
{
    SetUp(kFirst, kLast, Dividers(), owner, kIfMHz);
}

BYTE CNtscCatvTuner::GetBand(double rfMHz)
{
    // The limits belong to the upper band: 160.0 gives 2 and 442.0 gives 4.
    if (rfMHz < 160.0)
        return 1;
    if (rfMHz < 442.0)
        return 2;
    return 4;
}

void CNtscCatvTuner::TuneChannel(int channel)
{
    BuildMessages(channel, kIfBytes);
}

void CNtscCatvTuner::RefreshChannelList()
{
    ListActiveChannels();
}

void CNtscCatvTuner::FillAddList()
{
    OfferNames(Names() + kFirst, kLast);
}

int CNtscCatvTuner::FindChannel(const char* name)
{
    const long value = std::strtol(name, nullptr, 10);
    // Where long is wider than int, a plain cast could turn a huge number into a valid channel, so
    // it is clamped first.
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

void CNtscCatvTuner::GetChannelName(int channel, std::string* out)
{
    *out = std::to_string(channel);
}
