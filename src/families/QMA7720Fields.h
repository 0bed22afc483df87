#pragma once
// The QMA7720's bit-field catalogue: the 51 entries both boards share, then
// the 24 channel entries of the board in use. A field wider than one
// register is two entries with the same field number, its low part first.
#include "platform/WinTypes.h"

#include <vector>

// Field numbers the pages bind.
namespace QMA7720Field {
constexpr DWORD kFineGain = 0;      // 0, 1, 2: red, green, blue
constexpr DWORD kFineOffset = 3;    // 3, 4, 5 (10 bits)
constexpr DWORD kCoarseGain = 6;    // 6, 7, 8
constexpr DWORD kCoarseOffset = 9;  // 9, 10, 11
constexpr DWORD kDivider = 12;      // 12 bits over 0x01 and 0x02
constexpr DWORD kPhase = 13;
constexpr DWORD kClampStart = 14;
constexpr DWORD kClampWidth = 15;
constexpr DWORD kHsyncOutStart = 16;
constexpr DWORD kHsyncOutWidth = 17;
constexpr DWORD kCoarseClamp = 18;  // 18, 19, 20
constexpr DWORD kFineClamp = 21;    // 21, 22, 23
constexpr DWORD kClampLevel = 24;   // 24, 25, 26
constexpr DWORD kClampSource = 27;
constexpr DWORD kClampPolarity = 28;
constexpr DWORD kMuxSelect = 29;    // 29 to 32
constexpr DWORD kMuxSync = 33;      // 33, 34
constexpr DWORD kHsyncPolarity = 35;
constexpr DWORD kHsyncPolarityOverride = 36;
constexpr DWORD kSogThreshold = 37;
constexpr DWORD kSyncSepThreshold = 38;
constexpr DWORD kHsyncSource = 39;
constexpr DWORD kHsyncSourceOverride = 40;
constexpr DWORD kVsyncSource = 41;
constexpr DWORD kVsyncSourceOverride = 42;
constexpr DWORD kPoweredUp = 43;
constexpr DWORD kOutputOrder = 44;
constexpr DWORD kOutputFormat = 45;
constexpr DWORD kHsyncOutPolarity = 46;
constexpr DWORD kVsyncOutPolarity = 47;
constexpr DWORD kStatusFirst = 48;  // 48 to 55: the sync detect status bits
constexpr DWORD kRevision = 56;
constexpr DWORD kClampChargePump = 57;
constexpr DWORD kClampPlacement = 58;
constexpr DWORD kCoastSource = 59;
constexpr DWORD kCoastPolarity = 60;
constexpr DWORD kCoastPolarityOverride = 61;
constexpr DWORD kPreCoast = 62;
constexpr DWORD kPostCoast = 63;
constexpr DWORD kPllChargePump = 64;
constexpr DWORD kVcoRange = 65;
constexpr DWORD kFreeRun = 66;
constexpr DWORD kAlcEnable = 67;
constexpr DWORD kAlcPlacement = 68;
constexpr DWORD kAlcVertical = 69;
constexpr DWORD kAlcHorizontal = 70;
} // namespace QMA7720Field

struct CQMA7720FieldRow {
    DWORD rdwr; // 1 read-write, 0 read-only
    int field;
    DWORD fieldBit;
    DWORD width;
    DWORD reg;
    DWORD regBit;
};

// The catalogue in entry order for the board: the DVB board or the other.
std::vector<CQMA7720FieldRow> QMA7720Catalogue(bool dvbBoard);
