#include "sim/SimQmd6634.h"

#include "chips/QMD6634Tables.h"
#include "sim/SimPersonalityParts.h"

#include <algorithm>
#include <iterator>

namespace {

// Which registers exist, the bits they have and their reset values are the
// chip's register map, as the program has it. What the chip does with them
// is the model's own: the registers the chip fills itself (read only to the
// host, whatever a map says), the strobes, which act when written and hold
// nothing, and the few bits it has whatever the map's masks say.
constexpr BYTE kChipFilled[] = {0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x70,
                                0x71, 0x80, 0x81, 0x82, 0x9A, 0x9B, 0xBC, 0xF0, 0xF1, 0xF2, 0xF3};
constexpr BYTE kStrobes[] = {0x39, 0xBF, 0xF6, 0xF7};
// Bits the chip has whatever the masks of the map say: fields of its own
// lie there (16 on 0x03, 428 on 0x06, the four RTC "Inverted" bits 546 to
// 549 on 0x31, 435 on 0x74), and its page logic writes them.
struct CMoreBits {
    BYTE sub;
    BYTE bits;
};
constexpr CMoreBits kMoreBits[] = {{0x03, 0x04}, {0x06, 0x20}, {0x31, 0xF0}, {0x74, 0x40}};

BYTE ExistingBits(const CRegMapRow& row)
{
    BYTE bits = row.mask;
    for (const CMoreBits& more : kMoreBits)
        if (more.sub == row.sub)
            bits = static_cast<BYTE>(bits | more.bits);
    return bits;
}
constexpr BYTE kReadOnlyAccess = 0x02;
constexpr BYTE kWritableAccess = 0x03;

// Internal addresses behind the host port.
constexpr std::uint32_t kRomSize = 40960;
constexpr std::uint32_t kPatchBase = 0x400000;
constexpr std::uint32_t kPatchSize = 0x10000;
constexpr std::uint32_t kVbiDataFirst = 0x80051C; // closed caption, WSS, VITC
constexpr std::uint32_t kVbiDataLast = 0x800534;
constexpr std::uint32_t kLineTable = 0x800600; // nine pairs of line address and mode
constexpr int kLineTablePairs = 9;
constexpr std::uint32_t kVpsFirst = 0x800700;
constexpr std::uint32_t kVpsLast = 0x80070C;
constexpr std::uint32_t kSliceLevel = 0x90205C;
constexpr std::uint32_t kHostAccess = 0xB00060;
constexpr std::uint32_t kCommand = 0xB00063;

constexpr int kQmd6634FifoCapacity = 510; // what the 8-bit word count can state

// Standards whose chroma alternates from line to line: the PAL variants.
bool IsLineAlternating(int standard)
{
    return standard == 2 || standard == 3 || standard == 4 || standard == 7;
}

BYTE Qmd6634Status1(const CSimVideoState& s)
{
    return static_cast<BYTE>((s.vcr ? 0x01 : 0) | (s.hLock ? 0x02 : 0) | (s.vLock ? 0x04 : 0)
                             | (s.colorLock ? 0x08 : 0) | (s.lostLock ? 0x10 : 0) | (s.lines == 625 ? 0x20 : 0)
                             | (IsLineAlternating(s.standard) ? 0x40 : 0) | (s.peakWhite ? 0x80 : 0));
}

BYTE Qmd6634Status2(const CSimVideoState& s)
{
    return static_cast<BYTE>((s.copyProtection & 0x07) | (s.weakSignal ? 0x40 : 0));
}

BYTE Qmd6634StandardStatus(const CSimVideoState& s)
{
    return static_cast<BYTE>((s.standardFlag ? 0x80 : 0) | (s.standard & 0x07));
}

// The whole high byte of the line count.
BYTE Qmd6634LinesHigh(const CSimVideoState& s) { return static_cast<BYTE>(s.lines >> 8); }
BYTE BackEndGain(const CSimVideoState& s) { return static_cast<BYTE>(s.agcBackEnd); }

WORD LineCountWord(const CSimVideoState& s) { return static_cast<WORD>(s.lines); }
// Fine gain in bits 0-11, coarse gain in bits 12-15.
WORD AgcWord(const CSimVideoState& s)
{
    return static_cast<WORD>(((s.agcCoarse & 0x0F) << 12) | (s.agcGain & 0x0FFF));
}
WORD NoiseWord(const CSimVideoState& s) { return static_cast<WORD>(s.noise); }

CSimDecoderPersonality BuildQmd6634Personality()
{
    CSimDecoderPersonality p;
    p.name = "QMD6634";
    p.registers = Qmd6634Registers();
    p.powerOn.deviceId = 0x6634;
    p.powerOn.romVersion = 5;
    p.powerOn.ramVersion = 1;
    p.powerOn.testVersion = 0;
    p.live = {
        {0x3A, &Qmd6634Status1},
        {0x3B, &Qmd6634Status2},
        {0x3F, &Qmd6634StandardStatus},
        {0x42, &sim_personality::LineCountLow},
        {0x43, &Qmd6634LinesHigh},
        {0x44, &BackEndGain},
        {0x70, &sim_personality::RomVersion},
        {0x71, &sim_personality::RamVersion},
        {0x80, &sim_personality::DeviceIdHigh},
        {0x81, &sim_personality::DeviceIdLow},
        {0x82, &sim_personality::TestVersion},
    };
    p.clearLostLock = 0x39;
    p.capture = 0x97;
    p.captureBit = 0x01;
    p.latched = {{0x9A, 0x9B, &LineCountWord}, {0x3C, 0x3D, &AgcWord}, {0x64, 0x65, &NoiseWord}};
    p.interrupts = {{0xF0, 0xF2, 0xF4, 0xF6}, {0xF1, 0xF3, 0xF5, 0xF7}};
    p.fifoData = {0, 0x01};
    p.fifoOverflow = {1, 0x01};
    p.copyProtection = {1, 0x04};
    p.fifo = CSimFifoLayout{0xBC, 0xBF, 0xE2, kQmd6634FifoCapacity};
    p.vbi = CSimVbiInputs{kSliceLevel, 0xAD, 0xC1};

    CSimHostPortLayout host;
    host.romSize = kRomSize;
    host.patchBase = kPatchBase;
    host.patchSize = kPatchSize;
    host.hostAccess = kHostAccess;
    host.command = kCommand;
    host.readOnly = {{kVbiDataFirst, kVbiDataLast}, {kVpsFirst, kVpsLast}};
    std::vector<BYTE> lineTable;
    for (int pair = 0; pair < kLineTablePairs; ++pair) {
        lineTable.push_back(0x00); // line address
        lineTable.push_back(0xFF); // line mode: nothing sliced
    }
    host.resetFill = {{kLineTable, lineTable}};
    p.hostPort = host;
    return p;
}

} // namespace

const CSimDecoderPersonality& Qmd6634Personality()
{
    static const CSimDecoderPersonality personality = BuildQmd6634Personality();
    return personality;
}

const std::vector<CSimRegisterDef>& Qmd6634Registers()
{
    static const std::vector<CSimRegisterDef> registers = [] {
        std::vector<CSimRegisterDef> defs;
        for (const CRegMapRow& row : qmd6634::RegisterMap()) {
            const bool filled = std::find(std::begin(kChipFilled), std::end(kChipFilled), row.sub)
                                != std::end(kChipFilled);
            const bool strobe = std::find(std::begin(kStrobes), std::end(kStrobes), row.sub) != std::end(kStrobes);
            defs.push_back({row.sub, filled ? kReadOnlyAccess : kWritableAccess, strobe ? BYTE{0} : ExistingBits(row),
                            row.defaultValue});
        }
        return defs;
    }();
    return registers;
}
