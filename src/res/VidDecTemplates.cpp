// The video-decoder property pages: the nine pages of every decoder sheet
// and the IF Compensation page. Many controls are hidden here; the chip
// classes show the ones their chip has, and relabel some. Group boxes the
// code never addresses have numbers of their own from 30001 up.
#include "res/RegEditIds.h"
#include "res/Templates.h"
#include "res/VidDecControls.h"
#include "res/VidDecIds.h"

#include <string>
#include <utility>
#include <vector>

namespace vid_dec_templates {

using namespace vid_dec_controls; // inside this file's namespace only

// These numbers are reused from page to page, which works because each template is a separate set
// of controls: kBox1 is "Synchronization" on the status page and "Output Sync Timing" on the sync
// page. Within one page a box number must stay unique, since controls name their box by it. Boxes
// with a number from another range, such as 1745, are used in the same way as a parent.
constexpr int kBox1 = 30001;
constexpr int kBox2 = 30002;
constexpr int kBox3 = 30003;
constexpr int kBox4 = 30004;
constexpr int kBox5 = 30005;
constexpr int kBox6 = 30006;
// Only the IF Compensation page reaches kBox6 and kBox7, one box for its general switches plus six
// for gains.
constexpr int kBox7 = 30007;

// Builds the read-only status page as a table in which a caption and its value share a row and a
// box, so the pair is tied by position and not by number: "ROM Version" is label 1706 with value
// 1703, while "RAM Version" is label 1705 with value 1704. Showing a hidden row therefore means
// addressing both numbers of the pair.
CDialogTemplate StatusPage()
{
    // The short name keeps table rows on one line. It is a flag that can be combined with others,
    // as in kGroup | H on the first radio of a hidden set.
    constexpr unsigned H = kHidden;
    // Row numbers start again at 0 inside each box, so inserting a row means renumbering only the
    // rows below it in that box. Hidden rows keep their own numbers: ROM, RAM and Test Version
    // hold rows 2 to 4 between the visible Sampling Mode at row 1 and Digital Die ID at row 5.
    // Labels numbered IDC_STATIC cannot be told apart by number, so a label that must be shown or
    // relabelled alone needs its own.
    return {IDD_VIDDEC_STATUS,
            "Video Decoder Status",
            {
                Box(kBox1, "Synchronization", 0),
                Label(IDC_STATIC, "TV / VCR Status", 0, kBox1),
                Shown(1009, 0, kBox1),
                Label(IDC_STATIC, "Vertical Sync Lock Status", 1, kBox1),
                Shown(1014, 1, kBox1),
                Label(IDC_STATIC, "Horizontal Sync Lock Status", 2, kBox1),
                Shown(1015, 2, kBox1),
                Label(IDC_STATIC, "Lost Lock Detect Status", 3, kBox1),
                Shown(1016, 3, kBox1),
                Label(IDC_STATIC, "Field Rate Status", 4, kBox1),
                Shown(1017, 4, kBox1),
                Label(IDC_STATIC, "Field Sequence Status", 5, kBox1),
                Shown(1018, 5, kBox1),
                Label(IDC_STATIC, "Weak / Std Signal Mode", 6, kBox1),
                Shown(1012, 6, kBox1),
                Label(2564, "Signal Present Status", 7, kBox1, H),
                Shown(1022, 7, kBox1, H),
                Label(2560, "Progressive / Interlaced", 8, kBox1, H),
                Shown(1025, 8, kBox1, H),

                Box(kBox2, "Video Parameters", 0),
                Label(1728, "Detected Video Standard", 0, kBox2),
                Shown(1024, 0, kBox2),
                Label(2561, "Sampling Mode", 1, kBox2),
                Shown(1021, 1, kBox2),
                Label(1706, "ROM Version", 2, kBox2, H),
                Shown(1703, 2, kBox2, H),
                Label(1705, "RAM Version", 3, kBox2, H),
                Shown(1704, 3, kBox2, H),
                Label(1712, "Test Version", 4, kBox2, H),
                Shown(1713, 4, kBox2, H),
                Label(1707, "Digital Die ID", 5, kBox2),
                Shown(1709, 5, kBox2),
                Label(1710, "Analog Die ID", 6, kBox2),
                Shown(1711, 6, kBox2),

                Box(kBox3, "Color Sub-carrier", 1),
                Label(IDC_STATIC, "Color SC Lock Status", 0, kBox3),
                Shown(1013, 0, kBox3),
                Label(IDC_STATIC, "Line-alternating Status", 1, kBox3),
                Shown(1019, 1, kBox3),
                Label(IDC_STATIC, "PAL Color Burst Phase", 2, kBox3),
                Shown(1020, 2, kBox3),
                Label(2562, "SCH Phase", 3, kBox3),
                Shown(1023, 3, kBox3),
                Label(2563, "Color Killer Status", 4, kBox3, H),
                Shown(1026, 4, kBox3, H),

                Button(1708, "Clear", kButtonRow, 0, H),
                ReadAll("Read All"),
            }};
}

// Builds the page with the widest spread of chip-dependent controls. Its visible part is the
// relative sync timing, the TV/VCR mode and the polarity choices. The hidden part adds absolute
// timing fields, shake and weak-signal thresholds, on/off buttons and the RTC polarity block.
CDialogTemplate SyncPage()
{
    constexpr unsigned H = kHidden;
    // An edit field and its spin button share a row, but their numbers follow no single rule:
    // HSYNC Start has edit 1030 and spin 1029, whereas AVID Start has edit 1031 and spin 1032.
    // Look the pair up here instead of adding one. The captions also fix the unit, relative or
    // absolute, so a value from a "Rel." field cannot be put into an "Abs." field unchanged. The
    // capture controls use the shared numbers that the AGC page also uses.
    return {IDD_VIDDEC_SYNC,
            "Synchronization",
            {
                Box(kBox1, "Output Sync Timing", 0),
                Label(1991, "HSYNC Start\n(Rel. Pixels)", 0, kBox1),
                Edit(1030, 0, kBox1),
                Spin(1029, 0, kBox1),
                Label(1773, "HSYNC Stop\n(Abs. Pixels)", 0, kBox1, H),
                Edit(1035, 0, kBox1, H),
                Spin(1036, 0, kBox1, H),
                Label(1746, "AVID Start\n(Rel. Pixels)", 1, kBox1),
                Edit(1031, 1, kBox1),
                Spin(1032, 1, kBox1),
                Label(1747, "AVID Stop (Rel. Pixels)", 1, kBox1),
                Edit(1033, 1, kBox1),
                Spin(1034, 1, kBox1),
                Label(1748, "AVID\nCrop", 1, kBox1),
                Check(1685, "Enable", 1, kBox1),
                Label(1992, "VBLK Start\n(Rel. Lines)", 2, kBox1),
                Edit(1017, 2, kBox1),
                Spin(1016, 2, kBox1),
                Label(1993, "VBLK Stop\n(Rel. Lines)", 2, kBox1),
                Edit(1019, 2, kBox1),
                Spin(1018, 2, kBox1),
                Label(1774, "VSYNC Start\n(Abs. Lines)", 3, kBox1, H),
                Edit(1037, 3, kBox1, H),
                Spin(1038, 3, kBox1, H),
                Label(1775, "VSYNC Stop\n(Abs. Lines)", 3, kBox1, H),
                Edit(1039, 3, kBox1, H),
                Spin(1040, 3, kBox1, H),
                Label(IDC_STATIC, "Output\nLines / Frame", 4, kBox1),
                Shown(1590, 4, kBox1),
                Label(IDC_VIDDEC_CAPTURE_NOTE, "Click Capture to update Lines/Frame Status", 5, kBox1, H),
                Button(IDC_VIDDEC_CAPTURE, "Capture", 5, kBox1, H),
                Button(IDC_VIDDEC_CAPTURE_CANCEL, "Cancel", 5, kBox1, H),

                Label(2054, "TV / VCR Mode", 1),
                Combo(1001, 1, 0, {"*Automatic Detection", " Reserved", " VCR Mode", " TV Standard Mode"}),

                Box(1745, "Fsc Control Format", 2),
                Radio(1675, "BV GLCO", 0, 1745, kGroup),
                Radio(1679, "RTC 0", 0, 1745),
                Radio(1688, "RTC 1", 0, 1745),
                Box(1763, "Crystal Freq.", 2),
                Radio(1677, "14.31818 MHz", 0, 1763, kGroup),
                Radio(1678, "27 MHz", 0, 1763),

                Box(1755, "Output HS Polarity", 3),
                Radio(1684, "Active low (0)", 0, 1755, kGroup),
                Radio(1686, "Active high (1)", 0, 1755),
                Box(1753, "Output FID Polarity", 3),
                Radio(1680, "Field 1 high, field 2 low", 0, 1753, kGroup),
                Radio(1681, "Field 1 low, field 2 high", 0, 1753),
                Box(1754, "Output VS Polarity", 3),
                Radio(1682, "Active low (0)", 0, 1754, kGroup),
                Radio(1683, "Active high (1)", 0, 1754),
                Box(1749, "Input Sync Height", 3),
                Radio(1676, "286 mV", 0, 1749, kGroup),
                Radio(1687, "300 mV", 0, 1749),

                Box(kBox2, "FID Control", 4, 0, H),
                Radio(2137, "Mode 1", 0, kBox2, kGroup),
                Radio(2138, "Mode 2", 0, kBox2),
                Box(kBox3, "HPLL Free Run", 4, 0, H),
                Radio(1734, "Disabled", 0, kBox3, kGroup),
                Radio(1733, "Enabled", 0, kBox3),

                Box(kBox4, "Horizontal Shake Threshold", 5, 0, H),
                Slider(2141, 0, kBox4),
                Label(2143, "0", 0, kBox4),
                Button(2142, "Default", 0, kBox4),
                Box(kBox5, "Horiz Shake Increment", 5, 0, H),
                Slider(1047, 0, kBox5),
                Label(1061, "0", 0, kBox5),
                Button(1396, "Default", 0, kBox5),

                Label(2178, "Fast Lock", 6, 0, H),
                Button(2133, "Disabled", 6, 0, H),
                Label(2055, "Stable Sync", 6, 0, H),
                Button(2144, "Disabled", 6, 0, H),
                Label(IDC_STATIC, "2-Line Delay", 6, 0, H),
                Button(2132, "Disabled", 6, 0, H),
                Label(IDC_STATIC, "HS Stabilizer", 7, 0, H),
                Button(2134, "Disabled", 7, 0, H),
                Label(IDC_STATIC, "VPLL +/-30 Line Limit", 7, 0, H),
                Button(2135, "Disabled", 7, 0, H),
                Label(IDC_STATIC, "Alt. Phase Det. Window", 7, 0, H),
                Button(2131, "Disabled", 7, 0, H),
                Label(IDC_STATIC, "Skip Head Switch", 7, 0, H),
                Button(2140, "Disabled", 7, 0, H),

                Label(2565, "Weak Signal\nLow Threshold", 8, 0, H),
                Edit(1041, 8, 0, H),
                Spin(1042, 8, 0, H),
                Label(2566, "Weak Signal\nHigh Threshold ", 8, 0, H),
                Edit(1043, 8, 0, H),
                Spin(1044, 8, 0, H),
                Label(2567, "(0-255)", 8, 0, H),

                Box(2350, "RTC Polarity", 9, 0, H),
                Label(2344, "NTSC", 0, 2350, H),
                Button(2348, "Normal", 0, 2350, H),
                Label(2345, "SECAM", 0, 2350, H),
                Button(2349, "Normal", 0, 2350, H),
                Label(2346, "NTSC 4.43", 1, 2350, H),
                Button(2277, "Normal", 1, 2350, H),
                Label(2347, "Component\nYPbPr", 1, 2350, H),
                Button(2278, "Normal", 1, 2350, H),

                ReadAll("Read All"),
            }};
}

// Builds the page that picks the video standard. The mask boxes work by exclusion: a ticked
// standard is left out of auto-switching, so code that thinks in terms of allowed standards has to
// invert them. Number 1024 shows the detected standard here as on the status page, but 1025 is the
// auto-switch status here and "Progressive / Interlaced" there.
CDialogTemplate ModeSelectionPage()
{
    constexpr unsigned H = kHidden;
    // The mask numbers do not follow the screen order: 480i, 480p, 576i, 576p are 1731, 1733,
    // 1732, 1734. In the standard list, entry 0 is auto-switch and the fixed standards follow in
    // pairs, square pixel first: for the nth standard counted from 0, the entries are 1 + 2n and 2
    // + 2n. (M) PAL is n = 2, giving entries 5 and 6. A new standard must be added as a pair at
    // the end to keep that arithmetic and the existing positions.
    return {IDD_VIDDEC_MODE_SELECTION,
            "Mode Selection",
            {
                Box(kBox1, "Video Auto-Switch Mask", 0),
                Label(2025, "Check all video standards to be EXCLUDED from auto-switch processing.", 0, kBox1),
                Check(1725, "(B,D,G,H,I) PAL", 1, kBox1),
                Check(1727, "(Nc) PAL", 1, kBox1),
                Check(1726, "(M) PAL", 1, kBox1),
                Check(1724, "(M) NTSC", 2, kBox1),
                Check(1728, "NTSC 4.43", 2, kBox1),
                Check(1729, "SECAM", 2, kBox1),
                Check(1730, "PAL 60", 3, kBox1, H),
                Check(1731, "480i", 3, kBox1, H),
                Check(1733, "480p", 3, kBox1, H),
                Check(1732, "576i", 3, kBox1, H),
                Check(1734, "576p", 3, kBox1, H),

                Label(IDC_STATIC, "Auto-Switch Status", 1),
                Shown(1025, 1),
                Box(kBox2, "Detected Video Std", 2),
                Label(IDC_STATIC, "Detected Video Standard", 0, kBox2),
                Shown(1024, 0, kBox2),

                Label(IDC_STATIC, "Select Auto-Switch or a Fixed Video Standard", 3),
                Combo(1601, 3, 0,
                      {"Auto-switch mode", "(M) NTSC, Square Pixel", "(M) NTSC, ITU-R BT.601",
                       "(B,D,G,H,I) PAL, Square Pixel", "(B,D,G,H,I) PAL, ITU-R BT.601", "(M) PAL, Square Pixel",
                       "(M) PAL, ITU-R BT.601l", "(Nc) PAL, Square Pixel", "(Nc) PAL, ITU-R BT.601",
                       "NTSC 4.43, Square Pixel", "NTSC 4.43, ITU-R BT.601"}),

                Box(2053, "Sampling Mode", 4),
                Radio(1651, "ITU-R BT.601", 0, 2053, kGroup),
                Radio(1652, "Square Pixel", 0, 2053),

                Check(1041, "Video Input has Blanking Pedestal ", 5),
                Radio(2550, "Direct Access", 6, 0, kGroup),
                Radio(2551, "Indirect Access", 6),

                ReadAll("&Read All"),
            }};
}

// Builds the input and output page for the analog side. The input box is visible apart from its
// GPCL rows and the S-Video note, while the whole output box and the encoder type box start
// hidden. Boxes can sit in other boxes: Decimation Filter occupies row 2 of box 2030 and starts
// its own rows at 0.
CDialogTemplate AnalogVideoPage()
{
    constexpr unsigned H = kHidden;
    // Filled in code because the sixteen PGA gain captions form an even series; the finished list
    // goes to combo 1035 below.
    Items gains;
    // The position in the list equals k, so changing the start or the direction of this loop would
    // change which gain a selected index stands for.
    for (int k = 0; k < 16; ++k) {
        // Gains are held as whole hundredths, from 130 at k = 0 to 130 + 26 * 15 = 520 at k = 15,
        // which gives captions from 1.30 to 5.20 with no floating-point rounding.
        const int hundredths = 130 + 26 * k;
        // The two decimals are written one digit at a time so that a zero in the tenths survives.
        // For k = 3 the value is 208: 208 / 100 gives 2, 208 % 100 / 10 gives 0 and 208 % 10 gives
        // 8, so the caption is 2.08. Printing 208 % 100 as one number would give 2.8.
        gains.push_back(std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10)
                        + std::to_string(hundredths % 10));
    }
    // Every radio set in these templates carries kGroup on its first listed radio only, so a new
    // choice belongs after that one. The first is not always the lowest number: in Input
    // Selection, Auto is 1732 and comes before Manual, 1731. Number 1384 is the software reset
    // here, a different reset on the chroma page and a "Default" button on the luma page, so
    // handlers must be tied to the page as well as the number.
    return {IDD_VIDDEC_ANALOG_VIDEO,
            "Analog Video",
            {
                Box(2030, "Analog Video Input", 0),
                Label(2031, "Input Select", 0, 2030),
                Combo(1033, 0, 2030, {"Composite Video 1", "Composite Video 2", "S-Video"}),
                Label(1986, "Front-End", 1, 2030),
                Box(1984, "Decimation Filter", 2, 2030),
                Radio(1727, "Selected", 0, 1984, kGroup),
                Radio(1728, "Bypassed", 0, 1984),
                Check(2027, "  Analog Switch Control via GPCL", 3, 2030, H),
                Label(2028, "GPCL State", 3, 2030, H),
                Shown(2029, 3, 2030, H),
                Label(1985, "NOTE: After switching to S-Video,                    a Software Reset is required.", 4,
                      2030, H),

                Box(2187, "Analog Video Output", 1, 0, H),
                Label(2032, "Input Select", 0, 2187, H),
                Combo(1034, 0, 2187, {"CH1", "CH2", "CH3", "CH4"}, H),
                Label(2164, "PGA Gain", 0, 2187, H),
                Combo(1035, 0, 2187, gains, H),
                Label(2165, "Analog Output\n(Pin VI_1_A) ", 1, 2187, H),
                Button(2130, "Enabled", 1, 2187, H),
                Label(2166, "AGC", 1, 2187, H),
                Button(2131, "Disabled", 1, 2187, H),
                Box(2167, "Voltage Swing", 2, 2187, H),
                Radio(1729, "2.5 V", 0, 2167, kGroup | H),
                Radio(1730, "2.0 V", 0, 2167, H),
                Box(2168, "Input Selection", 2, 2187, H),
                Radio(1732, "Auto", 0, 2168, kGroup | H),
                Radio(1731, "Manual", 0, 2168, H),

                Box(1987, "Encoder Output Type", 2, 0, H),
                Radio(1733, "Composite", 0, 1987, kGroup | H),
                Radio(1734, "Component YPbPr", 0, 1987, H),

                Button(1384, "Software Reset", kButtonRow),
                ReadAll("&Read All"),
            }};
}

