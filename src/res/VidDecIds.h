#pragma once
// Template ids of the video-decoder property pages. The pages and the chip
// classes address their controls by the numbers the templates give them.
constexpr int IDD_VIDDEC_MACROVISION = 106;
constexpr int IDD_VIDDEC_AGC = 111;
constexpr int IDD_VIDDEC_CHROMA = 112;
constexpr int IDD_VIDDEC_LUMA = 113;
constexpr int IDD_VIDDEC_OUTPUT_CONTROL = 114;
constexpr int IDD_VIDDEC_STATUS = 115;
constexpr int IDD_VIDDEC_SYNC = 116;
constexpr int IDD_VIDDEC_MODE_SELECTION = 175;
constexpr int IDD_VIDDEC_ANALOG_VIDEO = 202;
constexpr int IDD_VIDDEC_IF_COMPENSATION = 222;

// Controls several pages share by meaning.
constexpr int IDC_VIDDEC_CAPTURE = 1000;
constexpr int IDC_VIDDEC_CAPTURE_CANCEL = 1003;
constexpr int IDC_VIDDEC_CAPTURE_NOTE = 2339;

// The extra pages of the chip sheets.
constexpr int IDD_VIDDEC_AFE_GAIN = 182;
constexpr int IDD_VIDDEC_GPIO = 184;
constexpr int IDD_VIDDEC_SCART = 186;
constexpr int IDD_VIDDEC_COMPONENT = 193;
constexpr int IDD_VIDDEC_3DYC_NR = 204;
constexpr int IDD_VIDDEC_3DYC_MOTION = 213;
constexpr int IDD_VIDDEC_SCALER = 227;
constexpr int IDD_VIDDEC_BT656 = 229;
