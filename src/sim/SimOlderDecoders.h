#pragma once
// The older decoders (QMD4402, QMD4417, QMD4425, QMD6631) on the simulated module:
// their direct registers as the program's maps give them, identity and
// versions at 0x80, 0x87, 0x8B and 0x8C, status at 0x81 and 0x88, the line
// count at 0x89/0x8A, interrupt banks A (0xC0-0xC2) and B (0x85, 0x1C,
// 0x1D), the VBI FIFO (0xC7, 0xC9, 0xB0) and the family's indirect port,
// which these chips never lock.
#include "sim/SimDecoderPersonality.h"

const CSimDecoderPersonality& Qmd4402Personality();
const CSimDecoderPersonality& Qmd4417Personality();
const CSimDecoderPersonality& Qmd4425Personality();
const CSimDecoderPersonality& Qmd6631Personality();
