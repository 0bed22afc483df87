#pragma once
// The QMD6637's tables, as changes of the QMD6634's: the direct registers
// it lacks and those it adds or redefines, its two more indirect
// registers, its edits of both field databases and the registers a ROM
// before version 4 lacks.
#include "chips/DecoderChip.h"

#include <span>

namespace qmd6637 {

// Direct registers of the QMD6634 that this chip does not have.
std::span<const BYTE> RemovedRegisters();
// Direct registers added or redefined over the QMD6634's map.
std::span<const CRegMapRow> RegisterChanges();
// The changed registers whose test mask is narrower than their mask.
std::span<const CRegTestRow> RegisterTests();
// Indirect registers behind the QMD6634's.
std::span<const CIndRegRow> IndirectRegisters();
std::span<const CFieldEdit> DirectFieldEdits();
std::span<const CFieldEdit> IndirectFieldEdits();
// The direct registers a ROM before version 4 lacks, in removal order.
std::span<const BYTE> RegistersBeforeRom4();

} // namespace qmd6637
