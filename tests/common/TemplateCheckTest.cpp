// Every dialog template of the program is sound: ids unique, group boxes and
// buddies present, radio groups well formed, and every id the code works
// with present in its template.
#include "common/DialogTemplate.h"
#include "res/CmdFileIds.h"
#include "res/CommonIds.h"
#include "res/EncoderIds.h"
#include "res/I2CIds.h"
#include "res/QMA7720Ids.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "res/Templates.h"
#include "res/TunerIds.h"
#include "res/VidDecIds.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The controls each dialog's code addresses by id.
const std::map<int, std::vector<int>> kIdsUsedByCode = {
    {IDD_FILE_EXISTS, {IDC_FILE_EXISTS_TEXT1, IDC_FILE_EXISTS_TEXT2, IDOK, IDC_FILE_EXISTS_YES}},
    {IDD_MESSAGE, {IDC_MESSAGE_TEXT, IDC_MESSAGE_DONT_DISPLAY, IDOK}},
    {IDD_SILICON_REV, {IDC_SILICON_REV_LIST, IDOK}},
    {IDD_I2C_ERROR, {IDC_I2C_ERROR_TEXT, IDC_I2C_ERROR_IGNORE_ACK, IDCANCEL, IDC_EXIT_PROGRAM}},
    {IDD_PROMPT, {IDC_PROMPT_TEXT, IDCANCEL, IDC_PROMPT_CONTINUE, IDC_EXIT_PROGRAM}},
    {IDD_CONFIG,
     {IDC_CONFIG_DECODER_LIST, IDC_CONFIG_ENCODER_LIST, IDC_CONFIG_QMV9902_LIST, IDC_CONFIG_QMA7720_LIST,
      IDC_CONFIG_DECODER_B8, IDC_CONFIG_DECODER_BA, IDC_CONFIG_DECODER_BC, IDC_CONFIG_DECODER_BE,
      IDC_CONFIG_ENCODER_ADDR0, IDC_CONFIG_ENCODER_ADDR1, IDC_CONFIG_QMV9902_40, IDC_CONFIG_QMA7720_B8,
      IDC_CONFIG_PARALLEL_PORT, IDC_CONFIG_USB, IDC_CONFIG_PC_INTERFACE, IDC_CONFIG_DECODER_DVB,
      IDC_CONFIG_QMA7720_DVB, IDC_CONFIG_SYSTEM_TEST, IDC_CONFIG_ACK_CHECK, IDC_CONFIG_AUTO_UPDATE, IDOK, IDCANCEL}},
    {IDD_PROGRESS,
     {IDC_PROGRESS_BAR, IDC_PROGRESS_POS, IDC_PROGRESS_TOTAL, IDC_PROGRESS_MESSAGE, IDC_PROGRESS_READ,
      IDC_PROGRESS_OF, IDC_PROGRESS_BYTES}},
    {IDD_I2C_TEST_REPORT,
     {IDC_I2C_TEST_LINE[0], IDC_I2C_TEST_LINE[1], IDC_I2C_TEST_LINE[2], IDC_I2C_TEST_LINE[3], IDC_I2C_TEST_LINE[4],
      IDC_I2C_TEST_LINE[5], IDC_I2C_TEST_LINE[6], IDC_I2C_TEST_LINE[7], IDC_I2C_TEST_LINE[8], IDC_I2C_TEST_LINE[9],
      IDC_I2C_TEST_LINE[10], IDC_I2C_TEST_LINE[11], IDC_I2C_TEST_LINE[12], IDC_I2C_TEST_LINE[13], IDOK}},
    {IDD_CONT_I2C_TEST,
     {IDC_CONT_I2C_LIST, IDC_CONT_I2C_BYTES, IDC_CONT_I2C_ERRORS, IDC_CONT_I2C_STOP_ON_ERROR, IDC_CONT_I2C_GO,
      IDC_CONT_I2C_STOP, IDC_CONT_I2C_CLOSE}},
    {IDD_I2C_BIT_RATE, {IDC_BIT_RATE_SLIDER, IDC_BIT_RATE_TEXT, IDOK, IDCANCEL}},
    {IDD_REGMAP,
     {IDC_REGMAP_LIST, IDC_REGMAP_ADDRESS, IDC_REGMAP_ADDRESS_SPIN, IDC_REGMAP_DATA, IDC_REGMAP_DATA_SPIN,
      IDC_REGMAP_DEC, IDC_REGMAP_HEX, IDC_REGMAP_SLAVE, IDC_REGMAP_SLAVE_LABEL, IDC_REGMAP_REPEATED_START,
      IDC_REGMAP_WRITE, IDC_REGMAP_READ, IDC_READ_ALL, IDC_REGMAP_LOOP_LABEL, IDC_REGMAP_LOOP_RANGE,
      IDC_REGMAP_LOOP_COUNT, IDC_REGMAP_HISTOGRAM, IDC_REGMAP_MASK, IDC_REGMAP_EDIT_MEMORY,
      IDC_REGMAP_SAVE_INDIRECT, IDC_REGMAP_EDIT_INDIRECT, IDC_REGMAP_NOTE1, IDC_REGMAP_NOTE2, IDCANCEL}},
    {IDD_SAVE_SETTINGS,
     {IDC_INIT_DATASETS, IDC_INIT_CMD_FILE, IDC_INIT_STATUS, IDC_INIT_BROWSE, IDC_INIT_RELOAD, IDC_INIT_APPEND,
      IDC_INIT_REPLACE, IDC_INIT_PROGRAM, IDC_INIT_VERIFY, IDC_INIT_CLOSE, IDC_INIT_BYTES_PER_BLOCK, IDC_INIT_NOTES,
      IDC_INIT_NOTE_FOLDER, IDC_INIT_NOTE_RELOAD}},
    {IDD_SAVE_DATASET, {IDC_SAVE_DESCRIPTION, IDC_SAVE_EXISTING, IDC_SAVE_NON_DEFAULT, IDC_SAVE_ALL, IDOK, IDCANCEL}},
    {IDD_VIDENC_DIGITAL_INPUT,
     {IDC_DI_SAMPLING_RATE, IDC_DI_INPUT_FORMAT, IDC_DI_INPUT_PORT, IDC_DI_LATCHING_MODE, IDC_DI_Y_GAIN,
      IDC_DI_Y_GAIN_SPIN, IDC_DI_CR_GAIN, IDC_DI_CR_GAIN_SPIN, IDC_DI_CB_GAIN, IDC_DI_CB_GAIN_SPIN, IDC_DI_FIELD_RATE,
      IDC_DI_Y_FORMAT, IDC_DI_CRCB_FORMAT, IDC_DI_NEWLINE_DELAY, IDC_DI_NEWLINE_DELAY_SPIN, IDC_DI_FV_DETECT,
      IDC_DI_PAL, IDC_DI_GENLOCK, IDC_DI_FREE_RUN, IDC_DI_PATTERN, IDC_DI_IGNORE_PROT, IDC_DI_PHASE_INVERSION,
      IDC_READ_ALL}},
    {IDD_VIDENC_COLOR_MOD,
     {IDC_CM_BURST, IDC_CM_BURST_SPIN, IDC_CM_FREQ_FACTOR, IDC_CM_PHASE, IDC_CM_PHASE_SPIN, IDC_CM_PHASE_RESET,
      IDC_CM_CHROMA_DELAY, IDC_CM_CREF, IDC_CM_BW_ENLARGE, IDC_CM_CROSS_COLOR, IDC_CM_BLANK_LEVEL,
      IDC_CM_BLANK_LEVEL_SPIN, IDC_CM_BLACK_LEVEL, IDC_CM_BLACK_LEVEL_SPIN, IDC_CM_POWER_COMP, IDC_CM_POWER_SVIDEO,
      IDC_READ_ALL}},
    {IDD_VIDENC_SCALER,
     {IDC_SC_V_MODE, IDC_SC_SRC_LINES, IDC_SC_SRC_LINES_SPIN, IDC_SC_DST_LINES, IDC_SC_DST_LINES_SPIN, IDC_SC_V_RATIO,
      IDC_SC_V_OFFSET, IDC_SC_V_OFFSET_SPIN, IDC_SC_H_MODE, IDC_SC_SRC_PIXELS, IDC_SC_SRC_PIXELS_SPIN,
      IDC_SC_DST_PIXELS, IDC_SC_DST_PIXELS_SPIN, IDC_SC_H_RATIO, IDC_SC_H_OFFSET, IDC_SC_H_OFFSET_SPIN,
      IDC_SC_FIELD_SWAP, IDC_SC_LINE_SELECT, IDC_SC_LINE21_MODE, IDC_SC_ODD_CC, IDC_SC_EVEN_CC, IDC_READ_ALL}},
    {IDD_VIDENC_PROG_IO,
     {IDC_PIO_RCV1_DIRECTION, IDC_PIO_RCV1_POLARITY, IDC_PIO_RCV1_SIGNAL, IDC_PIO_RCV2_DIRECTION,
      IDC_PIO_RCV2_POLARITY, IDC_PIO_RCV2_SIGNAL, IDC_PIO_RCM1_SIGNAL, IDC_PIO_RCM2_DIRECTION, IDC_PIO_RCM2_POLARITY,
      IDC_PIO_RCM2_SIGNAL, IDC_PIO_RCV2_START, IDC_PIO_RCV2_START_SPIN, IDC_PIO_RCV2_END, IDC_PIO_RCV2_END_SPIN,
      IDC_PIO_RCM2_START, IDC_PIO_RCM2_START_SPIN, IDC_PIO_RCM2_END, IDC_PIO_RCM2_END_SPIN, IDC_PIO_BIT_FIRST,
      IDC_PIO_BIT_FIRST + 1, IDC_PIO_BIT_FIRST + 2, IDC_PIO_BIT_FIRST + 3, IDC_PIO_BIT_FIRST + 4,
      IDC_PIO_BIT_FIRST + 5, IDC_READ_ALL}},
    {IDD_VIDENC_SYNC,
     {IDC_SY_V_TRIGGER, IDC_SY_V_TRIGGER_SPIN, IDC_SY_FIRST_LINE, IDC_SY_FIRST_LINE_SPIN, IDC_SY_LAST_LINE,
      IDC_SY_LAST_LINE_SPIN, IDC_SY_V_BLANK_MODE, IDC_SY_H_TRIGGER, IDC_SY_H_TRIGGER_SPIN, IDC_SY_HALF_LINES,
      IDC_SY_HALF_LINES_SPIN, IDC_SY_BLANK_SHAPING, IDC_SY_ACTIVE_VIDEO_MODE, IDC_READ_ALL}},
    {IDD_VIDENC_STATUS,
     {IDC_ST_DEVICE_ID, IDC_ST_REVISION_ID, IDC_ST_FIELD_SEQUENCE, IDC_ST_SVIDEO, IDC_ST_COMPOSITE, IDC_ST_CC_EVEN,
      IDC_ST_CC_ODD, IDC_READ_ALL}},
    {IDD_TUNER,
     {IDC_TUNER_START_SCAN, IDC_TUNER_SKIP_CHANNEL, IDC_TUNER_CANCEL_OPERATION, IDC_TUNER_CHANNEL_LIST,
      IDC_TUNER_CHANNEL_UP, IDC_TUNER_CHANNEL_DOWN, IDC_TUNER_REMOVE_CHANNEL, IDC_TUNER_REMOVE_ALL, IDC_TUNER_ADD_LIST,
      IDC_TUNER_ADD, IDC_TUNER_LOCKED, IDC_TUNER_AGC_ON, IDC_TUNER_CHANNEL_ACTIVE, IDC_TUNER_RF_FREQUENCY,
      IDC_TUNER_IF_OFFSET, IDC_TUNER_READ_ALL, IDC_TUNER_APPLY, IDOK, IDC_TUNER_TYPE, IDC_TUNER_BAND}},
    {IDD_QMA7720_INPUT_MUX,
     {IDC_MUX_INPUT_LIST, IDC_MUX_HSYNC_POL_LOW, IDC_MUX_HSYNC_POL_HIGH, IDC_MUX_HSYNC_POL_AUTO,
      IDC_MUX_HSYNC_SEL_HSYNC, IDC_MUX_HSYNC_SEL_SOG, IDC_MUX_HSYNC_SEL_AUTO, IDC_MUX_VSYNC_SEL_VSYNC,
      IDC_MUX_VSYNC_SEL_SYNC_SEP, IDC_MUX_VSYNC_SEL_AUTO, IDC_MUX_SOG_THRESHOLD, IDC_MUX_SOG_THRESHOLD_SPIN,
      IDC_MUX_SYNC_SEP_THRESHOLD, IDC_MUX_SYNC_SEP_THRESHOLD_SPIN, IDC_READ_ALL}},
    {IDD_QMA7720_CLAMP,
     {IDC_CLAMP_COARSE_R, IDC_CLAMP_COARSE_G, IDC_CLAMP_COARSE_B, IDC_CLAMP_FINE_R, IDC_CLAMP_FINE_G,
      IDC_CLAMP_FINE_B, IDC_CLAMP_LEVEL_R, IDC_CLAMP_LEVEL_G, IDC_CLAMP_LEVEL_B, IDC_CLAMP_SOURCE,
      IDC_CLAMP_POL_HIGH, IDC_CLAMP_POL_LOW, IDC_CLAMP_CHARGE_PUMP, IDC_CLAMP_PLACE_TRAILING,
      IDC_CLAMP_PLACE_LEADING, IDC_CLAMP_START, IDC_CLAMP_START_SPIN, IDC_CLAMP_WIDTH, IDC_CLAMP_WIDTH_SPIN,
      IDC_READ_ALL}},
    {IDD_QMA7720_PLL,
     {IDC_PLL_DIVIDER, IDC_PLL_DIVIDER_SPIN, IDC_PLL_PHASE_SLIDER, IDC_PLL_PHASE_DEGREES, IDC_PLL_SWEEP,
      IDC_PLL_COAST_SOURCE, IDC_PLL_COAST_POL_LOW, IDC_PLL_COAST_POL_HIGH, IDC_PLL_COAST_POL_AUTO,
      IDC_PLL_PRE_COAST, IDC_PLL_POST_COAST, IDC_PLL_CHARGE_PUMP, IDC_PLL_VCO_RANGE, IDC_PLL_FREE_RUN,
      IDC_PLL_ADC_CLOCK, IDC_PLL_HSYNC_FREQ, IDC_PLL_PROGRAM_DIVIDER, IDC_READ_ALL}},
    {IDD_QMA7720_GAIN_OFFSET,
     {IDC_GAIN_COARSE_GAIN_SLIDER[0], IDC_GAIN_COARSE_GAIN_SLIDER[1], IDC_GAIN_COARSE_GAIN_SLIDER[2],
      IDC_GAIN_COARSE_GAIN_BOX[0], IDC_GAIN_COARSE_GAIN_BOX[1], IDC_GAIN_COARSE_GAIN_BOX[2],
      IDC_GAIN_FINE_GAIN_SLIDER[0], IDC_GAIN_FINE_GAIN_SLIDER[1], IDC_GAIN_FINE_GAIN_SLIDER[2],
      IDC_GAIN_FINE_GAIN_BOX[0], IDC_GAIN_FINE_GAIN_BOX[1], IDC_GAIN_FINE_GAIN_BOX[2],
      IDC_GAIN_COARSE_OFFSET_SLIDER[0], IDC_GAIN_COARSE_OFFSET_SLIDER[1], IDC_GAIN_COARSE_OFFSET_SLIDER[2],
      IDC_GAIN_COARSE_OFFSET_BOX[0], IDC_GAIN_COARSE_OFFSET_BOX[1], IDC_GAIN_COARSE_OFFSET_BOX[2],
      IDC_GAIN_FINE_OFFSET_SLIDER[0], IDC_GAIN_FINE_OFFSET_SLIDER[1], IDC_GAIN_FINE_OFFSET_SLIDER[2],
      IDC_GAIN_FINE_OFFSET_BOX[0], IDC_GAIN_FINE_OFFSET_BOX[1], IDC_GAIN_FINE_OFFSET_BOX[2],
      IDC_GAIN_COARSE_GAIN_DEFAULT, IDC_GAIN_FINE_GAIN_DEFAULT, IDC_GAIN_COARSE_OFFSET_DEFAULT,
      IDC_GAIN_FINE_OFFSET_DEFAULT, IDC_GAIN_LOCK, IDC_GAIN_ALC_VERTICAL, IDC_GAIN_ALC_HORIZONTAL,
      IDC_GAIN_ALC_PLACEMENT, IDC_GAIN_ALC_PLACEMENT_SPIN, IDC_GAIN_ALC_ENABLE, IDC_READ_ALL}},
    {IDD_QMA7720_OUTPUT,
     {IDC_OUT_HSYNC_START, IDC_OUT_HSYNC_START_SPIN, IDC_OUT_HSYNC_WIDTH, IDC_OUT_HSYNC_WIDTH_SPIN,
      IDC_OUT_FORMAT_444, IDC_OUT_FORMAT_422, IDC_OUT_ORDER_CRCB, IDC_OUT_ORDER_CBCR, IDC_OUT_HSYNC_POLARITY,
      IDC_OUT_VSYNC_POLARITY, IDC_OUT_POWER_DOWN, IDC_READ_ALL}},
    {IDD_QMA7720_STATUS,
     {IDC_STATUS_HSYNC_DETECTED, IDC_STATUS_HSYNC_POLARITY, IDC_STATUS_HSYNC_SOURCE, IDC_STATUS_VSYNC_DETECTED,
      IDC_STATUS_VSYNC_POLARITY, IDC_STATUS_VSYNC_SOURCE, IDC_STATUS_SOG_DETECTED, IDC_STATUS_COAST_POLARITY,
      IDC_STATUS_REVISION, IDC_READ_ALL}},
    // The decoder pages: what the pages and the decoder chip classes (and
    // the QMD8804's pages on the shared classes) address.
    {IDD_VIDDEC_MODE_SELECTION,
     {1024, 1025, 1028, 1041, 1601, 1651, 1652, 1724, 1725, 1726, 1727, 1728, 1729, 1730, 1731, 1732, 1733, 1734, 2025,
      2053, 2550}},
    {IDD_VIDDEC_ANALOG_VIDEO,
     {1028, 1033, 1034, 1035, 1384, 1727, 1728, 1729, 1732, 1733, 1734, 1984, 1985, 1986, 1987, 2027, 2028, 2029, 2030,
      2031, 2130, 2131}},
    {IDD_VIDDEC_AGC,
     {1000, 1003, 1010, 1011, 1022, 1023, 1025, 1026, 1028, 1034, 1038, 1760, 1764, 1982, 1983, 1987, 1988, 2033,
      2046, 2047, 2048, 2049, 2056, 2057, 2058, 2059, 2063, 2064, 2065, 2066, 2067, 2068, 2069, 2070, 2071, 2072,
      2073, 2074, 2075, 2076, 2077, 2078, 2079, 2080, 2081, 2082, 2083, 2084, 2085, 2086, 2087, 2088, 2089, 2090,
      2091, 2092, 2093, 2094, 2095, 2096, 2097, 2098, 2099, 2100, 2101, 2102, 2103, 2326, 2329, 2339, 2340}},
    {IDD_VIDDEC_CHROMA,
     {1013, 1028, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1059, 1060, 1061, 1384, 1386, 1394, 1395, 1666, 1987,
      1988, 1989, 1990, 2023, 2051, 2311, 2312, 2313, 2319}},
    {IDD_VIDDEC_LUMA,
     {1028, 1029, 1030, 1031, 1032, 1049, 1050, 1052, 1053, 1054, 1057, 1062, 1063, 1384, 1385, 1398, 1672, 1675}},
    {IDD_VIDDEC_SYNC,
     {1000, 1001, 1003, 1016, 1017, 1018, 1019, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038,
      1039, 1040, 1041, 1042, 1043, 1044, 1047, 1061, 1396, 1590, 1675, 1676, 1677, 1678, 1679, 1680, 1681, 1682,
      1683, 1684, 1685, 1686, 1687, 1688, 1733, 1734, 1745, 1746, 1747, 1748, 1749, 1753, 1754, 1755, 1763, 1773,
      1774, 1775, 1991, 1992, 1993, 2054, 2055, 2131, 2132, 2133, 2134, 2135, 2137, 2138, 2140, 2141, 2142, 2143,
      2144, 2178, 2277, 2278, 2339, 2344, 2345, 2346, 2347, 2348, 2349, 2350}},
    {IDD_VIDDEC_OUTPUT_CONTROL,
     {1002, 1003, 1004, 1005, 1007, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1020, 1021, 1023, 1024, 1025,
      1028, 1054, 1055, 1057, 1442, 1761, 1767, 1768, 1776, 1839, 2055, 2056, 2096, 2097, 2098, 2099, 2100, 2101,
      2153, 2182, 2183, 2184, 2185, 2188, 2191, 2303, 2304, 2306, 2307, 2324, 2326, 2327, 2328, 2338, 2542}},
    {IDD_VIDDEC_MACROVISION,
     {1025, 1026, 1028, 1713, 1714, 2067, 2071, 2072, 2073, 2074, 2075, 2076, 2077, 2078, 2079}},
    {IDD_VIDDEC_STATUS,
     {1009, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1028, 1703,
      1704, 1705, 1706, 1707, 1708, 1709, 1710, 1711, 1712, 1713, 1728}},
    {IDD_VIDDEC_IF_COMPENSATION,
     {1028, 2151, 2157, 2281, 2282, 2283, 2284, 2285, 2286, 2287, 2288, 2289, 2290, 2291, 2292, 2293, 2294, 2295, 2301,
      2302, 2303, 2304, 2305, 2306}},
    {IDD_VIDDEC_AFE_GAIN,
     {1994, 1995, 1996, 1997, 1787, 1788, 1789, 1741, 1998, 1999, 2000, 2001, 1790, 1791, 1792, 1742, 2012, 2013,
      2014, 2015, 2016, 2017, 2018, 2019, 1745, 2008, 2009, 2022, 2010, 2011, 2020, 2021, 1796, 1797, 1798, 1799,
      2032, 2033, 2041, 2042, 2002, 2003, 2004, 2005, 1000, 1003, 2339, 1028}},
    {IDD_VIDDEC_GPIO,
     {1852, 1851, 1850, 1849, 1848, 1847, 1846, 1845, 1844, 1843, 1838, 1840, 1822, 1839, 1841, 1842, 1883, 1882,
      1881, 1880, 1879, 1878, 1877, 1876, 1875, 1874, 1868, 1870, 1825, 1869, 1871, 1872, 2125, 2126, 2127, 2128,
      2129, 1028}},
    {IDD_VIDDEC_SCART,
     {1832, 1830, 1831, 1826, 1827, 1834, 1835, 1828, 1829, 1838, 1839, 1836, 1837, 1842, 1843, 1840, 1841, 1022,
      1023, 1020, 1021, 2330, 2331, 2332, 2333, 2336, 2483, 1028}},
    {IDD_VIDDEC_COMPONENT,
     {1073, 1069, 1070, 1730, 1396, 1038, 1044, 1049, 1057, 1108, 1112, 1115, 1120, 2099, 2100, 2101, 2102, 1028}},
    {IDD_VIDDEC_3DYC_NR,
     {2181, 1988, 1990, 2279, 2163, 2150, 2153, 2152, 2158, 2161, 2159, 2154, 2156, 2155, 2144, 2146, 2145, 2147,
      2149, 2148, 2192, 2193, 2194, 2302, 2305, 2306, 2308, 2309, 2310, 2314, 2315, 2316, 2317, 2318, 2319, 2339,
      1000, 1003, 1028}},
    {IDD_VIDDEC_3DYC_MOTION,
     {2229, 2230, 2232, 2233, 2234, 2235, 2236, 2237, 2238, 2239, 2240, 2241, 2242, 2243, 2160, 2167, 2162, 2147,
      2149, 2148, 1028}},
    {IDD_VIDDEC_SCALER,
     {2508, 2509, 2511, 2512, 2513, 2514, 2515, 2516, 2517, 2518, 2519, 2520, 2521, 2522, 2523, 2524, 2510, 2525,
      2526, 2541, 2527, 2528, 2529, 2530, 2531, 2532, 2533, 2534, 2535, 2536, 2537, 2538, 2539, 2540, 1028}},
    {IDD_VIDDEC_BT656, {2543, 2548, 2544, 2545, 2546, 1028}},
};

