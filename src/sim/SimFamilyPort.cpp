/*
 * Four direct registers give indirect access to a sparse map of 16-bit words. Writes to the data
 * and address registers only fill latches; a write to the command register runs Access, which
 * moves one word between the data latches and the map. The latches must therefore be set before
 * the command.
 */
#include "sim/SimFamilyPort.h"

namespace {
// The internal page an access code names; -1 for a code that starts nothing.
int PageOf(BYTE code)
{
    switch (code) {
    case 1:
    case 2: return 0x000;
    case 3:
    case 4: return 0x200;
    case 5:
    case 6: return 0x300;
    case 7:
    case 8: return 0x400;
    default: return -1;
    }
}
} // namespace

bool CSimFamilyPort::Handles(BYTE sub) const
{
    return sub == m_layout.dataHigh || sub == m_layout.dataLow || sub == m_layout.address || sub == m_layout.command;
}

void CSimFamilyPort::Write(BYTE sub, BYTE value)
{
    if (sub == m_layout.dataHigh)
        m_high = value;
    else if (sub == m_layout.dataLow)
        m_low = value;
    else if (sub == m_layout.address)
        m_address = value;
    else if (sub == m_layout.command)
        Access(value);
}

BYTE CSimFamilyPort::Read(BYTE sub) const
{
    if (sub == m_layout.dataHigh)
        return m_high;
    if (sub == m_layout.dataLow)
        return m_low;
    if (sub == m_layout.address)
        return m_address;
    return m_command;
}

WORD CSimFamilyPort::Word(WORD address) const
{
    // A word that was neither reset nor written reads as 0.
    const auto it = m_words.find(address);
    return it == m_words.end() ? 0 : it->second;
}

bool CSimFamilyPort::Locked() const
{
    // Without both unlock bytes in the layout the port never locks.
    if (!m_layout.unlockHigh || !m_layout.unlockLow)
        return false;
    const WORD unlock = static_cast<WORD>((*m_layout.unlockHigh << 8) | *m_layout.unlockLow);
    return Word(m_layout.lockAddress) != unlock;
}

void CSimFamilyPort::Access(BYTE code)
{
    m_command = code;
    const int page = PageOf(code);
    if (page < 0)
        return;
    const WORD address = static_cast<WORD>(page + m_address);
    // Odd codes read, even codes write: code 3 with address 0x1F loads word 0x21F into the data
    // latches.
    if (code & 1) {
        const WORD word = Word(address);
        m_high = static_cast<BYTE>(word >> 8);
        m_low = static_cast<BYTE>(word & 0xFF);
        return;
    }
    // The lock word is exempt, or the host could never unlock a locked port.
    if (address != m_layout.lockAddress && Locked()) {
        ++m_refused;
        return;
    }
    m_words[address] = static_cast<WORD>((m_high << 8) | m_low);
}
