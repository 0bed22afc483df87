#pragma once
// The country and network identification tables of the teletext 8/30 and VPS
// decoders, built in from the data in res/cni (scripts/gen_cni_tables.py
// writes CniTables.cpp from it).
//
// The register: one row per network, country and network name by row.
// Two key tables over it, each a word count (3 x rows) followed by one
// triple (row, key 1, key 2) per row, sorted by key 1, then key 2:
//  - format 1: the high and low byte of the packet 8/30 format 1 network
//    identification;
//  - format 2: the country and network byte of the PDC CNI; rows without
//    one have key (0, 0), which no network has.
// VPS: seven code ranges, each with a name table of 16-character texts
// (blank where a code is unused) that covers the range from its first code.
#include "platform/WinTypes.h"

constexpr DWORD kCniRegisterRows = 822;
constexpr DWORD kVpsCniRangeCount = 7;
constexpr int kVpsNameChars = 16;

extern const char* const g_cniCountryNames[kCniRegisterRows];
extern const char* const g_cniNetworkNames[kCniRegisterRows];
extern const DWORD g_cniFormat1Keys[1 + 3 * kCniRegisterRows];
extern const DWORD g_cniFormat2Keys[1 + 3 * kCniRegisterRows];

struct CVpsCniRange {
    WORD first; // first and last code of the range
    WORD last;
    WORD base; // network index = code - base - 1
    const char* country;
    const char* const* names; // names[index - firstIndex]
    int firstIndex;           // the index of the first code (-1 where it lies below the base's table)
    int nameCount;
};

// In the order they are tested.
extern const CVpsCniRange g_vpsCniRanges[kVpsCniRangeCount];
