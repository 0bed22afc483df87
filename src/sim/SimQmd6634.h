#pragma once
// The QMD6634 video decoder's personality on the simulated module: its
// direct registers, identity 0x6634 with ROM version 5, status and
// interrupt registers, the VBI FIFO and the 24-bit host port over its code
// ROM, patch memory, VBI data, line table, C-RAM and AFE offsets.
#include "sim/SimDecoderPersonality.h"

const CSimDecoderPersonality& Qmd6634Personality();

// The chip's direct register map: one row per register, as the chip resets.
// The one table of it in the model, so that it can later come from the
// program's own register table.
const std::vector<CSimRegisterDef>& Qmd6634Registers();
