// The QMD6634's side of the decoder pages: which controls show, what the
// lists hold, and how the page values become the chip's bit fields and
// back. The chip's apply runs after every page has stored its own fields,
// so what it writes wins. A list that cannot show the chip's value shows no
// selection, and an apply then leaves the field as the chip has it.
#include "chips/QMD6634.h"

#include "common/NumberText.h"
#include "decoder/VidDecAgcPage.h"
#include "decoder/VidDecLumaDataPathPage.h"
#include "decoder/VidDecMacrovisionPage.h"
#include "decoder/VidDecPage.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "regedit/MySheet.h"

#include <cstdlib>
#include <initializer_list>
#include <iterator>

namespace {

// The position in this list is the value stored in field 65, so the order is fixed by the chip's
// codes. Its eight entries match the limit of 7 in ClampStdSelection.
const char* const kStandards[] = {"Multi-standard", "(M,J) NTSC", "(B,D,G,H,I) PAL", "(M) PAL",
                                  "(Nc) PAL",       "NTSC 4.43",  "SECAM",           "PAL 60"};
// Holds positions 0 to 2 only, which is why ClampStdSelection uses 2 as its limit for the
// component inputs.
const char* const kLineStandards[] = {"Multi-standard", "525-line", "625-line"};
// Runs parallel to kStandards: position 4 is the (Nc) PAL choice in both, so one value of field 65
// can be shown by either list.
const char* const kScartStandards[] = {"Multi-standard",
                                       "SCART: Component 525 + (M,J) NTSC",
                                       "SCART: Component 625 + (B,D,G,H,I) PAL",
                                       "SCART: Component 525 + (M) PAL",
                                       "SCART: Component 625 + (Nc) PAL",
                                       "SCART: Component 525 + NTSC 4.43",
                                       "SCART: Component 625 + SECAM",
                                       "SCART: Component 625 + PAL 60"};
// GetStdListKind compares positions of this list with the constants 5, 6 and 7 below. Moving an
// entry means changing those constants and the input coding along with it.
const char* const kInputs[] = {"Composite Video 1 (1B)",
                               "Composite Video 2 (2B)",
                               "Composite Video 3 (3B)",
                               "Composite Video 4 (4A)",
                               "S-Video (Y =2C, C=1C)",
                               "Component RGB (B =1B, G=2B, R =3B)",
                               "Component Video (Pb=1B, Y=2B, Pr=3B)",
                               "SCART (B =1B, G=2B, R =3B, CVBS=4A)"};
// The positions are not the chip's codes: the apply turns 0, 1, 2 into 0, 1, 3, and
// UpdatePageFromRegs reverses that. A new entry needs both places changed.
const char* const kOutputFormats[] = {"10-bit 4:2:2, 2X pixel rate, ITU-R BT.656 - embedded syncs",
                                      "20-bit 4:2:2, 1X pixel rate, separate syncs",
                                      "10-bit 4:2:2, 2X pixel rate, separate syncs"};
const char* const kFastSwitchModes[] = {"0 =   CVBS            <===>   SCART",
                                        "1 =",
                                        "2 =",
                                        "3 =",
                                        "4 =",
                                        "5 =",
                                        "6 =   Composite only (default)",
                                        "7 =   Component only"};
const char* const kGpio1[] = {"Logic 0", "Logic 1", "FSS Input", "Logic Input"};
const char* const kGpio2[] = {"Logic 0", "Logic 1", "Logic Input"};

// Names of detected standards, unlike the selection lists above: there is no multi-standard entry,
// and value 1 stands for the first element.
const char* const kComponentNames[] = {"Component 525 (480i)", "Component 625 (576i)"};
const char* const kScartNames[] = {"SCART: Component 525i + (M,J) NTSC",   "SCART: Component 625i + (B,D,G,H,I) PAL",
                                   "SCART: Component 525i + (M) PAL",      "SCART: Component 625i + (Nc) PAL",
                                   "SCART: Component 525i + NTSC 4.43",    "SCART: Component 625i + SECAM",
                                   "SCART: Component 625i + PAL 60"};
const char* const kStandardNames[] = {"(M,J)NTSC", "(B,D,G,H,I)PAL", "(M)PAL", "(Nc)PAL", "NTSC 4.43", "SECAM",
                                      "PAL60"};

// Input positions: component RGB and YPbPr, and SCART.
constexpr int kFirstComponentInput = 5;
constexpr int kLastComponentInput = 6;
constexpr int kScartInput = 7;

// Compared with the device ID that ReadVersionFields returns, to choose how the copy-protection
// code is worded.
constexpr WORD kQmd6634Id = 0x6634;

// The AGC references and the boxes that show them, in exchange order.
constexpr CFieldControl kAgcBits[] = {{438, 2080}, {439, 2077}, {440, 2079}, {441, 2078}, {434, 2074},
                                      {436, 2076}, {437, 2075}, {532, 2087}, {533, 2085}, {531, 2086}};
// AGC sliders: field, slider, the text that shows the value.
struct CFieldSlider {
    DWORD field;
    int slider;
    int text;
};
// Both directions walk this table, so a row added here is loaded, shown as a number and stored
// without further code. Only the slider is read back; the text is output.
constexpr CFieldSlider kAgcSliders[] = {
    {430, 2056, 2058}, {431, 2063, 2065}, {534, 2067, 2072}, {543, 2088, 2091}, {550, 2094, 2098}, {551, 2096, 2101},
};
// Synchronization timing: field, up-down, edit.
struct CFieldSpin {
    DWORD field;
    int spin;
    int edit;
};
// The edit column is filled on load only, while the apply takes the value from the up-down.
// InitPropPage also uses the table to set the ranges.
constexpr CFieldSpin kSyncTiming[] = {
    {360, 1029, 1030}, {361, 1036, 1035}, {77, 1032, 1031}, {78, 1034, 1033},
    {362, 1016, 1017}, {363, 1018, 1019}, {364, 1038, 1037}, {365, 1040, 1039},
};
constexpr CFieldControl kSyncChoices[] = {{366, 1684}, {367, 1680}, {368, 1682}, {428, 1676}};
// Exchanged only when the class name is CQMD6634 and IsFeatureSupported holds, the same condition
// under which InitPropPage shows these controls.
constexpr CFieldControl kRtcPolarity[] = {{546, 2348}, {547, 2349}, {548, 2277}, {549, 2278}};

// The bits of a register as the chip has them (the shadow's byte).
DWORD PresentBits(const CDataXfer* xfer, DWORD reg, DWORD shift, DWORD width)
{
    // Shifts the wanted bits down and masks off the rest. With a register byte of 0x1B, shift 0
    // and width 3, the mask is 7 and the result 3. The width must stay below 32 for the shift to
    // be defined.
    return (static_cast<DWORD>(xfer->GetRegister(reg)) >> shift) & ((1u << width) - 1);
}

// A field that a value of the page maps to, or that keeps the chip's bits
// when the page shows no value the chip has.
void SetOrKeep(CDataXfer* xfer, DWORD field, int value, DWORD reg, DWORD shift, DWORD width)
{
    // Any negative value means no selection. The register, shift and width must describe the same
    // bits as the field, since nothing here checks that; a mismatch would write foreign bits into
    // the field whenever the list is blank.
    xfer->SetField(field, value >= 0 ? static_cast<DWORD>(value) : PresentBits(xfer, reg, shift, width));
}

} // namespace

