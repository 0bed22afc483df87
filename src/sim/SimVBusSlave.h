#pragma once
// The prototype chip's VBUS on the simulated module: its 24-bit internal
// address space behind sub-addresses 0xE8 to 0xEA (address bits 0-7, 8-15,
// 16-23), with 0xE0 the data register that keeps the address and 0xE1 the
// one after which it advances. Internal memory is plain and starts at 0.
#include "sim/SimHostPort.h"
#include "sim/SimSlave.h"

#include <cstdint>
#include <vector>

class CSimVBusSlave : public CSimSlave {
public:
    CSimVBusSlave();

    std::vector<BYTE> PeekMemory(std::uint32_t address, std::size_t count) const;
    void PokeMemory(std::uint32_t address, const std::vector<BYTE>& bytes);
    // The n-th byte written to a data register from now on (0 the next)
    // is not acknowledged and not stored; -1 for none.
    void NackDataByte(int n) { m_nackData = n; }

    bool OnAddress(bool read) override;
    bool OnWrite(BYTE value, int index) override;
    BYTE OnRead() override;

private:
    CSimHostPort m_port;
    BYTE m_pointer = 0;
    int m_nackData = -1;
};
