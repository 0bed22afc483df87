#pragma once
// Parts several simulated decoders' personalities share: the status bytes
// they read from the video state the same way, and a register defined from
// a row of the program's register map.
#include "chips/DecoderChip.h"
#include "sim/SimDecoderPersonality.h"
#include "sim/SimVideoSignal.h"

#include <algorithm>
#include <vector>

namespace sim_personality {

inline BYTE DeviceIdHigh(const CSimVideoState& s) { return static_cast<BYTE>(s.deviceId >> 8); }
inline BYTE DeviceIdLow(const CSimVideoState& s) { return static_cast<BYTE>(s.deviceId & 0xFF); }
inline BYTE RomVersion(const CSimVideoState& s) { return static_cast<BYTE>(s.romVersion); }
inline BYTE RamVersion(const CSimVideoState& s) { return static_cast<BYTE>(s.ramVersion); }
inline BYTE TestVersion(const CSimVideoState& s) { return static_cast<BYTE>(s.testVersion); }
inline BYTE LineCountLow(const CSimVideoState& s) { return static_cast<BYTE>(s.lines & 0xFF); }
// Bits 9:8 of the line count in bits 1:0.
inline BYTE LineCountHighBits(const CSimVideoState& s) { return static_cast<BYTE>((s.lines >> 8) & 0x03); }

// Bits 3:1 the standard code (0 (M)NTSC ...), bit 0 square pixel, bit 7
// the standard flag: two codes per standard.
inline BYTE StandardCodePair(const CSimVideoState& s)
{
    const int standard = s.standard > 0 ? s.standard : 1;
    return static_cast<BYTE>((s.standardFlag ? 0x80 : 0) | (((standard - 1) * 2) & 0x0F));
}

// Defines the register of a map row, or redefines it: read only as the row
// has it, else read and write.
inline void DefineRegister(std::vector<CSimRegisterDef>& defs, const CRegMapRow& row)
{
    const BYTE access = row.access == kAccessReadOnly ? kAccessReadOnly : kAccessReadWrite;
    const CSimRegisterDef def{row.sub, access, row.mask, row.defaultValue};
    auto existing = std::find_if(defs.begin(), defs.end(), [&](const CSimRegisterDef& d) { return d.sub == row.sub; });
    if (existing != defs.end())
        *existing = def;
    else
        defs.push_back(def);
}

} // namespace sim_personality
