/*
 * Builds the constant descriptions of four related decoder chips: register map, field edits, input
 * selections, comb filter codes, spin offsets and sizes. Each accessor builds its CTraits on the
 * first call and then returns the same object. The descriptions form a chain: Build4402 gives the
 * base, the QMD4417 and QMD4425 start from a fresh copy of it, and the QMD6631 starts from the
 * finished QMD4425. A derived chip assigns just the members that differ, so a change to a base
 * reaches each later chip that does not replace that member.
 */
#include "chips/OlderDecoderTables.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>

namespace older_decoder {
namespace {

constexpr BYTE R = kAccessReadOnly;
constexpr BYTE RW = kAccessReadWrite;
constexpr BYTE RWF = kAccessReadWriteFlagged;

// The maps here use neither groups nor defaults, so each row gets group -1 (none) and default 0.
CRegMapRow Row(BYTE sub, const char* name, BYTE access, BYTE mask)
{
    return {sub, name, access, mask, -1, 0};
}

// A mask holds every bit that a field of the chip's databases writes, so a
// saved dataset keeps it.
std::vector<CRegMapRow> Qmd4402Registers()
{
    return {
        Row(0x00, "Video Input Source 1", RW, 0x03),    Row(0x01, "Analog Channel Ctrls", RW, 0x0F),
        Row(0x02, "Operation Mode Ctrls", RW, 0x35),    Row(0x03, "Misc. Controls", RW, 0xFB),
        Row(0x05, "Software Reset", RW, 0x00),          Row(0x06, "Color Killer Ctrls", RW, 0x7F),
        Row(0x07, "Luminance Ctrl 1", RW, 0xDF),        Row(0x08, "Luminance Ctrl 2", RW, 0x4C),
        Row(0x09, "Brightness Control", RW, 0xFF),      Row(0x0A, "Color Saturation Ctrl", RW, 0xFF),
        Row(0x0B, "Color Hue Control", RW, 0xFF),       Row(0x0C, "Contrast Control", RW, 0xFF),
        Row(0x0D, "Outputs/Data Rate Ctrl", RW, 0xFF),  Row(0x0E, "Luminance Ctrl 3", RW, 0x03),
        Row(0x16, "HSYNC Start (NTSC/PAL)", RW, 0xFF),  Row(0x18, "VBLANK Start", RW, 0xFF),
        Row(0x19, "VBLANK Stop", RW, 0xFF),             Row(0x1A, "Chroma Control 1", RW, 0xEF),
        Row(0x1B, "Chroma Control 2", RW, 0x07),        Row(0x1C, "Interrupt Reset B", RW, 0x00),
        Row(0x1D, "Interrupt Enable B", RW, 0x00),      Row(0x1E, "Interrupt Config B", RW, 0x00),
        Row(0x20, "Video Input Src 2", RW, 0x23),       Row(0x25, "Lock Speed Select", RW, 0x01),
        Row(0x26, "Crystal Frequency", RW, 0x01),       Row(0x28, "Video Standard", RW, 0x0F),
        Row(0x80, "Major Software Rev", R, 0xFF),       Row(0x81, "Status 1", R, 0xFF),
        Row(0x82, "Status 2", R, 0x3B),                 Row(0x83, "Status 3", R, 0xFF),
        Row(0x84, "Status 4", R, 0xFF),                 Row(0x85, "Interrupt Status B", R, 0xBF),
        Row(0x86, "Interrupt B Active", R, 0x01),       Row(0x87, "Minor Software Rev", R, 0xFF),
        Row(0x88, "Status 5", R, 0x8F),                 Row(0x89, "Vert Line Count MSB", R, 0x03),
        Row(0x8A, "Vert Line Count LSB", R, 0xFF),      Row(0x8B, "Analog Die ID", R, 0xFF),
        Row(0x8C, "Digital Die ID", R, 0xFF),           Row(0x90, "TTX Filter 1 Params", RW, 0xFF),
        Row(0x91, "TTX Filter 1 Params", RW, 0xFF),     Row(0x92, "TTX Filter 1 Params", RW, 0xFF),
        Row(0x93, "TTX Filter 1 Params", RW, 0xFF),     Row(0x94, "TTX Filter 1 Params", RW, 0xFF),
        Row(0x95, "TTX Filter 2 Params", RW, 0xFF),     Row(0x96, "TTX Filter 2 Params", RW, 0xFF),
        Row(0x97, "TTX Filter 2 Params", RW, 0xFF),     Row(0x98, "TTX Filter 2 Params", RW, 0xFF),
        Row(0x99, "TTX Filter 2 Params", RW, 0xFF),     Row(0x9A, "TTX Error Filtering", RWF, 0x0F),
        Row(0x9B, "TTX Processing Enbls", RWF, 0x1F),   Row(0xA0, "TTX Control", RWF, 0x0F),
        Row(0xA1, "Line Enables A", RWF, 0xFF),         Row(0xA2, "Line Enables B", RWF, 0xFF),
        Row(0xA3, "Custom Sync Pattern", RWF, 0xFF),    Row(0xB0, "Teletext FIFO", R, 0x00),
        Row(0xB2, "Closed-Caption Data", R, 0xFF),      Row(0xB3, "Buffer Status A", R, 0x7F),
        Row(0xB4, "Interrupt Threshold", RWF, 0xFF),    Row(0xB5, "Interrupt Line Number", RWF, 0xFF),
        Row(0xB6, "TTX FIFO Control", RW, 0xFF),        Row(0xB7, "TTX FIFO RAM Test", RW, 0xFF),
        Row(0xC0, "Interrupt Status A", RW, 0x00),      Row(0xC1, "Interrupt Enable A", RW, 0x00),
        Row(0xC2, "Interrupt Config A", RW, 0x00),
    };
}

// Patches a copy of the QMD4402's rows, so both chips have the same set of registers. The wider
// mask of 0x01 (0x3F against 0x0F) adds bits 4 and 5, which hold field 3: the QMD4402 blanks that
// field, and this chip keeps it.
std::vector<CRegMapRow> Qmd4417Registers()
{
    std::vector<CRegMapRow> rows = Qmd4402Registers();
    for (CRegMapRow& row : rows) {
        switch (row.sub) {
        case 0x01: row.mask = 0x3F; break;
        case 0x9B:
        case 0xA0: row.access = RW; break;
        case 0xB2: row.mask = 0x00; break;
        default: break;
        }
    }
    return rows;
}

// Generated names stay alive with the table.
const char* Keep(const std::string& name)
{
    // A row stores a bare pointer, so the characters must never move. A deque leaves its elements
    // in place when it grows at the end; a vector would relocate the strings, and short ones keep
    // their characters inside the object. Names are not shared between builds: every run of
    // Qmd4425Registers adds 57 more.
    static std::deque<std::string> names;
    return names.emplace_back(name).c_str();
}

// Written out anew instead of patched, because the same addresses hold other registers here: 0x90
// to 0x94 are teletext filter parameters on the QMD4402 but caption and WSS data on this chip,
// whose filter 1 starts at 0xB1. The rows are produced in ascending address order, so a generated
// block has to stay between its neighbours.
std::vector<CRegMapRow> Qmd4425Registers()
{
    std::vector<CRegMapRow> rows = {
        Row(0x00, "Video Input Source Select 1", RW, 0x0F), Row(0x01, "Analog Channel Ctrls", RW, 0x3F),
        Row(0x02, "Operation Mode Ctrls", RW, 0x35),        Row(0x03, "Misc. Controls", RW, 0xFB),
        Row(0x05, "Software Reset", RW, 0x00),              Row(0x06, "Color Killer Ctrls", RW, 0x7F),
        Row(0x07, "Luminance Ctrl 1", RW, 0xDF),            Row(0x08, "Luminance Ctrl 2", RW, 0x4C),
        Row(0x09, "Brightness Control", RW, 0xFF),          Row(0x0A, "Color Saturation Ctrl", RW, 0xFF),
        Row(0x0B, "Color Hue Control", RW, 0xFF),           Row(0x0C, "Contrast Control", RW, 0xFF),
        Row(0x0D, "Outputs/Data Rate Ctrl", RW, 0xFF),      Row(0x0E, "Luminance Ctrl 3", RW, 0x03),
        Row(0x11, "AVID Crop Start MSB", RW, 0xFF),         Row(0x12, "AVID Crop Start LSB", RW, 0x07),
        Row(0x13, "AVID Crop Stop  MSB", RW, 0xFF),         Row(0x14, "AVID Crop Stop  LSB", RW, 0x03),
        Row(0x16, "HSYNC Start (NTSC/PAL/SECAM)", RW, 0xFF), Row(0x18, "VBLANK Start", RW, 0xFF),
        Row(0x19, "VBLANK Stop", RW, 0xFF),                 Row(0x1A, "Chroma Control 1", RW, 0xFF),
        Row(0x1B, "Chroma Control 2", RW, 0xF7),            Row(0x1C, "Interrupt Reset B", RW, 0xBF),
        Row(0x1D, "Interrupt Enable B", RW, 0xBF),          Row(0x1E, "Interrupt Configuration B", RW, 0x01),
        Row(0x20, "Video Input Source Select 2", RW, 0x23), Row(0x25, "Lock Speed Select", RW, 0x01),
        Row(0x26, "Crystal Frequency", RW, 0x01),           Row(0x28, "Video Standard", RW, 0x0F),
        Row(0x80, "Major Software Revision", R, 0xFF),      Row(0x81, "Status 1", R, 0xFF),
        Row(0x82, "Status 2", R, 0x38),                     Row(0x83, "Status 3", R, 0xFF),
        Row(0x84, "Status 4", R, 0xFF),                     Row(0x85, "Interrupt Status B", R, 0xBF),
        Row(0x86, "Interrupt B Active", R, 0x01),           Row(0x87, "Minor Software Revision", R, 0xFF),
        Row(0x88, "Status 5", R, 0x8F),                     Row(0x89, "Vert Line Count MSB", R, 0x03),
        Row(0x8A, "Vert Line Count LSB", R, 0xFF),          Row(0x8B, "Analog Die ID", R, 0xFF),
        Row(0x8C, "Digital Die ID", R, 0xFF),               Row(0x90, "Closed-Caption Data F1 Byte 1", R, 0xFF),
        Row(0x91, "Closed-Caption Data F1 Byte 2", R, 0xFF), Row(0x92, "Closed-Caption Data F2 Byte 1", R, 0xFF),
        Row(0x93, "Closed-Caption Data F2 Byte 2", R, 0xFF), Row(0x94, "WSS Field 1 Byte 1 (NTSC)", R, 0xFF),
        Row(0x95, "WSS Field 1 Byte 2 (NTSC)", R, 0xFF),    Row(0x96, "WSS Field 1 Byte 3 (NTSC)", R, 0xFF),
        Row(0x97, "WSS Field 2 Byte 1 (NTSC)", R, 0xFF),    Row(0x98, "WSS Field 2 Byte 2 (NTSC)", R, 0xFF),
        Row(0x99, "WSS Field 2 Byte 3 (NTSC)", R, 0xFF),
    };
    char name[64];
    // The thirteen addresses run from 0x9A (n = 1) to 0xA6 (n = 13) and so close the gap between
    // 0x99 above and 0xA7, the first row of the tail.
    for (int n = 1; n <= 13; ++n) {
        std::snprintf(name, sizeof name, "VPS Byte %2d", n);
        rows.push_back(Row(static_cast<BYTE>(0x99 + n), Keep(name), R, 0xFF));
    }
    const CRegMapRow tail[] = {
        Row(0xA7, "VITC Frame Byte 1", R, 0xFF),            Row(0xA8, "VITC Frame Byte 2", R, 0xFF),
        Row(0xA9, "VITC Seconds Byte 1", R, 0xFF),          Row(0xAA, "VITC Seconds Byte 2", R, 0xFF),
        Row(0xAB, "VITC Minutes Byte 1", R, 0xFF),          Row(0xAC, "VITC Minutes Byte 2", R, 0xFF),
        Row(0xAD, "VITC Hour Byte 1", R, 0xFF),             Row(0xAE, "VITC Hour Byte 2", R, 0xFF),
        Row(0xAF, "VITC CRC Byte", R, 0xFF),                Row(0xB1, "TTX Filter 1 Params", RW, 0xFF),
        Row(0xB2, "TTX Filter 1 Params", RW, 0xFF),         Row(0xB3, "TTX Filter 1 Params", RW, 0xFF),
        Row(0xB4, "TTX Filter 1 Params", RW, 0xFF),         Row(0xB5, "TTX Filter 1 Params", RW, 0xFF),
        Row(0xB6, "TTX Filter 2 Params", RW, 0xFF),         Row(0xB7, "TTX Filter 2 Params", RW, 0xFF),
        Row(0xB8, "TTX Filter 2 Params", RW, 0xFF),         Row(0xB9, "TTX Filter 2 Params", RW, 0xFF),
        Row(0xBA, "TTX Filter 2 Params", RW, 0xFF),         Row(0xBB, "Teletext Filter Enables", RW, 0x1F),
        Row(0xC0, "Interrupt Status A", RW, 0x00),          Row(0xC1, "Interrupt Enable A", RW, 0x00),
        Row(0xC2, "Interrupt Config A", RW, 0x00),          Row(0xC6, "VBI Status", RW, 0x00),
        Row(0xC7, "VBI FIFO Word Count", R, 0xFF),          Row(0xC8, "VBI FIFO Interrupt Threshold", RW, 0xFF),
        Row(0xC9, "VBI FIFO Reset", RW, 0x00),              Row(0xCA, "Interrupt Video Line Number", RW, 0xFF),
        Row(0xCB, "Switch Pixel LSB", RW, 0xFF),            Row(0xCC, "Switch Pixel MSB", RW, 0x03),
        Row(0xCD, "VBI FIFO Output Control", RW, 0x01),     Row(0xCE, "Automatic Initialization Ctrl", RW, 0x07),
        Row(0xCF, "Full-Field Teletext Enable", RW, 0x01),
    };
    rows.insert(rows.end(), std::begin(tail), std::end(tail));
    for (int line = 6; line <= 27; ++line) {
        for (int field = 1; field <= 2; ++field) {
            std::snprintf(name, sizeof name, "Mode Control - Line %2d Field %d", line, field);
            rows.push_back(Row(static_cast<BYTE>(0xD0 + 2 * (line - 6) + (field - 1)), Keep(name), RWF, 0xFF));
        }
    }
    rows.push_back(Row(0xFC, "Mode Control - Full-Field", RWF, 0xFF));
    return rows;
}

// Inputs: fields 0, 2, 6, 18, 74, 75; care bit n for the n-th.
constexpr BYTE kAll4 = 0x0F;
// The kNot constants are bits to remove from a full mask. kAll4 & ~kNot2 is 0x0F & ~0x02 = 0x0D,
// which leaves fields 0, 6 and 18 to be compared.
constexpr BYTE kAll6 = 0x3F;
constexpr BYTE kNot2 = 0x02;  // field 2 ignored
constexpr BYTE kNot0 = 0x01;  // field 0 ignored
constexpr BYTE kNot75 = 0x20; // field 75 ignored

constexpr CInputRow kQmd4402Inputs[] = {{{1, 0, 0, 0, 0, 0}, kAll4 & ~kNot2}};
// These rows use four fields, so the last two values are mere filler and their care bits stay
// clear.
constexpr CInputRow kQmd4417Inputs[] = {
    {{1, 0, 0, 0, 0, 0}, kAll4 & ~kNot2},
    {{0, 1, 1, 1, 0, 0}, kAll4 & ~kNot0},
    {{0, 0, 0, 1, 0, 0}, kAll4},
};
// Here the six-field mask is needed: the second and third rows differ in field 75 alone, and
// without its care bit they could not be told apart. The rows and kQmd4425InputTexts have five
// entries each; add to or reorder both together.
constexpr CInputRow kQmd4425Inputs[] = {
    {{1, 0, 0, 0, 0, 0}, kAll6 & ~(kNot2 | kNot75)},
    {{0, 1, 1, 1, 0, 0}, kAll6 & ~kNot0},
    {{0, 1, 1, 1, 0, 1}, kAll6 & ~kNot0},
    {{0, 0, 0, 1, 0, 0}, kAll6},
    {{1, 1, 1, 0, 1, 0}, kAll6},
};
const char* const kQmd4402InputTexts[] = {"Composite Video 1"};
const char* const kQmd4425InputTexts[] = {"Composite Video 1 (J1)", "Composite Video 2 (J2)", "Composite Video 3 (J4)",
                                          "S-Video (J3)", "Component Video (J1=Y,J2=Pr,J4=Pb)"};

// Each entry holds the values of fields 13, 14 and 15 for one choice. The position is the choice's
// index, shared with kComb8Texts and with the results of Comb8Index, so all three must change
// together.
constexpr CCombCode kComb8[] = {{0, 0, 0}, {0, 1, 4}, {0, 1, 2}, {0, 1, 0},
                                {1, 0, 3}, {1, 0, 1}, {1, 0, 2}, {1, 0, 0}};
const char* const kComb8Texts[] = {
    "Comb Filter Disabled",
    "Fixed 2-line Comb Filter",
    "Fixed 3-line Comb Filter (   1, 0, 1) / 2",
    "Fixed 3-line Comb Filter (   1, 2, 1) / 4",
    "Adaptive between 3-line  (   1, 0, 1) / 2 and NO comb filter",
    "Adaptive between 3-line  (   1, 2, 1) / 4 and NO comb filter",
    "Adaptive between 3-line  (   1, 0, 1) / 2 and 2-line comb filter",
    "Adaptive between 3-line  (   1, 2, 1) / 4 and 2-line comb filter",
};
// The same layout as kComb8 with the 4-line filters added, but the codes are not compatible: the
// fixed 2-line filter is field 15 = 8 here and 4 there, where 4 now means a 4-line filter. Codes,
// texts and index function therefore have to be swapped as a set.
constexpr CCombCode kComb14[] = {{0, 0, 0}, {0, 1, 8}, {0, 1, 2}, {0, 1, 0}, {0, 1, 4}, {0, 1, 6}, {1, 0, 3},
                                 {1, 0, 1}, {1, 0, 5}, {1, 0, 7}, {1, 0, 2}, {1, 0, 0}, {1, 0, 4}, {1, 0, 6}};
const char* const kComb14Texts[] = {
    "Comb Filter Disabled",
    "Fixed 2-line Comb Filter",
    "Fixed 3-line Comb Filter (   1, 0, 1) / 2",
    "Fixed 3-line Comb Filter (   1, 2, 1) / 4",
    "Fixed 4-line Comb Filter (1, 1, 1, 1) / 4",
    "Fixed 4-line Comb Filter (1, 3, 3, 1) / 8",
    "Adaptive between 3-line  (   1, 0, 1) / 2 and NO comb filter",
    "Adaptive between 3-line  (   1, 2, 1) / 4 and NO comb filter",
    "Adaptive between 4-line  (1, 1, 1, 1) / 4 and NO comb filter",
    "Adaptive between 4-line  (1, 3, 3, 1) / 8 and NO comb filter",
    "Adaptive between 3-line  (   1, 0, 1) / 2 and 2-line comb filter",
    "Adaptive between 3-line  (   1, 2, 1) / 4 and 2-line comb filter",
    "Adaptive between 4-line  (1, 1, 1, 1) / 4 and 2-line comb filter",
    "Adaptive between 4-line  (1, 3, 3, 1) / 8 and 2-line comb filter",
};

// The way back from field values to a position in kComb8. It also accepts values that the table
// does not list, by ignoring the bits that make no difference, and falls back to 0, the disabled
// entry, for the rest.
int Comb8Index(DWORD f13, DWORD f14, DWORD f15)
{
    if (f13 == 0 && f14 == 0)
        return 0;
    if (f13 == 0) {
        // Bit 0 is ignored for the fixed filters: 5 becomes 4 and gives index 1, the 2-line
        // filter. 6 and 7 match no case and give 0.
        switch (f15 & ~1u) {
        case 4: return 1;
        case 2: return 2;
        case 0: return 3;
        default: return 0;
        }
    }
    // With field 13 set, field 14 is not looked at, and bit 2 of field 15 is ignored: 7 becomes 3
    // and gives index 4, just as 3 does.
    switch (f15 & ~4u) {
    case 3: return 4;
    case 1: return 5;
    case 2: return 6;
    case 0: return 7;
    default: return 0;
    }
}

// The counterpart of Comb8Index for kComb14. Unlike there, bit 2 of field 15 counts in the
// adaptive case, since it separates the 4-line filters from the 3-line ones: 1 gives index 7 and 5
// gives index 8.
int Comb14Index(DWORD f13, DWORD f14, DWORD f15)
{
    if (f13 == 0 && f14 == 0)
        return 0;
    if (f13 == 0) {
        // Bit 0 is ignored again, so 3 selects the same entry as 2. Any value of 8 or more ends in
        // the default, index 1, the 2-line filter, whose listed code is 8.
        switch (f15 & ~1u) {
        case 0: return 3;
        case 2: return 2;
        case 4: return 4;
        case 6: return 5;
        default: return 1;
        }
    }
    // Inverts the adaptive half of kComb14: the entry {1, 0, 5} stands at position 8, so
    // kByCode[5] is 8. Masking with 7 keeps the subscript within the eight elements whatever the
    // caller passes. A reordered kComb14 needs this table redone.
    static constexpr int kByCode[8] = {11, 7, 10, 6, 12, 8, 13, 9};
    return kByCode[f15 & 7u];
}

constexpr CSpinOffset kSpins3[] = {{1016, 128}, {1018, 128}, {1029, 127}};
constexpr CSpinOffset kSpins5[] = {{1016, 128}, {1018, 128}, {1029, 127}, {1032, 512}, {1034, 512}};
// Differs from kSpins5 only in the value 127 for 1016 and 1018.
constexpr CSpinOffset kSpins6631[] = {{1016, 127}, {1018, 127}, {1029, 127}, {1032, 512}, {1034, 512}};

// The QMD4425's map with the QMD6631's three more registers and its masks.
std::vector<CRegMapRow> Qmd6631Registers()
{
    std::vector<CRegMapRow> rows = Qmd4425Registers();
    for (CRegMapRow& row : rows) {
        switch (row.sub) {
        case 0x1A: row.mask = 0x0F; break;
        case 0x1C:
        case 0x1D:
        case 0x1E: row.mask = 0x00; break;
        case 0x82: row.mask = 0x7B; break;
        case 0x85: row.mask = 0xFF; break;
        case 0xCE: row.mask = 0x01; break;
        default: break;
        }
    }
    // The three new addresses are absent from the QMD4425's map, so no address occurs twice.
    // Pushed at the end they would follow 0xFC; the sort below restores ascending order.
    rows.push_back(Row(0x04, "Auto-Switch Standard Mask-Off", RW, 0x3F));
    rows.push_back(Row(0x10, "Reserved", RW, 0x00));
    rows.push_back(Row(0x15, "Genlock RTC", RW, 0x07));
    std::stable_sort(rows.begin(), rows.end(), [](const CRegMapRow& a, const CRegMapRow& b) { return a.sub < b.sub; });
    return rows;
}

// The initializers are positional up to the register tests, so their order must match the members
// of CTraits. The one field edit blanks field 3 at position 0, bits 4 and 5 of register 0x01, in
// agreement with that register's mask of 0x0F. If either changes, the other has to follow.
CTraits Build4402()
{
    return {"CQMD4402",
            "QMD4402PFP",
            Qmd4402Registers(),
            {{CFieldEdit::Blank, 1, 3, 0, 2, 0x01, 4}},
            kQmd4402Inputs,
            4,
            true,
            kQmd4402InputTexts,
            kComb8,
            kComb8Texts,
            &Comb8Index,
            kSpins3,
            {6, 35, 44, 2},
            false,
            // The teletext FIFO's RAM test, which no page writes, stays out
            // of saved datasets.
            {{0x1B, 0x03},
             {0x20, 0x00},
             {0xB4, 0x0F},
             {0xB5, 0x3F},
             {0xB6, 0x02},
             {.sub = 0xB7, .testMask = 0x00, .unsaved = true}}};
}

} // namespace

const CTraits& Qmd4402()
{
    // A function-local static is built once, on first use, even with several threads calling, and
    // the returned reference stays valid until the program ends.
    static const CTraits traits = Build4402();
    return traits;
}

const CTraits& Qmd4417()
{
    static const CTraits traits = [] {
        CTraits t = Build4402();
        t.className = "CQMD4417";
        t.partName = "QMD4417CPFP";
        t.registers = Qmd4417Registers();
        // The teletext FIFO's control and RAM test, which no page writes,
        // stay out of saved datasets.
        t.registerTests = {{0x1B, 0x03},
                           {0xB4, 0x0F},
                           {0xB5, 0x3F},
                           {.sub = 0xB6, .testMask = 0x00, .unsaved = true},
                           {.sub = 0xB7, .testMask = 0x00, .unsaved = true}};
        // Drops the base's Blank edit, so field 3 survives, as the mask 0x3F of register 0x01
        // expects.
        t.fieldEdits = {};
        t.inputs = kQmd4417Inputs;
        t.inputAnyIndex = false;
        // The base's single text would not fit the three input rows, so the list is emptied
        // instead of inherited.
        t.inputTexts = {};
        return t;
    }();
    return traits;
}

// The field edits and the masks of the register map go together: field 15 moves to the upper half
// of 0x1B, whose mask grows to 0xF7, and fields 74 and 75 take bits 2 and 3 of 0x00. Fields 77 and
// 78 are ten bits wide and split over two registers: the value 0x155 puts its low two bits, 1,
// into 0x12 and the upper eight, 0x55, into 0x11.
const CTraits& Qmd4425()
{
    static const CTraits traits = [] {
        CTraits t = Build4402();
        t.className = "CQMD4425";
        t.partName = "QMD4425";
        t.registers = Qmd4425Registers();
        t.registerTests = {};
        // The crop rows carry the Synchronization page's AVID crop to
        // registers 0x11 to 0x14.
        t.fieldEdits = {
            {CFieldEdit::Replace, 1, 15, 0, 4, 0x1B, 4}, {CFieldEdit::Append, 1, 74, 0, 1, 0x00, 2},
            {CFieldEdit::Append, 1, 75, 0, 1, 0x00, 3},  {CFieldEdit::Append, 1, 79, 0, 1, 0x12, 2},
            {CFieldEdit::Append, 1, 77, 0, 2, 0x12, 0},  {CFieldEdit::Append, 1, 77, 2, 8, 0x11, 0},
            {CFieldEdit::Append, 1, 78, 0, 2, 0x14, 0},  {CFieldEdit::Append, 1, 78, 2, 8, 0x13, 0},
        };
        t.inputs = kQmd4425Inputs;
        // Must match the input rows, whose care masks now cover six fields; the inherited 4 would
        // leave out fields 74 and 75.
        t.inputFieldCount = 6;
        t.inputAnyIndex = false;
        t.inputTexts = kQmd4425InputTexts;
        t.comb = kComb14;
        t.combTexts = kComb14Texts;
        // Has to be replaced along with the two tables above, because Comb8Index would return
        // positions that belong to kComb8.
        t.combIndex = &Comb14Index;
        t.spins = kSpins5;
        t.serviceSizes[0] = 16;
        t.serviceSizes[1] = 44;
        t.serviceSizes[2] = 52;
        t.serviceSizes[3] = 12;
        t.hasCrop = true;
        return t;
    }();
    return traits;
}

// These three let code outside this unit use the 14-entry comb tables, which have internal
// linkage. The spans refer to static arrays and never dangle, and an index from Comb14CodeToIndex
// is valid in both.
std::span<const CCombCode> Comb14() { return kComb14; }
std::span<const char* const> Comb14Texts() { return kComb14Texts; }
int Comb14CodeToIndex(DWORD field13, DWORD field14, DWORD field15) { return Comb14Index(field13, field14, field15); }

const CTraits& Qmd6631()
{
    static const CTraits traits = [] {
        // Copies the finished QMD4425, so its inputs, comb tables, service sizes and crop flag
        // carry over, and the changes below do not touch the original.
        CTraits t = Qmd4425();
        t.className = "CQMD6631";
        t.partName = "QMD6631PFP";
        t.registers = Qmd6631Registers();
        t.registerTests = {{0x15, 0x01}};
        // The assignment replaces the whole list, so the QMD4425's eight edits are repeated, with
        // three more: field 76 in the added register 0x15, and fields 426 and 80, whose first
        // member is 0 and whose registers 0x80 and 0x87 are read-only in the map. The Replace
        // stays in front of the Appends.
        t.fieldEdits = {
            {CFieldEdit::Replace, 1, 15, 0, 4, 0x1B, 4}, {CFieldEdit::Append, 1, 74, 0, 1, 0x00, 2},
            {CFieldEdit::Append, 1, 75, 0, 1, 0x00, 3},  {CFieldEdit::Append, 1, 76, 0, 3, 0x15, 0},
            {CFieldEdit::Append, 1, 79, 0, 1, 0x12, 2},  {CFieldEdit::Append, 1, 77, 0, 2, 0x12, 0},
            {CFieldEdit::Append, 1, 77, 2, 8, 0x11, 0},  {CFieldEdit::Append, 1, 78, 0, 2, 0x14, 0},
            {CFieldEdit::Append, 1, 78, 2, 8, 0x13, 0},  {CFieldEdit::Append, 0, 426, 0, 8, 0x80, 0},
            {CFieldEdit::Append, 0, 80, 0, 8, 0x87, 0},
        };
        t.spins = kSpins6631;
        return t;
    }();
    return traits;
}

} // namespace older_decoder
