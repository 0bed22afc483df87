#pragma once
// The QMD2281 line (QMD2281, QMD2281A, QMD2281AM1) on the simulated module:
// their direct registers as the program's maps give them; device id 0x2281
// at 0x80/0x81, ROM and RAM versions at 0x82/0x83 (and the AM1's test
// version at 0x33) that pass each chip's silicon check; status at 0x88,
// 0x89 and 0x8C, the line count at 0x84/0x85, the AGC gain at 0x8A;
// interrupt bank A (0xC0, enable 0xC1: bit 1 the VBI data), bank B (0x86,
// enable 0x1D, reset 0x1C: bit 6 a copy-protection change) and the VBI
// status 0xC6 (bit 7 FIFO overflow); the VBI FIFO (0xC7, 0xC9, 0xB0); the
// family's indirect port, locked unless the lock word 0x2FF holds the
// unlock pair, with the AGC gain step at 0x312; and the 512-byte C-RAM
// behind 0xC4/0xC5/0xC3.
#include "sim/SimDecoderPersonality.h"

const CSimDecoderPersonality& Qmd2281Personality();
const CSimDecoderPersonality& Qmd2281APersonality();
const CSimDecoderPersonality& Qmd2281AM1Personality();
