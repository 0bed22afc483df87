// The pages the chip sheets add to the nine every decoder sheet has: AFE
// Gain, GPIO, SCART, Component Gain / Offset, 3DYC / 3DNR, 3DYC Motion
// Control, Scaler and BT.656 Controls. Controls a chip lacks stand hidden
// or are hidden by the chip's page set-up. Group boxes the code never
// addresses have numbers of their own from 30101 up.
#include "res/RegEditIds.h"
#include "res/Templates.h"
#include "res/VidDecControls.h"
#include "res/VidDecIds.h"

#include <string>
#include <utility>
#include <vector>

namespace vid_dec_extra_templates {

using namespace vid_dec_controls; // inside this file's namespace only
using Controls = std::vector<CControlDef>;
// Goes in as the last argument of a builder: the control is part of the template but starts
// hidden.
constexpr unsigned H = kHidden;

// Builds the page in three steps into one list: the coarse gain box, the fine gain box beside it
// in row 0, then the fixed remainder. The two gain boxes are filled by loops over four channels,
// since only ids and the channel number change from row to row.
CDialogTemplate AfeGainPage()
{
    // Each constant is the id of a group box and also the group that the box's controls name, so
    // the two uses cannot drift apart.
    constexpr int kCoarse = 1745;
    constexpr int kFine = 2022;
    constexpr int kStatus = 30101;
    // Indexed by channel, with 0 for CH 1. The ids are listed because they follow no single rule:
    // the fine sliders run from 1787 to 1789, but CH 4 has 1741, and its edit is 1742 rather than
    // 1793.
    const int coarseSliders[] = {1994, 1995, 1996, 1997};
    const int coarseEdits[] = {1998, 1999, 2000, 2001};
    const int fineSliders[] = {1787, 1788, 1789, 1741};
    const int fineEdits[] = {1790, 1791, 1792, 1742};
    Controls c = {Box(kCoarse, "AFE Coarse (Analog) Gain", 0)};
    for (int ch = 0; ch < 4; ++ch) {
        // The label ids are computed: ch 2 gives id 2014, the text "CH 3" and row 2. The four
        // coarse labels end at 2015 and the fine ones begin at 2016, so a fifth channel would run
        // into them.
        c.push_back(Label(2012 + ch, "CH " + std::to_string(ch + 1), ch, kCoarse));
        c.push_back(Slider(coarseSliders[ch], ch, kCoarse));
        c.push_back(Edit(coarseEdits[ch], ch, kCoarse));
    }
    // The blanks in the two scale lines set the marks along the slider and pair them: -6dB with 0,
    // 0dB with 8 and +6dB with 15. A changed mark needs its blanks adjusted as well.
    c.push_back(Label(2008, "-6dB            0dB          +6dB", 4, kCoarse));
    c.push_back(Label(2009, "0                   8                15", 5, kCoarse));
    c.push_back(Button(2002, "Default", 6, kCoarse));
    c.push_back(Button(2004, "Single-step", 6, kCoarse, H));
    c.push_back(Box(kFine, "AFE Fine (Digital) Gain", 0));
    for (int ch = 0; ch < 4; ++ch) {
        c.push_back(Label(2016 + ch, "CH " + std::to_string(ch + 1), ch, kFine));
        c.push_back(Slider(fineSliders[ch], ch, kFine));
        c.push_back(Edit(fineEdits[ch], ch, kFine));
    }
    c.push_back(Label(2010, "-6dB      0dB      +3dB   +6dB", 4, kFine));
    // By these marks the fine gain is the value divided by 2048: 1024 gives 0.5, about -6 dB, 2048
    // gives 1, which is 0 dB, and 4095 gives just under 2, about +6 dB.
    c.push_back(Label(2011, "1024     2048     3072   4095", 5, kFine));
    c.push_back(Button(2003, "Default", 6, kFine));
    c.push_back(Button(2005, "Single-step", 6, kFine, H));
    // The chroma and luma boxes share row 1, and kGroup on each "Manual" opens a pair of its own.
    // The capture note and its two buttons are hidden together and have to be shown together.
    const Controls rest = {
        Box(2020, "Chroma Gain Control", 1),
        Radio(1796, "Manual", 0, 2020, kGroup),
        Radio(1797, "Auto (AGC)", 0, 2020),
        Box(2021, "Luma Gain Control", 1),
        Radio(1798, "Manual", 0, 2021, kGroup),
        Radio(1799, "Auto (AGC)", 0, 2021),
        Box(kStatus, "", 2),
        Label(2041, "Coarse Gain\nAGC Status\n(Sync Channel)", 0, kStatus),
        Shown(2032, 0, kStatus),
        Label(2042, "Fine Gain\nAGC Status\n(Sync Channel)", 0, kStatus),
        Shown(2033, 0, kStatus),
        Label(IDC_VIDDEC_CAPTURE_NOTE, "Click Capture to update AGC Status", 1, kStatus, H),
        Button(IDC_VIDDEC_CAPTURE, "Capture", 1, kStatus, H),
        Button(IDC_VIDDEC_CAPTURE_CANCEL, "Cancel", 1, kStatus, H),
        Label(IDC_STATIC, "1) Select manual control button(s) to show slider controls.", 3),
        Label(IDC_STATIC, "2) Click on a slider and use left/right arrow keys for fine adjustment.", 4),
        ReadAll("Read All"),
    };
    // Appends copies, as rest is const, and keeps the order: the channel controls first, then
    // these.
    c.insert(c.end(), rest.begin(), rest.end());
    // The list is moved into the template; c is not used after this.
    return {IDD_VIDDEC_AFE_GAIN, "AFE Gain", std::move(c)};
}

// Makes one row for each of the sixteen terminals, with its name, the list of its functions, a
// hidden RD button and a read-only box, all placed directly on the page without a group box.
CDialogTemplate GpioPage()
{
    // The choice for C_0 to C_9. "Logic Input" is entry 2 here, but entry 3 for AVID, FID, FSS and
    // GLCO and entry 4 for HS and VS, so an index has no meaning without its terminal.
    const Items logic = {"Logic 0", "Logic 1", "Logic Input"};
    // list is the id of the terminal's combo box and rd that of its read-only box. No single
    // offset links them: rd is list + 31 for C_0 to C_9 (1852 and 1883), + 30 for AVID (1838 and
    // 1868) and + 3 for FSS (1822 and 1825). Five labels have ids of their own so that code can
    // address them; the others share IDC_STATIC.
    const struct {
        int label;
        const char* text;
        int list;
        int rd;
        Items items;
    } terminals[] = {
        {IDC_STATIC, "C_0/GPIO Terminal", 1852, 1883, logic},
        {IDC_STATIC, "C_1/GPIO Terminal", 1851, 1882, logic},
        {IDC_STATIC, "C_2/GPIO Terminal", 1850, 1881, logic},
        {IDC_STATIC, "C_3/GPIO Terminal", 1849, 1880, logic},
        {IDC_STATIC, "C_4/GPIO Terminal", 1848, 1879, logic},
        {IDC_STATIC, "C_5/GPIO Terminal", 1847, 1878, logic},
        {2129, "C_6/GPIO/RED Terminal", 1846, 1877, logic},
        {2128, "C_7/GPIO/GREEN Terminal", 1845, 1876, logic},
        {2127, "C_8/GPIO/BLUE Terminal", 1844, 1875, logic},
        {2126, "C_9/GPIO/FSO Terminal", 1843, 1874, logic},
        {IDC_STATIC, "AVID/GPIO Terminal", 1838, 1868, {"Logic 0", "Logic 1", "Active Video Output", "Logic Input"}},
        {IDC_STATIC, "FID/GPIO Terminal", 1840, 1870, {"Logic 0", "Logic 1", "Field ID Output", "Logic Input"}},
        {2125, "FSS/GPIO Terminal", 1822, 1825, {"Logic 0", "Logic 1", "Reserved", "Logic Input"}},
        {IDC_STATIC, "GLCO/I2CA Terminal", 1839, 1869, {"Logic 0", "Logic 1", "Genlock Output", "Logic Input"}},
        {IDC_STATIC, "HS/CS/GPIO Terminal", 1841, 1871,
         {"Logic 0", "Logic 1", "Horizontal Sync Output", "Composite Sync Output", "Logic Input"}},
        {IDC_STATIC, "VS/VBLK/GPIO Terminal", 1842, 1872,
         {"Logic 0", "Logic 1", "Vertical Sync Output", "Vertical Blank Output", "Logic Input"}},
    };
    Controls c;
    int row = 0;
    // The row follows the order of the table, so moving an entry moves its line on the page. Each
    // list gets its own copy of the items, because the table is const.
    for (const auto& t : terminals) {
        c.push_back(Label(t.label, t.text, row));
        c.push_back(Combo(t.list, row, 0, t.items));
        c.push_back(Button(IDC_STATIC, "RD", row, 0, H));
        c.push_back(Shown(t.rd, row));
        ++row;
    }
    c.push_back(ReadAll("Read All"));
    return {IDD_VIDDEC_GPIO, "GPIO", std::move(c)};
}

// Lays out the fast-switch mode, the edge and polarity choices, the delays and the chroma
// transient settings as one fixed list. Its edits and up-downs reuse ids of GpioPage: 1838 is the
// overlay delay here and the AVID list there. Such ids are unique within a page only, so a control
// has to be looked up in its own page.
CDialogTemplate ScartPage()
{
    constexpr int kMode = 30111;
    constexpr int kCti = 30112;
    constexpr int kFssEdge = 2336;
    constexpr int kFssPolarity = 2334;
    constexpr int kFsoEdge = 2332;
    constexpr int kFsoPolarity = 2333;
    constexpr int kTiming = 2483;
    // The mode texts begin with their own number, 0 to 7, which is also their index in the list,
    // so their order must stay. Each up-down has the id of its edit plus 1, as in 1838 and 1839.
    // The CTI gain counts sixteenths: 8 means 8/16, or 0.5.
    return {IDD_VIDDEC_SCART,
            "SCART",
            {
                Box(kMode, "", 0),
                Label(2329, "Fast-Switch Mode", 0, kMode),
                Combo(1832, 0, kMode,
                      {"0 =   CVBS            <===>   SCART", "1 =   CVBS, S-Video   <===>   Digital Overlay",
                       "2 =   Component       <===>   Digital Overlay",
                       "3 = [ CVBS            <===>   SCART ]           <===> Digital Overlay",
                       "4 = [ CVBS            <===>   Digital Overlay ] <===> SCART",
                       "5 =   CVBS            <===> [ SCART             <===> Digital Overlay ]",
                       "6 =   Composite only (default)", "7 =   Component only"}),
                Box(kFssEdge, "FSS Sampling Edge", 1),
                Radio(1830, "Rising Edge", 0, kFssEdge, kGroup),
                Radio(1831, "Falling Edge", 0, kFssEdge),
                Box(kFssPolarity, "FSS Polarity", 1),
                Radio(1826, "0 = SCART, 1 = CVBS", 0, kFssPolarity, kGroup),
                Radio(1827, "0 = CVBS , 1 = SCART", 1, kFssPolarity),
                Box(kFsoEdge, "FSO Sampling Edge", 2),
                Radio(1834, "Rising Edge", 0, kFsoEdge, kGroup),
                Radio(1835, "Falling Edge", 0, kFsoEdge),
                Box(kFsoPolarity, "FSO Polarity", 2),
                Radio(1828, "0 = SCART          , 1 = Digital Overlay", 0, kFsoPolarity, kGroup),
                Radio(1829, "0 = Digital Overlay, 1 = SCART", 1, kFsoPolarity),
                Box(kTiming, "SCART/RGB Overlay Timing Adjustments", 3),
                Label(2330, "Fast-Switch Overlay Delay\n(Between FSO and Digital RGB)", 0, kTiming),
                Edit(1838, 0, kTiming),
                Spin(1839, 0, kTiming),
                Label(2335, "Fast-Switch SCART Delay\n(Between FSS and YPbPr/RGB)", 1, kTiming),
                Edit(1836, 1, kTiming),
                Spin(1837, 1, kTiming),
                Label(2331, "Overlay Delay\n(Between Digital RGB and YPbPr/RGB)", 2, kTiming),
                Edit(1842, 2, kTiming),
                Spin(1843, 2, kTiming),
                Label(2337, "SCART Delay\n(Between YPbPr and CVBS[4A])", 3, kTiming),
                Edit(1840, 3, kTiming),
                Spin(1841, 3, kTiming),
                Box(kCti, "Chroma Transient Improvement", 4),
                Label(IDC_STATIC, "CTI Gain\n(Number of 1/16's)", 0, kCti),
                Edit(1022, 0, kCti),
                Spin(1023, 0, kCti),
                Label(IDC_STATIC, "CTI Coring Limit\n(0 to +/- 60)", 1, kCti),
                Edit(1020, 1, kCti),
                Spin(1021, 1, kCti),
                ReadAll("Read All"),
            }};
}

// Puts three contrast and saturation sliders in the left box and the brightness slider in the
// right one, both in row 0 of the page.
CDialogTemplate ComponentPage()
{
    constexpr int kLeft = 30121;
    constexpr int kRight = 30122;
    // The doubled ampersand in the first caption shows as a single one; alone it would mark the
    // next character as a shortcut key. ReadAll takes its default caption here, with R as the
    // shortcut, where the other pages of this file pass a plain "Read All".
    return {IDD_VIDDEC_COMPONENT,
            "Component Gain / Offset",
            {
                Box(kLeft, "Y Contrast, Pb && Pr Saturation", 0),
                Label(2099, "Y", 0, kLeft),
                Slider(1038, 0, kLeft),
                Edit(1108, 0, kLeft),
                Label(2100, "Pb", 1, kLeft),
                Slider(1044, 1, kLeft),
                Edit(1112, 1, kLeft),
                Label(2101, "Pr", 2, kLeft),
                Slider(1049, 2, kLeft),
                Edit(1115, 2, kLeft),
                Label(IDC_STATIC, "MIN                             MAX", 3, kLeft),
                Check(1073, "Lock All Sliders to Y", 4, kLeft),
                Button(1730, "Default", 5, kLeft),
                Button(1069, "Single-step", 5, kLeft),
                Box(kRight, "Y Brightness", 0),
                Label(2102, "Y", 0, kRight),
                Slider(1057, 0, kRight),
                Edit(1120, 0, kRight),
                Label(IDC_STATIC, "0                                   255", 1, kRight),
                Button(1396, "Default", 2, kRight),
                Button(1070, "Single-step", 2, kRight),
                Label(IDC_STATIC, "NOTE: Click on a slider and use left/right arrow keys for fine adjustment.", 1),
                ReadAll(),
            }};
}

// Builds the sixteen frame lists in a loop and appends the fixed controls: the buttons that
// concern all frames, the data ids, the include choices and the AVID limits.
CDialogTemplate ScalerPage()
{
    constexpr int kFrames = 30131;
    constexpr int kUnscaled = 30132;
    constexpr int kScaled = 30133;
    constexpr int kIds = 30134;
    constexpr int kAvid = 30135;
    // Indexed by frame number, not by place on the page. The ids skip 2510, which is the "All
    // Unscaled" button, so from frame 2 on the id is 2509 + frame, and a plain 2508 + frame would
    // hit that button.
    const int lists[16] = {2508, 2509, 2511, 2512, 2513, 2514, 2515, 2516,
                           2517, 2518, 2519, 2520, 2521, 2522, 2523, 2524};
    // The order differs from that of the three buttons below: Null Frame is entry 1 and Scaled
    // Data entry 2, while "All Scaled" stands before "All Null Frame".
    const Items kinds = {"Unscaled Data", "Null Frame", "Scaled Data"};
    Controls c = {Box(kFrames, "Interleaved Frame Control", 0)};
    // Four frames a row, F3 F2 F1 F0 from the left.
    for (int row = 0; row < 4; ++row)
        for (int col = 3; col >= 0; --col) {
            // Row 1 and col 3 give frame 7: "F7" goes into row 2 of the box and list 2516 into row
            // 3 beneath it. Counting col down puts the highest frame of a row first, at the left.
            const int frame = row * 4 + col;
            std::string name = std::to_string(frame);
            name.insert(name.begin(), 'F'); // not "F" + ...: GCC 12's -O3 misreads that as an overlapping copy
            c.push_back(Label(IDC_STATIC, name, 2 * row, kFrames));
            c.push_back(Combo(lists[frame], 2 * row + 1, kFrames, kinds));
        }
    // The frames fill rows 0 to 7 of their box, so the buttons begin at row 8. The ranges in
    // brackets are labels only; the edits get no limit from the template.
    const Controls rest = {
        Button(2510, "All Unscaled", 8, kFrames),
        Button(2525, "All Scaled", 8, kFrames),
        Button(2526, "All Null Frame", 8, kFrames),
        Label(IDC_STATIC, "Interleaved\nFrame Count\n( 0 - 15 )", 9, kFrames),
        Edit(2541, 9, kFrames),
        Box(kIds, "", 1),
        Label(IDC_STATIC, "Unscaled EAV DID", 0, kIds),
        Label(IDC_STATIC, "Field 1", 1, kIds),
        Edit(2527, 1, kIds),
        Label(IDC_STATIC, "Field 2", 1, kIds),
        Edit(2528, 1, kIds),
        Label(IDC_STATIC, "(0 - 15)", 1, kIds),
        Label(IDC_STATIC, "Scaled EAV DID", 2, kIds),
        Label(IDC_STATIC, "Field 1", 3, kIds),
        Edit(2529, 3, kIds),
        Label(IDC_STATIC, "Field 2", 3, kIds),
        Edit(2530, 3, kIds),
        Box(kUnscaled, "Unscaled Includes", 2),
        Check(2531, "Ancillary Data", 0, kUnscaled),
        Check(2532, "SAV", 0, kUnscaled),
        Check(2533, "EAV", 0, kUnscaled),
        Box(kScaled, "Scaled Includes", 2),
        Check(2534, "Ancillary Data", 0, kScaled),
        Check(2535, "SAV", 0, kScaled),
        Check(2536, "EAV", 0, kScaled),
        Box(kAvid, "", 3),
        Label(IDC_STATIC, "Scaled\nAVID Start", 0, kAvid),
        Edit(2537, 0, kAvid),
        Spin(2538, 0, kAvid),
        Label(IDC_STATIC, "(-512 to 512)", 0, kAvid),
        Label(IDC_STATIC, "Scaled\nAVID Stop", 1, kAvid),
        Edit(2539, 1, kAvid),
        Spin(2540, 1, kAvid),
        Label(IDC_STATIC, "(-512 to 512)", 1, kAvid),
        ReadAll("Read All"),
    };
    c.insert(c.end(), rest.begin(), rest.end());
    return {IDD_VIDDEC_SCALER, "Scaler", std::move(c)};
}

// Returns a fixed list, as nothing on this page repeats. The second 0 of the combo box means no
// group box and has to be written out, because the items come after it. The ancillary button
// starts as "DISABLED", and its real state has to come from code.
CDialogTemplate BT656Page()
{
    constexpr int kAncillary = 30141;
    return {IDD_VIDDEC_BT656,
            "BT.656 Controls",
            {
                Label(IDC_STATIC, "Output Mode", 0),
                Combo(2543, 0, 0,
                      {"Unscaled data clocked by CLOCK1", "Scaled data clocked by CLOCK1",
                       "Multiplexed data with separate clocks", "Multiplexed data with CLOCK1 at 54 MHz",
                       "Unscaled/Scaled frame toggled data with CLOCK1"}),
                Box(kAncillary, "Ancillary Data", 1),
                Button(2548, "DISABLED", 0, kAncillary),
                Check(2544, "Bit Swap", 2),
                Check(2545, "Parity Modifier", 3),
                Check(2546, "SAV/EAV Modifier", 4),
                ReadAll("Read All"),
            }};
}

// Stacks the switches, the SDRAM box, five slider boxes of one pattern and a last box of
// measurements and thresholds. The note at the bottom gives an order of use: the SDRAM controller
// has to be enabled before 3D Y/C separation or noise reduction.
CDialogTemplate NR3DPage()
{
    constexpr int kSwitches = 30151;
    constexpr int kSdram = 30152;
    constexpr int kCores = 30153;
    // Two SDRAM entries have the same total, 4 x 8 and 2 x 16 both making 32 Mbits, so the choice
    // must go by index and not by size. The SDRAM delay's label, edit, up-down and range are each
    // hidden and belong together when shown.
    Controls c = {
        Box(kSwitches, "", 0),
        Label(IDC_STATIC, "3D Y/C Separation", 0, kSwitches),
        Button(2181, "DISABLED", 1, kSwitches),
        Label(IDC_STATIC, "3D Noise Reduction", 0, kSwitches),
        Button(1988, "DISABLED", 1, kSwitches),
        Label(IDC_STATIC, "Time Base Correction", 0, kSwitches),
        Combo(2279, 1, kSwitches, {"Disabled", "Enabled", "Auto"}),
        Label(IDC_STATIC, "AUTO applies for v02.10.01 and later", 2, kSwitches),
        Box(kSdram, "SDRAM Controls", 1),
        Label(IDC_STATIC, "SDRAM Controller", 0, kSdram),
        Button(1990, "DISABLED", 1, kSdram),
        Label(IDC_STATIC, "SDRAM Size", 0, kSdram),
        Combo(2163, 1, kSdram,
              {"16 Mbits", "32 Mbits (4 banks x   8 Mbits)", "32 Mbits (2 banks x 16 Mbits)",
               "64 Mbits (4 banks x 16 Mbits)"}),
        Label(2306, "SDRAM Delay", 2, kSdram, H),
        Edit(2318, 2, kSdram, H),
        Spin(2319, 2, kSdram, H),
        Label(2310, "(0 to 15)", 2, kSdram, H),
    };
    // The ids are spelled out because their spacing varies: the default button is slider + 2 for Y
    // sensitivity (2150 and 2152) but slider + 1 for UV sensitivity (2158 and 2159).
    const struct {
        int box;
        const char* title;
        int slider, text, defaultButton;
    } sliders[] = {
        {30154, "3DNR Y Sensitivity", 2150, 2153, 2152},  {30155, "3DNR UV Sensitivity", 2158, 2161, 2159},
        {30156, "3DNR Y Coring Limit", 2154, 2156, 2155}, {30157, "3DNR UV Coring Limit", 2144, 2146, 2145},
        {30158, "3DNR Low Noise Limit", 2147, 2149, 2148},
    };
    // Rows 0 and 1 are taken by the boxes above. The loop gives the five slider boxes rows 2 to 6
    // and leaves row at 7 for the last box, with the note at row + 1, which is 8. A further slider
    // entry therefore moves both down by itself.
    int row = 2;
    for (const auto& s : sliders) {
        c.push_back(Box(s.box, s.title, row++));
        c.push_back(Slider(s.slider, 0, s.box));
        // The "0" is a placeholder that stands until code writes the slider's position into this
        // label.
        c.push_back(Label(s.text, "0", 0, s.box));
        c.push_back(Button(s.defaultButton, "Default", 0, s.box));
    }
    // Has to be built after the loop, since it uses the row the loop ends on. The two VCR
    // thresholds are hidden line by line, each with its label, edit, up-down and range.
    const Controls rest = {
        Box(kCores, "", row),
        Label(IDC_STATIC, "Y Core0", 0, kCores),
        Shown(2192, 0, kCores),
        Label(IDC_STATIC, "UV Core0", 0, kCores),
        Shown(2193, 0, kCores),
        Label(2302, "3DYC NTSC\nVCR Threshold", 1, kCores, H),
        Edit(2314, 1, kCores, H),
        Spin(2316, 1, kCores, H),
        Label(2308, "(0 to 255)", 1, kCores, H),
        Label(2305, "3DYC PAL\nVCR Threshold", 2, kCores, H),
        Edit(2315, 2, kCores, H),
        Spin(2317, 2, kCores, H),
        Label(2309, "(0 to 255)", 2, kCores, H),
        Label(IDC_STATIC, "Noise Measurement", 3, kCores),
        Shown(2194, 3, kCores),
        Label(IDC_VIDDEC_CAPTURE_NOTE, "Click Capture to update Noise Measurement", 4, kCores, H),
        Button(IDC_VIDDEC_CAPTURE, "Capture", 4, kCores, H),
        Button(IDC_VIDDEC_CAPTURE_CANCEL, "Cancel", 4, kCores, H),
        Label(IDC_STATIC, "NOTE: Enable SDRAM Controller before enabling 3D Y/C Separation or 3D Noise Reduction.",
              row + 1),
        ReadAll("Read All"),
    };
    c.insert(c.end(), rest.begin(), rest.end());
    return {IDD_VIDDEC_3DYC_NR, "3DYC / 3DNR", std::move(c)};
}

// Fills three rows with two boxes each, through two local helpers that append to c: one for a
// coring value split into a list and a slider, one for a plain slider with its scale.
CDialogTemplate Motion3DPage()
{
    // The index of an entry is the value of its hexadecimal digit. The first two texts end in a
    // blank, so a choice is better read by index than by comparing text.
    const Items nibbles = {"0 ", "1 ", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"};
    const char* const gainScale = "0                                 31.875";
    Controls c;
    // The box edits one ten-bit value in two parts: the list holds bits 9-6 and the slider bits
    // 5-0. Digit 2 with slider 5 stands for 2 * 64 + 5 = 133, and F with 63 for the highest value,
    // 1023. The helper captures c by reference, so its calls set the order of the controls.
    auto coring = [&](int box, const char* title, int row, int list, int slider, int text, int def) {
        c.push_back(Box(box, title, row));
        c.push_back(Label(IDC_STATIC, "Bits 9-6", 0, box));
        c.push_back(Combo(list, 0, box, nibbles));
        c.push_back(Slider(slider, 1, box));
        c.push_back(Label(text, "0", 1, box));
        c.push_back(Button(def, "Default", 1, box));
        c.push_back(Label(IDC_STATIC, "0            Bits 5-0             63", 2, box));
    };
    // The scale is a parameter because the signal quality coring runs to 65535, while the three
    // gains share gainScale.
    auto slider = [&](int box, const char* title, int row, int id, int text, int def, const char* scale) {
        c.push_back(Box(box, title, row));
        c.push_back(Slider(id, 0, box));
        c.push_back(Label(text, "0", 0, box));
        c.push_back(Button(def, "Default", 0, box));
        c.push_back(Label(IDC_STATIC, scale, 1, box));
    };
    coring(30161, "Luma Coring", 0, 2229, 2232, 2234, 2236);
    coring(30162, "Chroma Coring", 0, 2230, 2233, 2235, 2237);
    slider(30163, "Luma Gain", 1, 2238, 2240, 2242, gainScale);
    slider(30164, "Chroma Gain", 1, 2239, 2241, 2243, gainScale);
    slider(30165, "Signal Quality Coring", 2, 2160, 2167, 2162, "0                                   65535");
    // These three ids are also the slider, text and default button of "3DNR Low Noise Limit" in
    // NR3DPage, so code for either page must look them up in that page's own window.
    slider(30166, "Signal Quality Gain", 2, 2147, 2149, 2148, gainScale);
    c.push_back(ReadAll("Read All"));
    return {IDD_VIDDEC_3DYC_MOTION, "3DYC Motion Control", std::move(c)};
}

} // namespace vid_dec_extra_templates

// Collects the finished pages for kGroups in Templates.cpp. A new page function has to be called
// in this table as well, or FindDialogTemplate will not find its dialog.
const std::vector<CDialogTemplate>& VidDecExtraDialogTemplates()
{
    // The page functions run once, on the first call; later calls return the same table without
    // building anything.
    static const std::vector<CDialogTemplate> templates = {
        vid_dec_extra_templates::AfeGainPage(),
        vid_dec_extra_templates::GpioPage(),
        vid_dec_extra_templates::ScartPage(),
        vid_dec_extra_templates::ComponentPage(),
        vid_dec_extra_templates::ScalerPage(),
        vid_dec_extra_templates::BT656Page(),
        vid_dec_extra_templates::NR3DPage(),
        vid_dec_extra_templates::Motion3DPage(),
    };
    // The reference and pointers into the table stay good until the program ends, as the vector is
    // const and static.
    return templates;
}
