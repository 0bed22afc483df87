#pragma once
// The QMV9902 video DAC on the simulated module: a register file whose bus
// writes keep to the bits each register has and skip the read-only ones.
// "version" answers the silicon revision (4, a part with the HS High and VS
// High read-outs). The input-format counters report the timing the DTG
// registers hold: the pixel count is the total pixels per line, the line
// count the frame size, and the format bit says interlaced for the
// interlaced preset modes; sync polarities read positive and the HS High
// and VS High read-outs fixed widths.
#include "sim/SimRegisterChip.h"

class CSimQmv9902 : public CSimRegisterChip {
public:
    static constexpr BYTE kRevision = 4;
    static constexpr WORD kHsHigh = 0x0058;
    static constexpr WORD kVsHigh = 0x0005;

    CSimQmv9902();
};
