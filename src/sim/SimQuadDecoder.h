#pragma once
// The four-channel video decoder: four register files behind one address.
// A write to sub-address 0xFE sets the write mask, and later register writes
// go to every channel whose bit is set; a write to 0xFF sets the read mask,
// and reads come from that channel (the lowest set bit; no channel selected
// reads 0xFF). 0xFE and 0xFF read back the masks.
#include "sim/SimRegisterChip.h"

#include <array>

class CSimQuadDecoder : public CSimSlave {
public:
    static constexpr BYTE kWriteSelect = 0xFE;
    static constexpr BYTE kReadSelect = 0xFF;

    CSimRegisterChip& Channel(int index) { return m_channels.at(index); }
    BYTE WriteMask() const { return m_writeMask; }
    BYTE ReadMask() const { return m_readMask; }

    bool OnAddress(bool read) override;
    bool OnWrite(BYTE value, int index) override;
    BYTE OnRead() override;

private:
    std::array<CSimRegisterChip, 4> m_channels;
    BYTE m_pointer = 0;
    BYTE m_writeMask = 1;
    BYTE m_readMask = 1;
};
