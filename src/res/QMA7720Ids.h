/*
 * Names the numbers that tie the six dialog templates to the code that looks up their controls. A
 * template entry and a lookup have to use the same constant. A number needs to be unique only
 * inside its own template, so the page decides which control it means: 1037 is the HSYNC frequency
 * edit on the PLL page but the HSYNC start edit on the Output page. The Read All button's 1028
 * comes from RegEditIds.h and goes on these pages too, so no id here may take it.
 */
#pragma once
// Template and control ids of the QMA7720 digitiser's six property pages.
// Each page has its own template, so the same number can stand for different
// controls on different pages (2223, 2224, 2212, 2270 ...).

// ----- Input Mux (220)
constexpr int IDD_QMA7720_INPUT_MUX = 220;
constexpr int IDC_MUX_INPUT_LIST = 2260;
constexpr int IDC_MUX_HSYNC_POL_LOW = 2263;
constexpr int IDC_MUX_HSYNC_POL_HIGH = 2264;
// The Auto button's number lies apart from 2263 and 2264, so a first-to-last id range, such as
// CheckRadioButton takes, can't stand for this group. The two selection groups below have the same
// gap.
constexpr int IDC_MUX_HSYNC_POL_AUTO = 2226;
constexpr int IDC_MUX_HSYNC_SEL_HSYNC = 2261;
constexpr int IDC_MUX_HSYNC_SEL_SOG = 2262;
constexpr int IDC_MUX_HSYNC_SEL_AUTO = 2277;
constexpr int IDC_MUX_VSYNC_SEL_VSYNC = 2269;
constexpr int IDC_MUX_VSYNC_SEL_SYNC_SEP = 2270;
constexpr int IDC_MUX_VSYNC_SEL_AUTO = 2227;
constexpr int IDC_MUX_SOG_THRESHOLD = 2265;
constexpr int IDC_MUX_SOG_THRESHOLD_SPIN = 2266;
constexpr int IDC_MUX_SYNC_SEP_THRESHOLD = 2267;
constexpr int IDC_MUX_SYNC_SEP_THRESHOLD_SPIN = 2268;

// ----- Clamp Control (212)
constexpr int IDD_QMA7720_CLAMP = 212;
constexpr int IDC_CLAMP_COARSE_R = 2212;
constexpr int IDC_CLAMP_COARSE_G = 2213;
constexpr int IDC_CLAMP_COARSE_B = 2214;
constexpr int IDC_CLAMP_FINE_R = 2215;
constexpr int IDC_CLAMP_FINE_G = 2216;
constexpr int IDC_CLAMP_FINE_B = 2217;
constexpr int IDC_CLAMP_LEVEL_R = 2218;
constexpr int IDC_CLAMP_LEVEL_G = 2219;
constexpr int IDC_CLAMP_LEVEL_B = 2220;
constexpr int IDC_CLAMP_SOURCE = 2274;
constexpr int IDC_CLAMP_POL_HIGH = 2223;
constexpr int IDC_CLAMP_POL_LOW = 2224;
constexpr int IDC_CLAMP_CHARGE_PUMP = 2254;
constexpr int IDC_CLAMP_PLACE_TRAILING = 2227;
constexpr int IDC_CLAMP_PLACE_LEADING = 2228;
constexpr int IDC_CLAMP_START = 1116;
constexpr int IDC_CLAMP_START_SPIN = 1720;
constexpr int IDC_CLAMP_WIDTH = 1117;
constexpr int IDC_CLAMP_WIDTH_SPIN = 1696;

// ----- PLL (209)
constexpr int IDD_QMA7720_PLL = 209;
constexpr int IDC_PLL_DIVIDER = 1035;
constexpr int IDC_PLL_DIVIDER_SPIN = 2208;
constexpr int IDC_PLL_PHASE_SLIDER = 1011;
constexpr int IDC_PLL_PHASE_DEGREES = 1116;
constexpr int IDC_PLL_SWEEP = 1029;
constexpr int IDC_PLL_COAST_SOURCE = 1030;
// Low has the higher number but comes first in the template, so a button's position is not its id
// minus 2223. The Clamp page uses the same two numbers and lists High first.
constexpr int IDC_PLL_COAST_POL_LOW = 2224;
constexpr int IDC_PLL_COAST_POL_HIGH = 2223;
constexpr int IDC_PLL_COAST_POL_AUTO = 2225;
constexpr int IDC_PLL_PRE_COAST = 2248;
constexpr int IDC_PLL_POST_COAST = 2249;
constexpr int IDC_PLL_CHARGE_PUMP = 1681;
constexpr int IDC_PLL_VCO_RANGE = 2244;
constexpr int IDC_PLL_FREE_RUN = 2246;
constexpr int IDC_PLL_ADC_CLOCK = 1036;
constexpr int IDC_PLL_HSYNC_FREQ = 1037;
constexpr int IDC_PLL_PROGRAM_DIVIDER = 1031;

