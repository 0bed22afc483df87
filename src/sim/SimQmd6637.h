#pragma once
// The QMD6637 video decoder's personality on the simulated module: the
// QMD6634's, with the direct registers the program's QMD6637 map changes,
// identity 0x6637 and ROM version 4.
#include "sim/SimDecoderPersonality.h"

const CSimDecoderPersonality& Qmd6637Personality();