// Builds the gain-control page: clamping and AGC modes, gain readings, speed sliders and the
// choice of signals the front-end and back-end loops refer to. Each slider row holds a caption,
// the slider, its value text and a Default button. The check boxes state whether a function is on,
// so a register bit that means "disable" has to be inverted on the way to and from them.
CDialogTemplate AgcPage()
{
    constexpr unsigned H = kHidden;
    // Both clamping channels, combos 1034 and 1038, take this list, so they stay identical. The
    // reserved entries hold positions 0 and 2 and keep "enabled" at 1 and "frozen" at 3; removing
    // them would shift the selection index. The AGC Mode list below has the same four-place
    // layout.
    const Items clamping = {" Reserved", "*Auto Clamping Enabled", " Reserved", " Clamping Level Frozen"};
    // Shared by the increment and decrement speed rows. The scale runs backwards from what a speed
    // slider suggests: 0 is the fastest setting and 7 the slowest.
    const char* const fastSlow = "(0 = Fastest          7 = Slowest)";
    // Captions repeat, so only the number identifies a control: "Color Burst" is 2078 for the
    // front-end references, 2075 for the back-end ones and 2087 in the hidden block that disables
    // back-end AGC. The slider rows follow no fixed offset either: 2056 has value 2058 and default
    // 2057, while 2067 has value 2072 and default 2071. A doubled ampersand in a Windows caption
    // displays as one, since a single one would mark a shortcut letter.
    return {IDD_VIDDEC_AGC,
            "Automatic Gain Control",
            {
                Box(1982, "Auto Clamping/Gain Control", 0),
                Label(1764, "Auto Clamping Ch #1", 0, 1982),
                Combo(1034, 0, 1982, clamping),
                Label(1760, "Auto Clamping Ch #2", 1, 1982),
                Combo(1038, 1, 1982, clamping),
                Label(1983, "AGC Mode", 2, 1982),
                Combo(1022, 2, 1982, {"Reserved", "AGC Enabled", "Reserved", "AGC Frozen"}),
                Label(2033, "AGC && Clamping Frozen Status", 3, 1982),
                Shown(1010, 3, 1982),
                Label(2082, "Peak White\nDetect Status", 4, 1982),
                Shown(1011, 4, 1982),
                Label(1987, "AGC Sync Height", 5, 1982),
                Combo(1023, 5, 1982,
                      {"Disabled", "Sync-height delta is zero", "Sync-height delta is target value",
                       "Sync-height delta is zero if color burst valid"}),

                Box(2046, "AGC Gain", 1),
                Label(2047, "Cb Gain", 0, 2046),
                Edit(2084, 0, 2046),
                Label(2048, "Cr Gain", 0, 2046),
                Edit(1026, 0, 2046),
                Label(2049, "AGC Back-End Gain Status", 1, 2046, H),
                Shown(1025, 1, 2046, H),
                Label(IDC_STATIC, "AGC Front-End Gain Status", 2, 2046),
                Shown(2340, 2, 2046),
                Label(IDC_VIDDEC_CAPTURE_NOTE, "Click Capture to update AGC Status", 3, 2046, H),
                Button(IDC_VIDDEC_CAPTURE, "Capture", 3, 2046, H),
                Button(IDC_VIDDEC_CAPTURE_CANCEL, "Cancel", 3, 2046, H),

                Box(2069, "AGC Speed Controls", 2),
                Label(2059, "AGC Increment Speed", 0, 2069),
                Label(2068, fastSlow, 0, 2069),
                Slider(2056, 0, 2069),
                Label(2058, "0", 0, 2069),
                Button(2057, "Default", 0, 2069),
                Label(2066, "AGC Increment Delay", 1, 2069),
                Label(2070, "(0 to 255 Frames)", 1, 2069),
                Slider(2063, 1, 2069),
                Label(2065, "0", 1, 2069),
                Button(2064, "Default", 1, 2069),
                Label(2073, "AGC Decrement Speed", 2, 2069, H),
                Label(2092, fastSlow, 2, 2069, H),
                Slider(2067, 2, 2069, H),
                Shown(2072, 2, 2069, H),
                Button(2071, "Default", 2, 2069, H),
                Label(2089, "AGC Decrement Delay", 3, 2069, H),
                Label(2093, "(0 to 255 Frames)", 3, 2069, H),
                Slider(2088, 3, 2069, H),
                Label(2091, "0", 3, 2069, H),
                Button(2090, "Default", 3, 2069, H),

                Box(2329, "", 3, 0, H),
                Label(2326, "Disable Back-End AGC when Front-End AGC uses:", 0, 2329, H),
                Check(2087, "Color Burst", 1, 2329, H),
                Check(2085, "Composite Peak", 1, 2329, H),
                Check(2086, "Sync Height", 1, 2329, H),

                Box(2081, "Front-End AGC References", 4),
                Check(2080, "Composite Peak", 0, 2081),
                Check(2077, "Luma Peak", 0, 2081),
                Check(2079, "Sync Height", 1, 2081),
                Check(2078, "Color Burst", 1, 2081),
                Box(2083, "Back-End Scale Factor References", 4),
                Check(2074, "Luma Peak", 0, 2083),
                Check(2076, "Sync Height", 0, 2083),
                Check(2075, "Color Burst", 1, 2083),
                Label(1988, "NOTE: Check boxes indicate if the function is enabled (not the state of the register bit).",
                      5),

                Label(2099, "VDP Gain", 6, 0, H),
                Label(2100, "(0 to 255)", 6, 0, H),
                Slider(2094, 6, 0, H),
                Label(2098, "0", 6, 0, H),
                Button(2095, "Default", 6, 0, H),
                Label(2102, "VDP Offset", 7, 0, H),
                Label(2103, "(0 - 255)", 7, 0, H),
                Slider(2096, 7, 0, H),
                Label(2101, "64", 7, 0, H),
                Button(2097, "Default", 7, 0, H),

                ReadAll("Read All"),
            }};
}

