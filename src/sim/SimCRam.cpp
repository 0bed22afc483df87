/*
 * Models a small RAM reached through an address pair and a data register. Read and Write treat
 * every sub-address other than the two address halves as data, so callers must ask Handles first.
 * The guard registers decide whether data gets through.
 */
#include "sim/SimCRam.h"

bool CSimCRam::Handles(BYTE sub) const
{
    return sub == m_layout.data || sub == m_layout.addressLow || sub == m_layout.addressHigh;
}

bool CSimCRam::Open(const std::array<BYTE, 256>& regs) const
{
    for (int i = 0; i < m_layout.guardCount; ++i)
        if (regs[static_cast<std::size_t>(m_layout.guardFirst + i)] != 0xFF)
            return false;
    return true;
}

BYTE CSimCRam::Garbage()
{
    // The seed is fixed, so the same sequence of blocked reads gives the same bytes in every run.
    m_noise = m_noise * 1103515245u + 12345u;
    return static_cast<BYTE>(m_noise >> 16);
}

void CSimCRam::Write(BYTE sub, BYTE value, const std::array<BYTE, 256>& regs)
{
    if (sub == m_layout.addressLow) {
        m_address = (m_address & 0x100) | value;
        return;
    }
    if (sub == m_layout.addressHigh) {
        m_address = (m_address & 0xFF) | ((value & 0x01) << 8);
        return;
    }
    if (Open(regs))
        m_bytes[static_cast<std::size_t>(m_address)] = value;
    else
        ++m_refused;
    // The address advances even after a refused write, and 511 wraps to 0.
    m_address = (m_address + 1) % kBytes;
}

BYTE CSimCRam::Read(BYTE sub, bool sideEffects, const std::array<BYTE, 256>& regs)
{
    if (sub == m_layout.addressLow)
        return static_cast<BYTE>(m_address & 0xFF);
    if (sub == m_layout.addressHigh)
        return static_cast<BYTE>(m_address >> 8);
    // A read without side effects shows the stored byte even when the guard is closed, and leaves
    // address and noise alone.
    if (!sideEffects)
        return m_bytes[static_cast<std::size_t>(m_address)];
    const BYTE value = Open(regs) ? m_bytes[static_cast<std::size_t>(m_address)] : Garbage();
    m_address = (m_address + 1) % kBytes;
    return value;
}

void CSimCRam::SetBytes(int address, const std::vector<BYTE>& bytes)
{
    for (BYTE b : bytes)
        m_bytes[static_cast<std::size_t>(address++ % kBytes)] = b;
}
