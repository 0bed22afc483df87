#pragma once
// VPS: the programme identification label (day, month, hour, minute), the
// country and network identification (CNI, kept in its 16-bit form) and
// the programme type of the VPS line, the network name from the VPS code
// ranges.
#include "vbi/VbiDecoder.h"

#include <array>

class CVbiVpsDecoder : public CVbiDecoder {
public:
    struct CLabel {
        BYTE day, month, hour, minute;
        BYTE programmeType;
        BYTE cni15to12, cni11to8, cni7to6, cni5to0;
        DWORD cni;
    };
    // The VPS bytes the label comes from, as record offsets.
    static constexpr DWORD kFirstByte = 8;
    static constexpr DWORD kCopiedBytes = 13;

    explicit CVbiVpsDecoder(const BYTE* record) : m_record(record) {}

    // Fills all four texts.
    std::string Decode(std::string& label, std::string& programmeType, std::string& country,
                       std::string& network);
    const CLabel& GetLabel() const { return m_label; }
    // The country and network of a code: a code in none of the ranges gives
    // "UNKNOWN" and "Unknown"; a network is a 16-character text.
    static void LookUp(DWORD cni, std::string& country, std::string& network);

private:
    const BYTE* m_record;
    std::array<BYTE, kCopiedBytes> m_bytes{};
    CLabel m_label{};
};
