#pragma once
// Teletext packet 8/30 format 1: the network identification (NI), two 8-bit
// bytes sent least significant bit first, looked up in the register.
#include "vbi/VbiDecoder.h"

class CVbi830Format1Decoder : public CVbiDecoder {
public:
    // The packet (its two address bytes) starts at the packet offset: 9
    // when the record holds the framing code at byte 8, else 8.
    explicit CVbi830Format1Decoder(const BYTE* record) : m_record(record) {}

    void SetPacketOffset(DWORD offset) { m_offset = offset; }
    // Fills label, country and network; the programme type is left as it is.
    std::string Decode(std::string& label, std::string& programmeType, std::string& country,
                       std::string& network);
    DWORD GetNiHigh() const { return m_niHigh; }
    DWORD GetNiLow() const { return m_niLow; }

private:
    const BYTE* m_record;
    DWORD m_offset = 9;
    DWORD m_niHigh = 0;
    DWORD m_niLow = 0;
};
