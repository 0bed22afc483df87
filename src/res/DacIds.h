#pragma once
// Template and control ids of the video DAC's property pages. Every page
// also has "Read All" (IDC_READ_ALL, 1028). Ids are per template: the same
// number means different controls on different pages.

// ----- Input Controls (143)
constexpr int IDD_QMV9902_INPUT = 143;
constexpr int IDC_IN_FORMAT = 1172;          // "Digital Input Format" combo
constexpr int IDC_IN_SYNC_SEPARATE = 1174;   // radio 0 of the synchronization group
constexpr int IDC_IN_SYNC_EMBEDDED = 1173;   // radio 1
constexpr int IDC_IN_FID_EXT = 1586;         // radio 0 of the FID input group
constexpr int IDC_IN_FID_INT = 1587;         // radio 1
constexpr int IDC_IN_HS_POL = 1207;          // "+"/"-" toggles
constexpr int IDC_IN_VS_POL = 1208;
constexpr int IDC_IN_FID_POL = 1159;
constexpr int IDC_IN_HS_DELAY = 1209;
constexpr int IDC_IN_HS_DELAY_SPIN = 1210;
constexpr int IDC_IN_VS_DELAY = 1211;
constexpr int IDC_IN_VS_DELAY_SPIN = 1212;
constexpr int IDC_IN_SLAVE = 1184;           // timing source radio 0
constexpr int IDC_IN_MASTER = 1183;          // radio 1
constexpr int IDC_IN_FSADJ1 = 1188;          // full-scale adjust radio 0
constexpr int IDC_IN_FSADJ2 = 1187;          // radio 1
constexpr int IDC_IN_DLL_VESA = 1181;
constexpr int IDC_IN_DLL_2X = 1180;
constexpr int IDC_IN_DLL_HIGH = 1189;        // DLL frequency range radio 0
constexpr int IDC_IN_DLL_LOW = 1190;         // radio 1
constexpr int IDC_IN_DAC_POWER_DOWN = 1191;
constexpr int IDC_IN_CHIP_POWER_DOWN = 1192;
constexpr int IDC_IN_BYPASS_FIR12 = 1185;
constexpr int IDC_IN_BYPASS_FIR345 = 1186;
constexpr int IDC_IN_PIXEL_COUNT = 1589;
constexpr int IDC_IN_LINE_COUNT = 1590;
constexpr int IDC_IN_FORMAT_OUT = 1591;      // "Interlaced" / "Progressive"
constexpr int IDC_IN_FID_POL_OUT = 1592;     // not shown
constexpr int IDC_IN_HS_POL_OUT = 1683;      // not shown
constexpr int IDC_IN_VS_POL_OUT = 1688;      // not shown
constexpr int IDC_IN_HS_HIGH = 1596;
constexpr int IDC_IN_VS_HIGH = 1595;
constexpr int IDC_IN_FORMAT_LABEL = 1758;
constexpr int IDC_IN_HS_HIGH_LABEL = 1757;
constexpr int IDC_IN_VS_HIGH_LABEL = 1756;
constexpr int IDC_IN_RESET = 1182;

// ----- DTG (137)
constexpr int IDD_QMV9902_DTG = 137;
constexpr int IDC_DTG_MODE = 1049;
constexpr int IDC_DTG_BP1 = 1050;            // breakpoint 1; 2-16 are 1068, 1070, ..., 1096
constexpr int IDC_DTG_BP1_SPIN = 1051;       // its up-down; 2-16 are 1069, 1071, ..., 1097
constexpr int IDC_DTG_LINETYPE1 = 1052;      // line types 1-16: 1052-1067
constexpr int IDC_DTG_VALUE_A = 1114;        // timing edits 1114, 1116, ..., 1136; up-downs one above
constexpr int IDC_DTG_LABEL_A = 1138;        // timing labels 1138-1149
constexpr int IDC_DTG_ON = 1170;
constexpr int IDC_DTG_PASS_THROUGH = 1193;
constexpr int IDC_DTG_FLIP_FIELD = 1194;
constexpr int IDC_DTG_START_LINE = 1196;
constexpr int IDC_DTG_START_LINE_SPIN = 1195;
constexpr int IDC_DTG_FIELD_SIZE = 1197;
constexpr int IDC_DTG_FIELD_SIZE_SPIN = 1198;
constexpr int IDC_DTG_FRAME_SIZE = 1199;
constexpr int IDC_DTG_FRAME_SIZE_SPIN = 1200;
constexpr int IDC_DTG_START_LINE_LABEL = 1231;
constexpr int IDC_DTG_FIELD_SIZE_LABEL = 1232;
constexpr int IDC_DTG_FRAME_SIZE_LABEL = 1233;

