/*
 * Derives a description from the QMD6634's by copying it and then changing the name, register
 * list, identity, ROM version and one status callback; whatever is not overwritten, such as the
 * host port and FIFO layout, carries over.
 */
#include "sim/SimQmd6637.h"

#include "chips/QMD6637Tables.h"
#include "sim/SimPersonalityParts.h"
#include "sim/SimQmd6634.h"

#include <algorithm>

namespace {

// Status 2 as the QMD6634 has it, with the signal-present bit 7 (a signal
// is present while the horizontal sync is locked).
BYTE Qmd6637Status2(const CSimVideoState& s)
{
    return static_cast<BYTE>((s.copyProtection & 0x07) | (s.weakSignal ? 0x40 : 0) | (s.hLock ? 0x80 : 0));
}

std::vector<CSimRegisterDef> Qmd6637RegisterDefs()
{
    std::vector<CSimRegisterDef> defs = Qmd6634Registers();
    const auto removed = qmd6637::RemovedRegisters();
    // Removal comes before the changes, so a register named in both lists ends up defined by its
    // change row instead of missing.
    std::erase_if(defs, [&](const CSimRegisterDef& def) {
        return std::find(removed.begin(), removed.end(), def.sub) != removed.end();
    });
    for (const CRegMapRow& row : qmd6637::RegisterChanges())
        sim_personality::DefineRegister(defs, row);
    return defs;
}

CSimDecoderPersonality BuildQmd6637Personality()
{
    CSimDecoderPersonality p = Qmd6634Personality();
    p.name = "QMD6637";
    p.registers = Qmd6637RegisterDefs();
    p.powerOn.deviceId = 0x6637;
    p.powerOn.romVersion = 4;
    // The callback is swapped in the existing entry, since appending another for 0x3B would leave
    // two entries for one register.
    for (CSimLiveRegister& live : p.live)
        if (live.sub == 0x3B)
            live.value = &Qmd6637Status2;
    return p;
}

} // namespace

const CSimDecoderPersonality& Qmd6637Personality()
{
    static const CSimDecoderPersonality personality = BuildQmd6637Personality();
    return personality;
}
