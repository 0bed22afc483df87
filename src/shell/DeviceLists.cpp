/*
 * Holds the device names the configuration dialog offers and converts indexes between the full and
 * short lists. The short lists are built once from the full ones.
 */
#include "shell/DeviceLists.h"

namespace DeviceLists {

namespace {
constexpr int kShortDecoderOffset = 3;
constexpr int kShortDecoderCount = 8;
} // namespace

const std::vector<std::string>& Decoders(bool full)
{
    static const std::vector<std::string> fullList = {
        "NOT USED",   "QMD4402PFP", "QMD4417CPFP", "QMD4425",       "QMD6631PFP", "QMD6634PFP",
        "QMD6637PFP", "QMD2281PBS", "QMD2281APBS", "QMD2281AM1PBS", "QMD2290",    "QMD6650PNP",
    };
    // fullList must be declared first, as this initialiser reads it. Short entry 1 is fullList[4],
    // "QMD6631PFP", and entry 8 is fullList[11].
    static const std::vector<std::string> shortList = [] {
        std::vector<std::string> list = {fullList[0]};
        for (int k = 1; k <= kShortDecoderCount; ++k)
            list.push_back(fullList[k + kShortDecoderOffset]);
        return list;
    }();
    return full ? fullList : shortList;
}

const std::vector<std::string>& Encoders(bool full)
{
    static const std::vector<std::string> fullList = {"NOT USED", "Q447 Encoder", "Q449 Encoder", "QME1205"};
    static const std::vector<std::string> shortList(fullList.begin(), fullList.begin() + 3);
    return full ? fullList : shortList;
}

int DecoderShortToFull(int index)
{
    return index >= 1 && index <= kShortDecoderCount ? index + kShortDecoderOffset : 0;
}

int DecoderFullToShort(int index)
{
    // The range tested is 4 to 11: index 10 becomes 7, while 3, which the short list lacks,
    // becomes 0.
    return index >= 1 + kShortDecoderOffset && index <= kShortDecoderCount + kShortDecoderOffset
               ? index - kShortDecoderOffset
               : 0;
}

int EncoderFullToShort(int index)
{
    return index == 1 || index == 2 ? index : 0;
}

} // namespace DeviceLists
