#pragma once
// Template and control ids of the QMD8804's own property pages.

// ----- Output Controls (163)
constexpr int IDD_QMD8804_OUTPUT = 163;
constexpr int IDC_QO_FORMAT = 1653;
constexpr int IDC_QO_CODE_RANGE = 1005;
constexpr int IDC_QO_CBCR_FORMAT = 1654;
constexpr int IDC_QO_EMBEDDED_SYNCS = 1663;
constexpr int IDC_QO_SAMPLING_601 = 1651; // radio 0, "Square Pixel" 1652 is 1
constexpr int IDC_QO_SAMPLING_SQUARE = 1652;
constexpr int IDC_QO_GPCL = 1655;
constexpr int IDC_QO_PALI_FID = 1656;
constexpr int IDC_QO_CLOCK_OUTPUTS = 1658;
constexpr int IDC_QO_SYNC_OUTPUTS = 1660;
constexpr int IDC_QO_VBLK_OUTPUT = 1661;
constexpr int IDC_QO_DECIMATION = 1707;
constexpr int IDC_QO_DATACLK = 1657;
constexpr int IDC_QO_POWER_DOWN = 1662;
constexpr int IDC_QO_POWER_SAVE = 1666;
constexpr int IDC_QO_AUTO_POWER_SAVE = 1665;
constexpr int IDC_QO_EXTRA_DRIVE = 1664;
