#include "vbi/PalCatvTuner.h"

#include <array>
#include <cctype>

namespace {

// The table in its order, as runs of names with a common prefix whose
// dividers step evenly; a single entry has an empty prefix.
struct CChannelRun {
    const char* prefix; // null: the name stands alone in `name`
    const char* name;
    int firstNumber;
    int count;
    int divider; // of the run's first entry
    int step;
};
constexpr CChannelRun kPalCatvRuns[] = {
    {nullptr, "", 0, 1, 0, 0},
    {nullptr, "1", 0, 1, 2178, 0},
    {nullptr, "2", 0, 1, 2418, 0},
    {nullptr, "X", 0, 1, 1730, 0},
    {nullptr, "Y", 0, 1, 1842, 0},
    {nullptr, "Z", 0, 1, 1954, 0},
    {nullptr, "Z+", 0, 1, 2066, 0},
    {nullptr, "Z++", 0, 1, 2306, 0},
    {"E", nullptr, 2, 3, 1394, 112},  // E2 to E4
    {"E", nullptr, 5, 8, 3426, 112},  // E5 to E12
    {"S", nullptr, 1, 10, 2306, 112}, // S1 to S10
    {"S", nullptr, 11, 1, 4322, 0},
    {"S", nullptr, 14, 7, 4658, 112}, // S14 to S20
    {"S", nullptr, 21, 21, 5474, 128}, // S21 to S41
};

struct CTable {
    std::array<std::string, CPalCatvTuner::kChannelCount> names;
    std::array<int, CPalCatvTuner::kChannelCount> dividers{};
};

const CTable& Table()
{
    static const CTable table = [] {
        CTable built;
        int index = 0;
        for (const CChannelRun& run : kPalCatvRuns) {
            for (int k = 0; k < run.count; ++k, ++index) {
                built.names.at(index) = run.prefix ? run.prefix + std::to_string(run.firstNumber + k) : run.name;
                built.dividers.at(index) = run.divider + run.step * k;
            }
        }
        return built;
    }();
    return table;
}

} // namespace

const int* CPalCatvTuner::Dividers()
{
    return Table().dividers.data();
}

const std::string* CPalCatvTuner::Names()
{
    return Table().names.data();
}

CPalCatvTuner::CPalCatvTuner(CTunerDlg* owner) : CTuner(kChannelCount)
{
    SetUp(kFirst, kLast, Dividers(), owner, kIfMHz);
}

BYTE CPalCatvTuner::GetBand(double rfMHz)
{
    if (rfMHz <= 158.0)
        return 1;
    if (rfMHz <= 442.0)
        return 2;
    return 4;
}

void CPalCatvTuner::TuneChannel(int channel)
{
    BuildMessages(channel, kIfBytes);
}

void CPalCatvTuner::RefreshChannelList()
{
    ListActiveChannels();
}

void CPalCatvTuner::FillAddList()
{
    OfferNames(Names() + kFirst, kLast);
}

int CPalCatvTuner::FindChannel(const char* name)
{
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string* names = Names();
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (names[channel] == upper)
            return channel;
    return -1;
}

void CPalCatvTuner::GetChannelName(int channel, std::string* out)
{
    *out = Names()[channel];
}
