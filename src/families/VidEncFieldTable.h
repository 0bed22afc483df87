#pragma once
// The video encoders' bit-field catalogue: 73 fields (0 to 72) in 93 rows.
// A row places a run of a field's bits (from fieldBit up, width bits) into
// a run of one register's bits (from regBit up). Fields 0 to 65 are written
// to the chip; 66 to 72 are the read-only status fields of registers 0x00
// to 0x02. Rows of one field follow each other, lower field bits first.
#include "platform/WinTypes.h"

#include <span>

struct CVidEncFieldRow {
    DWORD access; // 1 written to the chip, 0 read only
    DWORD field;
    DWORD fieldBit;
    DWORD width;
    DWORD reg;
    DWORD regBit;
};

std::span<const CVidEncFieldRow> VidEncFieldTable();
