/*
 * Supplies the constant tables that turn the inherited decoder description into this chip's:
 * direct register rows, indirect register rows and edits for the two field databases. The tables
 * are built at compile time and handed out as spans over static storage, so callers may keep the
 * spans but cannot change the rows. Field rows refer to registers by number, so a register row and
 * the field rows that use it have to be changed together.
 */
#include "chips/QMD2290Tables.h"

#include <array>

namespace qmd2290 {
namespace {

constexpr BYTE RW = kAccessReadWrite;

// The fifth column ties the MSB and LSB rows of one value together: 0x11 and 0x12 share 0, 0x25
// and 0x26 share 3. A register that stands alone has -1.
constexpr CRegMapRow kChanges[] = {
    {0x01, "Analog Channel Controls", RW, 0x3F, -1, 0x15},
    {0x02, "Operation Mode Controls", RW, 0xFF, -1, 0x00},
    {0x05, "Clock Control", RW, 0x0B, -1, 0x08},
    {0x11, "AVID Start Control for Unscaled Data MSB", RW, 0xFF, 0, 0x00},
    {0x12, "AVID Start Control for Unscaled Data LSB", RW, 0x07, 0, 0x00},
    {0x13, "AVID Stop Control for Unscaled Data MSB", RW, 0xFF, 1, 0x00},
    {0x14, "AVID Stop Control for Unscaled Data LSB", RW, 0x03, 1, 0x00},
    {0x15, "Stable Sync/GLCO/RTCO", RW, 0xB7, -1, 0x01},
    {0x17, "Include ANC, SAV, EAV", RW, 0xBF, -1, 0x00},
    {0x1F, "Output Control", RW, 0x7F, -1, 0x00},
    {0x25, "AVID Start Control for Scaled Data MSB", RW, 0xFF, 3, 0x00},
    {0x26, "AVID Start Control for Scaled Data LSB", RW, 0x3F, 3, 0x00},
    {0x29, "AVID Stop  Control for Scaled Data MSB", RW, 0xFF, 4, 0x00},
    {0x2A, "AVID Stop  Control for Scaled Data LSB", RW, 0x03, 4, 0x00},
};

// Two positions share each full word: 75 is the low byte of 0x36A and 74 its high byte. Position
// 73 is the high byte of 0x36D with mask 0xF0, so its field is the word's top four bits.
constexpr CIndHalfRow kIndirect[] = {
    {75, "DID Codes for Unscaled Data", 0xFF, 0, 0x36A},
    {74, "DID Codes for Scaled Data", 0xFF, 1, 0x36A},
    {73, "Frame Loop Count", 0xF0, 1, 0x36D},
    {69, "Interleaved Frame Control 7-0 LSB", 0xFF, 0, 0x36E},
    {70, "Interleaved Frame Control 7-0 MSB", 0xFF, 1, 0x36E},
    {71, "Interleaved Frame Control 15-8 LSB", 0xFF, 0, 0x36F},
    {72, "Interleaved Frame Control 15-12 MSB", 0xFF, 1, 0x36F},
};

constexpr CFieldEdit A(int fadr, DWORD fpos, DWORD width, DWORD radr, DWORD rpos)
{
    // A value wider than its register takes two rows with the same field number. Field 558 holding
    // 0x155 puts its upper eight bits, 0x55, in 0x25 and its low two, 1, in 0x26.
    return {CFieldEdit::Append, 1, fadr, fpos, width, radr, rpos};
}

// 0x1F is this chip's output control, whose bits the BT.656 fields below
// write: the QMD2281AM1's VDP offset field there is blanked, so that its
// slider cannot overwrite them.
constexpr CFieldEdit kEdits[] = {
    {CFieldEdit::Blank, 0, 551, 0, 0, 0, 0},
    A(569, 0, 1, 0x15, 7), A(552, 0, 1, 0x17, 5), A(554, 0, 1, 0x17, 4), A(553, 0, 1, 0x17, 3),
    A(555, 0, 1, 0x17, 2), A(557, 0, 1, 0x17, 1), A(556, 0, 1, 0x17, 0), A(558, 2, 8, 0x25, 0),
    A(558, 0, 2, 0x26, 0), A(559, 2, 8, 0x29, 0), A(559, 0, 2, 0x2A, 0), A(560, 0, 1, 0x05, 0),
    A(561, 0, 1, 0x05, 1), A(562, 0, 1, 0x05, 3), A(565, 0, 1, 0x1F, 6), A(564, 0, 1, 0x1F, 5),
    A(566, 0, 1, 0x1F, 4), A(567, 0, 1, 0x1F, 3), A(568, 0, 3, 0x1F, 0), A(478, 0, 1, 0x02, 7),
};

// The DID codes and frame loop count, then fields 85 to 100: two bits
// each, four to a register, on positions 69 to 72.
constexpr auto kAppendedIndirect = [] {
    // The register numbers here are the positions of kIndirect, not the internal word addresses.
    std::array<CFieldEdit, 5 + 16> rows{{
        A(104, 0, 4, 75, 0),
        A(105, 0, 4, 75, 4),
        A(102, 0, 4, 74, 0),
        A(103, 0, 4, 74, 4),
        A(101, 0, 4, 73, 4),
    }};
    // For i = 5 this gives field 90 at position 70, bits 2 and 3; the last, i = 15, gives field
    // 100 at position 72, bits 6 and 7.
    for (DWORD i = 0; i < 16; ++i)
        rows[5 + i] = A(static_cast<int>(85 + i), 0, 2, 69 + i / 4, (i % 4) * 2);
    return rows;
}();

} // namespace

std::span<const CRegMapRow> RegisterChanges() { return kChanges; }
std::span<const CIndHalfRow> IndirectRegisters() { return kIndirect; }
std::span<const CFieldEdit> FieldEdits() { return kEdits; }
std::span<const CFieldEdit> AppendedIndirectFields() { return kAppendedIndirect; }

} // namespace qmd2290
