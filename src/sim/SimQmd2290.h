#pragma once
// One decoder of the QMD2290 on the simulated module: the QMD2281AM1's
// personality with the fourteen registers the program's QMD2290 map sets
// anew (0x05 the clock control, no longer a reset strobe) and an indirect
// port that opens only for the QMD2290's own unlock pair. The four-channel
// model a configured QMD2290 gets (CSimQuadDecoder) holds four of them.
#include "sim/SimDecoderPersonality.h"

#include <memory>

class CSimSlave;
class IClock;

const CSimDecoderPersonality& Qmd2290Personality();

// The four-channel chip: four QMD2290 decoders behind one address.
std::shared_ptr<CSimSlave> MakeSimQmd2290(IClock& clock);
