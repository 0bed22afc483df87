#pragma once
// Watches one bit mask of one register for a property page: after the page
// started a chip operation that ends by clearing a status bit it arms the
// watch, and each idle step reads the register until no bit of the mask is
// set, then tells the page and disarms.
#include "device/IdleUpdateTarget.h"
#include "platform/WinTypes.h"

class CRegStatusBit {
public:
    CRegStatusBit(CIdleUpdateTarget* owner, BYTE i2cAddress, BYTE reg, BYTE mask);
    virtual ~CRegStatusBit() = default;

    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    void SetHeld(bool held) { m_held = held; }
    bool IsHeld() const { return m_held; }

    // Reads the register; true when a bit of the mask is set. Raises the
    // bus's exception when the read fails.
    bool IsBitSet();
    int NotifyOwner();
    CIdleUpdateTarget* GetOwner() const { return m_owner; }

    // One idle step. Returns true when the watch is done and leaves the idle
    // loop: it is not armed, it was held (nothing read), its bits cleared
    // (the page was told), or its read failed (reported once, disarmed).
    bool IdleStep();

private:
    DWORD m_reserved = 0;
    bool m_held = false;
    bool m_active = false;
    CIdleUpdateTarget* m_owner;
    BYTE m_i2cAddress;
    BYTE m_reg;
    BYTE m_mask;
};