// Builds the colour page: comb filter, burst processing, demodulator, low pass filter, and the
// saturation and hue sliders. The fixed/adaptive filter type, the colour PLL speed and the PAL
// compensation box are hidden and wait for a chip class to show them.
CDialogTemplate ChromaPage()
{
    constexpr unsigned H = kHidden;
    // The colour killer threshold grows with burst amplitude, from 0 for the smallest to 31 for
    // the largest, and the hidden PLL speed field is captioned 0 to 15. In the combo lists the
    // leading asterisk or space is part of the text, so code that compares entries must include
    // it, while code that uses the index is unaffected. Slider 1047 with value 1061 is hue here
    // but the shake increment on the sync page.
    return {IDD_VIDDEC_CHROMA,
            "Chroma Data Path",
            {
                Box(2038, "Chrominance Comb Filter", 0),
                Label(1013, "Chrominance Comb Filter Mode", 0, 2038),
                Combo(1042, 0, 2038, {"Auto Select", "Reserved", "Comb Filter Enabled", "Comb Filter Bypassed"}),
                Box(1990, "Filter Type", 1, 2038, H),
                Radio(1988, "Fixed", 0, 1990, kGroup | H),
                Radio(1989, "Adaptive", 0, 1990, H),

                Box(kBox1, "Color Burst Processing", 1),
                Label(1005, "Auto Color Gain Control", 0, kBox1),
                Combo(1043, 0, kBox1, {"*ACGC Enabled", " Reserved", " ACGC Disabled", " ACGC Frozen"}),
                Label(1762, "Auto Color Killer", 1, kBox1),
                Combo(1044, 1, kBox1, {"*Auto Mode", " Reserved", " Color Killer Enabled", " Color Killer Disabled"}),
                Label(2047, "Color Killer Threshold", 2, kBox1),
                Edit(1045, 2, kBox1),
                Spin(1059, 2, kBox1),
                Label(2051, "31 = Largest Burst Amplitude\n  0 = Smallest Burst Amplitude", 3, kBox1, H),

                Box(kBox2, "Demodulator", 2),
                Check(1394, "Free-Run Color Sub-Carrier DTO", 0, kBox2, H),
                Button(1384, "Reset Color Sub-Carrier DTO", 0, kBox2),
                Label(2319, "Color PLL Speed Control", 1, kBox2, H),
                Edit(2311, 1, kBox2, H),
                Spin(2312, 1, kBox2, H),
                Label(2313, "(0 to 15)", 1, kBox2, H),
                Button(1987, "AUTO", 2, kBox2, H),

                Box(kBox3, "Low Pass Filter", 3),
                Label(1560, "Notch Filter Bandwidth", 0, kBox3),
                Combo(1048, 0, kBox3, {"No Notch (Highest BW)", "Notch 1", "Notch 2", "Notch 3 (Lowest BW)"}),
                Check(1666, "Wide Band", 0, kBox3),
                Box(kBox4, "Output Filter", 3),
                Check(2023, "PAL Compensation", 0, kBox4, H),

                Box(kBox5, "Gain", 4),
                Label(1008, "Color Saturation", 0, kBox5),
                Slider(1046, 0, kBox5),
                Label(1060, "", 0, kBox5),
                Button(1395, "Default", 0, kBox5),
                Label(1012, "Hue", 1, kBox5),
                Slider(1047, 1, kBox5),
                Label(1061, "", 1, kBox5),
                Button(1386, "Default", 1, kBox5),

                ReadAll("Read All"),
            }};
}

