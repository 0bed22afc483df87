/*
 * Describes four older decoders as personality data. BuildOlderDecoderPersonality copies a chip's
 * register table and adds what the four have in common: live registers and the interrupt, FIFO and
 * port layouts. Each public function supplies the name, table, id and versions and hands out one
 * lasting object.
 */
#include "sim/SimOlderDecoders.h"

#include "chips/OlderDecoderTables.h"
#include "sim/SimPersonalityParts.h"

namespace {

constexpr int kOlderDecoderFifoCapacity = 510;

// All three locks on a 625-line signal, with no VCR and no lost lock, give 0x2E.
BYTE OlderDecoderStatus1(const CSimVideoState& s)
{
    return static_cast<BYTE>((s.vcr ? 0x01 : 0) | (s.hLock ? 0x02 : 0) | (s.vLock ? 0x04 : 0)
                             | (s.colorLock ? 0x08 : 0) | (s.lostLock ? 0x10 : 0) | (s.lines == 625 ? 0x20 : 0));
}

// Interrupt enables and configurations hold their bits on the chip.
constexpr BYTE kOlderDecoderInterruptControls[] = {0x1C, 0x1D, 0x1E, 0xC1, 0xC2};

CSimDecoderPersonality BuildOlderDecoderPersonality(const char* name, const older_decoder::CTraits& traits, WORD id,
                                                    int major, int minor)
{
    CSimDecoderPersonality p;
    p.name = name;
    for (const CRegMapRow& row : traits.registers) {
        // The table's mask holds except for the interrupt controls: a row at 0x1D gets 0xFF
        // whatever the table says.
        BYTE mask = row.mask;
        for (BYTE sub : kOlderDecoderInterruptControls)
            if (row.sub == sub)
                mask = 0xFF;
        p.registers.push_back({row.sub, row.access, mask, row.defaultValue});
    }
    p.powerOn.deviceId = id;
    p.powerOn.romVersion = major;
    p.powerOn.ramVersion = minor;
    // These sub-addresses are tied to functions of the video state rather than to a table value
    // alone; 0x81, for one, is worked out by OlderDecoderStatus1.
    p.live = {{0x80, &sim_personality::RomVersion},
              {0x81, &OlderDecoderStatus1},
              {0x87, &sim_personality::RamVersion},
              {0x88, &sim_personality::StandardCodePair},
              {0x89, &sim_personality::LineCountHighBits},
              {0x8A, &sim_personality::LineCountLow},
              {0x8B, &sim_personality::DeviceIdHigh},
              {0x8C, &sim_personality::DeviceIdLow}};
    p.interrupts = {{0xC0, -1, 0xC1, 0xC0}, {0x85, -1, 0x1D, 0x1C}};
    p.fifoData = {0, 0x01};
    p.fifoOverflow = {0, 0x02};
    p.fifo = CSimFifoLayout{0xC7, 0xC9, 0xB0, kOlderDecoderFifoCapacity};
    p.familyPort = CSimFamilyPortLayout{};
    return p;
}

} // namespace

const CSimDecoderPersonality& Qmd4402Personality()
{
    // Built once, on the first call, even with several threads calling, and kept until the program
    // ends, so callers may hold the reference.
    static const CSimDecoderPersonality personality =
        BuildOlderDecoderPersonality("QMD4402", older_decoder::Qmd4402(), 0x4402, 1, 2);
    return personality;
}

const CSimDecoderPersonality& Qmd4417Personality()
{
    static const CSimDecoderPersonality personality =
        BuildOlderDecoderPersonality("QMD4417", older_decoder::Qmd4417(), 0x4417, 1, 3);
    return personality;
}

const CSimDecoderPersonality& Qmd4425Personality()
{
    static const CSimDecoderPersonality personality =
        BuildOlderDecoderPersonality("QMD4425", older_decoder::Qmd4425(), 0x4425, 2, 1);
    return personality;
}

const CSimDecoderPersonality& Qmd6631Personality()
{
    // Firmware 1.03 passes the chip's silicon check.
    static const CSimDecoderPersonality personality =
        BuildOlderDecoderPersonality("QMD6631", older_decoder::Qmd6631(), 0x6631, 1, 3);
    return personality;
}
