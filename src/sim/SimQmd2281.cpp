#include "sim/SimQmd2281.h"

#include "chips/QMD2281Tables.h"
#include "chips/QMD2281Unlock.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>

namespace {

constexpr int kFifoCapacity = 510;
constexpr WORD kAgcGainStep = 0x312;
constexpr WORD kAgcGainStepReset = 0x0020;

BYTE Status1(const CSimVideoState& s)
{
    return static_cast<BYTE>((s.vcr ? 0x01 : 0) | (s.hLock ? 0x02 : 0) | (s.vLock ? 0x04 : 0)
                             | (s.colorLock ? 0x08 : 0) | (s.lostLock ? 0x10 : 0) | (s.lines == 625 ? 0x20 : 0)
                             | (s.weakSignal ? 0x40 : 0));
}

// Copy-protection code in bits 2:0 (the QMD2281 reads two of them), the
// peak-white and colour-killer bits above.
BYTE Status2(const CSimVideoState& s)
{
    return static_cast<BYTE>((s.copyProtection & 0x07) | (s.peakWhite ? 0x10 : 0));
}

// Bits 3:1 the standard code (0 (M)NTSC ...), bit 0 square pixel, bit 7
// the standard flag: the family decodes two codes per standard.
BYTE VideoMode(const CSimVideoState& s)
{
    const int standard = s.standard > 0 ? s.standard : 1;
    return static_cast<BYTE>((s.standardFlag ? 0x80 : 0) | (((standard - 1) * 2) & 0x0F));
}

BYTE LinesHigh(const CSimVideoState& s) { return static_cast<BYTE>((s.lines >> 8) & 0x03); }
BYTE LinesLow(const CSimVideoState& s) { return static_cast<BYTE>(s.lines & 0xFF); }
BYTE IdHigh(const CSimVideoState& s) { return static_cast<BYTE>(s.deviceId >> 8); }
BYTE IdLow(const CSimVideoState& s) { return static_cast<BYTE>(s.deviceId & 0xFF); }
BYTE Rom(const CSimVideoState& s) { return static_cast<BYTE>(s.romVersion); }
BYTE Ram(const CSimVideoState& s) { return static_cast<BYTE>(s.ramVersion); }
BYTE Test(const CSimVideoState& s) { return static_cast<BYTE>(s.testVersion); }
BYTE AgcGain(const CSimVideoState& s) { return static_cast<BYTE>(s.agcGain & 0xFF); }

// Interrupt enables and configurations hold their bits on the chip.
constexpr BYTE kInterruptControls[] = {0x1D, 0x1E, 0xC1, 0xC2};

void Put(std::vector<CSimRegisterDef>& defs, std::span<const CRegMapRow> rows)
{
    for (const CRegMapRow& row : rows) {
        BYTE mask = row.mask;
        if (std::find(std::begin(kInterruptControls), std::end(kInterruptControls), row.sub)
            != std::end(kInterruptControls))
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

CSimDecoderPersonality Build(const char* name, int rom, int ram,
                             std::initializer_list<std::span<const CRegMapRow>> changes)
{
    CSimDecoderPersonality p;
    p.name = name;
    Put(p.registers, qmd2281::Registers());
    for (std::span<const CRegMapRow> rows : changes)
        Put(p.registers, rows);
    p.powerOn.deviceId = 0x2281;
    p.powerOn.romVersion = rom;
    p.powerOn.ramVersion = ram;
    p.live = {{0x80, &IdHigh},    {0x81, &IdLow},    {0x82, &Rom},       {0x83, &Ram},    {0x84, &LinesHigh},
              {0x85, &LinesLow},  {0x88, &Status1},  {0x89, &Status2},   {0x8A, &AgcGain}, {0x8C, &VideoMode}};
    p.interrupts = {{0xC0, -1, 0xC1, 0xC0}, {0x86, -1, 0x1D, 0x1C}, {0xC6, -1, -1, 0xC6}};
    p.fifoData = {0, 0x02};
    p.fifoOverflow = {2, 0x80};
    p.copyProtection = {1, 0x40};
    p.fifo = CSimFifoLayout{0xC7, 0xC9, 0xB0, kFifoCapacity};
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
    static const CSimDecoderPersonality personality = Build("QMD2281", 0x02, 0x10, {});
    return personality;
}

const CSimDecoderPersonality& Qmd2281APersonality()
{
    static const CSimDecoderPersonality personality =
        Build("QMD2281A", 0x03, 0x21, {qmd2281::RegisterChangesA()});
    return personality;
}

const CSimDecoderPersonality& Qmd2281AM1Personality()
{
    static const CSimDecoderPersonality personality = [] {
        CSimDecoderPersonality p =
            Build("QMD2281AM1", 0x04, 0x00, {qmd2281::RegisterChangesA(), qmd2281::RegisterChangesAM1()});
        p.live.push_back({0x33, &Test});
        return p;
    }();
    return personality;
}
