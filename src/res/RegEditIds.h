#pragma once
// Template and control ids of the register editors and the property-sheet
// framework.

// Register-map window.
constexpr int IDD_REGMAP = 109;
constexpr int IDC_REGMAP_LIST = 1083;
constexpr int IDC_REGMAP_ADDRESS = 1107;
constexpr int IDC_REGMAP_ADDRESS_SPIN = 2040;
constexpr int IDC_REGMAP_DATA = 1111;
constexpr int IDC_REGMAP_DATA_SPIN = 2041;
constexpr int IDC_REGMAP_RADIX_BOX = 2042;
constexpr int IDC_REGMAP_DEC = 1114;
constexpr int IDC_REGMAP_HEX = 1119;
constexpr int IDC_REGMAP_SLAVE = 1112;
constexpr int IDC_REGMAP_SLAVE_LABEL = 1128;
constexpr int IDC_REGMAP_REPEATED_START = 2226;
constexpr int IDC_REGMAP_WRITE = 1026;
constexpr int IDC_REGMAP_READ = 1027;
constexpr int IDC_READ_ALL = 1028; // also every property page's "Read All"
constexpr int IDC_REGMAP_LOOP_LABEL = 1765;
constexpr int IDC_REGMAP_LOOP_RANGE = 2070;
constexpr int IDC_REGMAP_LOOP_COUNT = 1714;
constexpr int IDC_REGMAP_HISTOGRAM_BOX = 2043;
constexpr int IDC_REGMAP_HISTOGRAM = 1051;
constexpr int IDC_REGMAP_MASK = 1113;
constexpr int IDC_REGMAP_SHOW = 3;
constexpr int IDC_REGMAP_EDIT_MEMORY = 1029;
constexpr int IDC_REGMAP_SAVE_INDIRECT = 1030;
constexpr int IDC_REGMAP_EDIT_INDIRECT = 1031;
constexpr int IDC_REGMAP_NOTE1 = 2052;
constexpr int IDC_REGMAP_NOTE2 = 2053;

// The window of a repeated command that runs long: its passes done and a
// button that stops it.
constexpr int IDD_LOOP_PROGRESS = 241;
constexpr int IDC_LOOP_BAR = 2490;
constexpr int IDC_LOOP_PASSES = 2491;

// The buttons every property sheet adds under its pages.
constexpr int IDC_SHEET_OK = 2345;
constexpr int IDC_SHEET_CANCEL = 2346;
constexpr int IDC_SHEET_APPLY = 2347;
