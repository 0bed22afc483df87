/*
 * Gives the numbers by which the command-file windows and their controls are addressed: an IDD_
 * constant stands for a window, and the IDC_ constants below it for the controls in that window. A
 * number is unique within its own window but not across windows, so a control is identified by
 * window and id together. A new id has to differ from the others of its window, including the
 * standard IDOK and IDCANCEL where the window has those buttons.
 */
#pragma once
// Template and control ids of the command-file windows.

// Progress window.
constexpr int IDD_PROGRESS = 103;
constexpr int IDC_PROGRESS_BAR = 1202;
constexpr int IDC_PROGRESS_POS = 1207;
constexpr int IDC_PROGRESS_TOTAL = 1208;
constexpr int IDC_PROGRESS_MESSAGE = 1235;
constexpr int IDC_PROGRESS_READ = 1742;
constexpr int IDC_PROGRESS_OF = 1743;
constexpr int IDC_PROGRESS_BYTES = 1744;

// System Initialization.
constexpr int IDD_SAVE_SETTINGS = 133;
constexpr int IDC_INIT_CLOSE = 8;
constexpr int IDC_INIT_APPEND = 1033;
constexpr int IDC_INIT_REPLACE = 1034;
constexpr int IDC_INIT_PROGRAM = 1037;
constexpr int IDC_INIT_BROWSE = 1040;
constexpr int IDC_INIT_RELOAD = 1042;
constexpr int IDC_INIT_VERIFY = 1043;
constexpr int IDC_INIT_CMD_FILE = 1046;
constexpr int IDC_INIT_NOTES = 1133;
constexpr int IDC_INIT_NOTE_FOLDER = 1134;
constexpr int IDC_INIT_NOTE_RELOAD = 1135;
constexpr int IDC_INIT_STATUS = 1236;
constexpr int IDC_INIT_DATASETS = 1438;
constexpr int IDC_INIT_OPERATIONS = 1439;
constexpr int IDC_INIT_BYTES_PER_BLOCK = 2110;

// Save-dataset dialog.
constexpr int IDD_SAVE_DATASET = 134;
// Same number as IDC_INIT_REPLACE: 1034 is the description edit in this dialog and the REPLACE
// button in System Initialization.
constexpr int IDC_SAVE_DESCRIPTION = 1034;
constexpr int IDC_SAVE_EXISTING = 1036;
// The box's id doubles as the .group value of the two radios below, which places them inside it.
constexpr int IDC_SAVE_GROUP = 2103;
constexpr int IDC_SAVE_NON_DEFAULT = 2104;
constexpr int IDC_SAVE_ALL = 2105;

// Patch-code download verification.
constexpr int IDD_PATCH_CODE_CRC = 201;
constexpr int IDC_CRC_CLOSE = 8;
constexpr int IDC_CRC_MISCOMPARES = 1619;
constexpr int IDC_CRC_TEST_STATUS = 1769;
constexpr int IDC_CRC_COMPARE_STATUS = 1770;
constexpr int IDC_CRC_COMPARE = 2114;
constexpr int IDC_CRC_EMBEDDED_CRC = 2116;
constexpr int IDC_CRC_EMBEDDED_SIZE = 2117;
constexpr int IDC_CRC_RUN_TEST = 2118;
constexpr int IDC_CRC_FILE_CRC = 2119;
constexpr int IDC_CRC_FILE_SIZE = 2120;
constexpr int IDC_CRC_EMBEDDED_SIZE_LABEL = 2121;
constexpr int IDC_CRC_EMBEDDED_CRC_LABEL = 2122;
constexpr int IDC_CRC_FILE_NAME = 2123;
constexpr int IDC_CRC_EMBEDDED_LABEL = 2124;
constexpr int IDC_CRC_RAM_CRC = 2128;
constexpr int IDC_CRC_RAM_SIZE = 2129;
constexpr int IDC_CRC_ABORT_TEST = 2131;
constexpr int IDC_CRC_UPLOAD_ROM = 2132;
// Group boxes.
constexpr int IDC_CRC_FILE_GROUP = 2133;
constexpr int IDC_CRC_COMPARE_GROUP = 2134;
constexpr int IDC_CRC_TEST_GROUP = 2135;