// ----- Gain and Offset (208)
constexpr int IDD_QMA7720_GAIN_OFFSET = 208;
// The channel arrays run R, G, B, and one index picks the slider and the box of the same channel.
constexpr int IDC_GAIN_COARSE_GAIN_SLIDER[3] = {1994, 1995, 1996};
constexpr int IDC_GAIN_COARSE_GAIN_BOX[3] = {1998, 1999, 2000};
constexpr int IDC_GAIN_FINE_GAIN_SLIDER[3] = {1787, 1788, 1789};
constexpr int IDC_GAIN_FINE_GAIN_BOX[3] = {1790, 1791, 1792};
// Red breaks the step of two seen in green and blue, because 2003 and 2004 are Default buttons on
// this page. Take these ids by index; don't work them out from the first one.
constexpr int IDC_GAIN_COARSE_OFFSET_SLIDER[3] = {2204, 2005, 2007};
constexpr int IDC_GAIN_COARSE_OFFSET_BOX[3] = {2205, 2006, 2008};
constexpr int IDC_GAIN_FINE_OFFSET_SLIDER[3] = {1793, 1795, 1797};
constexpr int IDC_GAIN_FINE_OFFSET_BOX[3] = {1794, 1796, 1798};
constexpr int IDC_GAIN_COARSE_GAIN_DEFAULT = 2002;
constexpr int IDC_GAIN_FINE_GAIN_DEFAULT = 2003;
constexpr int IDC_GAIN_COARSE_OFFSET_DEFAULT = 2004;
constexpr int IDC_GAIN_FINE_OFFSET_DEFAULT = 2010;
constexpr int IDC_GAIN_LOCK = 2224;
constexpr int IDC_GAIN_ALC_VERTICAL = 2253;
constexpr int IDC_GAIN_ALC_HORIZONTAL = 2252;
constexpr int IDC_GAIN_ALC_PLACEMENT = 2250;
constexpr int IDC_GAIN_ALC_PLACEMENT_SPIN = 2251;
constexpr int IDC_GAIN_ALC_ENABLE = 2276;

// ----- Output (219)
constexpr int IDD_QMA7720_OUTPUT = 219;
constexpr int IDC_OUT_HSYNC_START = 1037;
constexpr int IDC_OUT_HSYNC_START_SPIN = 2210;
constexpr int IDC_OUT_HSYNC_WIDTH = 1038;
constexpr int IDC_OUT_HSYNC_WIDTH_SPIN = 2211;
constexpr int IDC_OUT_FORMAT_444 = 2212;
constexpr int IDC_OUT_FORMAT_422 = 2270;
constexpr int IDC_OUT_ORDER_CRCB = 2213;
constexpr int IDC_OUT_ORDER_CBCR = 2271;
constexpr int IDC_OUT_HSYNC_POLARITY = 2275;
constexpr int IDC_OUT_VSYNC_POLARITY = 2276;
constexpr int IDC_OUT_POWER_DOWN = 1662;

// ----- Status (218)
constexpr int IDD_QMA7720_STATUS = 218;
constexpr int IDC_STATUS_HSYNC_DETECTED = 2278;
constexpr int IDC_STATUS_HSYNC_POLARITY = 1022;
constexpr int IDC_STATUS_HSYNC_SOURCE = 1023;
constexpr int IDC_STATUS_VSYNC_DETECTED = 2279;
constexpr int IDC_STATUS_VSYNC_POLARITY = 1024;
constexpr int IDC_STATUS_VSYNC_SOURCE = 1025;
constexpr int IDC_STATUS_SOG_DETECTED = 1026;
constexpr int IDC_STATUS_COAST_POLARITY = 1027;
constexpr int IDC_STATUS_REVISION = 2259;