// Builds the brightness-signal page: filter choice, bypass options, peaking, delay, and the
// brightness and contrast sliders. Bypass is the last radio of the filter set and starts hidden,
// so showing it extends the set to three without disturbing the first two.
CDialogTemplate LumaPage()
{
    constexpr unsigned H = kHidden;
    // The peaking entries double from one to the next: index 0 is off, then 1, 2 and 3 stand for
    // gains of 0.5, 1.0 and 2.0. The index is therefore not the gain itself. The hidden trap
    // filter list runs the other way in bandwidth, where a higher notch number means a narrower
    // one.
    return {IDD_VIDDEC_LUMA,
            "Luma Data Path",
            {
                Box(kBox1, "Luma Filter Select", 0),
                Radio(1672, "Comb Filter", 0, kBox1, kGroup),
                Radio(1674, "Chroma Trap Filter", 0, kBox1),
                Radio(1675, "Bypass", 0, kBox1, H),

                Box(kBox2, "Remodulation", 1),
                Label(1398, "Luminance Bypass Mode", 0, kBox2, H),
                Combo(1050, 0, kBox2,
                      {" Bypass chroma filters.  UV outputs forced to zero.", " Raw A/D data out to YUV pins."}, H),
                Label(1031, "Chroma Trap Filter Bandwidth", 1, kBox2, H),
                Combo(1032, 1, kBox2, {"No Notch", "Notch 1 (Largest BW)", "Notch 2", "Notch 3 (Smallest BW)"}, H),
                Check(1053, "Bypass Luma Processing\nDuring Vertical Blank", 2, kBox2),
                Check(1054, "Disable Raw Data Headers", 2, kBox2, H),

                Box(kBox3, "Peaking", 2),
                Label(1399, "Peaking Gain (Sharpness)", 0, kBox3),
                Combo(1049, 0, kBox3, {" Peaking disabled", " 0.5", " 1.0", " 2.0"}),
                Box(kBox4, "Delay", 2),
                Label(IDC_STATIC, "Luminance Delay", 0, kBox4),
                Edit(1052, 0, kBox4),
                Spin(1057, 0, kBox4),

                Box(kBox5, "Gain / Offset", 3),
                Label(1008, "Brightness", 0, kBox5),
                Slider(1029, 0, kBox5),
                Label(1062, "", 0, kBox5),
                Button(1384, "Default", 0, kBox5),
                Label(1012, "Contrast", 1, kBox5),
                Slider(1030, 1, kBox5),
                Label(1063, "", 1, kBox5),
                Button(1385, "Default", 1, kBox5),

                ReadAll("Read All"),
            }};
}

