/*
 * Describes the chip's direct and indirect registers from constant tables and converts the
 * comb-filter choice between the Chroma page's list and three register fields. BuildRegMap fills
 * the direct records. BuildIndRegMap names indirect records while LoadIndRegAddrs gives them
 * internal addresses, and the record index is all that ties the two together, so a change to one
 * usually needs the same change in the other. UpdateRegsFromPage and UpdatePageFromRegs carry the
 * comb-filter choice in opposite directions.
 */
#include "families/QMD8804.h"

#include "device/DataXfer.h"
#include "families/QMD8804Fields.h"
#include "families/QMD8804Sheet.h"
#include "shell/LumbraDoc.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr BYTE kR = 0x02;
constexpr BYTE kRW = 0x03;
constexpr BYTE kRWT = 0x83; // read/write, in the register test

// One direct register. Registers that belong together carry the same group number, as 0x81 and
// 0x82 do with group 0 and the input selections 0xB1 to 0xC2 with group 4; -1 means no group.
struct CRegDef {
    BYTE sub;
    const char* name;
    BYTE access;
    BYTE mask;
    int group;
};

// A mask holds every bit that a field of the chip's databases writes, so a
// saved dataset keeps it.
constexpr CRegDef kDirectRegs[] = {
    {0x20, "HOST_INT_RAW_STATUS0", kR, 0xFF, -1},
    {0x21, "HOST_INT_RAW_STATUS1", kR, 0xFF, -1},
    {0x22, "HOST_INT_STATUS0", kR, 0x01, -1},
    {0x23, "HOST_INT_STATUS1", kR, 0xFF, -1},
    {0x24, "HOST_INT_MASK0", kRWT, 0x01, -1},
    {0x25, "HOST_INT_MASK1", kRWT, 0xFF, -1},
    {0x26, "HOST_INT_CLEAR0", kRW, 0x00, -1},
    {0x27, "HOST_INT_CLEAR1", kRW, 0x00, -1},
    {0x28, "HOST_INT_CFG", kRW, 0x07, -1},
    {0x80, "Software Version", kR, 0xFF, -1},
    {0x81, "Terminal Count MSB", kRW, 0xFF, 0},
    {0x82, "Terminal Count LSB", kRW, 0xFF, 0},
    {0x83, "PLL Control", kRW, 0xFF, -1},
    {0x84, "ADC Clock Phase Control", kRW, 0xFF, -1},
    {0x85, "Clamp Start", kRW, 0xFF, -1},
    {0x86, "Clamp Width", kRW, 0xFF, -1},
    {0x88, "Analog Pr/R Gain", kRW, 0xFF, -1},
    {0x89, "Analog Y/G  Gain", kRW, 0xFF, -1},
    {0x8A, "Analog Pb/B Gain", kRW, 0xFF, -1},
    {0x8B, "Analog Pr/R Coarse Offset", kRW, 0xFC, -1},
    {0x8C, "Analog Y/G  Coarse Offset", kRW, 0xFC, -1},
    {0x8D, "Analog Pb/B Coarse Offset", kRW, 0xFC, -1},
    {0x8E, "Sync Control", kRW, 0x47, -1},
    {0x8F, "Clamp Control and Power Down", kRW, 0x07, -1},
    {0x94, "Sync Detect", kR, 0xB4, -1},
    {0x95, "Output Formatter Control 1", kRW, 0x7F, -1},
    {0x98, "PLL_INC0", kRW, 0xFF, 1},
    {0x99, "PLL_INC1", kRW, 0xFF, 1},
    {0x9A, "PLL_INC2", kRW, 0xFF, 1},
    {0x9B, "PLL_INC3", kRW, 0xFF, 1},
    {0x9C, "Clock 1X Divide", kRW, 0x3F, -1},
    {0x9D, "Decimation Factor", kRW, 0x03, -1},
    {0x9E, "Horizontal Sync Count LSB", kR, 0xFF, 2},
    {0x9F, "Horizontal Sync Count MSB", kR, 0xFF, 2},
    {0xA0, "Vertical Sync Count LSB", kR, 0xFF, 3},
    {0xA1, "Vertical Sync Count MSB", kR, 0x0F, 3},
    {0xA2, "Component Pr/R Gain", kRW, 0xFF, -1},
    {0xA3, "Component Y/G  Gain", kRW, 0xFF, -1},
    {0xA4, "Component Pb/B Gain", kRW, 0xFF, -1},
    {0xA5, "Component Pr/R Offset", kRW, 0xFF, -1},
    {0xA6, "Component Y/G  Offset", kRW, 0xFF, -1},
    {0xA7, "Component Pb/B Offset", kRW, 0xFF, -1},
    {0xA8, "ROM Version", kR, 0xFF, -1},
    {0xA9, "Analog Pr/R Fine Offset", kRW, 0xFF, -1},
    {0xAA, "Analog Y/G  Fine Offset", kRW, 0xFF, -1},
    {0xAB, "Analog Pb/B Fine Offset", kRW, 0xFF, -1},
    {0xB0, "Global Input Selection", kRW, 0xFF, -1},
    {0xB1, "Input Selection  0 (1A)", kRW, 0xFF, 4},
    {0xB2, "Input Selection  1 (1B)", kRW, 0xFF, 4},
    {0xB3, "Input Selection  2 (1C)", kRW, 0xFF, 4},
    {0xB4, "Input Selection  3 (1D)", kRW, 0xFF, 4},
    {0xB5, "Input Selection  4 (2A)", kRW, 0xFF, 4},
    {0xB6, "Input Selection  5 (2B)", kRW, 0xFF, 4},
    {0xB7, "Input Selection  6 (2C)", kRW, 0xFF, 4},
    {0xB8, "Input Selection  7 (2D)", kRW, 0xFF, 4},
    {0xB9, "Input Selection  8 (3A)", kRW, 0xFF, 4},
    {0xBA, "Input Selection  9 (3B)", kRW, 0xFF, 4},
    {0xBB, "Input Selection 10 (3C)", kRW, 0xFF, 4},
    {0xBC, "Input Selection 11 (3D)", kRW, 0xFF, 4},
    {0xBD, "Input Selection 12 (4A)", kRW, 0xFF, 4},
    {0xBE, "Input Selection 13 (4B)", kRW, 0xFF, 4},
    {0xBF, "Input Selection 14 (4C)", kRW, 0xFF, 4},
    {0xC0, "Input Selection 15 (4D)", kRW, 0xFF, 4},
    {0xC1, "Input Selection 16/17 (HS/CS)", kRW, 0xFF, 4},
    {0xC2, "Input Selection 18/19 (VS)", kRW, 0xFF, 4},
    {0xC3, "AGC and Clamp Control", kRW, 0x15, -1},
    {0xC4, "Operating Mode", kRW, 0x35, -1},
    {0xC5, "Miscellaneous Control", kRW, 0xEB, -1},
    {0xC6, "Color Killer Control", kRW, 0x7F, -1},
    {0xC7, "Luma Control 1", kRW, 0xDF, -1},
    {0xC8, "Luma Control 2", kRW, 0x4C, -1},
    {0xC9, "Luma Control 3", kRW, 0x03, -1},
    {0xCA, "Luma Brightness", kRW, 0xFF, -1},
    {0xCB, "Luma Contrast", kRW, 0xFF, -1},
    {0xCC, "Color Saturation", kRW, 0xFF, -1},
    {0xCD, "Color Hue", kRW, 0xFF, -1},
    {0xCE, "Chroma Control 1", kRW, 0x1F, -1},
    {0xCF, "Chroma Control 2", kRW, 0xF7, -1},
    {0xD0, "Output/Data Rate Control", kRW, 0xFF, -1},
    {0xD1, "AVID Start LSB", kRW, 0xFF, 5},
    {0xD2, "AVID Start MSB", kRW, 0x1F, 5},
    {0xD3, "AVID Stop  LSB", kRW, 0xFF, 6},
    {0xD4, "AVID Stop  MSB", kRW, 0x0F, 6},
    {0xD5, "Genlock / Real-Time Control", kRW, 0x01, -1},
    {0xD6, "HSYN Start LSB", kRW, 0xFF, 7},
    {0xD7, "HSYN Start MSB", kRW, 0x0F, 7},
    {0xD8, "VSYN Start LSB", kRW, 0xFF, 8},
    {0xD9, "VSYN Start MSB", kRW, 0x0F, 8},
    {0xDA, "VSYN Width", kRW, 0xFF, -1},
    {0xDB, "VBLK Start Delta", kRW, 0xFF, -1},
    {0xDC, "VBLK Stop Delta", kRW, 0xFF, -1},
    {0xE0, "Clear Lost Lock Detected", kRW, 0x01, -1},
    {0xE1, "Crystal Frequency", kRW, 0x01, -1},
    {0xE2, "Mode Selection", kRW, 0xFF, -1},
    {0xE3, "Status 1", kR, 0xFF, -1},
    {0xE4, "Status 2", kR, 0x7B, -1},
    {0xE5, "Status 3", kR, 0xFF, -1},
    {0xE6, "Status 4", kR, 0xFF, -1},
    {0xE7, "Status 5", kR, 0xFF, -1},
    {0xE8, "Vertical Count LSB", kR, 0xFF, -1},
    {0xE9, "Vertical Count MSB", kR, 0x0F, -1},
    {0xEA, "Video Auto-Switch Mode Mask", kRW, 0xFF, -1},
    {0xF4, "Teletext Filter Control", kRW, 0x1F, -1},
    {0xF6, "VBI FIFO Word Count", kR, 0xFF, -1},
    {0xF7, "VBI FIFO Interrupt Threshold", kRW, 0xFF, -1},
    {0xF8, "VBI FIFO Reset", kRW, 0x00, -1},
    {0xF9, "Interrupt Video Line Number", kRW, 0xFF, -1},
    {0xFA, "Switch Pixel LSB", kRW, 0xFF, 9},
    {0xFB, "Switch Pixel MSB", kRW, 0x0F, 9},
    {0xFC, "VBI FIFO Output Control", kRW, 0x01, -1},
    {0xFD, "Automatic Initialization Ctrl", kRW, 0x04, -1},
    {0xFE, "Full-Field Teletext Enable", kRW, 0x01, -1},
    {0xFF, "Full-Field Mode", kRW, 0xFF, -1},
};

