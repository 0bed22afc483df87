/*
 * Unpacks the label bits of a VPS record and turns them into texts. Decode copies 13 record bytes
 * into m_bytes, reads each bit field from that copy into m_label, joins four pieces into the CNI
 * and passes it to LookUp, which takes the first code range that holds it. GetLabel gives zeros
 * until Decode has run.
 */
#include "vbi/VbiVpsDecoder.h"

#include "res/CniTables.h"
#include "vbi/VbiCodes.h"

#include <algorithm>
#include <cstdio>

void CVbiVpsDecoder::LookUp(DWORD cni, std::string& country, std::string& network)
{
    for (const CVpsCniRange& range : g_vpsCniRanges) {
        if (cni < range.first || cni > range.last)
            continue;
        country = range.country;
        const int index = static_cast<int>(cni) - range.base - 1;
        // With base B and firstIndex F, code B + F + 1 is entry 0; outside the names the country
        // stays set and only the network is "Unknown".
        const int entry = index - range.firstIndex;
        network = entry >= 0 && entry < range.nameCount ? range.names[entry] : "Unknown";
        return;
    }
    country = "UNKNOWN";
    network = "Unknown";
}

std::string CVbiVpsDecoder::Decode(std::string& label, std::string& programmeType, std::string& country,
                                   std::string& network)
{
    std::copy_n(m_record + kFirstByte, kCopiedBytes, m_bytes.begin());
    // Record byte n is m_bytes[n - 8].
    const auto byte = [this](DWORD n) { return m_bytes[n - kFirstByte]; };
    CLabel& l = m_label;
    l.cni15to12 = static_cast<BYTE>(byte(10) & 0x0F);
    l.day = static_cast<BYTE>((byte(16) >> 1) & 0x1F);
    // The month straddles two bytes: December, 12, is 1 in byte 16 and 4 in byte 17.
    l.month = static_cast<BYTE>((byte(16) & 1) * 8 + (byte(17) >> 5));
    l.hour = static_cast<BYTE>(byte(17) & 0x1F);
    l.minute = static_cast<BYTE>(byte(18) >> 2);
    l.cni11to8 = static_cast<BYTE>((byte(18) & 3) * 4 + (byte(19) >> 6));
    l.cni7to6 = static_cast<BYTE>(byte(16) >> 6);
    l.cni5to0 = static_cast<BYTE>(byte(19) & 0x3F);
    l.programmeType = byte(20);
    l.cni = (DWORD{l.cni15to12} << 12) | (DWORD{l.cni11to8} << 8) | (DWORD{l.cni7to6} << 6) | l.cni5to0;

    char text[80];
    std::snprintf(text, sizeof text, "%s %2.2d %2.2d:%2.2d  CNI=0x%4.4X  PTY=0x%2.2X", GetMonthName(l.month), l.day,
                  l.hour, l.minute, l.cni, l.programmeType);
    label = text;
    programmeType = GetPtyText(l.programmeType);
    LookUp(l.cni, country, network);
    return label;
}