// Builds the largest page: output format, code range and enables, pin functions, then hidden
// blocks for revision and interrupt polarity, black screen, embedded sync and clock outputs. Some
// settings appear in two forms, such as the visible power-down check box 1015 and the hidden
// power-down combo 1057, so a chip class can offer the form that suits it.
CDialogTemplate OutputControlPage()
{
    constexpr unsigned H = kHidden;
    // The same range text serves both embedded sync offsets. It spans the values of a signed 8-bit
    // number, so code moving an offset through a byte must keep its sign.
    const char* const lineRange = "(-128 to 127 lines)";
    // In the output format list the position equals the three-bit code printed in the reserved
    // entries: " Reserved (011)" is at index 3 and " Reserved (101)" at index 5. That puts 10-bit
    // UYVY at 4 (100) and ITU-R BT.656 at 7 (111). Dropping a reserved entry would move every
    // later format to a wrong code. Combo 1003, the F and V signaling scheme, is created with no
    // items and offers no choice until some are added.
    return {IDD_VIDDEC_OUTPUT_CONTROL,
            "Output Control",
            {
                Label(1777, "YCbCr Output Format", 0),
                Combo(1054, 0, 0,
                      {" 20-bit 4:2:2 YUV", " Reserved (001)", " Reserved (010)", " Reserved (011)",
                       " 10-bit 4:2:2 UYVYUYVY", " Reserved (101)", " Reserved (110)", " 10-bit ITU-R BT.656"}),
                Label(IDC_STATIC, "CbCr Code Format", 1),
                Combo(1004, 1, 0, {"Offset (2's Comp.+128)", "Straight (2's Comp.)"}),
                Label(1442, "YCbCr Data Path Bypass Mode", 1),
                Combo(1007, 1, 0, {"Normal operation", "A/D output, Y and UV buses, SCLK rate"}),
                Label(IDC_STATIC, "YCbCr Output Code Range", 2),
                Combo(1005, 2, 0, {"ITU-R BT.601", "Extended Range"}),

                Box(kBox1, "Output Enables", 3),
                Check(1055, "Enable YCbCr Outputs", 0, kBox1),
                Check(1016, "Enable Clock Outputs", 0, kBox1),
                Check(1013, "Enable Vertical Blanking Output", 1, kBox1),
                Check(1014, "Enable HSYN, VSYN, AVID, FID and PALI Outputs", 1, kBox1),
                Check(1015, "Enable Power-Down Mode", 2, kBox1),
                Check(1017, "Black Output", 2, kBox1, H),

                Label(1776, "Power-Down Mode", 4, 0, H),
                Combo(1057, 4, 0, {"Normal Operation", "Power Save Mode"}, H),
                Label(1025, "Clock Out YCbCr Data", 4, 0, H),
                Combo(1011, 4, 0, {"On DATACLK falling edge", "On DATACLK rising edge"}, H),
                Label(1761, "GPCL Function Select", 5),
                Combo(1010, 5, 0,
                      {"Logic 0 Output", "Logic 1 Output", "Vertical Blanking Output", "Ext Sync Lock Ctrl Input"}),
                Label(1021, "PALI && FID Function Select", 5),
                Combo(1020, 5, 0, {"PALI and FID Outputs", "HLK and VLK Outputs"}),
                Label(1023, "FID/GLCO (Pin 23)", 6, 0, H),
                Combo(1839, 6, 0,
                      {"Field Indicator (FID)", "Genlock Output (GLCO)", "Vert. Lock Indicator (VLK)",
                       "Horiz or Vert Lock (HVLK)"},
                      H),
                Label(1024, "SCLK/PCLK (Pin 9)", 6, 0, H),
                Combo(1012, 6, 0, {"SCLK (2x Pixel Freq)", "PCLK (1x Pixel Freq)"}, H),

                Box(2097, "BT.656 Revision Select", 7, 0, H),
                Radio(2098, "ITU-R BT.656-4", 0, 2097, kGroup | H),
                Radio(2096, "ITU-R BT.656-3", 0, 2097, H),
                Box(2101, "INTREQ Polarity", 7, 0, H),
                Radio(2099, "Active low (Open drain)", 0, 2101, kGroup | H),
                Radio(2100, "Active High", 0, 2101, H),

                Box(2102, "Black Screen", 8, 0, H),
                Label(2169, "\"Black\" Screen Mode", 0, 2102, H),
                Combo(2191, 0, 2102, {"Normal operation", "Black screen when lost lock", "Force black screen"}, H),
                Label(2171, "Y Value", 1, 2102, H),
                Edit(2188, 1, 2102, H),
                Label(2172, "Cb Value", 1, 2102, H),
                Edit(1767, 1, 2102, H),
                Label(2173, "Cr Value", 1, 2102, H),
                Edit(1768, 1, 2102, H),
                Label(2193, "(Hex)", 1, 2102, H),
                Button(2153, "Default values", 2, 2102, H),

                Box(2338, "Embedded Sync Controls", 9, 0, H),
                Label(2320, "Embedded Sync Offset 1\n         (Line Position)", 0, 2338, H),
                Edit(2303, 0, 2338, H),
                Spin(2304, 0, 2338, H),
                Label(2322, lineRange, 0, 2338, H),
                Label(2321, "Embedded Sync Offset 2\n       (F Relative to V)", 1, 2338, H),
                Edit(2306, 1, 2338, H),
                Spin(2307, 1, 2338, H),
                Label(2323, lineRange, 1, 2338, H),
                Label(2055, "F and V Detection Method", 2, 2338, H),
                Combo(1002, 2, 2338, {"Auto (Line Count and VSYNC)", "Input Syncs", "QMD6634 Mode (Line Count)"}, H),
                Label(2056, "F and V Bit Signaling Scheme", 3, 2338, H),
                Combo(1003, 3, 2338, {}, H),
                Label(2325, "VPLL Time Constant", 4, 2338, H),
                Button(2324, "ADAPTIVE", 4, 2338, H),
                Label(2310, "F and V Bits Adapt to Detected Lines/Frame", 4, 2338, H),
                Button(2182, "Enabled", 4, 2338, H),

                Box(2542, "Clock Output Controls", 10, 0, H),
                Label(2326, "Clock1 Edge", 0, 2542, H),
                Button(2183, "FALLING", 0, 2542, H),
                Label(2327, "Clock2 Enable", 0, 2542, H),
                Button(2184, "Disabled", 0, 2542, H),
                Label(2328, "Clock2 Edge", 0, 2542, H),
                Button(2185, "FALLING", 0, 2542, H),

                ReadAll("Read All"),
            }};
}

