/*
 * Polls a register once per idle step until its masked bits are clear, then calls the owner.
 * Holding, clearing and a failed read each disarm the watch; only a bit still set keeps it armed.
 */
#include "device/RegStatusBit.h"

#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/UserException.h"

CRegStatusBit::CRegStatusBit(CIdleUpdateTarget* owner, BYTE i2cAddress, BYTE reg, BYTE mask)
    : m_owner(owner), m_i2cAddress(i2cAddress), m_reg(reg), m_mask(mask)
{
}

bool CRegStatusBit::IsBitSet()
{
    BYTE value = 0;
    Ctx().Bus()->ReadReg(m_i2cAddress, m_reg, &value, true, true);
    return (value & m_mask) != 0;
}

int CRegStatusBit::NotifyOwner()
{
    return m_owner ? m_owner->OnIdleUpdate() : 0;
}

bool CRegStatusBit::IdleStep()
{
    if (!m_active)
        return true;
    // A hold works once: it is used up here together with the arming.
    if (m_held) {
        m_held = false;
        m_active = false;
        return true;
    }
    try {
        if (IsBitSet())
            return false;
    } catch (const CUserException& e) {
        // A failed read is the end of this watch: said once, not every idle step.
        m_active = false;
        CI2CBus* bus = Ctx().Bus();
        // An exception without a code falls back on the bus's last error.
        bus->ReportError(false, m_i2cAddress, m_reg, 0, e.GetCode() ? e.GetCode() : bus->GetLastError());
        if (m_owner)
            m_owner->OnIdleFailed();
        return true;
    }
    NotifyOwner();
    m_active = false;
    return true;
}