// The input is decoded from the device's own data transfer object, not from the page, so the
// answer follows the stored input code and changes only once a new one is stored there.
CQMD6634::StdListKind CQMD6634::GetStdListKind()
{
    const int input = StdCodeToIndex(GetDataXfer());
    if (input >= kFirstComponentInput && input <= kLastComponentInput)
        return StdListKind::LineStandards;
    if (input == kScartInput)
        return StdListKind::Scart;
    return StdListKind::Standards;
}

// A value too large for the list falls back to 0, multi-standard, rather than to the last entry: 5
// becomes 0 for a component input but stays 5 for the others. Negative values pass through
// unchanged, so a caller that can have no selection must handle that itself.
int CQMD6634::ClampStdSelection(int value)
{
    const int largest = GetStdListKind() == StdListKind::LineStandards ? 2 : 7;
    return value <= largest ? value : 0;
}

// The same number names different things by input: 2 is "Component 625 (576i)" for a component
// input, "(B,D,G,H,I)PAL" for a composite one. Zero and numbers past the end of the table give an
// empty string.
std::string CQMD6634::GetStdText(DWORD value)
{
    const int input = StdCodeToIndex(GetDataXfer());
    // Must come before the lookups: the value is unsigned, so 0 - 1 would wrap to a huge index.
    if (value < 1)
        return {};
    if (input >= kFirstComponentInput && input <= kLastComponentInput)
        return value <= std::size(kComponentNames) ? kComponentNames[value - 1] : "";
    if (input == kScartInput)
        return value <= std::size(kScartNames) ? kScartNames[value - 1] : "";
    return value <= std::size(kStandardNames) ? kStandardNames[value - 1] : "";
}

