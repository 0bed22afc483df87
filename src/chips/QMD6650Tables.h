#pragma once
// The QMD6650's tables, as changes of the QMD6637's: the direct registers
// it defines over that map (the extended ones only with the full device
// lists), its interrupt and detected-standard internal registers, its
// edits of both field databases, and the inputs of the two boards it sits
// on with their codes, AFE input numbers and standard lists.
#include "chips/DecoderChip.h"

#include <span>

namespace qmd6650 {

// Registers of the QMD6637's map that this chip does not have.
std::span<const BYTE> RemovedRegisters();
// Registers defined over the QMD6637's map, in definition order.
std::span<const CRegMapRow> RegisterChanges();
// The changed registers whose test mask is narrower than their mask.
std::span<const CRegTestRow> RegisterTests();
// Registers the full device lists add behind them.
std::span<const CRegMapRow> ExtendedRegisters();
// Internal registers behind the QMD6637's.
std::span<const CIndRegRow> IndirectRegisters();
std::span<const CFieldEdit> DirectFieldEdits();
std::span<const CFieldEdit> IndirectFieldEdits();

// One input of a board: its name in the Analog Video page's list, the
// code of the input-select register and the AFE input number.
struct CInput {
    const char* name;
    BYTE code;
    int afeInput;
};
// The inputs of the standard evaluation board or of the device
// verification board, in list order.
std::span<const CInput> Inputs(bool dvbBoard);

// The standard lists of the Mode Selection page and the names of detected
// standards, by the kind of input.
enum class InputKind { Composite, Component, Scart };
InputKind KindOfInput(int listIndex, bool dvbBoard);
std::span<const char* const> StandardList(InputKind kind);
// The detected standard's name (codes 1 to 10), empty for a code the
// input kind has no name for.
const char* DetectedStandardName(DWORD code, InputKind kind, bool dvbBoard);

} // namespace qmd6650
