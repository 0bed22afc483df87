/*
 * Builds the register-level descriptions of three related chips from one recipe: lay down the base
 * register map, overlay change lists in the order given, then add identity, callbacks that compute
 * status from the video state, interrupt banks, FIFO, indirect port and C-RAM. The public
 * accessors differ in name, versions and change lists, and the last adds a live register. Their
 * results sit in function-local statics, built on first call, so the references stay valid while
 * the program runs.
 */
#include "sim/SimQmd2281.h"

#include "chips/QMD2281Tables.h"
#include "chips/QMD2281Unlock.h"
#include "sim/SimPersonalityParts.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>

namespace {

constexpr int kQmd2281FifoCapacity = 510;
constexpr WORD kAgcGainStep = 0x312;
constexpr WORD kAgcGainStepReset = 0x0020;

BYTE Qmd2281Status1(const CSimVideoState& s)
{
    // The flags are ORed in independently: a 625-line signal with all three locks and nothing else
    // set reads 0x02 | 0x04 | 0x08 | 0x20 = 0x2E.
    return static_cast<BYTE>((s.vcr ? 0x01 : 0) | (s.hLock ? 0x02 : 0) | (s.vLock ? 0x04 : 0)
                             | (s.colorLock ? 0x08 : 0) | (s.lostLock ? 0x10 : 0) | (s.lines == 625 ? 0x20 : 0)
                             | (s.weakSignal ? 0x40 : 0));
}

// Copy-protection code in bits 2:0 (the QMD2281 reads two of them), the
// peak-white and colour-killer bits above.
BYTE Qmd2281Status2(const CSimVideoState& s)
{
    return static_cast<BYTE>((s.copyProtection & 0x07) | (s.peakWhite ? 0x10 : 0));
}

// The low eight bits are all that fits here, so a gain of 0x123 reads as 0x23.
BYTE AgcGain(const CSimVideoState& s) { return static_cast<BYTE>(s.agcGain & 0xFF); }

// Interrupt enables and configurations hold their bits on the chip.
constexpr BYTE kQmd2281InterruptControls[] = {0x1D, 0x1E, 0xC1, 0xC2};

// A row replaces the whole definition of its register, mask and reset value included, so later
// rows win and an address keeps a single entry. Unlike DefineRegister, this passes the row's
// access value through unchanged.
void PutQmd2281Rows(std::vector<CSimRegisterDef>& defs, std::span<const CRegMapRow> rows)
{
    for (const CRegMapRow& row : rows) {
        BYTE mask = row.mask;
        if (std::find(std::begin(kQmd2281InterruptControls), std::end(kQmd2281InterruptControls), row.sub)
            != std::end(kQmd2281InterruptControls))
            mask = 0xFF;
        const CSimRegisterDef def{row.sub, row.access, mask, row.defaultValue};
        auto existing =
            std::find_if(defs.begin(), defs.end(), [&](const CSimRegisterDef& d) { return d.sub == row.sub; });
        if (existing != defs.end())
            *existing = def;
        else
            defs.push_back(def);
    }
}

CSimDecoderPersonality BuildQmd2281Personality(const char* name, int rom, int ram,
                                               std::initializer_list<std::span<const CRegMapRow>> changes)
{
    CSimDecoderPersonality p;
    p.name = name;
    PutQmd2281Rows(p.registers, qmd2281::Registers());
    for (std::span<const CRegMapRow> rows : changes)
        PutQmd2281Rows(p.registers, rows);
    p.powerOn.deviceId = 0x2281;
    p.powerOn.romVersion = rom;
    p.powerOn.ramVersion = ram;
    p.live = {{0x80, &sim_personality::DeviceIdHigh},
              {0x81, &sim_personality::DeviceIdLow},
              {0x82, &sim_personality::RomVersion},
              {0x83, &sim_personality::RamVersion},
              {0x84, &sim_personality::LineCountHighBits},
              {0x85, &sim_personality::LineCountLow},
              {0x88, &Qmd2281Status1},
              {0x89, &Qmd2281Status2},
              {0x8A, &AgcGain},
              {0x8C, &sim_personality::StandardCodePair}};
    // The pairs below refer to these banks by position, counted from 0: {0, 0x02} is bit 1 of
    // 0xC0, {1, 0x40} bit 6 of 0x86 and {2, 0x80} bit 7 of 0xC6. Reordering the banks means
    // renumbering the pairs.
    p.interrupts = {{0xC0, -1, 0xC1, 0xC0}, {0x86, -1, 0x1D, 0x1C}, {0xC6, -1, -1, 0xC6}};
    p.fifoData = {0, 0x02};
    p.fifoOverflow = {2, 0x80};
    p.copyProtection = {1, 0x40};
    p.fifo = CSimFifoLayout{0xC7, 0xC9, 0xB0, kQmd2281FifoCapacity};
    CSimFamilyPortLayout port;
    port.unlockHigh = kQMD2281UnlockByte1;
    port.unlockLow = kQMD2281UnlockByte2;
    port.resetWords = {{kAgcGainStep, kAgcGainStepReset}};
    p.familyPort = port;
    p.cram = CSimCRamLayout{};
    return p;
}

} // namespace

const CSimDecoderPersonality& Qmd2281Personality()
{
    static const CSimDecoderPersonality personality = BuildQmd2281Personality("QMD2281", 0x02, 0x10, {});
    return personality;
}

const CSimDecoderPersonality& Qmd2281APersonality()
{
    static const CSimDecoderPersonality personality =
        BuildQmd2281Personality("QMD2281A", 0x03, 0x21, {qmd2281::RegisterChangesA()});
    return personality;
}

const CSimDecoderPersonality& Qmd2281AM1Personality()
{
    // The lambda finishes the object before it becomes const. The A changes go first, so an AM1
    // row for the same register overrides them.
    static const CSimDecoderPersonality personality = [] {
        CSimDecoderPersonality p =
            BuildQmd2281Personality("QMD2281AM1", 0x04, 0x00,
                                    {qmd2281::RegisterChangesA(), qmd2281::RegisterChangesAM1()});
        p.live.push_back({0x33, &sim_personality::TestVersion});
        return p;
    }();
    return personality;
}
