/*
 * Holds the constant rows that turn the QMD6634's register maps and field databases into the
 * QMD6637's, and hands them out as spans. The chip class first loads the QMD6634's data, then
 * clears the removed registers, loads the changed rows and test masks, and applies the field
 * edits. Field rows refer to direct registers by sub-address and to indirect ones by number, so a
 * register and its fields must be changed together.
 */
#include "chips/QMD6637Tables.h"

namespace qmd6637 {
namespace {

constexpr BYTE RW = kAccessReadWrite;
constexpr BYTE R = kAccessReadOnly;
// Used here for the interrupt mask register only.
constexpr BYTE RWF = kAccessReadWriteFlagged;

// Cleared before kRegisterChanges is loaded, so a register in both tables would end up present
// with its new row.
constexpr BYTE kRemovedRegisters[] = {0x10, 0x11, 0x12, 0x14, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D};

// Sub-address, name, access, mask, group, reset value.
constexpr CRegMapRow kRegisterChanges[] = {
    {0x01, "AFE Gain Control", RW, 0x03, -1, 0x0F},
    {0x34, "Output Formatter 2", RW, 0x1F, -1, 0x00},
    {0x3B, "Status 2", R, 0xF7, -1, 0x00},
    {0x75, "F and V Bit Control", RW, 0xFF, -1, 0x12},
    {0xF1, "Interrupt Raw Status 1", R, 0x0F, -1, 0x00},
    {0xF3, "Interrupt Status 1", R, 0x0F, -1, 0x00},
    {0xF5, "Interrupt Mask 1", RWF, 0xFF, -1, 0x00},
    {0x57, "Field ID Control", RW, 0x03, -1, 0x00},
    {0x76, "VCR Trick Mode Control", RW, 0xFF, -1, 0x8A},
    {0x77, "Horizontal Shake Increment", RW, 0xFF, -1, 0x64},
    {0x7F, "Analog Output Control", RW, 0x07, -1, 0x00},
};

// Sub-address, test mask.
constexpr CRegTestRow kRegisterTests[] = {{0xF5, 0x0F}};

// Each row serves twice: BuildIndRegMap takes the register record from it and LoadIndRegAddrs the
// internal address. The numbers 62 and 63 are what the indirect field edits refer to.
constexpr CIndRegRow kIndirectRegisters[] = {
    {62, "Analog Output Control 2", 0xA0005E, RW, 0xFF, 0x00},
    {63, "Interrupt Configuration", 0xB00060, RW, 0xFF, 0x00},
};

// Needs only the field number; the other members are zero.
constexpr CFieldEdit Blank(int field)
{
    return {CFieldEdit::Blank, 0, field, 0, 0, 0, 0};
}

// Describes a field as width bits starting at bit. Append(1, 482, 7, 0x76, 0) covers bits 0 to 6
// of register 0x76, leaving bit 7 to field 481. Fields of one register must not overlap, or
// storing one would change the other.
constexpr CFieldEdit Append(DWORD rdwr, int field, DWORD width, DWORD reg, DWORD bit)
{
    return {CFieldEdit::Append, rdwr, field, 0, width, reg, bit};
}

// The fast-switch fields go; the new controls' fields follow the last row.
constexpr CFieldEdit kDirectFieldEdits[] = {
    Blank(372),
    Blank(373),
    Blank(375),
    Blank(377),
    Append(1, 370, 1, 0x28, 3),
    Append(1, 371, 1, 0x28, 1),
    Append(1, 374, 5, 0x29, 0),
    Append(1, 376, 5, 0x2B, 0),
    Append(1, 471, 1, 0x7F, 2),
    Append(1, 472, 1, 0x7F, 1),
    Append(1, 473, 1, 0x7F, 0),
    Append(1, 474, 1, 0x57, 0),
    Append(1, 475, 1, 0x75, 7),
    Append(1, 476, 1, 0x75, 6),
    Append(1, 477, 1, 0x75, 5),
    Append(1, 478, 1, 0x75, 4),
    Append(1, 479, 1, 0x75, 1),
    Append(1, 480, 1, 0x75, 0),
    Append(1, 481, 1, 0x76, 7),
    Append(1, 482, 7, 0x76, 0),
    Append(1, 483, 8, 0x77, 0),
    Append(0, 484, 1, 0x3B, 7),
    Append(1, 485, 2, 0x34, 2),
    Append(1, 470, 1, 0x57, 1),
};

// The register of an indirect field is the indirect register's number.
constexpr CFieldEdit kIndirectFieldEdits[] = {
    Append(1, 77, 1, 62, 6), Append(1, 78, 2, 62, 4), Append(1, 79, 4, 62, 0),
    Append(1, 81, 1, 62, 7), Append(1, 80, 1, 63, 2),
};

// AdaptToRomVersion sets the access of these to 0 instead of clearing their entries. None of them
// is in kRegisterChanges, so the registers added for this chip stay available on an older ROM.
constexpr BYTE kRegistersBeforeRom4[] = {0x69, 0x6C, 0x6F, 0x83, 0x97, 0x9A, 0x9B, 0x9E, 0x13, 0x15,
                                         0x30, 0x3E, 0x52, 0x53, 0x54, 0x55, 0x56, 0x72, 0x73};

} // namespace

// The spans view constant arrays with static storage, so they stay valid for the whole run and
// callers need not copy the rows.
std::span<const BYTE> RemovedRegisters() { return kRemovedRegisters; }
std::span<const CRegMapRow> RegisterChanges() { return kRegisterChanges; }
std::span<const CRegTestRow> RegisterTests() { return kRegisterTests; }
std::span<const CIndRegRow> IndirectRegisters() { return kIndirectRegisters; }
std::span<const CFieldEdit> DirectFieldEdits() { return kDirectFieldEdits; }
std::span<const CFieldEdit> IndirectFieldEdits() { return kIndirectFieldEdits; }
std::span<const BYTE> RegistersBeforeRom4() { return kRegistersBeforeRom4; }

} // namespace qmd6637