// The registers whose test mask is narrower than their mask: sub-address,
// test mask.
constexpr CRegTestRow kQmd8804RegisterTests[] = {{0x8E, 0x44}, {0x8F, 0x02}, {0x95, 0x3F}, {0xFB, 0x03}};

// The CSC coefficient bytes by record index.
constexpr const char* kCscNames[] = {"CSC_BL1", "CSC_BH1", "CSC_GL1", "CSC_GH1", "CSC_GL2", "CSC_GH2",
                                     "CSC_RL1", "CSC_RH1", "CSC_RL2", "CSC_RH2", "CSC_BL2", "CSC_BH2",
                                     "CSC_BL3", "CSC_BH3", "CSC_GL3", "CSC_GH3", "CSC_RL3", "CSC_RH3"};
// Covers indexes 0 to 17, one address per byte, so CSC_RH3 at index 17 lies at 0x80000315.
constexpr DWORD kCscAddress = 0x80000304;
// The two filter blocks take five indexes each, 18 to 22 and 23 to 27. Their indexes adjoin but
// their addresses do not: the first ends at 0x80000508 and the second starts at 0x8000050C, so
// each needs its own base.
constexpr DWORD kFilter1Index = 18;
constexpr DWORD kFilter1Address = 0x80000504;
constexpr DWORD kFilter2Index = 23;
constexpr DWORD kFilter2Address = 0x8000050C;
constexpr DWORD kLineModeIndex = 47;
constexpr DWORD kResyncIndex = 104;
constexpr DWORD kResyncAddress = 0xA0000014;
constexpr DWORD kChipIdIndex = 105;
constexpr DWORD kChipIdAddress = 0xA0000034;

