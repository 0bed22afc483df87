/*
 * Holds the numbers by which the Output Controls and Synchronization templates and the code behind
 * those pages refer to the same controls. The two pages share no number, but other devices' pages
 * use some of them again: 1662 is also the power-down box of the QMA7720's Output page. Keep 1028
 * free, because both pages carry the common Read All button under that id.
 */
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

// ----- Synchronization (172)
constexpr int IDD_QMD8804_SYNC = 172;
constexpr int IDC_QS_AVID_CROP = 1685;
constexpr int IDC_QS_TV_VCR = 1680;
constexpr int IDC_QS_DECIMATION = 1703;
// Here the spin is the edit's id plus one, but HSYN Start is 1691 with 1694 and CLK1X Divider 1681
// with 1022. Always name the spin; don't compute it.
constexpr int IDC_QS_AVID_START = 1031;
constexpr int IDC_QS_AVID_START_SPIN = 1032;
constexpr int IDC_QS_AVID_STOP = 1033;
constexpr int IDC_QS_AVID_STOP_SPIN = 1034;
constexpr int IDC_QS_HSYN_START = 1691;
constexpr int IDC_QS_HSYN_START_SPIN = 1694;
constexpr int IDC_QS_VSYN_START = 1702;
constexpr int IDC_QS_VSYN_START_SPIN = 1704;
constexpr int IDC_QS_VSYN_WIDTH = 1705;
constexpr int IDC_QS_VSYN_WIDTH_SPIN = 1706;
constexpr int IDC_QS_VBLK_START = 1692;      // a signed delta; its up-down holds delta + 128
constexpr int IDC_QS_VBLK_START_SPIN = 1695;
constexpr int IDC_QS_VBLK_STOP = 1693;
constexpr int IDC_QS_VBLK_STOP_SPIN = 1696;
constexpr int IDC_QS_CLK1X_DIVIDER = 1681;
constexpr int IDC_QS_CLK1X_DIVIDER_SPIN = 1022;
constexpr int IDC_QS_HPLL_COUNT = 1020;
constexpr int IDC_QS_HPLL_COUNT_SPIN = 1021;
constexpr int IDC_QS_HS_COUNT = 1682;
constexpr int IDC_QS_HS_FREQUENCY = 1686;
constexpr int IDC_QS_VS_COUNT = 1687;
constexpr int IDC_QS_VS_FREQUENCY = 1690;
constexpr int IDC_QS_LINES = 1590;
// Negative is index 0 though it has the higher number, so id minus 1698 would give 1 for it. The
// VS input pair below is turned round in the same way, while the later pairs rise with their
// index.
constexpr int IDC_QS_HS_POL_NEGATIVE = 1699; // radio groups: the first-named is index 0
constexpr int IDC_QS_HS_POL_POSITIVE = 1698;
constexpr int IDC_QS_VS_POL_NEGATIVE = 1701;
constexpr int IDC_QS_VS_POL_POSITIVE = 1700;
constexpr int IDC_QS_VS_OUT_SAME = 1708;
constexpr int IDC_QS_VS_OUT_INVERTED = 1709;
constexpr int IDC_QS_FSC_GLCO = 1675;
constexpr int IDC_QS_FSC_RTCO = 1676;
constexpr int IDC_QS_XTAL_14M = 1677;
constexpr int IDC_QS_XTAL_27M = 1678;
constexpr int IDC_QS_RESYNC_INVERTED = 1740;
constexpr int IDC_QS_RESYNC_PHASE0 = 1741;
constexpr int IDC_QS_HS_ACTIVITY = 1684;
constexpr int IDC_QS_VS_ACTIVITY = 1689;
constexpr int IDC_QS_HS_SOURCE = 1683;
constexpr int IDC_QS_VS_SOURCE = 1688;
