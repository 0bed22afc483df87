#pragma once
// Template and control ids of the I2C link tests and the bit-rate dialog.

// I2C Test Report: one static per line. The first ten lines sit where the
// report has always had them; lines 10 to 13 (a fourteen-device system)
// show only when they have a text.
constexpr int IDD_I2C_TEST_REPORT = 140;
constexpr int kI2CTestReportLines = 14;
constexpr int IDC_I2C_TEST_LINE[kI2CTestReportLines] = {1129, 1130, 1131, 1132, 1133, 1134, 1136,
                                                         1137, 1138, 1135, 1139, 1140, 1141, 1142};
constexpr int kI2CTestReportFixedLines = 10;

// Continuous I2C test.
constexpr int IDD_CONT_I2C_TEST = 159;
constexpr int IDC_CONT_I2C_BYTES = 1613;
constexpr int IDC_CONT_I2C_ERRORS = 1614;
constexpr int IDC_CONT_I2C_STOP = 1616;
constexpr int IDC_CONT_I2C_GO = 1617;
constexpr int IDC_CONT_I2C_STOP_ON_ERROR = 1618;
constexpr int IDC_CONT_I2C_LIST = 1619;
constexpr int IDC_CONT_I2C_CLOSE = 8;

// Set I2C Bit Rate.
constexpr int IDD_I2C_BIT_RATE = 131;
constexpr int IDC_BIT_RATE_SLIDER = 1236;
constexpr int IDC_BIT_RATE_TEXT = 1238;
constexpr int IDC_BIT_RATE_SCALE = 1239;
