#pragma once
// The QMD6634 video decoder's personality on the simulated module: its
// direct registers, identity 0x6634 with ROM version 5, status and
// interrupt registers, the VBI FIFO and the 24-bit host port over its code
// ROM, patch memory, VBI data, line table, C-RAM and AFE offsets.
#include "sim/SimDecoderPersonality.h"

const CSimDecoderPersonality& Qmd6634Personality();

// The chip's direct registers, one row per register as the chip resets: the
// program's QMD6634 register map gives the registers, their bits and reset
// values; which ones the chip fills itself, which are strobes and the bits
// it has whatever the map's masks say are the model's own.
const std::vector<CSimRegisterDef>& Qmd6634Registers();