// Builds the copy-protection detection page. Only the status value, the continuous-read button
// 2079 and Read All start visible; the interrupt row, the detect mode and the two frame counts are
// hidden.
CDialogTemplate MacrovisionPage()
{
    constexpr unsigned H = kHidden;
    // The two counts share row 3 and their numbers cross over: "Turn On" is label 2071 with edit
    // 2075 and spin 2076, while "Turn Off" is label 2072 with edit 2073 and spin 2074. Numbers
    // 1713 and 1714 are buttons here, although 1713 is the test version value on the status page.
    return {IDD_VIDDEC_MACROVISION,
            "Macrovision Detection",
            {
                Label(IDC_STATIC, "Detection Status", 0),
                Shown(1025, 0),
                Label(2067, "Macrovision Status\nChanged Interrupt", 1, 0, H),
                Shown(1026, 1, 0, H),
                Button(1713, "Disabled", 1, 0, H),
                Button(1714, "Clear", 1, 0, H),
                Label(2077, "AGC Pulse Detect Mode", 2, 0, H),
                Combo(2078, 2, 0, {"Auto Mode", "AGC Pulse Detection Forced OFF", "AGC Pulse Detection Forced ON"}, H),
                Label(2071, "Turn On Count (Frames)", 3, 0, H),
                Edit(2075, 3, 0, H),
                Spin(2076, 3, 0, H),
                Label(2072, "Turn Off Count (Frames)", 3, 0, H),
                Edit(2073, 3, 0, H),
                Spin(2074, 3, 0, H),
                Label(IDC_STATIC, "Continuous Read", 4),
                Button(2079, "Enabled", 4),
                ReadAll("Read All"),
            }};
}

