#pragma once
// The chips the configuration dialog offers. A configuration row's chip
// number is the chip's index in the full list; the short lists, shown unless
// the full lists are switched on, hold the usual chips only.
#include <string>
#include <vector>

namespace DeviceLists {

constexpr int kQuadDecoderChip = 10; // "QMD2290", the four-channel decoder

const std::vector<std::string>& Decoders(bool full);
const std::vector<std::string>& Encoders(bool full);

// Short decoder entries 1 to 8 are full entries 4 to 11; anything else is
// "NOT USED" (0).
int DecoderShortToFull(int index);
int DecoderFullToShort(int index);
// The short encoder list is the start of the full one: 1 and 2 stay,
// anything else becomes 0.
int EncoderFullToShort(int index);

} // namespace DeviceLists
