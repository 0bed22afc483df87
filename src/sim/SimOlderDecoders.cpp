#include "sim/SimOlderDecoders.h"

#include "chips/OlderDecoderTables.h"

namespace {

constexpr int kFifoCapacity = 510;

BYTE Status1(const CSimVideoState& s)
{
    return static_cast<BYTE>((s.vcr ? 0x01 : 0) | (s.hLock ? 0x02 : 0) | (s.vLock ? 0x04 : 0)
                             | (s.colorLock ? 0x08 : 0) | (s.lostLock ? 0x10 : 0) | (s.lines == 625 ? 0x20 : 0));
}

// Bits 0-3: two codes per standard (the odd one square pixel), bit 7 the
// standard flag.
BYTE Status5(const CSimVideoState& s)
{
    const int standard = s.standard > 0 ? s.standard : 1;
    return static_cast<BYTE>((s.standardFlag ? 0x80 : 0) | (((standard - 1) * 2) & 0x0F));
}

BYTE LinesHigh(const CSimVideoState& s) { return static_cast<BYTE>((s.lines >> 8) & 0x03); }
BYTE LinesLow(const CSimVideoState& s) { return static_cast<BYTE>(s.lines & 0xFF); }
BYTE Major(const CSimVideoState& s) { return static_cast<BYTE>(s.romVersion); }
BYTE Minor(const CSimVideoState& s) { return static_cast<BYTE>(s.ramVersion); }
BYTE AnalogDie(const CSimVideoState& s) { return static_cast<BYTE>(s.deviceId >> 8); }
BYTE DigitalDie(const CSimVideoState& s) { return static_cast<BYTE>(s.deviceId & 0xFF); }

// Interrupt enables and configurations hold their bits on the chip.
constexpr BYTE kInterruptControls[] = {0x1C, 0x1D, 0x1E, 0xC1, 0xC2};

CSimDecoderPersonality Build(const char* name, const older_decoder::CTraits& traits, WORD id, int major, int minor)
{
    CSimDecoderPersonality p;
    p.name = name;
    for (const CRegMapRow& row : traits.registers) {
        BYTE mask = row.mask;
        for (BYTE sub : kInterruptControls)
            if (row.sub == sub)
                mask = 0xFF;
        p.registers.push_back({row.sub, row.access, mask, row.defaultValue});
    }
    p.powerOn.deviceId = id;
    p.powerOn.romVersion = major;
    p.powerOn.ramVersion = minor;
    p.live = {{0x80, &Major},    {0x81, &Status1},   {0x87, &Minor},     {0x88, &Status5},
              {0x89, &LinesHigh}, {0x8A, &LinesLow}, {0x8B, &AnalogDie}, {0x8C, &DigitalDie}};
    p.interrupts = {{0xC0, -1, 0xC1, 0xC0}, {0x85, -1, 0x1D, 0x1C}};
    p.fifoData = {0, 0x01};
    p.fifoOverflow = {0, 0x02};
    p.fifo = CSimFifoLayout{0xC7, 0xC9, 0xB0, kFifoCapacity};
    p.familyPort = CSimFamilyPortLayout{};
    return p;
}

} // namespace

const CSimDecoderPersonality& Qmd4402Personality()
{
    static const CSimDecoderPersonality personality = Build("QMD4402", older_decoder::Qmd4402(), 0x4402, 1, 2);
    return personality;
}

const CSimDecoderPersonality& Qmd4417Personality()
{
    static const CSimDecoderPersonality personality = Build("QMD4417", older_decoder::Qmd4417(), 0x4417, 1, 3);
    return personality;
}

const CSimDecoderPersonality& Qmd4425Personality()
{
    static const CSimDecoderPersonality personality = Build("QMD4425", older_decoder::Qmd4425(), 0x4425, 2, 1);
    return personality;
}

const CSimDecoderPersonality& Qmd6631Personality()
{
    // Firmware 1.03 passes the chip's silicon check.
    static const CSimDecoderPersonality personality = Build("QMD6631", older_decoder::Qmd6631(), 0x6631, 1, 3);
    return personality;
}