// Sets up captions, lists, ranges and visibility of one page; it loads no values, which is
// UpdatePageFromRegs' work. It can run again on a page already set up, as happens for page 0 at
// each load, so its steps must stay repeatable.
void CQMD6634::InitPropPage(DWORD pageIndex)
{
    CMyPage* page = GetPropPage(pageIndex);
    if (page == nullptr)
        return;
    // The class name is tested because this code also serves devices reporting another name, as
    // the CQMD6637 test in UpdateRegsFromPage shows. The version tests are skipped for those.
    const bool qmd6634 = GetDeviceClassName() == kClassName;
    const bool firmware = qmd6634 && CheckFirmwareVersion();
    const bool feature = qmd6634 && IsFeatureSupported();
    // The SCART, GPIO and AFE gain pages are recognized by kind, not by index, and each branch
    // returns even when it changes nothing. Otherwise such a page would go on into the switch and
    // be treated as the decoder page of that index.
    if (page->IsScartPage()) {
        if (qmd6634) {
            page->FillList(1832, kFastSwitchModes);
            page->HideControls({2330, 1838, 1839, 2331, 1842, 1843, 2333, 1828, 1829, 2332, 1834, 1835});
        }
        return;
    }
    if (page->IsGpioPage()) {
        if (qmd6634) {
            page->FillList(1822, kGpio1);
            page->FillList(1843, kGpio2);
            page->SetControlText("FSS/GPIO Terminal", 2125);
            page->SetControlText("C_9/GPIO Terminal", 2126);
        }
        return;
    }
    if (page->IsAfeGainPage()) {
        if (firmware)
            page->ShowControls({2339, 1000, 1003});
        return;
    }
    // The version parts are compared as single bytes below, so any higher bits of the fields are
    // dropped first.
    const DWORD rom = GetDataXfer()->GetField(kFieldRom) & 0xFF;
    const DWORD ram = GetDataXfer()->GetField(kFieldRam) & 0xFF;
    const DWORD test = GetDataXfer()->GetField(kFieldTest) & 0xFF;
    switch (pageIndex) {
    case 0: {
        page->SetControlText("Check all video standards to be INCLUDED in auto-switch processing.", 2025);
        // The list has to fit the input in use, as field 65 is only a position in it. The three
        // cases agree with the limits in ClampStdSelection.
        switch (GetStdListKind()) {
        case StdListKind::LineStandards:
            page->FillList(1601, kLineStandards);
            break;
        case StdListKind::Scart:
            page->FillList(1601, kScartStandards);
            break;
        case StdListKind::Standards:
            page->FillList(1601, kStandards);
            break;
        }
        // The comparison binds tighter than the conditional, so this yields 1 or 0 for the whole
        // test: ROM 3 with RAM 12 hides the control, ROM 3 with RAM 13 or any ROM from 4 up shows
        // it.
        page->ShowControl((rom == 3 && ram >= 13) || rom >= 4 ? 1 : 0, 1730);
        break;
    }
    case 1:
        page->FillList(1033, kInputs);
        page->HideControls({1727, 1728, 1986, 1984, 1384});
        break;
    case 2:
        page->HideControls({1034, 1764, 1038, 1760, 1022, 1983, 1982});
        page->ShowControls({2059, 2066, 2069, 2058, 2056, 2057, 2068, 2070, 2065, 2063, 2064, 2080, 2077, 2079, 2078,
                            2081, 2074, 2076, 2075, 2083, 1988});
        page->HideControls({1023, 1987, 1010, 2033});
        page->SetControlText("Coarse/Fine Gain", 2046);
        page->ShowControls({1025, 2049});
        if (feature)
            page->ShowControls({2073, 2089, 2072, 2067, 2071, 2092, 2093, 2091, 2088, 2090, 2326, 2329, 2086, 2087,
                                2085});
        // ROM 3 with RAM 15 is split further by the test version: 228 leaves these controls alone,
        // 229 shows them. From RAM 16 on, the test version no longer matters.
        if (qmd6634 && (rom >= 4 || (rom == 3 && ram >= 16) || (rom == 3 && ram == 15 && test >= 229)))
            page->ShowControls({2099, 2100, 2098, 2094, 2095, 2102, 2103, 2101, 2096, 2097});
        if (firmware)
            page->ShowControls({2339, 1000, 1003});
        break;
    case 3:
        page->HideControls({1042, 1013});
        page->ShowControls({1987, 2023, 2051});
        if (feature) {
            page->ShowControls({2319, 2313, 2311, 2312});
            page->SetSpinRange(2312, 0, 15, 2311, 2);
        }
        break;
    case 4:
        page->HideControls({1050, 1398});
        page->ShowControls({1675});
        page->SetControlText("Raw VBI Data Mode", 1053);
        // The displayed range -8 to 6 has 15 steps, the same as the positions 0 to 14 set below.
        // Position and value differ by 8, as in the conversions of field 20.
        if (auto* luma = dynamic_cast<CVidDecLumaDataPathPage*>(page)) {
            luma->SetRangeMax(6);
            luma->SetRangeMin(-8);
        }
        page->SetSpinRange(1057, 0, 14, 1052, 2);
        page->ShowControls({1032, 1031});
        break;
    case 5:
        page->ShowControls({1745, 1675, 1679});
        page->HideControls({1763, 1677, 1678});
        page->ShowControls({1035, 1036, 1773, 1031, 1032, 1746, 1033, 1034, 1747, 1685, 1748, 1037, 1038, 1774, 1039,
                            1040, 1775});
        // Each timing value may run from 0 to 1023, which is the span of ten bits.
        for (const CFieldSpin& timing : kSyncTiming)
            page->SetSpinRange(timing.spin, 0, 1023, timing.edit, 4);
        page->SetControlText("HSYNC Start\n(Abs. Pixels)", 1991);
        page->SetControlText("AVID Start\n(Abs. Pixels)", 1746);
        page->SetControlText("AVID Stop\n(Abs. Pixels)", 1747);
        page->SetControlText("VBLK Start\n(Abs. Lines)", 1992);
        page->SetControlText("VBLK Stop\n(Abs. Lines)", 1993);
        page->ShowControls({1753, 1680, 1681, 1754, 1683, 1682, 1755, 1684, 1686, 1749, 1676, 1687});
        page->HideControls({2054, 1001});
        if (firmware)
            page->ShowControls({2339, 1000, 1003});
        if (feature)
            page->ShowControls({2350, 2344, 2345, 2346, 2347, 2348, 2349, 2277, 2278});
        break;
    case 6:
        page->HideControls({1010, 1761, 1020, 1021, 1007, 1442, 1014, 1013, 1015});
        page->ShowControls({1057, 1776, 1011, 1025});
        // Positions in this list are translated by kFormatCodes on apply.
        page->FillList(1054, kOutputFormats);
        page->ShowControls({2338, 1003, 2056});
        if (feature)
            page->ShowControls({2055, 1002});
        break;
    case 7:
        page->ShowControls({1026, 1714, 1713, 2067});
        break;
    case 8:
        page->HideControls({1711, 1710});
        page->SetControlText("Device ID", 1707);
        page->ShowControls({1703, 1706, 1704, 1705, 1713, 1712, 1708});
        break;
    default: break;
    }
}