// Records with an internal address and no name: first index, count, first address.
struct CAddressRun {
    // Both index and address rise by one for each of the count records.
    DWORD index, count, address;
};
// These fill the indexes between the named blocks: 28 to 46 before the line modes, and 91 to 103
// before the re-sync record. Index 40, for example, is the third of the second run and gets
// 0x8000052E.
constexpr CAddressRun kUnnamedRuns[] = {
    {28, 10, 0x8000051C}, {38, 9, 0x8000052C}, {91, 6, 0x80000700}, {97, 1, 0x80000704}, {98, 6, 0x80000707},
};

// Adds spaces on the right up to the width; a name that is already as long or longer comes back
// whole, not cut.
std::string Padded(const std::string& name, std::size_t width)
{
    std::string text = name;
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// Fields 89, 90, 91 of each comb-filter choice.
struct CCombFields {
    BYTE adaptive, fixed, filter;
};
// The row number is the choice number, so the rows must stay in step with kCombTexts and with the
// numbers CombChoiceFromFields returns. No two rows are alike, which is what lets a choice be
// recovered from its fields.
constexpr CCombFields kCombFields[CQMD8804::kCombChoices] = {
    {0, 0, 0}, {0, 1, 8}, {0, 1, 2}, {0, 1, 0}, {0, 1, 4}, {0, 1, 6}, {1, 0, 3},
    {1, 0, 1}, {1, 0, 5}, {1, 0, 7}, {1, 0, 2}, {1, 0, 0}, {1, 0, 4}, {1, 0, 6},
};

} // namespace

