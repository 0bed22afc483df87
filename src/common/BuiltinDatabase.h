#pragma once
// The dataset database built into the program: twelve datasets for the
// QME1205 video encoder, one per video standard and sampling, in the order
// (M)NTSC, (BDGHIN)PAL, (M)PAL, (Combination-N)PAL, NTSC 4.43, SECAM, each
// first with ITU-R BT.601 sampling and then with square-pixel sampling.
// The block has the new (261-byte) database header.
#include "platform/WinTypes.h"

#include <vector>

const std::vector<BYTE>& BuiltinDatabase();
