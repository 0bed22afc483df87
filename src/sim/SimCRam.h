#pragma once
// The VBI data processor's configuration RAM of the QMD2281 line, reached
// through three direct registers: the address (bits 7:0 and bit 8) and a
// data register that moves one byte and advances the address after each.
// The RAM answers only while the chip's line-mode registers all hold 0xFF
// (the data processor idle): otherwise writes go nowhere and reads give
// whatever the data processor is driving, here a pseudo-random byte.
#include "platform/WinTypes.h"

#include <array>
#include <cstdint>
#include <vector>

struct CSimCRamLayout {
    BYTE data = 0xC3;
    BYTE addressLow = 0xC4;
    BYTE addressHigh = 0xC5;
    BYTE guardFirst = 0xD0; // the line-mode registers that must hold 0xFF
    int guardCount = 45;
};

class CSimCRam {
public:
    static constexpr int kBytes = 512;

    explicit CSimCRam(const CSimCRamLayout& layout) : m_layout(layout) {}

    bool Handles(BYTE sub) const;
    bool HoldsPointer(BYTE sub) const { return sub == m_layout.data; }
    // `regs` are the chip's direct registers, for the line-mode guard.
    void Write(BYTE sub, BYTE value, const std::array<BYTE, 256>& regs);
    BYTE Read(BYTE sub, bool sideEffects, const std::array<BYTE, 256>& regs);

    int Address() const { return m_address; }
    BYTE Byte(int address) const { return m_bytes[static_cast<std::size_t>(address % kBytes)]; }
    void SetBytes(int address, const std::vector<BYTE>& bytes);
    // Writes that went nowhere because the guard was not in place.
    int RefusedWrites() const { return m_refused; }

private:
    bool Open(const std::array<BYTE, 256>& regs) const;
    BYTE Garbage();

    CSimCRamLayout m_layout;
    std::array<BYTE, kBytes> m_bytes{};
    int m_address = 0;
    int m_refused = 0;
    std::uint32_t m_noise = 0x2281A5u;
};