// The position of a text is the choice stored for it. Choice 0 switches the filter off, 1 to 5 are
// fixed and 6 to 13 adaptive, so a new text in the middle would shift the meaning of those after
// it.
const char* const CQMD8804::kCombTexts[kCombChoices] = {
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

CQMD8804::CQMD8804(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CFamQMD8804(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    char address[16];
    // Two hex digits with leading zero: address 0x0A gives "(0x0A)", and part QMD8804T would then
    // be titled "QMD8804T (0x0A) Register Map". snprintf cuts a title longer than 95 characters.
    std::snprintf(address, sizeof address, "(0x%2.2X)", i2cAddress);
    char title[96];
    std::snprintf(title, sizeof title, "%s %s Register Map", partName.c_str(), address);
    m_title = title;
    SetAddrMode(4);
}

void CQMD8804::BuildRegMap()
{
    // The sub-address is also the record index, so two rows with the same sub-address would set up
    // one record twice and the later row would win.
    for (const CRegDef& reg : kDirectRegs)
        Record(reg.sub).Init(reg.sub, reg.name, "", reg.access, reg.mask, reg.group, 0, 0xFFFFFFFF);
    // Comes after the loop, when the records these rows refer to have been set up. Register 0xFB,
    // for example, has mask 0x0F but test mask 0x03.
    LoadRegTests(kQmd8804RegisterTests);
}

// Gives names, access and masks to the indirect records. The records in kUnnamedRuns get none
// here, only an address in LoadIndRegAddrs.
void CQMD8804::BuildIndRegMap()
{
    // Unless told otherwise a record is read/write with all eight bits in its mask. The group is
    // -1 throughout.
    auto define = [this](DWORD index, const std::string& name, std::size_t width, BYTE access = kRW,
                         BYTE mask = 0xFF) {
        Record(index, kBankIndirect).Init(index, Padded(name, width).c_str(), "", access, mask, -1, 0, 0xFFFFFFFF);
    };
    for (DWORD i = 0; i < std::size(kCscNames); ++i)
        define(i, kCscNames[i], kCscNameWidth);
    for (DWORD n = 0; n < 5; ++n) {
        define(kFilter1Index + n, "VDP_TTX_FILTER1_" + std::to_string(n), kNameWidth);
        define(kFilter2Index + n, "VDP_TTX_FILTER2_" + std::to_string(n), kNameWidth);
    }
    for (DWORD k = 0; k < kLineModeCount; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "VDP_LINE_MODE_L%02u_F%u", 6 + k / 2, 1 + k % 2);
        define(kLineModeIndex + k, name, kNameWidth);
    }
    // Only bit 6 is in the mask, the one bit that indirect field 239 covers.
    define(kResyncIndex, "DATA RE-SYNC CLOCK", kNameWidth, kRW, 0x40);
    for (DWORD n = 0; n < 4; ++n)
        define(kChipIdIndex + n, "CHIP ID BYTE " + std::to_string(n), kNameWidth, kR, 0x00);
}

// Uses the same index constants as BuildIndRegMap, so record and address stay matched when a block
// is moved by changing its constant.
void CQMD8804::LoadIndRegAddrs()
{
    SetHasIndirect(true);
    for (DWORD i = 0; i < std::size(kCscNames); ++i)
        SetIndRegAddr(i, kCscAddress + i);
    for (DWORD n = 0; n < 5; ++n) {
        SetIndRegAddr(kFilter1Index + n, kFilter1Address + n);
        SetIndRegAddr(kFilter2Index + n, kFilter2Address + n);
    }
    for (const CAddressRun& run : kUnnamedRuns)
        for (DWORD n = 0; n < run.count; ++n)
            SetIndRegAddr(run.index + n, run.address + n);
    for (DWORD k = 0; k < kLineModeCount; ++k)
        SetIndRegAddr(kLineModeIndex + k, kLineModeBase + k);
    SetIndRegAddr(kResyncIndex, kResyncAddress);
    for (DWORD n = 0; n < 4; ++n)
        SetIndRegAddr(kChipIdIndex + n, kChipIdAddress + n);
}

void CQMD8804::ResetDevice(DWORD milliseconds)
{
    // Only waits, and only the low 16 bits of the time count: 65535 is the longest hold, and 70000
    // would hold for 4464.
    CLumbraDoc::Hold(milliseconds & 0xFFFF);
}

bool CQMD8804::WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                             bool pausePoller, DWORD)
{
    // The unnamed last parameter has no effect on the transfer.
    return WriteIndirectBytes(offset, count, data, i2cAddress, base, pausePoller);
}

