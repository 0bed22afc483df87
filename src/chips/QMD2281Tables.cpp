/*
 * Holds the QMD2281 line's register and bit-field tables as constant data and hands them out
 * through small accessors. The direct register map is the exception: it is built at run time,
 * because many of its names and sub-addresses follow a pattern, and is then kept for the rest of
 * the run. The A and AM1 tables hold only differences, so they have a meaning only when applied
 * over the base tables in that order. A field row and the mask of the register it names must
 * agree, so a change to one usually needs a look at the other.
 */
#include "chips/QMD2281Tables.h"

#include <cstdio>
#include <deque>
#include <string>

namespace qmd2281 {
namespace {

constexpr BYTE R = kAccessReadOnly;
constexpr BYTE RW = kAccessReadWrite;
constexpr BYTE RWF = kAccessReadWriteFlagged;

// Generated names stay alive with the table.
const char* Keep(const std::string& name)
{
    // A deque doesn't move its elements when it grows at the end, so pointers handed out earlier
    // stay valid. A vector would move the strings, and the short ones, which hold their characters
    // inside the object, would leave dangling pointers in the table.
    static std::deque<std::string> names;
    return names.emplace_back(name).c_str();
}

// A mask holds every bit that a field of the chip's databases writes, so a
// saved dataset keeps it.
std::vector<CRegMapRow> BuildRegisters()
{
    // Registers that form one value share a number in the fifth column: 0x11 with 0x12, 0x13 with
    // 0x14, and 0xCB with 0xCC; -1 marks a register that stands alone. A mask of 0x00, as at 0x05,
    // means that no field writes the register.
    std::vector<CRegMapRow> rows = {
        {0x00, "Video Input Source Select 1", RW, 0x0B, -1, 0x00},
        {0x01, "Analog Channel Ctrls", RW, 0x1F, -1, 0x15},
        {0x02, "Operation Mode Ctrls", RW, 0x7F, -1, 0x00},
        {0x03, "Misc. Controls", RW, 0xFF, -1, 0x01},
        {0x04, "Auto-Switch Standard Mask-Off", RW, 0x1F, -1, 0x00},
        {0x05, "Software Reset", RW, 0x00, -1, 0x00},
        {0x06, "Color Killer Ctrls", RW, 0x7F, -1, 0x10},
        {0x07, "Luminance Processing Ctrl 1", RW, 0xFF, -1, 0x20},
        {0x08, "Luminance Processing Ctrl 2", RW, 0x4F, -1, 0x00},
        {0x09, "Brightness Control", RW, 0xFF, -1, 0x80},
        {0x0A, "Color Saturation Ctrl", RW, 0xFF, -1, 0x80},
        {0x0B, "Color Hue Control", RW, 0xFF, -1, 0x00},
        {0x0C, "Contrast Control", RW, 0xFF, -1, 0x80},
        {0x0D, "Outputs/Data Rate Select", RW, 0xFF, -1, 0x47},
        {0x0E, "Luminance Processing Ctrl 3", RW, 0x03, -1, 0x00},
        {0x0F, "Shared Pin Configuration", RW, 0x5F, -1, 0x08},
        {0x11, "AVID Crop Start MSB", RW, 0xFF, 0, 0x00},
        {0x12, "AVID Crop Start LSB", RW, 0x07, 0, 0x00},
        {0x13, "AVID Crop Stop  MSB", RW, 0xFF, 1, 0x00},
        {0x14, "AVID Crop Stop  LSB", RW, 0x03, 1, 0x00},
        {0x15, "GLCO/RTCO", RW, 0x37, -1, 0x01},
        {0x16, "HSYNC Start (NTSC/PAL/SECAM)", RW, 0xFF, -1, 0x80},
        {0x18, "VBLANK Start", RW, 0xFF, -1, 0x00},
        {0x19, "VBLANK Stop", RW, 0xFF, -1, 0x00},
        {0x1A, "Chrominance Control 1", RW, 0x1F, -1, 0x0C},
        {0x1B, "Chrominance Control 2", RW, 0xF7, -1, 0x14},
        {0x1C, "Interrupt Reset B", RW, 0x00, -1, 0x00},
        {0x1D, "Interrupt Enable B", RW, 0x40, -1, 0x00},
        {0x1E, "Interrupt Configuration B", RW, 0x00, -1, 0x00},
        {0x1F, "VDP Offset", RW, 0xFF, -1, 0x17},
        {0x20, "VDP Gain", RW, 0xFF, -1, 0xA6},
        {0x28, "Video Standard", RW, 0x0F, -1, 0x00},
        {0x2C, "Cb Gain Factor", R, 0xFF, -1, 0x00},
        {0x2D, "Cr Gain Factor", R, 0xFF, -1, 0x00},
        {0x2E, "Macrovision ON  Counter", RW, 0xFF, -1, 0x0F},
        {0x2F, "Macrovision OFF Counter", RW, 0xFF, -1, 0x01},
        {0x80, "Device ID MSB", R, 0xFF, -1, 0x00},
        {0x81, "Device ID LSB", R, 0xFF, -1, 0x00},
        {0x82, "ROM Version", R, 0xFF, -1, 0x00},
        {0x83, "RAM Version", R, 0xFF, -1, 0x00},
        {0x84, "Vert Line Count MSB", R, 0x03, -1, 0x00},
        {0x85, "Vert Line Count LSB", R, 0xFF, -1, 0x00},
        {0x86, "Interrupt B Status", R, 0xFF, -1, 0x00},
        {0x88, "Video Status 1", R, 0xFF, -1, 0x00},
        {0x89, "Video Status 2", R, 0x7F, -1, 0x00},
        {0x8A, "AGC Gain Status", R, 0xFF, -1, 0x00},
        {0x8B, "SCH Phase Status", R, 0xFF, -1, 0x00},
        {0x8C, "Video Mode Status", R, 0x8F, -1, 0x00},
    };
    const char* const captions[] = {
        "Closed-Caption Data F1 Byte 1", "Closed-Caption Data F1 Byte 2", "Closed-Caption Data F2 Byte 1",
        "Closed-Caption Data F2 Byte 2", "WSS Field 1 Byte 1 (NTSC)",     "WSS Field 1 Byte 2 (NTSC)",
        "WSS Field 1 Byte 3 (NTSC)",     "WSS Field 2 Byte 1 (NTSC)",     "WSS Field 2 Byte 2 (NTSC)",
        "WSS Field 2 Byte 3 (NTSC)",
    };
    // Runs on through the next three loops, so the sub-addresses depend on the order and length of
    // the lists: captions take 0x90 to 0x99, the VPS bytes 0x9A to 0xA6 and the VITC bytes 0xA7 to
    // 0xAF. An entry inserted in one list would shift everything after it.
    BYTE sub = 0x90;
    for (const char* name : captions)
        rows.push_back({sub++, name, R, 0xFF, -1, 0x00});
    // Reused for each generated name, so a row must hold the copy made by Keep and not this
    // buffer, which also ends with the function.
    char name[64];
    for (int n = 1; n <= 13; ++n) {
        std::snprintf(name, sizeof name, "VPS Byte %2d", n);
        rows.push_back({sub++, Keep(name), R, 0xFF, -1, 0x00});
    }
    const char* const vitc[] = {"VITC Frame Byte 1",   "VITC Frame Byte 2",   "VITC Seconds Byte 1",
                                "VITC Seconds Byte 2", "VITC Minutes Byte 1", "VITC Minutes Byte 2",
                                "VITC Hour Byte 1",    "VITC Hour Byte 2",    "VITC CRC Byte"};
    for (const char* text : vitc)
        rows.push_back({sub++, text, R, 0xFF, -1, 0x00});
    for (int filter = 1; filter <= 2; ++filter)
        for (int mask = 1; mask <= 5; ++mask) {
            std::snprintf(name, sizeof name, "TTX Filter %d Mask %d", filter, mask);
            // Five masks for each filter: filter 1 mask 1 lands on 0xB1 and filter 2 mask 5 on
            // 0xBA, just below the filter control at 0xBB.
            rows.push_back({static_cast<BYTE>(0xB0 + 5 * (filter - 1) + mask), Keep(name), RW, 0xFF, -1, 0x00});
        }
    const CRegMapRow tail[] = {
        {0xBB, "Teletext Filter Control", RW, 0x1F, -1, 0x00},
        {0xC0, "Interrupt Status A", RW, 0x00, -1, 0x00},
        {0xC1, "Interrupt Enable A", RW, 0x00, -1, 0x00},
        {0xC2, "Interrupt Config A", RW, 0x00, -1, 0x00},
        {0xC6, "VBI Status", RW, 0x00, -1, 0x00},
        {0xC7, "VBI FIFO Word Count", R, 0xFF, -1, 0x00},
        {0xC8, "VBI FIFO Interrupt Threshold", RW, 0xFF, -1, 0x80},
        {0xC9, "VBI FIFO Reset", RW, 0x00, -1, 0x00},
        {0xCA, "Line Number Interrupt", RW, 0xFF, -1, 0x00},
        {0xCB, "Pixel Alignment LSB", RW, 0xFF, 2, 0x59},
        {0xCC, "Pixel Alignment MSB", RW, 0x03, 2, 0x03},
        {0xCD, "VBI FIFO Output Control", RW, 0x01, -1, 0x01},
        {0xCF, "Full-Field Teletext Enable", RW, 0x01, -1, 0x00},
    };
    rows.insert(rows.end(), std::begin(tail), std::end(tail));
    for (int line = 6; line <= 27; ++line)
        for (int field = 1; field <= 2; ++field) {
            std::snprintf(name, sizeof name, "Mode Control - Line %2d Field %d", line, field);
            const BYTE reg = static_cast<BYTE>(0xD0 + 2 * (line - 6) + (field - 1));
            rows.push_back({reg, Keep(name), RWF, 0xFF, -1, static_cast<BYTE>(reg == 0xD0 ? 0x00 : 0xFF)});
        }
    rows.push_back({0xFC, "Mode Control - Full-Field", RWF, 0xFF, -1, 0x7F});
    return rows;
}

// A sub-address followed by four values, the first of which equals the register's last column in
// the map above.
constexpr CStdDefaultRow kStdDefaults[] = {{0x1B, 0x14, 0x54, 0x14, 0x54}, {0xCB, 0x59, 0x5F, 0x59, 0x5F}};

// Number 68 is what the row in kIndirectFields refers to, so the two must change together.
constexpr CIndRegRow kIndirect[] = {{68, "AGC_GAIN_STEP", 0x312, R, 0xFF, 0x00}};

using E = CFieldEdit;
// Takes its arguments in reading order and puts them in the struct's order. The field position is
// fixed at 0, so a field spread over two registers needs a further row for its upper bits.
constexpr CFieldEdit Replace(int fadr, DWORD rdwr, DWORD width, DWORD radr, DWORD rpos)
{
    return {E::Replace, rdwr, fadr, 0, width, radr, rpos};
}
// Only the field number counts; the zeros fill the remaining members.
constexpr CFieldEdit Blank(int fadr)
{
    return {E::Blank, 0, fadr, 0, 0, 0, 0};
}
// Unlike Replace, it takes a position within the field, so several rows can build one field from
// parts of different registers.
constexpr CFieldEdit Add(int fadr, DWORD fpos, DWORD rdwr, DWORD width, DWORD radr, DWORD rpos)
{
    return {E::Append, rdwr, fadr, fpos, width, radr, rpos};
}

// Field 41 is built from two rows: eight bits from 0x85 and, through the Next row, two bits from
// 0x84 placed at bit 8. With 0x84 = 0x02 and 0x85 = 0x0D it reads 2 * 256 + 13 = 525. The second
// argument of Replace is 0 for fields in read-only registers and 1 for writable ones.
constexpr CFieldEdit kEdits[] = {
    Replace(65, 1, 3, 0x28, 1),
    Blank(3), Blank(6), Blank(18), Blank(42), Blank(40), Blank(63), Blank(5), Blank(36), Blank(73), Blank(57),
    Blank(58),
    Replace(15, 1, 4, 0x1B, 4),
    Replace(41, 0, 8, 0x85, 0), {E::Next, 0, 41, 8, 2, 0x84, 0},
    Blank(45),
    Replace(53, 0, 1, 0x88, 6), Replace(51, 0, 1, 0x88, 5), Replace(50, 0, 1, 0x88, 4), Replace(47, 0, 1, 0x88, 3),
    Replace(48, 0, 1, 0x88, 2), Replace(49, 0, 1, 0x88, 1), Replace(43, 0, 1, 0x88, 0),
    Replace(60, 0, 1, 0x89, 6), Replace(54, 0, 1, 0x89, 5), Replace(52, 0, 1, 0x89, 4), Replace(44, 0, 1, 0x89, 3),
    Replace(46, 0, 2, 0x89, 0),
    Blank(56),
    Replace(55, 0, 8, 0x8B, 0),
    Replace(62, 0, 3, 0x8C, 1), Replace(462, 0, 1, 0x8C, 0), Replace(61, 0, 1, 0x8C, 7),
    Blank(35), Replace(29, 1, 1, 0x03, 3), Replace(31, 1, 1, 0x03, 2),
};

// Fields 77 and 78 keep their upper eight bits in one register and the lower two in the next: 0x11
// = 0xFF with zero low bits in 0x12 gives 1020, which is -4 in ten bits. The rows for 0x0F cover
// bits 0 to 4 and 6, exactly its mask 0x5F.
constexpr CFieldEdit kAppended[] = {
    Add(77, 2, 1, 8, 0x11, 0),  Add(77, 0, 1, 2, 0x12, 0),  Add(79, 0, 1, 1, 0x12, 2),  Add(78, 2, 1, 8, 0x13, 0),
    Add(78, 0, 1, 2, 0x14, 0),  Add(76, 0, 1, 3, 0x15, 0),  Add(64, 8, 0, 8, 0x80, 0),  Add(64, 0, 0, 8, 0x81, 0),
    Add(426, 0, 0, 8, 0x82, 0), Add(80, 0, 0, 8, 0x83, 0),  Add(451, 0, 1, 1, 0x03, 7), Add(452, 0, 1, 1, 0x03, 6),
    Add(453, 0, 1, 1, 0x03, 5), Add(455, 0, 1, 1, 0x0F, 6), Add(456, 0, 1, 1, 0x0F, 4), Add(457, 0, 1, 1, 0x0F, 3),
    Add(458, 0, 1, 1, 0x0F, 2), Add(459, 0, 1, 1, 0x0F, 1), Add(460, 0, 1, 1, 0x0F, 0), Add(454, 0, 1, 1, 0x03, 4),
    Add(432, 0, 0, 1, 0x86, 6), Add(433, 0, 1, 1, 0x1D, 6), Add(400, 0, 0, 4, 0x8A, 0), Add(401, 0, 0, 4, 0x8A, 4),
};

// Field 84 is the low six bits of indirect register 68; the AGC page's fine gain text is computed
// from it.
constexpr CFieldRow kIndirectFields[] = {{0, 84, 0, 6, 68, 0}};

// Sub-address, test mask.
constexpr CRegTestRow kRegisterTests[] = {{0x04, 0x1C}, {0x0D, 0x7F}, {0x15, 0x35}, {0x1D, 0x00}};
// The A and AM1 changes of 0x04.
constexpr CRegTestRow kRegisterTestsA[] = {{0x04, 0x3C}};

// Register 0x04 gains bit 5 in its mask because kEditsA puts field 73 there, and 0x30 is new, for
// field 470. The two pixel alignment rows repeat the base map's values.
constexpr CRegMapRow kChangesA[] = {
    {0x04, "Auto-Switch Standard Mask-Off", RW, 0x3F, -1, 0xFC},
    {0x30, "BT.656 Revision Select", RW, 0x01, -1, 0x00},
    {0xCB, "Pixel Alignment LSB", RW, 0xFF, 2, 0x59},
    {0xCC, "Pixel Alignment MSB", RW, 0x03, 2, 0x03},
};

// 0x33 is new and feeds field 503. The pixel alignment pair changes from 0x03 and 0x59 (857) to
// 0x00 and 0x4E (78), so both rows are needed.
constexpr CRegMapRow kChangesAM1[] = {
    {0x04, "Auto-Switch Standard Mask-Off", RW, 0x3F, -1, 0xDC},
    {0x33, "Test Version", R, 0xFF, -1, 0x00},
    {0xCB, "Pixel Alignment LSB", RW, 0xFF, 2, 0x4E},
    {0xCC, "Pixel Alignment MSB", RW, 0x03, 2, 0x00},
};

// Field 46 grows from two bits to three, still below field 44 at bit 3 of 0x89. Fields 40 and 73,
// blanked by kEdits, come back here at places of their own, so these edits must follow the base
// ones.
constexpr CFieldEdit kEditsA[] = {
    Replace(46, 0, 3, 0x89, 0),  Blank(15),
    Add(40, 0, 1, 2, 0x02, 4),   Add(73, 0, 1, 1, 0x04, 5),  Add(468, 0, 1, 1, 0x00, 3), Add(440, 0, 1, 1, 0x02, 6),
    Add(439, 0, 1, 1, 0x02, 3),  Add(438, 0, 1, 1, 0x02, 1), Add(465, 0, 1, 2, 0x08, 0), Add(469, 0, 1, 2, 0x15, 4),
    Add(466, 0, 0, 8, 0x2C, 0),  Add(467, 0, 0, 8, 0x2D, 0), Add(463, 0, 1, 8, 0x2E, 0), Add(464, 0, 1, 8, 0x2F, 0),
    Add(470, 0, 1, 1, 0x30, 0),
};

// Fields 550 and 551 use registers 0x20 and 0x1F, which the base map already lists; only 0x33
// needs a new map row.
constexpr CFieldEdit kEditsAM1[] = {
    Add(503, 0, 0, 8, 0x33, 0),
    Add(550, 0, 1, 8, 0x20, 0),
    Add(551, 0, 1, 8, 0x1F, 0),
};

} // namespace

const std::vector<CRegMapRow>& Registers()
{
    // Built on the first call and shared by later ones, so the reference stays valid. The names
    // are constructed during this build and are therefore destroyed after the rows that point to
    // them.
    static const std::vector<CRegMapRow> rows = BuildRegisters();
    return rows;
}

// The spans refer to constant arrays that live as long as the program, so callers may keep them.
std::span<const CRegTestRow> RegisterTests() { return kRegisterTests; }
std::span<const CRegTestRow> RegisterTestsA() { return kRegisterTestsA; }
std::span<const CStdDefaultRow> StdDefaults() { return kStdDefaults; }
std::span<const CIndRegRow> IndirectRegisters() { return kIndirect; }
std::span<const CFieldEdit> FieldEdits() { return kEdits; }
std::span<const CFieldEdit> AppendedFields() { return kAppended; }
std::span<const CFieldRow> IndirectFields() { return kIndirectFields; }
std::span<const CRegMapRow> RegisterChangesA() { return kChangesA; }
std::span<const CRegMapRow> RegisterChangesAM1() { return kChangesAM1; }
std::span<const CFieldEdit> FieldEditsA() { return kEditsA; }
std::span<const CFieldEdit> FieldEditsAM1() { return kEditsAM1; }

} // namespace qmd2281
