#pragma once
// The QMD8804's two bit-field catalogues: the direct registers' (201
// entries) and the indirect registers' (33 entries, over the indexes of the
// device's indirect records). A field that spans registers is several
// entries with the same field number, each carrying its own field bits.
#include "platform/WinTypes.h"

#include <vector>

struct CQMD8804FieldRow {
    DWORD rdwr; // 1 read-write, 0 read-only
    int field;
    DWORD fieldBit;
    DWORD width;
    DWORD reg; // sub-address, or indirect record index
    DWORD regBit;
};

// Field numbers the chip class and the pages use.
namespace QMD8804Field {
constexpr DWORD kCombAdaptive = 89;  // 0xCE bit 3
constexpr DWORD kCombFixed = 90;     // 0xCE bit 2
constexpr DWORD kCombFilter = 91;    // 0xCF bits 7:4
constexpr DWORD kChipId = 240;       // indirect, 30 bits over indexes 105 to 108
} // namespace QMD8804Field

const std::vector<CQMD8804FieldRow>& QMD8804DirectCatalogue();
const std::vector<CQMD8804FieldRow>& QMD8804IndirectCatalogue();
