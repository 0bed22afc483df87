/*
 * Names the numbers that EncoderTemplates.cpp uses to tag the six pages and their controls. The
 * prefix after IDC_ tells which page a constant belongs to, and since the compiler sees plain
 * integers, using one page's constant on another compiles and may reach a different control.
 * Before giving a control a new number, check it against the other ids with the same prefix and
 * against 1028.
 */
#pragma once
// Template and control ids of the video-encoder sheet's six pages. Ids are
// per page: the same number names different controls on different pages.
// Every page has "Read All" (IDC_READ_ALL, 1028).

constexpr int IDD_VIDENC_DIGITAL_INPUT = 144;
constexpr int IDD_VIDENC_SCALER = 146;
constexpr int IDD_VIDENC_PROG_IO = 148;
constexpr int IDD_VIDENC_SYNC = 150;
constexpr int IDD_VIDENC_COLOR_MOD = 152;
constexpr int IDD_VIDENC_STATUS = 154;

// Digital Video Input.
constexpr int IDC_DI_SAMPLING_RATE = 1048;
constexpr int IDC_DI_INPUT_FORMAT = 1067;
constexpr int IDC_DI_INPUT_PORT = 1068;
// The template shows this one as a text, not as a list to choose from. 1082 is also the source
// lines box on the Scaler page.
constexpr int IDC_DI_LATCHING_MODE = 1082;
constexpr int IDC_DI_Y_GAIN = 1076;
// An up-down's id is its edit box's id plus one throughout these pages, except for the RCM2 end
// box.
constexpr int IDC_DI_Y_GAIN_SPIN = 1077;
constexpr int IDC_DI_CR_GAIN = 1074;
constexpr int IDC_DI_CR_GAIN_SPIN = 1075;
constexpr int IDC_DI_CB_GAIN = 1072;
constexpr int IDC_DI_CB_GAIN_SPIN = 1073;
constexpr int IDC_DI_FIELD_RATE = 1066;
constexpr int IDC_DI_Y_FORMAT = 1078;
constexpr int IDC_DI_CRCB_FORMAT = 1071;
constexpr int IDC_DI_NEWLINE_DELAY = 1079;
constexpr int IDC_DI_NEWLINE_DELAY_SPIN = 1080;
constexpr int IDC_DI_FV_DETECT = 1087;
constexpr int IDC_DI_PAL = 1081;
constexpr int IDC_DI_GENLOCK = 1083;
constexpr int IDC_DI_FREE_RUN = 1084;
constexpr int IDC_DI_PATTERN = 1085;
constexpr int IDC_DI_IGNORE_PROT = 1086;
constexpr int IDC_DI_PHASE_INVERSION = 1131;

// Color Modulator / DACs.
constexpr int IDC_CM_BURST = 1126;
constexpr int IDC_CM_BURST_SPIN = 1127;
constexpr int IDC_CM_FREQ_FACTOR = 1113;
constexpr int IDC_CM_PHASE = 1115;
// This up-down has an id next to its box like the others, but the template gives it no buddy.
constexpr int IDC_CM_PHASE_SPIN = 1116;
constexpr int IDC_CM_PHASE_RESET = 1128;
constexpr int IDC_CM_CHROMA_DELAY = 1109;
constexpr int IDC_CM_CREF = 1117;
constexpr int IDC_CM_BW_ENLARGE = 1118;
constexpr int IDC_CM_CROSS_COLOR = 1119;
constexpr int IDC_CM_BLANK_LEVEL = 1120;
constexpr int IDC_CM_BLANK_LEVEL_SPIN = 1121;
constexpr int IDC_CM_BLACK_LEVEL = 1122;
constexpr int IDC_CM_BLACK_LEVEL_SPIN = 1123;
constexpr int IDC_CM_POWER_COMP = 1124;
constexpr int IDC_CM_POWER_SVIDEO = 1125;

