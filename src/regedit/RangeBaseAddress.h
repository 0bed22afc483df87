#pragma once
// The functional blocks of a chip's internal address space, as the
// indirect-register editor and the memory editor offer them in their range
// selector: one list per kind of chip, each entry a text and the block's
// base address.
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CDevice;

struct CRangeEntry {
    const char* text;
    DWORD base;
};

// The selector's list for a device of this address mode (2 or 4), family
// and chip number, with or without wide (24- or 32-bit) internal
// addresses; empty when none fits.
const std::vector<CRangeEntry>& GetRangeList(DWORD addrMode, DWORD familyCode, DWORD chipNumber, bool wide);

// The base address of list position `position`: video decoders with wide
// addresses by the 24-bit list of their chip (0x800000 outside it), those
// without by the small list (0 outside it), the QMD8804 family by the
// 32-bit list (0x80000000 outside it), any other family 0. `device` may be
// null (no wide addresses).
DWORD GetRangeBaseAddress(int position, DWORD unused, DWORD familyCode, DWORD chipNumber, CDevice* device);
