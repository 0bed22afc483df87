#pragma once
// Code tables and small conversions that the teletext 8/30 and VPS decoders
// and the FIFO reader share: Hamming 8/4 bytes, bit reversals, programme
// types, month names and the search of the country and network key tables.
#include "platform/WinTypes.h"

#include <string>

// The data value (0 to 15) of a byte that equals one of the sixteen
// Hamming 8/4 codewords exactly; -1 for any other byte (no correction).
int Hamming84Decode(BYTE byte);
// The low 4 bits of a byte in reverse order (bit 0 becomes bit 3).
BYTE ReverseLow4Bits(BYTE byte);
// All 8 bits in reverse order (bit 0 becomes bit 7).
BYTE ReverseBits(BYTE byte);
// The text of a programme-type code.
std::string GetPtyText(BYTE code);
// "JAN" to "DEC" for 1 to 12, "00" for anything else.
const char* GetMonthName(int month);
// The row of the triple (row, key 1, key 2) that holds both keys in a key
// table of `count` words (count / 3 triples sorted by key 1, then key 2);
// -1 when none does. The key (0, 0) marks rows without a code: it is never
// found.
int FindCniRow(const DWORD* triples, DWORD count, DWORD key1, DWORD key2);
