/*
 * Turns the 13 protected bytes of a label into nibbles, cuts the label's fields out of them and
 * makes the four texts from the fields. The nibbles and the fields stay in the object, so both can
 * be read back after Decode, which reads from the packet offset set before the call.
 */
#include "vbi/Vbi830Format2Decoder.h"

#include "res/CniTables.h"
#include "vbi/VbiCodes.h"

#include <cstdio>

namespace {
// From the packet's first address byte: designation code, initial page (6
// bytes), then the 13 label bytes.
constexpr DWORD kLabelOffset = 9;
constexpr BYTE kInvalidNibble = 15;
} // namespace

std::string CVbi830Format2Decoder::Decode(std::string& label, std::string& programmeType, std::string& country,
                                          std::string& network)
{
    for (DWORD i = 0; i < m_nibbles.size(); ++i) {
        const int value = Hamming84Decode(m_record[m_offset + kLabelOffset + i]);
        // A byte that cannot be decoded becomes 1111 and decoding goes on; a lost d[7] alone gives
        // a minute of 60 or more.
        m_nibbles[i] = value < 0 ? kInvalidNibble : ReverseLow4Bits(static_cast<BYTE>(value));
    }
    const std::array<BYTE, 13>& d = m_nibbles;
    CLabel& l = m_label;
    l.lci = static_cast<BYTE>(d[0] >> 2);
    l.luf = static_cast<BYTE>((d[0] >> 1) & 1);
    l.prf = static_cast<BYTE>(d[0] & 1);
    l.pcs = static_cast<BYTE>(d[1] >> 2);
    l.mi = static_cast<BYTE>((d[1] >> 1) & 1);
    l.cni15to12 = d[2];
    l.cni7to6 = static_cast<BYTE>(d[3] >> 2);
    // Fields cross nibble borders: d[3] = 1 and d[4] = 6 give day 1 * 8 + 3 = 11, and the low bit
    // of d[4], here 0, is the month's top bit.
    l.day = static_cast<BYTE>((d[3] & 3) * 8 + (d[4] >> 1));
    l.month = static_cast<BYTE>((d[4] & 1) * 8 + (d[5] >> 1));
    l.hour = static_cast<BYTE>((d[5] & 1) * 16 + d[6]);
    l.minute = static_cast<BYTE>(d[7] * 4 + (d[8] >> 2));
    l.cni11to8 = static_cast<BYTE>((d[8] & 3) * 4 + (d[9] >> 2));
    l.cni5to0 = static_cast<BYTE>((d[9] & 3) * 16 + d[10]);
    l.programmeType = static_cast<BYTE>(d[11] * 16 + d[12]);
    l.cni = (DWORD{l.cni15to12} << 12) | (DWORD{l.cni11to8} << 8) | (DWORD{l.cni7to6} << 6) | l.cni5to0;

    char text[64];
    std::snprintf(text, sizeof text, "%s %2.2d %2.2d:%2.2d  CNI=0x%4.4X", GetMonthName(l.month), l.day, l.hour,
                  l.minute, l.cni);
    label = text;
    programmeType = GetPtyText(l.programmeType);
    RegisterNames(FindCniRow(g_cniFormat2Keys + 1, g_cniFormat2Keys[0], l.cni >> 8, l.cni & 0xFF), country, network);
    return label;
}
