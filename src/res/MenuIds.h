/*
 * Fixes the numbers that tie menu entries and accelerators to their commands. Device commands are
 * looked up in arrays by slot, while window commands are counted up from a first id.
 */
#pragma once
// Command ids of the main menu (menu 128) and of the accelerator tables.

constexpr int ID_FILE_NEW_SETTINGS = 32776;
constexpr int ID_FILE_OPEN_SETTINGS = 32777;
constexpr int ID_FILE_SAVE_SETTINGS_AS = 32778;
constexpr int ID_FILE_APPEND_SETTINGS = 32779;
// This id, the two ID_APP ids and the two ID_VIEW ids have the values of MFC's standard commands,
// which is why they lie far from the others.
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Per-device commands, Dev0 to Dev11.
constexpr int kDeviceSlotCount = 12;
// Index by slot, never by adding to the first id: 32782 + 10 is 32792, which is Dev0 of
// ID_MULTIBYTE_DEV.
constexpr int ID_REGMAP_DEV[kDeviceSlotCount] = {32782, 32783, 32784, 32785, 32786, 32787,
                                                 32788, 32789, 32790, 32791, 32818, 32819};
constexpr int ID_PROPSHEET_DEV[kDeviceSlotCount] = {32803, 32804, 32805, 32806, 32807, 32808,
                                                    32809, 32810, 32811, 32812, 32820, 32821};
constexpr int ID_MULTIBYTE_DEV[kDeviceSlotCount] = {32792, 32793, 32794, 32795, 32796, 32797,
                                                    32798, 32799, 32800, 32801, 32822, 32823};
constexpr int ID_CONT_I2C_TEST_DEV[kDeviceSlotCount] = {32828, 32829, 32830, 32831, 32832, 32833,
                                                        32834, 32835, 32836, 32837, 32838, 32839};

constexpr int ID_TOOLS_SYSTEM_INIT = 32814;
constexpr int ID_TOOLS_REAL_TIME_POLLING = 32815;
constexpr int ID_TOOLS_TUNER_NTSC_CATV = 32867;
constexpr int ID_TOOLS_TUNER_PAL_CATV = 32868;
constexpr int ID_TOOLS_SET_I2C_BIT_RATE = 32802;
constexpr int ID_TOOLS_RUN_SYSTEM_I2C_TEST = 32817;
constexpr int ID_TOOLS_READ_VBI_FIFO = 32857;
constexpr int ID_TOOLS_CAPTURE_LIVE_VBI = 32863;

// Window/Win0 .. Win15.
constexpr int kWindowListCapacity = 16;
// The range ends at 32855 and ID_TOOLS_READ_VBI_FIFO is 32857, so a capacity above 17 would
// collide with it.
constexpr int ID_WINDOW_FIRST = 32840;

// Accelerators: Ctrl+Alt+H (table 128), Alt+d and Alt+D (table 196).
constexpr int ID_APPLY_DEVICE_FLAGS = 32826;
constexpr int ID_TOGGLE_DEVICE_LISTS_LOWER = 32861;
constexpr int ID_TOGGLE_DEVICE_LISTS_UPPER = 32862;

// The status-bar window id.
constexpr int AFX_IDW_STATUS_BAR = 59393;
