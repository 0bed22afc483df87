#pragma once
// The QMD8804 on the simulated module. Its direct registers are a register
// file; its host port reaches a sparse internal memory at any 32-bit
// address: the address latch at 0x08-0x0B (low byte first), one byte at
// 0x00, a block through 0x01 with the address moving on after each byte,
// and the VBI FIFO at 0x03. The chip id at 0xA0000034-0xA0000037 is read
// only.
//
// A source of the set standard hangs on its input: the horizontal and
// vertical locks come a settling time after power-up (or after the
// standard is changed), the colour lock after the same time again; Status
// 5 reports the standard once the vertical lock is there, and the vertical
// count follows it. The VBI FIFO takes the records the VBI source slices,
// one field of virtual time after another (50 Hz at 625 lines, else 59.94
// Hz), from the start of each field; it reports what it holds in words at
// 0xF6. Once a record no longer fits into its 510 bytes the FIFO is full:
// it raises the overflow bit (0x20 bit 0) and takes nothing more. A write
// to 0xF8 empties it and clears the bit; filling starts again with the
// field that begins then.
#include "sim/SimRegisterChip.h"
#include "sim/SimVbiSource.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>

class IClock;

class CSimQmd8804 : public CSimRegisterChip {
public:
    static constexpr DWORD kChipId = 0x12345; // as the 30-bit chip id field reads it
    static constexpr DWORD kChipIdAddress = 0xA0000034;
    static constexpr std::chrono::milliseconds kSettling{200};

    // Status 5 codes of the standards the source can send.
    static constexpr BYTE kNtsc = 0x01;
    static constexpr BYTE kPal = 0x03;

    explicit CSimQmd8804(IClock& clock);

    // Internal memory, not over the bus (0 where nothing was written).
    BYTE Memory(DWORD address) const;
    void SetMemory(DWORD address, BYTE value) { m_memory[address] = value; }
    DWORD Latch() const { return m_latch; }

    // The source switches to another standard now; the locks start again.
    void SetStandard(BYTE statusCode);
    static constexpr std::size_t kFifoSize = 510; // 255 words: what 0xF6 can count
    // The FIFO's contents now.
    const std::deque<BYTE>& Fifo() const { return m_fifo; }

private:
    void OnHostWrite(BYTE sub, BYTE value);
    std::optional<BYTE> OnHostRead(BYTE sub);
    std::chrono::nanoseconds SinceLockStart() const;
    void Reset();
    // Takes the records of every field begun by now.
    void Fill();

    IClock& m_clock;
    std::map<DWORD, BYTE> m_memory;
    DWORD m_latch = 0;
    BYTE m_standard = kNtsc;
    std::chrono::steady_clock::time_point m_lockStart;
    CSimVbiSource m_source;
    std::deque<BYTE> m_fifo;
    bool m_overflow = false;
    std::chrono::steady_clock::time_point m_nextField;
    int m_field = 1;
};