// Scaler / Closed Caption.
constexpr int IDC_SC_V_MODE = 1090;
// 1082 to 1089 hold the four size boxes and their up-downs here, while on the Digital Video Input
// page 1083 to 1086 are check boxes.
constexpr int IDC_SC_SRC_LINES = 1082;
constexpr int IDC_SC_SRC_LINES_SPIN = 1083;
constexpr int IDC_SC_DST_LINES = 1086;
constexpr int IDC_SC_DST_LINES_SPIN = 1087;
constexpr int IDC_SC_V_RATIO = 1091;
constexpr int IDC_SC_V_OFFSET = 1097;
constexpr int IDC_SC_V_OFFSET_SPIN = 1098;
constexpr int IDC_SC_H_MODE = 1050;
constexpr int IDC_SC_SRC_PIXELS = 1084;
constexpr int IDC_SC_SRC_PIXELS_SPIN = 1085;
constexpr int IDC_SC_DST_PIXELS = 1088;
constexpr int IDC_SC_DST_PIXELS_SPIN = 1089;
constexpr int IDC_SC_H_RATIO = 1095;
constexpr int IDC_SC_H_OFFSET = 1099;
constexpr int IDC_SC_H_OFFSET_SPIN = 1100;
constexpr int IDC_SC_FIELD_SWAP = 1132;
constexpr int IDC_SC_LINE_SELECT = 1101;
constexpr int IDC_SC_LINE21_MODE = 1051;
constexpr int IDC_SC_ODD_CC = 1094;
constexpr int IDC_SC_EVEN_CC = 1093;

// Programmable I/O.
constexpr int IDC_PIO_RCV1_DIRECTION = 1091;
constexpr int IDC_PIO_RCV1_POLARITY = 1092;
constexpr int IDC_PIO_RCV1_SIGNAL = 1093;
constexpr int IDC_PIO_RCV2_DIRECTION = 1094;
constexpr int IDC_PIO_RCV2_POLARITY = 1095;
constexpr int IDC_PIO_RCV2_SIGNAL = 1096;
constexpr int IDC_PIO_RCM1_SIGNAL = 1099;
constexpr int IDC_PIO_RCM2_DIRECTION = 1100;
constexpr int IDC_PIO_RCM2_POLARITY = 1101;
constexpr int IDC_PIO_RCM2_SIGNAL = 1102;
constexpr int IDC_PIO_RCV2_START = 1097;
constexpr int IDC_PIO_RCV2_START_SPIN = 1098;
// This pair stops at 1027 because 1028 is taken by Read All on this page too.
constexpr int IDC_PIO_RCV2_END = 1026;
constexpr int IDC_PIO_RCV2_END_SPIN = 1027;
constexpr int IDC_PIO_RCM2_START = 1103;
constexpr int IDC_PIO_RCM2_START_SPIN = 1104;
constexpr int IDC_PIO_RCM2_END = 1563;
// The exception to the plus-one pairing: the box is 1563 and its up-down 1029, so the one cannot
// be computed from the other.
constexpr int IDC_PIO_RCM2_END_SPIN = 1029;
// The six control bits, shown as static texts: SCN, HSINSEL, RCV1AB,
// CBLFV2, RCM1AB, CBLFM2.
constexpr int IDC_PIO_BIT_FIRST = 1260;

// Synchronization.
constexpr int IDC_SY_V_TRIGGER = 1111;
constexpr int IDC_SY_V_TRIGGER_SPIN = 1112;
constexpr int IDC_SY_FIRST_LINE = 1104;
constexpr int IDC_SY_FIRST_LINE_SPIN = 1105;
constexpr int IDC_SY_LAST_LINE = 1106;
constexpr int IDC_SY_LAST_LINE_SPIN = 1107;
constexpr int IDC_SY_V_BLANK_MODE = 1108;
// 1100 and 1101 are also the RCM2 direction and polarity lists on the Programmable I/O page.
constexpr int IDC_SY_H_TRIGGER = 1100;
constexpr int IDC_SY_H_TRIGGER_SPIN = 1101;
constexpr int IDC_SY_HALF_LINES = 1102;
constexpr int IDC_SY_HALF_LINES_SPIN = 1103;
constexpr int IDC_SY_BLANK_SHAPING = 1110;
constexpr int IDC_SY_ACTIVE_VIDEO_MODE = 1109;

// Status.
constexpr int IDC_ST_DEVICE_ID = 1021;
// The Status page has no edit box, list or check box, so apart from Read All its ids all belong to
// display controls.
constexpr int IDC_ST_REVISION_ID = 1022;
constexpr int IDC_ST_FIELD_SEQUENCE = 1013;
constexpr int IDC_ST_SVIDEO = 1129;
constexpr int IDC_ST_COMPOSITE = 1130;
constexpr int IDC_ST_CC_EVEN = 1010;
constexpr int IDC_ST_CC_ODD = 1011;
