#pragma once
// The bit fields every video decoder shares, as the family's first field
// database is loaded with them: one row per piece of a field, in load
// order. Two fields are 10 bits wide and take two adjacent rows, the low
// piece first: 41 (the vertical line count, registers 0x8A and 0x89) and
// 111 (registers 0xCB and 0xCC). Fields 74 to 80 and 117 do not exist.
#include "platform/WinTypes.h"

#include <span>

struct CFieldRow {
    DWORD rdwr;  // 1 written to the chip, 0 read only
    int fadr;    // field number
    DWORD fpos;  // bit position inside the field value
    DWORD width; // bits
    DWORD radr;  // register
    DWORD rpos;  // lowest bit inside the register
};

std::span<const CFieldRow> VidDecFamilyFields();
