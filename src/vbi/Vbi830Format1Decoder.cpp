#include "vbi/Vbi830Format1Decoder.h"

#include "res/CniTables.h"
#include "vbi/VbiCodes.h"

#include <cstdio>

namespace {
// From the packet's first address byte: designation code, initial page (6
// bytes), then the NI.
constexpr DWORD kNiOffset = 9;
} // namespace

std::string CVbi830Format1Decoder::Decode(std::string& label, std::string&, std::string& country,
                                          std::string& network)
{
    m_niHigh = ReverseBits(m_record[m_offset + kNiOffset]);
    m_niLow = ReverseBits(m_record[m_offset + kNiOffset + 1]);
    char text[48];
    std::snprintf(text, sizeof text, "Country=0x%2.2X, Network ID=0x%2.2X", m_niHigh, m_niLow);
    label = text;
    RegisterNames(FindCniRow(g_cniFormat1Keys + 1, g_cniFormat1Keys[0], m_niHigh, m_niLow), country, network);
    return label;
}