// The data buffer must hold count readable bytes even though this is a read, because the temporary
// copy starts from them. The extra argument is ignored.
bool CQMD8804::ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool pausePoller,
                            DWORD)
{
    // Read aside: the caller's bytes change only when every byte came.
    std::vector<BYTE> read(data, data + count);
    if (!ReadIndirectBytes(offset, count, read.data(), i2cAddress, base, pausePoller))
        return false;
    std::copy(read.begin(), read.end(), data);
    return true;
}

// Codes other than 1, 4 and 5, zero included, get 12, so the result is never 0.
DWORD CQMD8804::GetServiceDataSize(DWORD serviceCode)
{
    switch (serviceCode) {
    case 1:
        return 16;
    case 4:
        return 44;
    case 5:
        return 52;
    default:
        return 12;
    }
}

// ---------------------------------------------------------------- comb filter

void CQMD8804::CombChoiceToFields(CHWRegs& regs, int choice)
{
    // Keeps the table index in range; a negative choice leaves the three fields as they were, just
    // like one that is too high.
    if (choice < 0 || choice >= kCombChoices)
        return;
    const CCombFields& f = kCombFields[choice];
    regs.SetField(QMD8804Field::kCombAdaptive, f.adaptive);
    regs.SetField(QMD8804Field::kCombFixed, f.fixed);
    regs.SetField(QMD8804Field::kCombFilter, f.filter);
}

// Reverses CombChoiceToFields, and also finds a choice for field values which that method never
// writes. Such values do not survive a round trip: storing the choice again replaces them with
// those of its table row.
int CQMD8804::CombChoiceFromFields(const CHWRegs& regs)
{
    const DWORD adaptive = regs.GetField(QMD8804Field::kCombAdaptive);
    const DWORD fixed = regs.GetField(QMD8804Field::kCombFixed);
    const DWORD filter = regs.GetField(QMD8804Field::kCombFilter);
    // Adaptive takes precedence: if both flags are set, the fixed flag is ignored.
    if (adaptive != 0) {
        // Indexed by the filter field and the inverse of rows 6 to 13 of kCombFields: row 6 has
        // filter 3, and entry 3 is 6. Masking with 7 keeps the index inside the eight entries, so
        // filter 11 reads like 3. A change to those rows must be made here too.
        constexpr int kAdaptive[] = {11, 7, 10, 6, 12, 8, 13, 9};
        return kAdaptive[filter & 0x07];
    }
    if (fixed == 0)
        return 0;
    // The lowest bit is dropped, so filter 3 counts as 2 and gives choice 2. Values from 8 up
    // reach the default and give choice 1, whose own row uses 8.
    switch (filter & 0x0E) {
    case 0:
        return 3;
    case 2:
        return 2;
    case 4:
        return 4;
    case 6:
        return 5;
    default:
        return 1;
    }
}

void CQMD8804::InitPropPage(DWORD pageIndex)
{
    // The list exists only on the Chroma page, and there may be no sheet yet; in both cases
    // nothing is filled. List positions then equal choice numbers, since kCombTexts is passed in
    // order.
    if (pageIndex == CQMD8804Sheet::kChroma && GetPropSheet() != nullptr)
        GetPropSheet()->ChromaPage().FillComboBox(CQMD8804ChromaPage::kCombFilter, kCombTexts, kCombChoices, 0);
}

void CQMD8804::UpdateRegsFromPage(CDataXfer* directXfer)
{
    // Works only with a direct transfer object and an open sheet. The page value goes through the
    // range check in CombChoiceToFields, so a value outside the list leaves the registers alone.
    if (directXfer != nullptr && GetPropSheet() != nullptr)
        CombChoiceToFields(*directXfer, GetPropSheet()->ChromaPage().Value(CQMD8804ChromaPage::kCombFilter));
}

void CQMD8804::UpdatePageFromRegs(CDataXfer* directXfer)
{
    // Value yields a reference, so this assignment sets the page's stored choice. It is a number
    // from 0 to 13 whatever the registers hold.
    if (directXfer != nullptr && GetPropSheet() != nullptr)
        GetPropSheet()->ChromaPage().Value(CQMD8804ChromaPage::kCombFilter) = CombChoiceFromFields(*directXfer);
}
