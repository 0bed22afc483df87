/*
 * Derives a description from the QMD6637's: it copies that object, reworks the register list,
 * replaces two status callbacks, and adds a status byte and an interrupt bank that live in
 * internal memory instead of among the direct registers. The inherited parts must be in place
 * first, because later steps edit them.
 */
#include "sim/SimQmd6650.h"

#include "chips/QMD6650Tables.h"
#include "sim/SimPersonalityParts.h"
#include "sim/SimQmd6637.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kInterruptConfig = 0xB00060;
constexpr BYTE kSiliconBit = 0x02;
constexpr std::uint32_t kDetectedStandard = 0x407D70;
constexpr BYTE kStatus2 = 0x3B;
constexpr BYTE kColorKilled = 0x08;

// Standards 1 to 7, 9 and 10 (progressive 525 and 625) in four bits.
BYTE Qmd6650StandardStatus(const CSimVideoState& s)
{
    // Code 10 needs the fourth bit: with the flag set it reads 0x8A, where a three-bit mask would
    // cut it down to 2.
    return static_cast<BYTE>((s.standardFlag ? 0x80 : 0) | (s.standard & 0x0F));
}

// Status 2 as the QMD6637 has it, and bit 3 set while the colour is killed
// (no subcarrier lock).
BYTE Qmd6650Status2(const CSimVideoState& s)
{
    return static_cast<BYTE>((s.copyProtection & 0x07) | (s.colorLock ? 0 : kColorKilled) |
                             (s.weakSignal ? 0x40 : 0) | (s.hLock ? 0x80 : 0));
}

std::vector<CSimRegisterDef> Qmd6650RegisterDefs(const CSimDecoderPersonality& base)
{
    std::vector<CSimRegisterDef> defs = base.registers;
    const auto removed = qmd6650::RemovedRegisters();
    std::erase_if(defs, [&](const CSimRegisterDef& def) {
        return std::find(removed.begin(), removed.end(), def.sub) != removed.end();
    });
    for (const CRegMapRow& row : qmd6650::RegisterChanges())
        sim_personality::DefineRegister(defs, row);
    for (const CRegMapRow& row : qmd6650::ExtendedRegisters())
        sim_personality::DefineRegister(defs, row);
    // The mask is widened after the rows are in, because DefineRegister overwrites the whole
    // definition and would drop the added bit if it redefined this register later.
    for (CSimRegisterDef& def : defs)
        if (def.sub == kStatus2)
            def.mask |= kColorKilled;
    return defs;
}

CSimDecoderPersonality BuildQmd6650Personality()
{
    CSimDecoderPersonality p = Qmd6637Personality();
    p.name = "QMD6650";
    p.registers = Qmd6650RegisterDefs(p);
    p.powerOn.deviceId = 0x6650;
    p.powerOn.romVersion = 4;
    for (CSimLiveRegister& live : p.live)
        if (live.sub == 0x3F)
            live.value = &Qmd6650StandardStatus;
        else if (live.sub == kStatus2)
            live.value = &Qmd6650Status2;
    p.liveMemory = {{kDetectedStandard, &Qmd6650StandardStatus}};
    // Bank numbers run on from the direct banks to these: two direct banks are inherited, so
    // interrupts.size() is 2 and names the first bank in this list.
    p.memoryInterrupts = {{0xB00069, 0xB0006D, 0xB00065, 0xB00071}};
    // The copy-protection change is interrupt set 1's bit 2.
    p.copyProtection = {static_cast<int>(p.interrupts.size()), 0x04};
    // The host port is dereferenced unchecked because the QMD6634 builder sets it and both copies
    // keep it. Appending preserves the inherited line table fill.
    p.hostPort->resetFill.push_back({kInterruptConfig, {kSiliconBit}});
    return p;
}

} // namespace

const CSimDecoderPersonality& Qmd6650Personality()
{
    static const CSimDecoderPersonality personality = BuildQmd6650Personality();
    return personality;
}
