/*
 * Holds the chip's constant data and the lookups over it: changes to the register map, edits to
 * the field tables, and the inputs and standard names of two boards. The register and field tables
 * are handed out as spans for other code to apply. The names depend on each other by position: a
 * position in Inputs gives a kind through KindOfInput, and the kind selects the list in
 * StandardList and the wording in DetectedStandardName. Reordering an input table therefore also
 * means changing KindOfInput, and callers must pass the same board choice to both.
 */
#include "chips/QMD6650Tables.h"

#include <iterator>

namespace qmd6650 {
namespace {

// Short names that keep the table rows in columns; they carry the access flags of the register
// map.
constexpr BYTE RW = kAccessReadWrite;
constexpr BYTE R = kAccessReadOnly;

// Sub-addresses listed for removal, kept apart from the changes because a removal needs nothing
// but the address.
constexpr BYTE kRemovedRegisters[] = {0x3E};

// Sub-address, name, access, mask, group, reset value. "SCART Delay" and
// "SDRAM Size Select" have seven bits: the SCART delay runs to 95 and the
// SDRAM delay lies in bits 3-6, and a dataset saves a register's bits
// under its mask.
constexpr CRegMapRow kRegisterChanges[] = {
    {0x02, "Video Standard", RW, 0x2F, -1, 0x00},
    {0x0D, "Chroma Processing 1", RW, 0xFF, -1, 0x00},
    {0x3F, "Video Standard Status", R, 0x8F, -1, 0x00},
    {0x78, "AGC Increment Speed", RW, 0x07, -1, 0x05},
    {0x58, "I/F Compensation", RW, 0x03, -1, 0x00},
    {0x59, "SDRAM Size Select", RW, 0x7F, -1, 0x00},
    {0x5A, "3DNR Y Noise Sensitivity", RW, 0xFF, -1, 0x80},
    {0x5B, "3DNR UV Noise Sensitivity", RW, 0xFF, -1, 0x80},
    {0x5C, "3DNR Y Coring Thresh Limit", RW, 0xFF, -1, 0x80},
    {0x5D, "3DNR UV Coring Thresh Limit", RW, 0xFF, -1, 0x40},
    {0x5E, "3DNR Low Noise Limit", RW, 0xFF, -1, 0x80},
    {0x5F, "Blue Screen  Y Value", RW, 0xFF, -1, 0x00},
    {0x60, "Blue Screen Cb Value", RW, 0xFF, -1, 0x00},
    {0x61, "Blue Screen Cr Value", RW, 0xFF, -1, 0x00},
    {0x62, "Blue Screen LSBs", RW, 0x3F, -1, 0x00},
    {0x64, "Noise Measurement LSB", R, 0xFF, -1, 0x00},
    {0x65, "Noise Measurement MSB", R, 0xFF, -1, 0x00},
    {0x66, "Y Core0", R, 0xFF, -1, 0x00},
    {0x67, "UV Core0", R, 0xFF, -1, 0x00},
    {0x84, "3DYC Luma Coring LSB", RW, 0xFF, -1, 0x08},
    {0x85, "3DYC Chroma Coring LSB", RW, 0xFF, -1, 0x08},
    {0x86, "3DYC Coring MSB", RW, 0x0F, -1, 0x00},
    {0x87, "3DYC Luma Gain", RW, 0xFF, -1, 0x08},
    {0x88, "3DYC Chroma Gain", RW, 0xFF, -1, 0x08},
    {0x89, "3DYC Signal Quality Gain", RW, 0xFF, -1, 0x02},
    {0x8A, "3DYC Signal Quality Coring LSB", RW, 0xFF, -1, 0x00},
    {0x8B, "3DYC Signal Quality Coring MSB", RW, 0xFF, -1, 0x40},
    {0x8D, "IF Compensation Control", RW, 0x0F, -1, 0x00},
    {0x8E, "Differential Gain", RW, 0xFF, -1, 0x22},
    {0x8F, "Low Frequency Gain", RW, 0xFF, -1, 0x44},
    {0x90, "High Frequency Gain", RW, 0xFF, -1, 0x11},
    {0x28, "Fast-Switch Control", RW, 0xEF, -1, 0xCC},
    {0x29, "Fast-Switch Overlay Delay", RW, 0x1F, -1, 0x00},
    {0x2A, "Fast-Switch SCART Delay", RW, 0x1F, -1, 0x00},
    {0x2B, "Overlay Delay", RW, 0x1F, -1, 0x00},
    {0x2C, "SCART Delay", RW, 0x7F, -1, 0x00},
    {0x2E, "CTI Control", RW, 0xFF, -1, 0x00},
    {0x10, "R/Pr Saturation", RW, 0xFF, -1, 0x80},
    {0x11, "G/Y  Contrast", RW, 0xFF, -1, 0x80},
    {0x12, "B/Pb Saturation", RW, 0xFF, -1, 0x80},
    {0x14, "G/Y  Brightness", RW, 0xFF, -1, 0x80},
    {0x26, "Embedded Sync Offset 1", RW, 0xFF, -1, 0x00},
    {0x27, "Embedded Sync Offset 2", RW, 0xFF, -1, 0x00},
    {0x30, "Auto-switch Mask (Progressive)", RW, 0x0F, -1, 0x00},
    {0x75, "F and V Bit Control Register", RW, 0xFF, -1, 0x16},
    {0x82, "RAM Test Version", R, 0xFF, -1, 0x00},
    {0x95, "Weak Signal High Threshold", RW, 0xFF, -1, 0x60},
    {0x96, "Weak Signal Low  Threshold", RW, 0xFF, -1, 0x50},
    {0x98, "3DYC NTSC VCR Threshold", RW, 0xFF, -1, 0x10},
    {0x99, "3DYC PAL  VCR Threshold", RW, 0xFF, -1, 0x20},
    {0xDB, "Interlaced/Progressive Status", R, 0x01, -1, 0x00},
};

// Sub-address, test mask.
constexpr CRegTestRow kRegisterTests[] = {{0x0D, 0xEF}};

// Kept apart from kRegisterChanges because these rows join the map only when the full device lists
// are configured. They have the same columns, so the same code can take either table.
constexpr CRegMapRow kExtendedRegisters[] = {
    {0x2F, "Brightness and Contrast Range Extender", RW, 0xFF, -1, 0x00},
    {0x31, "GLCO/RTC", RW, 0xFF, -1, 0x05},
    {0x45, "AGC Status", R, 0xFF, -1, 0x00},
    {0x63, "Reset VPLL", RW, 0xFF, -1, 0x00},
    {0x6A, "Color Gain Control", RW, 0xFF, -1, 0x0A},
    {0x6B, "Luma Peak Control", RW, 0xFF, -1, 0x00},
    {0x6D, "SECAM Auto Switch Delay Offset", RW, 0xFF, -1, 0xFF},
    {0x6E, "SECAM Back End AGC Control", RW, 0xFF, -1, 0xFF},
    {0x76, "Horizontal Shake Threshold", RW, 0xFF, -1, 0x8A},
    {0x77, "Horizontal Shake Increment", RW, 0xFF, -1, 0x64},
    {0x7B, "Luma Fine Clamp Enable", RW, 0xFF, -1, 0x00},
    {0x7C, "Auto Switch Delay Offset", RW, 0xFF, -1, 0x00},
    {0x7D, "Vertical Lock Indicator Control", RW, 0xFF, -1, 0x00},
    {0x7E, "Horizontal Trigger Level", RW, 0xFF, -1, 0x03},
    {0x8C, "HPLL Frame Sum Control", RW, 0xFF, -1, 0x7D},
    {0x91, "HPLL Pixel Offset", RW, 0xFF, -1, 0x60},
    {0x92, "F-Bit Minimum Time", RW, 0xFF, -1, 0x1D},
    {0x93, "F-Bit Maximum Time", RW, 0xFF, -1, 0x64},
    {0x94, "V-Sync Trigger Level Control", RW, 0xFF, -1, 0x03},
};

// The interrupt set 1 and the detected standard; positions 68 to 75 stay
// empty.
constexpr CIndRegRow kIndirectRegisters[] = {
    {64, "INTERRUPT_MASK_1", 0xB00065, RW, 0x0E, 0x00},
    {65, "INTERRUPT_RAW_STATUS_1", 0xB00069, R, 0x0E, 0x00},
    {66, "INTERRUPT_STATUS_1", 0xB0006D, R, 0x0E, 0x00},
    {67, "INTERRUPT_CLEAR_1", 0xB00071, RW, 0x0E, 0x00},
    {76, "DETECTED VIDEO STANDARD", 0x407D70, R, 0x8F, 0x00},
};

// The field position is fixed at 0, so this helper describes a field that lies whole in one
// register, from its lowest bit. In these tables rdwr is 1 for a field that can be written and 0
// for one that is only read.
constexpr CFieldEdit Replace(DWORD rdwr, int field, DWORD width, DWORD reg, DWORD bit)
{
    return {CFieldEdit::Replace, rdwr, field, 0, width, reg, bit};
}

// Names just the field and the position of the piece to blank; the remaining columns are 0. A
// field in two pieces takes two edits, as field 400 does with positions 0 and 8.
constexpr CFieldEdit Blank(int field, DWORD fpos = 0)
{
    return {CFieldEdit::Blank, 0, field, fpos, 0, 0, 0};
}

// fpos is the bit of the field at which this piece starts, and bit is where it lies in the
// register. Field 486 takes its low two bits from 0x62, bits 4 and 5, and the next eight from
// 0x5F. The value 0x203 thus puts 3 into those two bits and 0x80 into 0x5F.
constexpr CFieldEdit Append(DWORD rdwr, int field, DWORD width, DWORD reg, DWORD bit, DWORD fpos = 0)
{
    return {CFieldEdit::Append, rdwr, field, fpos, width, reg, bit};
}

// A field over two registers: the lower field bits first.
constexpr CFieldEdit kDirectFieldEdits[] = {
    Replace(1, 65, 4, 0x02, 0),
    Replace(0, 62, 4, 0x3F, 0),
    Replace(0, 411, 1, 0x41, 7),
    Replace(0, 410, 1, 0x41, 6),
    Replace(1, 20, 3, 0x06, 0),
    Blank(348),
    Blank(55),
    Blank(401),
    Blank(400),
    Blank(400, 8),
    Blank(76),
    Blank(66),
    Blank(462),
    Blank(482),
    Blank(483),
    Blank(474),
    Blank(546),
    Blank(547),
    Blank(548),
    Blank(549),
    Append(1, 486, 2, 0x62, 4),
    Append(1, 486, 8, 0x5F, 0, 2),
    Append(1, 487, 2, 0x62, 2),
    Append(1, 487, 8, 0x60, 0, 2),
    Append(1, 488, 2, 0x62, 0),
    Append(1, 488, 8, 0x61, 0, 2),
    Append(1, 489, 1, 0x59, 2),
    Append(1, 490, 2, 0x59, 0),
    Append(1, 491, 8, 0x5A, 0),
    Append(1, 492, 8, 0x5B, 0),
    Append(1, 493, 8, 0x5C, 0),
    Append(1, 494, 8, 0x5D, 0),
    Append(1, 495, 8, 0x5E, 0),
    Append(1, 496, 1, 0x0D, 7),
    Append(1, 497, 1, 0x0D, 6),
    Append(1, 498, 1, 0x0D, 5),
    Append(1, 499, 1, 0x0D, 2),
    Append(0, 501, 8, 0x66, 0),
    Append(0, 502, 8, 0x67, 0),
    Append(1, 372, 1, 0x28, 2),
    Append(1, 373, 1, 0x28, 0),
    Append(1, 375, 5, 0x2A, 0),
    Append(1, 377, 7, 0x2C, 0),
    Append(1, 504, 8, 0x84, 0),
    Append(1, 504, 2, 0x86, 0, 8),
    Append(1, 505, 8, 0x85, 0),
    Append(1, 505, 2, 0x86, 2, 8),
    Append(1, 507, 8, 0x87, 0),
    Append(1, 508, 8, 0x88, 0),
    Append(1, 509, 8, 0x89, 0),
    Append(1, 506, 8, 0x8A, 0),
    Append(1, 506, 8, 0x8B, 0, 8),
    Append(1, 510, 1, 0x0D, 4),
    Append(1, 511, 1, 0x8D, 0),
    Append(1, 512, 1, 0x8D, 1),
    Append(1, 519, 1, 0x8D, 3),
    Append(1, 520, 1, 0x8D, 2),
    Append(1, 513, 4, 0x8E, 4),
    Append(1, 514, 4, 0x8E, 0),
    Append(1, 515, 4, 0x8F, 4),
    Append(1, 516, 4, 0x8F, 0),
    Append(1, 517, 4, 0x90, 4),
    Append(1, 518, 4, 0x90, 0),
    Append(1, 523, 8, 0x26, 0),
    Append(1, 524, 8, 0x27, 0),
    Append(1, 529, 1, 0x30, 0),
    Append(1, 530, 1, 0x30, 1),
    Append(1, 527, 1, 0x30, 2),
    Append(1, 528, 1, 0x30, 3),
    Append(0, 541, 1, 0x3B, 3),
    Append(1, 536, 8, 0x95, 0),
    Append(1, 535, 8, 0x96, 0),
    Append(1, 537, 8, 0x98, 0),
    Append(1, 538, 8, 0x99, 0),
    Append(0, 540, 1, 0xDB, 0),
    Append(1, 545, 4, 0x59, 3),
};

// The register of an indirect field is the indirect register's number.
constexpr CFieldEdit kIndirectFieldEdits[] = {
    Append(0, 82, 1, 65, 2),
    Append(1, 83, 1, 64, 2),
    Append(0, 106, 4, 76, 0),
};

// The order is also the order of the page's input list. KindOfInput relies on it: row 6 is
// component, rows 7 and 8 are SCART and the others composite. The second column is the code
// written to the input field.
constexpr CInput kStandardBoard[] = {
    {"Composite Video 1  (CVBS-RCA)", 0x00, 1},
    {"Composite Video 2  (TUNER)", 0x01, 2},
    {"Composite Video 3  (GRN-RCA)", 0x05, 3},
    {"Composite Video 4  (RED-RCA)", 0x09, 4},
    {"Composite Video 5  (BLU-RCA)", 0x0D, 5},
    {"S-Video", 0x42, 17},
    {"Component Video YPbPr", 0x95, 49},
    {"SCART RGB + CVBS (SCART Conn.)", 0xC2, 65},
    {"VBI Decoder Analog RGB + CVBS-RCA", 0xC0, 66},
};

// Here rows 5 and 6 are component and row 7 is SCART. A code does not identify an input without
// its board: 0xC0 is the SCART input here but the VBI decoder input on the other board.
constexpr CInput kDvbBoard[] = {
    {"Composite Video 1 (BNC1)", 0x00, 1},
    {"Composite Video 2 (BNC2)", 0x04, 2},
    {"Composite Video 3 (BNC3)", 0x08, 3},
    {"Composite Video 4 (BNC4)", 0x0C, 4},
    {"S-Video", 0x45, 17},
    {"Component Video 1 (BNC2-4)", 0x94, 49},
    {"Component Video 2 (RCA1)", 0x96, 50},
    {"SCART RGB + CVBS  (BNC1-4)", 0xC0, 65},
};

// Position 0 is the automatic choice, so the fixed standards start at 1.
const char* const kStandards[] = {"Multi-standard", "(M,J) NTSC", "(B,D,G,H,I) PAL", "(M) PAL",
                                  "(Nc) PAL",       "NTSC 4.43",  "SECAM",           "PAL 60"};
// The progressive entries stand at positions 3 and 4, but detection reports them as codes 9 and
// 10. A position in this list must not be taken for a detected code.
const char* const kComponentStandards[] = {"Multi-standard", "525-line (480i)", "625-line (576i)",
                                           "Progressive 525 (480p)", "Progressive 625 (576p)"};
// Used in two ways: as the selection list, and by DetectedStandardName with the detected code as
// index. Its order must follow codes 1 to 7, with position 0 left to the automatic choice.
const char* const kScartStandards[] = {"Multi-standard",
                                       "SCART: Component 525i + (M,J) NTSC",
                                       "SCART: Component 625i + (B,D,G,H,I) PAL",
                                       "SCART: Component 525i + (M) PAL",
                                       "SCART: Component 625i + (Nc) PAL",
                                       "SCART: Component 525i + NTSC 4.43",
                                       "SCART: Component 625i + SECAM",
                                       "SCART: Component 625i + PAL 60"};
// Has no automatic entry, because this list names what was detected; code 1 is therefore at index
// 0.
const char* const kStandardNames[] = {"(M,J)NTSC", "(B,D,G,H,I)PAL", "(M)PAL", "(Nc)PAL", "NTSC 4.43", "SECAM",
                                      "PAL60"};

} // namespace

// This and the accessors below return views of constant arrays with static lifetime. Nothing is
// copied, and a caller may keep the span as long as the program runs.
std::span<const BYTE> RemovedRegisters() { return kRemovedRegisters; }
std::span<const CRegMapRow> RegisterChanges() { return kRegisterChanges; }
std::span<const CRegTestRow> RegisterTests() { return kRegisterTests; }
std::span<const CRegMapRow> ExtendedRegisters() { return kExtendedRegisters; }
std::span<const CIndRegRow> IndirectRegisters() { return kIndirectRegisters; }
std::span<const CFieldEdit> DirectFieldEdits() { return kDirectFieldEdits; }
std::span<const CFieldEdit> IndirectFieldEdits() { return kIndirectFieldEdits; }

// The position in the returned table is the list index that KindOfInput expects, provided that it
// gets the same dvbBoard value.
std::span<const CInput> Inputs(bool dvbBoard)
{
    if (dvbBoard)
        return kDvbBoard;
    return kStandardBoard;
}

// Goes by list position, not input code. A position not named here, including -1 for no selection,
// counts as composite.
InputKind KindOfInput(int listIndex, bool dvbBoard)
{
    if (dvbBoard) {
        // The DVB board has two component inputs, which puts its first one a row earlier than on
        // the standard board and leaves a single SCART row.
        if (listIndex == 5 || listIndex == 6)
            return InputKind::Component;
        return listIndex == 7 ? InputKind::Scart : InputKind::Composite;
    }
    if (listIndex == 6)
        return InputKind::Component;
    // The VBI decoder input at position 8 counts as SCART because it too carries RGB together with
    // composite video.
    return listIndex == 7 || listIndex == 8 ? InputKind::Scart : InputKind::Composite;
}

std::span<const char* const> StandardList(InputKind kind)
{
    switch (kind) {
    case InputKind::Component: return kComponentStandards;
    case InputKind::Scart: return kScartStandards;
    // Leaves the switch to share the final return, so a value outside the enumeration also gets
    // the composite list.
    case InputKind::Composite: break;
    }
    return kStandards;
}

// Codes without a name give an empty string, not null, because DetectedStandardText builds a
// std::string from the result.
const char* DetectedStandardName(DWORD code, InputKind kind, bool dvbBoard)
{
    // Component inputs need their own cases: codes 1 and 2 here mean line standards, not color
    // standards, and 9 and 10 lie beyond the other name tables.
    if (kind == InputKind::Component) {
        switch (code) {
        case 1: return "Component 525 (480i)";
        case 2: return "Component 625 (576i)";
        case 9: return dvbBoard ? "Progressive 525 (480p)" : "NTSC Progressive 525 (480p)";
        case 10: return dvbBoard ? "Progressive 625 (576p)" : "PAL Progressive 625 (576p)";
        default: return "";
        }
    }
    // Guards both lookups below: the SCART table has indexes up to 7 and the plain one up to 6
    // after subtracting 1. The code field is four bits wide, so 0 and 8 to 15 can arrive and end
    // here.
    if (code < 1 || code > 7)
        return "";
    // The SCART table starts with its automatic entry, so the code is the index itself, while the
    // plain table needs one less. Code 3 gives "SCART: Component 525i + (M) PAL" from index 3, or
    // "(M)PAL" from index 2.
    return kind == InputKind::Scart ? kScartStandards[code] : kStandardNames[code - 1];
}

} // namespace qmd6650