// Scans the controls in template order and returns the first one with this id, or a null pointer.
// The result points into the template's own list, so it holds only while that template lives and
// its list is not changed. Where an id occurs twice, the later control cannot be reached this way.
const CControlDef* FindControl(const CDialogTemplate& t, int id)
{
    for (const CControlDef& c : t.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// What is wrong with a template, one text per fault; empty when it is sound.
std::vector<std::string> TemplateProblems(const CDialogTemplate& t)
{
    // Faults of single controls come first, in template order, and the one-button groups follow
    // after the loop. FindsTheFaultsOfABrokenTemplate compares the whole list, so a changed order
    // or wording here has to be changed there as well.
    std::vector<std::string> problems;
    // Captures the list by reference, so each call adds to the vector that is returned. The id
    // goes in front of the text, as in "control 10: id twice".
    auto problem = [&problems](int id, const std::string& what) {
        problems.push_back("control " + std::to_string(id) + ": " + what);
    };
    // Holds the ids met so far in this one template. Two templates may use the same control id, as
    // the table above does with 1028, so the set must start empty for each template.
    std::set<int> ids;
    // One inner list for each radio group, in the order the groups start. The size of a group is
    // known only when the next one starts or the controls end, so the groups are judged after the
    // loop.
    std::vector<std::vector<const CControlDef*>> radioGroups;
    // The control just before the current one, of whatever kind; null for the first control, which
    // therefore cannot continue a radio group.
    const CControlDef* previous = nullptr;
    for (const CControlDef& c : t.controls) {
        // Labels the code does not address may share IDC_STATIC, so the test for it comes first
        // and keeps that id out of the set. For other ids, insert() reports false in second when
        // the id is already there. An id used three times gives two faults, one for each repeat.
        if (c.id != IDC_STATIC && !ids.insert(c.id).second)
            problem(c.id, "id twice");
        // Group 0 stands for a control outside any group box and is not looked up.
        if (c.group != 0) {
            // The search covers the whole template, so the box may stand before or after its
            // members in the list. An id that belongs to another kind of control counts as a
            // missing box, just like an id that is not there at all. The null test must stay in
            // front of the look at the kind.
            const CControlDef* box = FindControl(t, c.group);
            if (!box || box->kind != CtlKind::GroupBox)
                problem(c.id, "its group box is missing");
        }
        // An up-down control with buddy 0 has no edit box to look for and passes. With a buddy
        // given, the control of that id must be an edit box: in the broken template control 12
        // names 13, which exists but is a Static, and so gets the fault.
        if (c.kind == CtlKind::UpDown && c.buddy != 0) {
            const CControlDef* buddy = FindControl(t, c.buddy);
            if (!buddy || buddy->kind != CtlKind::Edit)
                problem(c.id, "its buddy edit box is missing");
        }
        // List items belong to combo boxes and list boxes. The check goes one way: a combo box or
        // list box without items is no fault, since its list can also be filled at run time.
        if (c.kind != CtlKind::ComboBox && c.kind != CtlKind::ListBox && !c.items.empty())
            problem(c.id, "list items on a control without a list");
        // A radio group starts with a radio button marked as the first of
        // its group; its buttons follow one another in one group box.
        if (c.kind == CtlKind::Radio) {
            // A button continues the group only if the control directly before it is a radio
            // button and it does not carry kGroup itself. A label or an edit box between two
            // buttons therefore ends the group, and an unmarked button after it is reported as
            // starting none.
            const bool continues = previous && previous->kind == CtlKind::Radio && !(c.flags & kGroup);
            if (!continues) {
                // The mark is asked for only where a group begins. In the broken template control
                // 20 follows a Static and has no mark, so it is reported, while 21 follows 20 and
                // is taken as its second button.
                if (!(c.flags & kGroup))
                    problem(c.id, "radio button starts no group");
                // The group is opened even if its mark is missing. That gives back() below a list
                // to return, and the following buttons join it, so one missing mark makes one
                // fault and not one for each button.
                radioGroups.emplace_back();
            } else if (c.group != previous->group) {
                // Each button is compared with the one before it, not with the first of the group.
                // Buttons in the boxes 0, 30, 30 give one fault, at the second button, where the
                // box changes.
                problem(c.id, "radio group spreads over two group boxes");
            }
            // A button in the wrong box still counts as a member. Control 32 makes the group of 31
            // two buttons long, so that group is not also reported as having one button. The list
            // cannot be empty here: either the branch above has just opened a group, or the radio
            // button before this one was put into one.
            radioGroups.back().push_back(&c);
        }
        // Set for every control and not for radio buttons alone; otherwise a control standing
        // between two buttons would go unnoticed. As the loop variable is a reference, the pointer
        // leads to the control in the template and stays good in the next round.
        previous = &c;
    }
    // One button alone offers no choice: once set, the user cannot clear it.
    for (const auto& group : radioGroups)
        if (group.size() < 2)
            problem(group.front()->id, "radio group of one button");
    return problems;
}

} // namespace

TEST(TemplateCheck, TemplateIdsAreUnique)
{
    // Ids seen over the whole list of templates; insert() gives false for the second template with
    // the same id.
    std::set<int> seen;
    for (const CDialogTemplate* t : AllDialogTemplates()) {
        EXPECT_TRUE(seen.insert(t->id).second) << "template " << t->id << " twice";
        // Compares addresses, not contents: the lookup has to return the very object from the
        // list. If two templates shared an id, the lookup could return just one of them, and this
        // would fail for the other one as well.
        EXPECT_EQ(FindDialogTemplate(t->id), t);
    }
    // An id that no template has gives a null pointer. EveryIdTheCodeUsesIsPresent relies on this
    // answer to notice a missing template.
    EXPECT_EQ(FindDialogTemplate(-5), nullptr);
}

TEST(TemplateCheck, EveryTemplateIsSound)
{
    // The fault list is compared with an empty one, rather than asked whether it is empty, so a
    // failure prints the faults themselves. The check does not stop the test, and one run reports
    // the faults of every template.
    for (const CDialogTemplate* t : AllDialogTemplates())
        EXPECT_EQ(TemplateProblems(*t), std::vector<std::string>{}) << "template " << t->id;
}

// The check itself finds each kind of fault.
TEST(TemplateCheck, FindsTheFaultsOfABrokenTemplate)
{
    // The template goes straight to TemplateProblems, so it needs no place among the program's
    // templates. Fields left out keep their defaults; a control without .group or .buddy is
    // expected to get no fault for them. Controls 21, 30, 31 and 41 are correct and must add no
    // text. Control 13 serves twice: it carries items it may not have, and it is the buddy of 12
    // that is no edit box.
    const CDialogTemplate broken = {
        1,
        "Broken",
        {
            {.id = 10, .kind = CtlKind::Edit},
            {.id = 10, .kind = CtlKind::CheckBox},                                      // id twice
            {.id = 11, .kind = CtlKind::Static, .group = 99},                            // no box 99
            {.id = 12, .kind = CtlKind::UpDown, .buddy = 13},                            // buddy no edit
            {.id = 13, .kind = CtlKind::Static, .items = {"x"}},                         // items
            {.id = 20, .kind = CtlKind::Radio},                                          // no group start
            {.id = 21, .kind = CtlKind::Radio},
            {.id = 30, .kind = CtlKind::GroupBox},
            {.id = 31, .kind = CtlKind::Radio, .flags = kGroup},
            {.id = 32, .kind = CtlKind::Radio, .group = 30},                             // other box
            {.id = 40, .kind = CtlKind::Radio, .flags = kGroup},                         // alone
            {.id = 41, .kind = CtlKind::Static},
        },
    };
    // The exact list also shows that nothing else is reported: 21 adds no second fault to the
    // unmarked group of 20, and 31 with 32 counts as a group of two. Control 40 has kGroup, so it
    // does not join 32 before it, and the Static 41 ends its group at one button. A new kind of
    // fault in TemplateProblems needs a control above and its text here.
    EXPECT_EQ(TemplateProblems(broken), (std::vector<std::string>{
                                            "control 10: id twice",
                                            "control 11: its group box is missing",
                                            "control 12: its buddy edit box is missing",
                                            "control 13: list items on a control without a list",
                                            "control 20: radio button starts no group",
                                            "control 32: radio group spreads over two group boxes",
                                            "control 40: radio group of one button",
                                        }));
}

TEST(TemplateCheck, EveryIdTheCodeUsesIsPresent)
{
    // The table is kept by hand. An id that code starts to use is checked once it stands in the
    // row of its dialog, and a dialog without a row is not looked at here. Each dialog needs a
    // single row, because a std::map keeps one entry for each key and drops a second row without a
    // word.
    for (const auto& [templateId, used] : kIdsUsedByCode) {
        const CDialogTemplate* t = FindDialogTemplate(templateId);
        // This must be an ASSERT, since the loop below dereferences t. A missing template
        // therefore ends the test, and the rows after it are not checked in that run.
        ASSERT_NE(t, nullptr) << "template " << templateId;
        // The ids are looked up in this template alone, because the same number can stand for
        // different controls in different dialogs. Their order in the row does not matter, and an
        // id listed twice is merely looked up twice.
        for (int id : used) {
            // EXPECT lets the loop go on, so one run names every control the template lacks. Only
            // the presence of the id is checked, not the kind of control: an edit box replaced by
            // a label with the same id still passes.
            EXPECT_NE(FindControl(*t, id), nullptr) << "template " << templateId << " lacks control " << id;
        }
    }
}
