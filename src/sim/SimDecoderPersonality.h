#pragma once
// What makes one decoder chip differ from another on the simulated module:
// its direct registers (reset values, existing bits, read-only and strobe
// registers), its identity and versions, where its status, FIFO and
// interrupt registers sit and how it encodes its status, and whether it has
// the 24-bit host port or the 16-bit family port. CSimDecoder is the
// behaviour they share; a later chip adds only its personality.
#include "sim/SimCRam.h"
#include "sim/SimVideoSignal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One direct register as the chip's map gives it: access 2 read-only,
// 3 read-write, 0x83 read-write (flagged); mask the bits that exist. A
// writable register without bits (mask 0) is a strobe: writing it acts and
// it reads 0. Sub-addresses the map leaves out ignore writes.
struct CSimRegisterDef {
    BYTE sub;
    BYTE access;
    BYTE mask;
    BYTE resetValue;
};

// A register that reads the input state as the chip encodes it.
struct CSimLiveRegister {
    BYTE sub;
    BYTE (*value)(const CSimVideoState& state);
};

// A pair of registers that a status request fills from the input state:
// the low byte of the word to lsb, the high byte to msb (under msb's mask).
struct CSimLatchedPair {
    BYTE lsb;
    BYTE msb;
    WORD (*word)(const CSimVideoState& state);
};

// A bank of interrupt bits: raw status, status (raw and mask, or -1 for
// none), mask (or -1) and the clear register (write 1 to clear; it may be
// the raw register itself).
struct CSimInterruptBank {
    BYTE raw;
    int status;
    int mask;
    BYTE clear;
};

// One interrupt bit: bank index and bit value.
struct CSimInterruptBit {
    int bank = -1; // -1: the chip has no such interrupt
    BYTE bit = 0;
};

// The VBI FIFO's registers: word count (16-bit words), reset (any write
// empties the FIFO) and the data port, which pops one byte per read and
// holds the sub-address pointer.
struct CSimFifoLayout {
    BYTE count;
    BYTE reset;
    BYTE data;
    int capacity; // bytes the FIFO holds
};

// A range of internal addresses.
struct CSimMemoryRange {
    std::uint32_t first;
    std::uint32_t last;
};

// Initial content of internal memory.
struct CSimMemoryFill {
    std::uint32_t address;
    std::vector<BYTE> bytes;
};

// The 24-bit host port: three address registers (bits 0-7, 8-15, 16-23), a
// data register for single bytes and a burst data register after which the
// internal address advances. Both data registers hold the sub-address
// pointer.
struct CSimHostPortLayout {
    BYTE addressLow = 0xE8;
    BYTE addressMid = 0xE9;
    BYTE addressHigh = 0xEA;
    BYTE data = 0xE0;
    BYTE burstData = 0xE1;
    std::uint32_t romSize = 0;             // read-only code memory from address 0
    std::uint32_t patchBase = 0;           // patch memory, written by the host
    std::uint32_t patchSize = 0;
    std::uint32_t hostAccess = 0;          // bit 0: the host holds the chip's memory
    std::uint32_t command = 0;             // 0x04 starts the patch-code CRC test
    std::vector<CSimMemoryRange> readOnly; // areas the chip fills (VBI data ...)
    std::vector<CSimMemoryFill> resetFill; // memory that does not reset to 0
};

// The family's 16-bit indirect port: data high and low bytes, the low byte
// of the internal address, and the access code whose write starts the
// access (odd reads, even writes; 1/2 page 0, 3/4 page 0x200, 5/6 page
// 0x300, 7/8 page 0x400). The word at lockAddress is the lock: unless it
// holds the unlock pair, writes to other words are ignored. A chip without
// an unlock pair is never locked.
struct CSimFamilyPortLayout {
    BYTE dataHigh = 0x21;
    BYTE dataLow = 0x22;
    BYTE address = 0x23;
    BYTE command = 0x24;
    WORD lockAddress = 0x2FF;
    std::optional<BYTE> unlockHigh;
    std::optional<BYTE> unlockLow;
    // Internal words that do not reset to 0: (address, word).
    std::vector<std::pair<WORD, WORD>> resetWords;
};

// Where the VBI data processor's inputs are: the slice level in internal
// memory, the VDP offset register, and the line-interrupt register whose
// bit 7 (field 1) and bit 6 (field 2) raise the data interrupt each field.
struct CSimVbiInputs {
    std::uint32_t sliceLevel;
    BYTE vdpOffset;
    BYTE lineInterrupt;
};

struct CSimDecoderPersonality {
    std::string name;
    std::vector<CSimRegisterDef> registers;
    CSimVideoState powerOn; // identity and versions included
    std::vector<CSimLiveRegister> live;
    int clearLostLock = -1; // strobe that clears the lost-lock flag
    // Status request: writing `captureBit` to `capture` latches the pairs;
    // the bit reads back set for the chip's busy reads, then clears.
    int capture = -1;
    BYTE captureBit = 0x01;
    std::vector<CSimLatchedPair> latched;
    std::vector<CSimInterruptBank> interrupts;
    CSimInterruptBit fifoData;       // raised when a record enters the FIFO
    CSimInterruptBit fifoOverflow;   // raised when a record is dropped
    CSimInterruptBit copyProtection; // raised when the copy-protection code changes
    std::optional<CSimFifoLayout> fifo;
    std::optional<CSimVbiInputs> vbi;
    std::optional<CSimHostPortLayout> hostPort;
    std::optional<CSimFamilyPortLayout> familyPort;
    std::optional<CSimCRamLayout> cram;
};
