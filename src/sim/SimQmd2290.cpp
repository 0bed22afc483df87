/*
 * Derives one channel's description from the QMD2281AM1's by overlaying register rows and swapping
 * the unlock pair, then hands a quad decoder a maker for such channels, which all use one shared
 * personality.
 */
#include "sim/SimQmd2290.h"

#include "chips/QMD2281Unlock.h"
#include "chips/QMD2290Tables.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd2281.h"
#include "sim/SimQuadDecoder.h"

#include <algorithm>

namespace {

CSimDecoderPersonality Build()
{
    // This is a copy, so the edits below leave the shared QMD2281AM1 object as it was.
    CSimDecoderPersonality p = Qmd2281AM1Personality();
    p.name = "QMD2290";
    for (const CRegMapRow& row : qmd2290::RegisterChanges()) {
        const CSimRegisterDef def{row.sub, row.access, row.mask, row.defaultValue};
        auto existing = std::find_if(p.registers.begin(), p.registers.end(),
                                     [&](const CSimRegisterDef& d) { return d.sub == row.sub; });
        if (existing != p.registers.end())
            *existing = def;
        else
            p.registers.push_back(def);
    }
    if (p.familyPort) {
        p.familyPort->unlockHigh = kQMD2290UnlockByte1;
        p.familyPort->unlockLow = kQMD2290UnlockByte2;
    }
    return p;
}

} // namespace

const CSimDecoderPersonality& Qmd2290Personality()
{
    static const CSimDecoderPersonality personality = Build();
    return personality;
}

std::shared_ptr<CSimSlave> MakeSimQmd2290(IClock& clock)
{
    // The maker holds the clock by reference, so the clock must outlive any call to it.
    return std::make_shared<CSimQuadDecoder>(
        [&clock] { return std::make_shared<CSimDecoder>(Qmd2290Personality(), clock); });
}