// ----- CSC (139), shared with the QMD8804's CSC page
constexpr int IDD_CSC = 139;
constexpr int IDC_CSC_ROW1_LABEL = 1099;
constexpr int IDC_CSC_ROW2_LABEL = 1108;
constexpr int IDC_CSC_ROW3_LABEL = 1116;
constexpr int IDC_CSC_BYPASS = 1107;
constexpr int IDC_CSC_RGB_OUTPUT = 1165;
constexpr int IDC_CSC_PROTECTION = 1166;
constexpr int IDC_CSC_SMPTE = 1129;          // code range radio 0
constexpr int IDC_CSC_FULL_RANGE = 1128;     // radio 1
constexpr int IDC_CSC_HDTV = 1127;           // system radio 0
constexpr int IDC_CSC_SDTV = 1126;           // radio 1
constexpr int IDC_CSC_RGB_TO_YCBCR = 1125;   // direction radio 0
constexpr int IDC_CSC_YCBCR_TO_RGB = 1124;   // radio 1
constexpr int IDC_CSC_LOAD_PRESET = 1150;
constexpr int IDC_CSC_MODE = 1623;
constexpr int IDC_CSC_MODE_LABEL = 1624;
constexpr int IDC_CSC_PLUS1 = 1620;          // the "+" before each row's offset
constexpr int IDC_CSC_PLUS2 = 1621;
constexpr int IDC_CSC_PLUS3 = 1622;
constexpr int IDC_CSC_CODE_RANGE_BOX = 1750;
constexpr int IDC_CSC_SYSTEM_BOX = 1751;
constexpr int IDC_CSC_DIRECTION_BOX = 1752;

// ----- CSM (142)
constexpr int IDD_QMV9902_CSM = 142;
constexpr int IDC_CSM_OVERFLOW = 1584;

// ----- Output Controls (145)
constexpr int IDD_QMV9902_OUTPUT = 145;
constexpr int IDC_OUT_HS_POL = 1157;
constexpr int IDC_OUT_VS_POL = 1158;
constexpr int IDC_OUT_MACROVISION = 1166;
constexpr int IDC_OUT_CGMS = 1167;
constexpr int IDC_OUT_CGMS_HEADER = 1168;
constexpr int IDC_OUT_CGMS_PAYLOAD = 1230;

// ----- table layouts shared by the templates and the pages

// CSC cells in cell order (row by row: three coefficients, then the offset),
// and the twelve label controls in the order the label sets fill them (per
// row: the output label, then the input labels of cells 0, 1 and 2).
constexpr int IDC_CSC_CELL[12] = {1100, 1104, 1102, 1106, 1109, 1113, 1111, 1115, 1117, 1121, 1119, 1123};
constexpr int IDC_CSC_LABEL[12] = {1099, 1103, 1105, 1101, 1108, 1112, 1114, 1110, 1116, 1120, 1122, 1118};

// DTG breakpoint row n (0-15): edit, up-down and line-type combo.
constexpr int DtgBreakpointEdit(int n) { return n == 0 ? IDC_DTG_BP1 : 1066 + 2 * n; }
constexpr int DtgBreakpointSpin(int n) { return DtgBreakpointEdit(n) + 1; }
constexpr int DtgLineTypeCombo(int n) { return IDC_DTG_LINETYPE1 + n; }
// DTG timing item k (0-11: a, b, c, d, d1, e, g, h, i, k, k1, total).
constexpr int DtgValueEdit(int k) { return IDC_DTG_VALUE_A + 2 * k; }
constexpr int DtgValueSpin(int k) { return DtgValueEdit(k) + 1; }
// DTG labels in label-set order: a, b, c, d, d1, e, h, i, k, k1, g, total,
// start line, field size, frame size.
constexpr int IDC_DTG_LABEL[15] = {1138, 1139, 1140, 1141, 1142, 1143, 1144, 1149,
                                   1145, 1146, 1147, 1148, 1231, 1232, 1233};

// CSM stage (low clip, high clip, shift, multiply) by channel (G / Y,
// B / Cb, R / Cr).
constexpr int IDC_CSM_EDIT[4][3] = {{1169, 1170, 1171}, {1162, 1167, 1168}, {1160, 1163, 1164}, {1161, 1165, 1166}};
constexpr int IDC_CSM_SPIN[4][3] = {{1184, 1185, 1186}, {1181, 1182, 1183}, {1175, 1176, 1177}, {1178, 1179, 1180}};
constexpr int IDC_CSM_ENABLE[4][3] = {{1211, 1212, 1213}, {1208, 1209, 1210}, {1202, 1203, 1204}, {1205, 1206, 1207}};

// Output Controls: amplitudes by state (PAD_TO_SYNC and SYNC_TO_VIDEO,
// SYNC_LOW, SYNC_HIGH) and component (Y, CbCr); output sync items (HS_OUT
// Length, VS_OUT Length field 1 and 2, HS_OUT Delay, VS_OUT Delay field 1
// and 2).
constexpr int IDC_OUT_AMP_EDIT[3][2] = {{1154, 1151}, {1155, 1152}, {1156, 1153}};
constexpr int IDC_OUT_AMP_SPIN[3][2] = {{1217, 1220}, {1218, 1221}, {1219, 1222}};
constexpr int IDC_OUT_SYNC_EDIT[6] = {1159, 1223, 1224, 1225, 1226, 1227};
constexpr int IDC_OUT_SYNC_SPIN[6] = {1171, 1172, 1173, 1174, 1228, 1229};