// Each block stores one page's values into the transfer object and is skipped when that page is
// absent or of another type, leaving its fields as they were. Lists whose codes have gaps go
// through SetOrKeep; plain controls are stored directly.
void CQMD6634::UpdateRegsFromPage(CDataXfer* xfer)
{
    // The cast gives null both for a missing page and for one that is not a CVidDecPage, so a
    // single test covers the two cases.
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    const std::string name = GetDeviceClassName();
    const bool qmd6634 = name == kClassName;
    if (qmd6634 || name == "CQMD6637") {
        // The input goes first because the limit on the standard depends on it. With the order
        // reversed, a change from composite to component could let a standard of 5 through, which
        // the three-entry list cannot show.
        if (CVidDecPage* analog = page(1))
            SetInputCode(xfer, analog->Value(1033));
        // No selection is passed on as -1, so that SetOrKeep writes back the low three bits of
        // register 0x02 instead of a standard.
        if (CVidDecPage* mode = page(0))
            SetOrKeep(xfer, 65, mode->Value(1601) >= 0 ? ClampStdSelection(mode->Value(1601)) : -1, 0x02, 0, 3);
    }
    if (CVidDecPage* mode = page(0))
        xfer->SetField(351, static_cast<DWORD>(mode->Value(1730)));

    if (CVidDecPage* agc = page(2)) {
        for (const CFieldSlider& slider : kAgcSliders)
            xfer->SetField(slider.field, static_cast<DWORD>(agc->Value(slider.slider)));
        for (const CFieldControl& bit : kAgcBits)
            xfer->SetField(bit.field, static_cast<DWORD>(agc->Value(bit.id)));
        // The white-peak process runs only with all three of its references.
        const bool all = agc->Value(2074) != 0 && agc->Value(2076) != 0 && agc->Value(2075) != 0;
        // Field 435 is derived from three boxes and has no control of its own, so
        // UpdatePageFromRegs does not load it. With 2074 and 2076 set but 2075 clear it becomes 0.
        xfer->SetField(435, all ? 1 : 0);
    }
    if (CVidDecPage* macrovision = page(7))
        xfer->SetField(433, static_cast<DWORD>(macrovision->Value(CVidDecMacrovisionPage::kInterruptEnable)));
    if (CVidDecPage* chroma = page(3)) {
        xfer->SetField(13, static_cast<DWORD>(chroma->Value(1987)));
        // Limits the value to five bits, 0 to 31.
        xfer->SetField(9, static_cast<DWORD>(chroma->Value(1059)) & 31);
        xfer->SetField(522, static_cast<DWORD>(chroma->Value(2312)));
    }
    if (CVidDecPage* luma = page(4)) {
        xfer->SetField(352, static_cast<DWORD>(luma->Value(1053)));
        // Each row gives fields 19 and 353 for one position. No selection writes 1 to both, which
        // is also the pair that UpdatePageFromRegs shows as no selection, so that state survives a
        // load followed by an apply.
        static constexpr DWORD kModes[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        const int mode = luma->Value(1672);
        xfer->SetField(19, mode >= 0 && mode < 3 ? kModes[mode][0] : 1);
        xfer->SetField(353, mode >= 0 && mode < 3 ? kModes[mode][1] : 1);
        const int position = luma->Value(CVidDecLumaDataPathPage::kDelayPosition);
        // Converts a position to a four-bit two's complement code: position 8 gives 0, 14 gives 6,
        // and 0 gives 8, which stands for -8.
        xfer->SetField(20, static_cast<DWORD>(position >= 8 ? position - 8 : position + 8));
        xfer->SetField(25, static_cast<DWORD>(luma->Value(1032)));
    }
    if (CVidDecPage* sync = page(5)) {
        // Fields 77 and 78 are left out of the loop and stored after field 79 instead. A new row
        // in the table is stored here automatically.
        for (const CFieldSpin& timing : kSyncTiming)
            if (timing.field != 77 && timing.field != 78)
                xfer->SetField(timing.field, static_cast<DWORD>(sync->Value(timing.spin)));
        xfer->SetField(79, sync->Value(1685) != 0 ? 1 : 0);
        xfer->SetField(77, static_cast<DWORD>(sync->Value(1032)));
        xfer->SetField(78, static_cast<DWORD>(sync->Value(1034)));
        // Position 2 stands for code 5. If the chip holds another code, say 3, the list is blank
        // and the low three bits of register 0x31 are written back as 3.
        static constexpr int kGlcoCodes[] = {0, 1, 5};
        const int glco = sync->Value(1675);
        SetOrKeep(xfer, 76, glco >= 0 && glco < 3 ? kGlcoCodes[glco] : -1, 0x31, 0, 3);
        for (const CFieldControl& choice : kSyncChoices)
            xfer->SetField(choice.field, static_cast<DWORD>(sync->Value(choice.id)));
        if (qmd6634 && IsFeatureSupported())
            for (const CFieldControl& toggle : kRtcPolarity)
                xfer->SetField(toggle.field, static_cast<DWORD>(sync->Value(toggle.id)));
    }
    if (CVidDecPage* output = page(6)) {
        const int powerDown = output->Value(1057);
        // Every position above 0 is stored as 1, so 2 would also give 1. With no selection, bit 0
        // of register 0x03 is kept.
        SetOrKeep(xfer, 32, powerDown >= 0 ? std::min(powerDown, 1) : -1, 0x03, 0, 1);
        static constexpr int kFormatCodes[] = {0, 1, 3};
        const int format = output->Value(1054);
        SetOrKeep(xfer, 26, format >= 0 && format < 3 ? kFormatCodes[format] : -1, 0x33, 0, 3);
        xfer->SetField(429, static_cast<DWORD>(output->Value(1011)));
        const int scheme = output->Value(1003);
        // Positions 0 and 1 are the codes themselves and position 2 is code 3. Code 2 has no
        // position, so when the chip holds it the list is blank and the two bits of register 0x69
        // are kept.
        SetOrKeep(xfer, 542, scheme >= 0 ? (scheme == 2 ? 3 : scheme) : -1, 0x69, 0, 2);
        xfer->SetField(469, static_cast<DWORD>(output->Value(1002)));
    }
}

// Reverses UpdateRegsFromPage: fields become control values and texts, with -1 for codes a list
// does not have. Only the page objects' values are set here. Any mapping changed here needs the
// matching change in the apply, or a load and an apply would alter the chip's setting.
void CQMD6634::UpdatePageFromRegs(CDataXfer* xfer)
{
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    auto field = [xfer](DWORD number) { return xfer->GetField(number); };
    DWORD rom = 0;
    DWORD ram = 0;
    DWORD deviceId = 0;
    // Read up front because both the copy-protection text and the status page need them. The ROM
    // and RAM parts are cut to a byte, while the device ID keeps its full width for the comparison
    // with kQmd6634Id.
    ReadVersionFields(xfer, &rom, &ram, &deviceId);
    rom &= 0xFF;
    ram &= 0xFF;
    // The input may have changed since page 0 was set up, and with it the list of standards.
    // Refilling comes before the value of 1601 is set, so that the position refers to the right
    // list.
    if (const CMySheet* sheet = GetPropSheet(); sheet != nullptr && sheet->GetActiveIndex() == 0)
        InitPropPage(0);

    if (CVidDecPage* mode = page(0)) {
        mode->Text(1024) = GetStdText(field(62));
        mode->Value(1601) = ClampStdSelection(static_cast<int>(field(65)));
        mode->Value(1730) = static_cast<int>(field(351));
    }
    if (CVidDecPage* analog = page(1))
        analog->Value(1033) = StdCodeToIndex(xfer);
    if (CVidDecPage* agc = page(2)) {
        // The text is formatted from the value just stored in the slider, so the two agree after a
        // load.
        for (const CFieldSlider& slider : kAgcSliders) {
            agc->Value(slider.slider) = static_cast<int>(field(slider.field));
            agc->Text(slider.text) = FormatNumber("%d", agc->Value(slider.slider));
        }
        // The front-end gain needs the sheet's AFE Gain page to convert it;
        // without one it is not shown.
        std::string gain;
        // Two conditions must hold, an AGC page and an AFE gain page behind it; failing either,
        // the text is set empty, which also clears a gain shown earlier.
        if (auto* agcPage = dynamic_cast<CVidDecAgcPage*>(agc)) {
            if (CMyPage* afe = agcPage->GetAfeGainPage()) {
                double coarse = 0.0;
                double fine = 0.0;
                afe->CodeToValue(0, static_cast<int>(field(401)), &coarse);
                afe->CodeToValue(4, static_cast<int>(field(400)), &fine);
                gain = FormatNumber("%5.3lf / %5.3lf", coarse, fine);
            }
        }
        agc->Text(2340) = gain;
        // The field counts in steps of 1/128: 128 shows as 1.000 and 192 as 1.500. The
        // floating-point divisor keeps the fraction that an integer division would lose.
        agc->Text(1025) = FormatNumber("%5.3lf", field(521) / 128.0);
        for (const CFieldControl& bit : kAgcBits)
            agc->Value(bit.id) = static_cast<int>(field(bit.field));
    }
    if (CVidDecPage* macrovision = page(7)) {
        const DWORD code = field(46);
        std::string text;
        // The meaning of the code depends on the version, and the tests run from the special cases
        // to the general one. ROM 1 with RAM 0x18 uses the two-bit text, RAM 0x19 to 0x1C the
        // AGC-high text, and RAM 0x1D the AGC-low text. ROM 2 belongs to the AGC-high case only
        // with RAM 0.
        if (deviceId != kQmd6634Id)
            text = CopyProtectionAgcLowText(code);
        else if (rom == 1 && ram < 0x19)
            text = CopyProtectionTwoBitText(code);
        else if ((rom == 1 && ram >= 0x19 && ram <= 0x1C) || (rom == 2 && ram == 0))
            text = CopyProtectionAgcHighText(code);
        else
            text = CopyProtectionAgcLowText(code);
        macrovision->Text(1025) = text;
        macrovision->Text(1026) = CVidDecMacrovisionPage::GetStatusText(1026, field(432));
        macrovision->Value(CVidDecMacrovisionPage::kInterruptEnable) = field(433) != 0 ? 1 : 0;
    }
    if (CVidDecPage* chroma = page(3)) {
        chroma->Value(1987) = static_cast<int>(field(13));
        chroma->Value(1059) = static_cast<int>(field(9));
        chroma->Text(1045) = FormatNumber("%d", chroma->Value(1059));
        // Up-down and edit are both given the value so they match; the apply reads only 2312.
        chroma->Value(2312) = static_cast<int>(field(522));
        chroma->Value(2311) = static_cast<int>(field(522));
    }
    if (CVidDecPage* luma = page(4)) {
        luma->Value(1053) = static_cast<int>(field(352));
        const DWORD filter = field(19);
        const DWORD raw = field(353);
        // Reverses kModes: the pairs 0/0, 1/0 and 0/1 become positions 0, 1 and 2. Both fields at
        // 1 match no position and give -1.
        luma->Value(1672) = filter == 0 && raw == 0 ? 0 : filter == 1 && raw == 0 ? 1 : filter == 0 ? 2 : -1;
        // Undoes the apply's conversion: code 8 becomes position 0 and value -8, code 0 becomes
        // position 8 and value 0, code 6 becomes position 14 and value 6.
        const int code = static_cast<int>(field(20) & 0x0F);
        const int position = code < 8 ? code + 8 : code - 8;
        luma->Value(CVidDecLumaDataPathPage::kDelayPosition) = position;
        luma->Value(CVidDecLumaDataPathPage::kDelayValue) = position - 8;
        luma->Value(1032) = static_cast<int>(field(25));
    }
    if (CVidDecPage* sync = page(5)) {
        for (const CFieldSpin& timing : kSyncTiming) {
            const int value = static_cast<int>(field(timing.field));
            sync->Value(timing.spin) = value;
            // The edit may show a number other than the up-down's raw value, so SpinToEdit
            // converts it; its text is then parsed as decimal because the page stores an integer.
            sync->Value(timing.edit) = static_cast<int>(
                std::strtol(SpinToEdit(static_cast<DWORD>(timing.spin), value).c_str(), nullptr, 10));
        }
        sync->Value(1685) = static_cast<int>(field(79));
        const DWORD glco = field(76);
        sync->Value(1675) = glco == 0 ? 0 : glco == 1 ? 1 : glco == 5 ? 2 : -1;
        for (const CFieldControl& choice : kSyncChoices)
            sync->Value(choice.id) = static_cast<int>(field(choice.field));
        // Loaded for display only: the apply in this class does not store field 544.
        sync->Value(1590) = static_cast<int>(field(544));
        if (GetDeviceClassName() == kClassName && IsFeatureSupported())
            for (const CFieldControl& toggle : kRtcPolarity)
                sync->Value(toggle.id) = static_cast<int>(field(toggle.field));
    }
    if (CVidDecPage* output = page(6)) {
        const DWORD powerDown = field(32);
        output->Value(1057) = powerDown < 2 ? static_cast<int>(powerDown) : -1;
        const DWORD format = field(26);
        // Codes 0 and 1 are their own positions and 3 is position 2. Code 2, or anything above 3,
        // shows as no selection.
        output->Value(1054) = format < 2 ? static_cast<int>(format) : format == 3 ? 2 : -1;
        output->Value(1011) = static_cast<int>(field(429));
        const DWORD scheme = field(542);
        output->Value(1003) = scheme < 2 ? static_cast<int>(scheme) : scheme == 3 ? 2 : -1;
        output->Value(1002) = static_cast<int>(field(469));
    }
    if (CVidDecPage* status = page(8)) {
        // Uses the same lookup as page 0, so the two pages name the detected standard alike.
        status->Text(1024) = GetStdText(field(62));
        status->Text(1021) = field(66) != 0 ? "SQUARE PIXEL" : "ITU-R BT.601";
        status->Text(1703) = FormatNumber("%2.2X", rom);
        status->Text(1704) = FormatNumber("%2.2X", ram);
        // The mask keeps this to two hex digits, since the format sets a minimum width and not a
        // maximum. ROM and RAM were already masked above.
        status->Text(1713) = FormatNumber("%2.2X", field(kFieldTest) & 0xFF);
        status->Text(1709) = FormatNumber("%4.4lX", static_cast<unsigned long>(deviceId));
    }
}
