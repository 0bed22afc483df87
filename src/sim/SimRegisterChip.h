#pragma once
// A chip that is a plain register file behind an 8-bit sub-address pointer:
// the first byte written after the address sets the pointer, later bytes are
// written at the pointer, reads come from the pointer; the pointer advances
// after each byte (unless the register holds it, as a data port does) and
// survives STOP, as on real chips. Registers can have write masks, be read
// only, have self-clearing bits or return a script of values.
#include "sim/SimSlave.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class CSimRegisterChip : public CSimSlave {
public:
    CSimRegisterChip();

    // Direct access, not over the bus.
    void SetRegister(BYTE sub, BYTE value) { m_regs[sub] = value; }
    BYTE GetRegister(BYTE sub) const { return m_regs[sub]; }
    BYTE Pointer() const { return m_pointer; }

    // Bits of the register that bus writes can change (0xFF by default).
    void SetWriteMask(BYTE sub, BYTE mask) { m_writeMask[sub] = mask; }
    void SetReadOnly(BYTE sub) { m_writeMask[sub] = 0x00; }
    // Bits that take effect when written and then read back as 0.
    void SetSelfClearing(BYTE sub, BYTE bits) { m_selfClearing[sub] = bits; }
    // Successive bus reads of the register return these values; once they
    // are used up the register reads its stored value again.
    void ScriptReads(BYTE sub, std::vector<BYTE> values);
    // The pointer stays on this register: every byte written or read goes
    // to the same place (an indirect-access data port).
    void SetHoldsPointer(BYTE sub, bool holds) { m_holdsPointer[sub] = holds; }
    // Called after each bus write (with the value as the master sent it).
    void SetWriteHook(std::function<void(BYTE sub, BYTE value)> hook) { m_writeHook = std::move(hook); }
    // Called for each bus read; a value it returns replaces the stored one.
    void SetReadHook(std::function<std::optional<BYTE>(BYTE sub)> hook) { m_readHook = std::move(hook); }
    // Bus reads of `sub` show `value` from now on, whatever the chip stores
    // or computes there; the read's side effects stay. Nothing: the chip's
    // own value again. For a test that needs the chip to hold another byte
    // where SetRegister cannot put one.
    void HoldRead(BYTE sub, std::optional<BYTE> value) { m_heldReads[sub] = value; }

    // Every bus write, as (sub-address, value sent).
    const std::vector<std::pair<BYTE, BYTE>>& Writes() const { return m_writes; }
    void ClearWrites() { m_writes.clear(); }

    // The register file as the bus sees it, without the pointer protocol.
    void Store(BYTE sub, BYTE value);
    BYTE Load(BYTE sub);

    bool OnAddress(bool read) override;
    bool OnWrite(BYTE value, int index) override;
    BYTE OnRead() override;

private:
    void Advance();

    std::array<BYTE, 256> m_regs{};
    std::array<BYTE, 256> m_writeMask{};
    std::array<BYTE, 256> m_selfClearing{};
    std::array<bool, 256> m_holdsPointer{};
    std::array<std::optional<BYTE>, 256> m_heldReads{};
    std::array<std::deque<BYTE>, 256> m_scripts;
    std::function<void(BYTE, BYTE)> m_writeHook;
    std::function<std::optional<BYTE>(BYTE)> m_readHook;
    std::vector<std::pair<BYTE, BYTE>> m_writes;
    BYTE m_pointer = 0;
};
