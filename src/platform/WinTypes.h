#pragma once
// Fixed-width names for the byte, word and double-word values that travel
// over the bus and into stored files. Their widths are part of those formats.
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
