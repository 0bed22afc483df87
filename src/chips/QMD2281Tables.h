#pragma once
// The QMD2281 line's tables: the QMD2281's direct register map, its
// standard-dependent defaults, its one indirect register, its edits of the
// family's bit fields, and what the QMD2281A and QMD2281AM1 change in them.
#include "chips/DecoderChip.h"

#include <span>
#include <vector>

namespace qmd2281 {

const std::vector<CRegMapRow>& Registers();
// The registers whose test mask is narrower than their mask: of the map,
// and of the A and AM1 changes.
std::span<const CRegTestRow> RegisterTests();
std::span<const CRegTestRow> RegisterTestsA();
std::span<const CStdDefaultRow> StdDefaults();
std::span<const CIndRegRow> IndirectRegisters();
constexpr std::size_t kIndNameWidth = 25;

// Database #1: edits of the family rows (before the device-id find), the
// rows appended behind the last, and database #2 from its start.
std::span<const CFieldEdit> FieldEdits();
std::span<const CFieldEdit> AppendedFields();
std::span<const CFieldRow> IndirectFields();

// The QMD2281A's and QMD2281AM1's registers over their base's map.
std::span<const CRegMapRow> RegisterChangesA();
std::span<const CRegMapRow> RegisterChangesAM1();
std::span<const CFieldEdit> FieldEditsA();
std::span<const CFieldEdit> FieldEditsAM1();

} // namespace qmd2281
