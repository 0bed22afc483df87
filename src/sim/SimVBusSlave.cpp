/*
 * Passes bus bytes at an 8-bit pointer to a host port that holds the memory. Sub-addresses the
 * port does not handle are acknowledged, ignore writes and read 0. The pointer stays on data
 * registers and advances elsewhere, so one burst can set all address bytes.
 */
#include "sim/SimVBusSlave.h"

namespace {
CSimHostPortLayout VBusLayout()
{
    CSimHostPortLayout layout;
    // No command byte: the VBUS is memory only.
    layout.command = 0xFFFFFFFF;
    return layout;
}
} // namespace

CSimVBusSlave::CSimVBusSlave() : m_port(VBusLayout()) {}

std::vector<BYTE> CSimVBusSlave::PeekMemory(std::uint32_t address, std::size_t count) const
{
    return m_port.Peek(address, count);
}

void CSimVBusSlave::PokeMemory(std::uint32_t address, const std::vector<BYTE>& bytes)
{
    m_port.Poke(address, bytes);
}

bool CSimVBusSlave::OnAddress(bool)
{
    return true;
}

bool CSimVBusSlave::OnWrite(BYTE value, int index)
{
    if (index == 0) {
        m_pointer = value;
        return true;
    }
    // Only data register bytes count down: with 2, two bytes pass and the third is refused,
    // leaving -1, which disarms it.
    if (m_port.HoldsPointer(m_pointer) && m_nackData >= 0 && m_nackData-- == 0)
        return false;
    if (m_port.Handles(m_pointer))
        m_port.Write(m_pointer, value);
    if (!m_port.HoldsPointer(m_pointer))
        ++m_pointer;
    return true;
}

BYTE CSimVBusSlave::OnRead()
{
    const BYTE value = m_port.Handles(m_pointer) ? m_port.Read(m_pointer) : BYTE{0};
    if (!m_port.HoldsPointer(m_pointer))
        ++m_pointer;
    return value;
}
