#pragma once
// The QMD6650 video decoder's personality on the simulated module: the
// QMD6637's, with the registers the program's QMD6650 map defines (the
// extended ones included: the chip has them whatever the lists show),
// identity 0x6650, ROM version 4 and the silicon bit of its interrupt
// configuration set, a 4-bit standard status also readable at internal
// address 0x407D70, a colour-killed bit (3) in status 2, and its interrupt set 1 behind the host port
// (0xB00065 mask, 0xB00069 raw, 0xB0006D status, 0xB00071 clear), where a
// change of the copy-protection code shows.
#include "sim/SimDecoderPersonality.h"

const CSimDecoderPersonality& Qmd6650Personality();
