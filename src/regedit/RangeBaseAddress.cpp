/*
 * Holds the block lists of the range selector and answers two questions about them: which list
 * suits a device, and which base address a list position stands for. GetRangeList chooses by
 * address mode, family and chip number; GetRangeBaseAddress chooses by family, chip number and the
 * device's wide addressing, then reads the entry through FromList. A position is a plain index
 * into a list, so both functions must agree on the order of the entries for the same chip.
 */
#include "regedit/RangeBaseAddress.h"

#include "device/Device.h"

namespace {

const std::vector<CRangeEntry> k24Bit14 = {
    {"80 0000 - Composite Video Processor", 0x800000},
    {"80 0100 - SECAM Color Demodulation", 0x800100},
    {"80 0200 - Digital Overlay Controls / GPIO", 0x800200},
    {"80 0300 - Output Formatter Control", 0x800300},
    {"80 0400 - Timing Processor", 0x800400},
    {"80 0500 - VBI Data Processor Control", 0x800500},
    {"80 0600 - VDP Line Mode Registers", 0x800600},
    {"80 0700 - VDP VPS Data", 0x800700},
    {"80 0800 - Component Video Processor", 0x800800},
    {"90 1900 - VBI Data FIFO", 0x901900},
    {"90 2000 - VDP Config RAM", 0x902000},
    {"A0 0000 - Analog Front End", 0xA00000},
    {"B0 0000 - Interrupt Control", 0xB00000},
    {"C0 0000 - Power-on-reset / fuse data", 0xC00000},
};

// Differs from the 14-entry list from position 8 on: position 9 is 0x800A00 here but 0x901900
// there, so a position means nothing without its chip.
const std::vector<CRangeEntry> k24Bit16 = {
    {"80 0000 - Composite Video Processor", 0x800000},
    {"80 0100 - SECAM Color Demodulation", 0x800100},
    {"80 0200 - Digital Overlay Controls / GPIO", 0x800200},
    {"80 0300 - Output Formatter Control", 0x800300},
    {"80 0400 - Timing Processor", 0x800400},
    {"80 0500 - VBI Data Processor Control", 0x800500},
    {"80 0600 - VDP Line Mode Registers", 0x800600},
    {"80 0700 - VDP VPS Data", 0x800700},
    {"80 0800 - On-Screen Display", 0x800800},
    {"80 0A00 - 3DYC, 3DNR, SDRAM Control", 0x800A00},
    {"80 0B00 - Time Base Correction", 0x800B00},
    {"90 1900 - VBI Data FIFO", 0x901900},
    {"90 2000 - VDP Config RAM", 0x902000},
    {"A0 0000 - Analog Front End", 0xA00000},
    {"B0 0000 - Interrupt Control", 0xB00000},
    {"C0 0000 - Power-on-reset / fuse data", 0xC00000},
};

// There is no entry for 8000 0200, so position 2 gives 0x80000300; a base can't be computed from
// its position.
const std::vector<CRangeEntry> k32Bit14 = {
    {"8000 0000 - Chroma", 0x80000000},
    {"8000 0100 - SECAM", 0x80000100},
    {"8000 0300 - OFM", 0x80000300},
    {"8000 0400 - Time", 0x80000400},
    {"8000 0500 - VDP", 0x80000500},
    {"8000 0600 - VDP Line Mode", 0x80000600},
    {"8000 0700 - VDP VPS Data", 0x80000700},
    {"8000 0800 - HDP", 0x80000800},
    {"9000 0000 - VDP Config RAM I", 0x90000000},
    {"9000 0100 - VDP Config RAM II", 0x90000100},
    {"9000 0200 - VBI FIFO", 0x90000200},
    {"A000 0000 - AFE", 0xA0000000},
    {"B000 0000 - Interrupts", 0xB0000000},
    {"C000 0000 - Strapping", 0xC0000000},
};

const std::vector<CRangeEntry> kSmall4 = {
    {"Registers:      R0 - R127", 0x000},
    {"Data Memory:   200 -  2FF", 0x200},
    {"H/W Registers: 300 -  3FF", 0x300},
    {"AFE              0 -    9", 0x400},
};

// Copied from kSmall4 when the program starts, so it must stay defined after it. Positions 0 to 2
// mean the same in both lists.
const std::vector<CRangeEntry> kSmall3 = {kSmall4.begin(), kSmall4.begin() + 3};

const std::vector<CRangeEntry> kNone;

// Chip numbers of the decoders with a 16-entry 24-bit list (QMD6650) and
// with a 14-entry one (QMD6634, QMD6637); the QMD2281 line from chip 7 has
// no AFE entry in its small list.
constexpr DWORD kChip24Bit16 = 11;
constexpr DWORD kFirstSmall3Chip = 7;

DWORD FromList(const std::vector<CRangeEntry>& list, int position, DWORD outside)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. Position 4 of the
    // four-entry list is already outside.
    return position >= 0 && static_cast<std::size_t>(position) < list.size()
               ? list[static_cast<std::size_t>(position)].base
               : outside;
}

} // namespace

// The result refers to a list that lives as long as the program; the caller doesn't own it. With
// no match it refers to the empty list, so there is no null case.
const std::vector<CRangeEntry>& GetRangeList(DWORD addrMode, DWORD familyCode, DWORD chipNumber, bool wide)
{
    if (addrMode == 4) {
        // The QMD8804 family first: its chip numbers say nothing of the
        // decoders' lists.
        if (familyCode == kFamilyQMD8804)
            return wide ? k32Bit14 : kNone;
        if (chipNumber == kChip24Bit16)
            return k24Bit16;
        if (chipNumber == 5 || chipNumber == 6)
            return k24Bit14;
        return kNone;
    }
    // Family and wide play no part in this mode: chip 6 gets four entries, chip 7 three.
    if (addrMode == 2)
        return chipNumber < kFirstSmall3Chip ? kSmall4 : kSmall3;
    return kNone;
}

DWORD GetRangeBaseAddress(int position, DWORD /*unused*/, DWORD familyCode, DWORD chipNumber, CDevice* device)
{
    const bool wide = device != nullptr && device->HasWideIndirect();
    if (familyCode == kFamilyVidDec) {
        // Every wide decoder other than chip 11 uses the 14-entry list here, whereas GetRangeList
        // offers that list to chips 5 and 6 only.
        if (wide)
            return FromList(chipNumber == kChip24Bit16 ? k24Bit16 : k24Bit14, position, 0x800000);
        return FromList(kSmall4, position, 0);
    }
    if (familyCode == kFamilyQMD8804)
        return FromList(k32Bit14, position, 0x80000000);
    // Zero is also the base of the first small block, so a caller can't take it as a sign of
    // failure.
    return 0;
}
