#pragma once
// The QMD2290's tables: the fourteen direct registers it sets anew over
// the QMD2281AM1's map, its indirect registers (each the low or the high
// byte of a 16-bit internal word) and its edits of the two field
// databases.
#include "chips/DecoderChip.h"

#include <span>

namespace qmd2290 {

// One indirect register: the byte of the word at `address` it holds
// (0 low, 1 high).
struct CIndHalfRow {
    DWORD position;
    const char* name;
    BYTE mask;
    DWORD byteHalf;
    DWORD address;
};

std::span<const CRegMapRow> RegisterChanges();
std::span<const CIndHalfRow> IndirectRegisters();
// Database #1: the VDP offset row blanked (0x1F is the output control
// here), then rows appended behind the last; database #2: rows appended
// behind the inherited ones.
std::span<const CFieldEdit> FieldEdits();
std::span<const CFieldEdit> AppendedIndirectFields();

} // namespace qmd2290
