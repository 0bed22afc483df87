#pragma once
// The QMD6634's tables: its direct register map, its standard-dependent
// default rows, its edits of the family's direct field database, its
// indirect registers with their internal addresses, and the rows of its
// indirect field database.
#include "chips/DecoderChip.h"

#include <span>

namespace qmd6634 {

std::span<const CRegMapRow> RegisterMap();
// The registers whose test mask is narrower than their mask, and the
// interrupt clears, which are strobes.
std::span<const CRegTestRow> RegisterTests();
std::span<const CStdDefaultRow> StdDefaults();
std::span<const CStdDefaultRow> IndStdDefaults();
std::span<const CFieldEdit> DirectFieldEdits();
// The indirect registers that are listed and transferred.
std::span<const CIndRegRow> IndirectRegisters();
// Positions that have an internal address but no register record.
std::span<const CIndRegRow> IndirectAddressesOnly();
std::span<const CFieldRow> IndirectFields();
// The direct registers a ROM before version 5 lacks, in removal order.
std::span<const BYTE> RegistersBeforeRom5();

} // namespace qmd6634
