#pragma once
// What tells the older decoders (QMD4402, QMD4417, QMD4425, QMD6631) apart:
// their register maps, the edits of the family's bit fields, the analog
// input rows, the comb-filter lists and their codes, the spin conversions
// of the Synchronization page and the VBI service sizes. One class runs
// them all from these tables.
#include "chips/DecoderChip.h"

#include <span>
#include <vector>

namespace older_decoder {

// The input bits of one Analog Video list position: fields 0, 2, 6, 18, 74
// and 75, and which of them a match looks at (bit n for the n-th field).
struct CInputRow {
    BYTE bits[6];
    BYTE care;
};
constexpr DWORD kInputFields[6] = {0, 2, 6, 18, 74, 75};

// Fields 13, 14 and 15 of one comb-filter list position.
struct CCombCode {
    BYTE field13, field14, field15;
};

// A spin control shown as its position less an offset.
struct CSpinOffset {
    DWORD controlId;
    int offset;
};

struct CTraits {
    const char* className;
    const char* partName;
    std::vector<CRegMapRow> registers;
    // A family field blanked (Blank) or replaced (Replace), then rows
    // appended behind the last.
    std::vector<CFieldEdit> fieldEdits;
    std::span<const CInputRow> inputs;
    int inputFieldCount;      // 4: fields 0, 2, 6, 18; 6: also 74, 75
    bool inputAnyIndex;       // the one row is written whatever the index
    std::span<const char* const> inputTexts; // empty: the chip leaves the list alone
    std::span<const CCombCode> comb;
    std::span<const char* const> combTexts;
    int (*combIndex)(DWORD field13, DWORD field14, DWORD field15);
    std::span<const CSpinOffset> spins;
    DWORD serviceSizes[4]; // service 1, 4, 5, any other
    bool hasCrop;          // AVID crop, Mode Selection and Output Control lists
    // The registers whose test mask is narrower than their mask.
    std::vector<CRegTestRow> registerTests;
};

const CTraits& Qmd4402();
const CTraits& Qmd4417();
const CTraits& Qmd4425();
const CTraits& Qmd6631();

// The fourteen-entry comb-filter list (QMD4425, QMD6631 and the QMD2281
// line): its codes, texts and the position fields 13, 14 and 15 show.
std::span<const CCombCode> Comb14();
std::span<const char* const> Comb14Texts();
int Comb14CodeToIndex(DWORD field13, DWORD field14, DWORD field15);

} // namespace older_decoder
