/*
 * Turns bus bytes into register accesses: OnWrite and OnRead work at the pointer through Store and
 * Load, then Advance moves it. Store calls the write hook last, so a hook can still replace the
 * stored byte through SetRegister. Load asks the read hook first, then the script, then the
 * register.
 */
#include "sim/SimRegisterChip.h"

CSimRegisterChip::CSimRegisterChip()
{
    m_writeMask.fill(0xFF);
}

void CSimRegisterChip::ScriptReads(BYTE sub, std::vector<BYTE> values)
{
    m_scripts[sub].assign(values.begin(), values.end());
}

void CSimRegisterChip::Store(BYTE sub, BYTE value)
{
    m_writes.emplace_back(sub, value);
    const BYTE mask = m_writeMask[sub];
    // Bits outside the mask keep their old value: 0xF0 with mask 0x0F and 0x35 written gives 0xF5.
    BYTE stored = static_cast<BYTE>((m_regs[sub] & ~mask) | (value & mask));
    stored = static_cast<BYTE>(stored & ~m_selfClearing[sub]);
    m_regs[sub] = stored;
    if (m_writeHook)
        m_writeHook(sub, value);
}

BYTE CSimRegisterChip::Load(BYTE sub)
{
    if (m_readHook) {
        // A value from the hook leaves the script unconsumed.
        if (const std::optional<BYTE> value = m_readHook(sub))
            return *value;
    }
    std::deque<BYTE>& script = m_scripts[sub];
    if (!script.empty()) {
        const BYTE value = script.front();
        script.pop_front();
        return value;
    }
    return m_regs[sub];
}

void CSimRegisterChip::Advance()
{
    if (!m_holdsPointer[m_pointer])
        m_pointer = static_cast<BYTE>(m_pointer + 1);
}

bool CSimRegisterChip::OnAddress(bool)
{
    return true;
}

bool CSimRegisterChip::OnWrite(BYTE value, int index)
{
    if (index == 0) {
        m_pointer = value;
        return true;
    }
    Store(m_pointer, value);
    Advance();
    return true;
}

BYTE CSimRegisterChip::OnRead()
{
    const BYTE loaded = Load(m_pointer); // side effects and all, also when held
    const BYTE value = m_heldReads[m_pointer].value_or(loaded);
    Advance();
    return value;
}
