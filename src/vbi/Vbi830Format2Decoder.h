#pragma once
// Teletext packet 8/30 format 2: the programme delivery control (PDC) label
// in 13 Hamming 8/4 bytes, each nibble sent least significant bit first:
// label flags, the programme identification label (day, month, hour,
// minute), the country and network identification (CNI) and the
// programme type.
#include "vbi/VbiDecoder.h"

#include <array>

class CVbi830Format2Decoder : public CVbiDecoder {
public:
    struct CLabel {
        BYTE lci, luf, prf, pcs, mi;
        BYTE day, month, hour, minute;
        BYTE programmeType;
        BYTE cni15to12, cni11to8, cni7to6, cni5to0;
        DWORD cni;
    };

    explicit CVbi830Format2Decoder(const BYTE* record) : m_record(record) {}

    void SetPacketOffset(DWORD offset) { m_offset = offset; }
    // Fills all four texts.
    std::string Decode(std::string& label, std::string& programmeType, std::string& country,
                       std::string& network);
    const CLabel& GetLabel() const { return m_label; }
    // The nibbles as decoded (15 for a byte that is no codeword).
    const std::array<BYTE, 13>& GetNibbles() const { return m_nibbles; }

private:
    const BYTE* m_record;
    DWORD m_offset = 9;
    std::array<BYTE, 13> m_nibbles{};
    CLabel m_label{};
};
