#pragma once
// The microcontroller unlock pair of the QMD2281 line (QMD2281, QMD2281A,
// QMD2281AM1): two bytes written to sub-addresses 0x21 and 0x22 before the
// chip's internal memory may be written. They are kept as two separate
// bytes and never as one value. The values here stand in for the chip's
// real pair, which this program does not know.
#include "platform/WinTypes.h"

constexpr BYTE kQMD2281UnlockByte1 = 0x5A;
constexpr BYTE kQMD2281UnlockByte2 = 0xC3;

// The QMD2290's own pair, written the same way; it too stands in for the
// chip's real pair.
constexpr BYTE kQMD2290UnlockByte1 = 0x69;
constexpr BYTE kQMD2290UnlockByte2 = 0x96;