// Builds the IF page in steps instead of one table, because six of its boxes differ only in title,
// row and numbers. The list starts with the general switches, a helper appends each gain box with
// its contents, and Read All goes in last.
CDialogTemplate IfCompensationPage()
{
    // Slider positions, spaced by hand so that they sit above the gains in the next string. Change
    // both together.
    const char* const steps = "0   1   2   3   4   5   6   7   8";
    // Read under the positions above, the gain is the position divided by 4: 1 gives .25, 2 gives
    // .50, 4 gives 1 and 8 gives 2. The wide gaps stand for the unlabelled positions 3 and 5 to 7.
    const char* const gains = "0  .25 .50     1                  2";
    // Appends one gain box and its five controls to the list. It captures the two scale strings by
    // reference, which holds because it is only called inside this function. The last three
    // arguments are all plain ints, so swapping slider, edit and default button would still
    // compile and give controls the wrong numbers.
    auto gainBox = [&](std::vector<CControlDef>& controls, int box, const char* title, int row, int slider, int edit,
                       int defaultButton) {
        // The box goes in before its contents, the order the other pages use as well, and takes
        // the page row; the controls inside then count their rows from 0.
        controls.push_back(Box(box, title, row));
        controls.push_back(Slider(slider, 0, box));
        controls.push_back(Edit(edit, 0, box));
        controls.push_back(Button(defaultButton, "Default", 0, box));
        // The scale lines are fixed text that no code has to find again, so all the boxes can
        // share IDC_STATIC for them.
        controls.push_back(Label(IDC_STATIC, steps, 1, box));
        controls.push_back(Label(IDC_STATIC, gains, 2, box));
    };
    // Unlike the gain boxes, this first box has no repeated layout: one button and a pair of
    // radios on row 0, then two further buttons on row 1. They are told apart by number alone, as
    // 2281, 2294 and 2295 all start with the caption "Disabled".
    std::vector<CControlDef> controls = {
        Box(kBox1, "Compensation", 0),
        Button(2281, "Disabled", 0, kBox1),
        Radio(2282, "Crosstalk Only", 0, kBox1, kGroup),
        Radio(2283, "Crosstalk and Low Freq Gain", 0, kBox1),
        Button(2294, "Disabled", 1, kBox1),
        Button(2295, "Disabled", 1, kBox1),
    };
    // The U and V boxes of each kind share a page row, so the calls come in pairs for rows 1, 2
    // and 3.
    gainBox(controls, kBox2, "U Low Freq Gain", 1, 2284, 2301, 2285);
    gainBox(controls, kBox3, "V Low Freq Gain", 1, 2286, 2306, 2287);
    gainBox(controls, kBox4, "U High Freq Gain", 2, 2292, 2303, 2293);
    // The numbers cannot be worked out from the neighbouring rows: this slider and default button
    // are 2151 and 2157, while the U box above has 2292 and 2293. The edit fields do run from 2301
    // to 2306, but not in the order of the calls.
    gainBox(controls, kBox5, "V High Freq Gain", 2, 2151, 2304, 2157);
    gainBox(controls, kBox6, "U Differential Gain", 3, 2288, 2302, 2290);
    gainBox(controls, kBox7, "V Differential Gain", 3, 2289, 2305, 2291);
    controls.push_back(ReadAll("&Read All"));
    // The finished list is handed over by move, so all controls have to be appended before this
    // line and the local list must not be read after it.
    return {IDD_VIDDEC_IF_COMPENSATION, "IF Compensation", std::move(controls)};
}

} // namespace vid_dec_templates

// Gives callers the complete set of pages as one read-only list. A page function added above has
// no effect on this list until it is also called here, and each entry carries its own IDD number
// for finding it.
const std::vector<CDialogTemplate>& VidDecDialogTemplates()
{
    // Built on the first call and kept until the program ends, so the page functions run once and
    // later calls cost nothing more. Since C++11 the language also makes simultaneous first calls
    // wait for a single initialization. Being a local static, it does not depend on the order in
    // which globals in other source files are set up.
    static const std::vector<CDialogTemplate> templates = {
        vid_dec_templates::ModeSelectionPage(),
        vid_dec_templates::AnalogVideoPage(),
        vid_dec_templates::AgcPage(),
        vid_dec_templates::ChromaPage(),
        vid_dec_templates::LumaPage(),
        vid_dec_templates::SyncPage(),
        vid_dec_templates::OutputControlPage(),
        vid_dec_templates::MacrovisionPage(),
        vid_dec_templates::StatusPage(),
        vid_dec_templates::IfCompensationPage(),
    };
    // The reference points at the one shared list, so it stays valid between calls. Whatever a
    // chip class shows or relabels has to be done on its own dialog, since the list is const.
    return templates;
}
