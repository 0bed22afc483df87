#pragma once
// Template, control and command ids of the application shell.

// Configuration dialog.
constexpr int IDD_CONFIG = 105;
constexpr int IDC_CONFIG_DECODER_LIST = 1007;
constexpr int IDC_CONFIG_ENCODER_LIST = 1008;
constexpr int IDC_CONFIG_QMV9902_LIST = 1027;
constexpr int IDC_CONFIG_QMA7720_LIST = 1011;
constexpr int IDC_CONFIG_QMD8804_LIST = 1009;
// Address radio buttons; the first of each group carries the group's id.
constexpr int IDC_CONFIG_DECODER_B8 = 1001;
constexpr int IDC_CONFIG_DECODER_BA = 1002;
constexpr int IDC_CONFIG_DECODER_BC = 1004;
constexpr int IDC_CONFIG_DECODER_BE = 1005;
constexpr int IDC_CONFIG_ENCODER_ADDR0 = 1003;
constexpr int IDC_CONFIG_ENCODER_ADDR1 = 1006;
constexpr int IDC_CONFIG_QMV9902_40 = 1025;
constexpr int IDC_CONFIG_QMV9902_42 = 1026;
constexpr int IDC_CONFIG_QMA7720_B8 = 1012;
constexpr int IDC_CONFIG_QMA7720_BA = 1013;
constexpr int IDC_CONFIG_QMD8804_B8 = 1014;
constexpr int IDC_CONFIG_QMD8804_BA = 1015;
constexpr int IDC_CONFIG_PARALLEL_PORT = 2044;
constexpr int IDC_CONFIG_USB = 2045;
constexpr int IDC_CONFIG_DECODER_DVB = 2190;
constexpr int IDC_CONFIG_QMA7720_DVB = 2191;
// Option buttons.
constexpr int IDC_CONFIG_SYSTEM_TEST = 1714;
constexpr int IDC_CONFIG_ACK_CHECK = 1715;
constexpr int IDC_CONFIG_AUTO_UPDATE = 1716;
// Group boxes.
constexpr int IDC_CONFIG_DECODER_BOX = 1040;
constexpr int IDC_CONFIG_ENCODER_BOX = 1041;
constexpr int IDC_CONFIG_QMV9902_BOX = 1042;
constexpr int IDC_CONFIG_QMA7720_BOX = 1043;
constexpr int IDC_CONFIG_QMD8804_BOX = 1045; // shown with the full lists only
constexpr int IDC_CONFIG_OPTIONS_BOX = 1044;
constexpr int IDC_CONFIG_PC_INTERFACE = 2046;

// Commands of accelerator table 196: Alt+d and Alt+D.
constexpr int IDR_ACCEL_EXTENDED = 196;
constexpr int ID_EXTENDED_MODE_LOWER = 32861;
constexpr int ID_EXTENDED_MODE_UPPER = 32862;

// About dialog.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDC_ABOUT_VERSION = 1000;
constexpr int IDC_ABOUT_ICON = 1010;
