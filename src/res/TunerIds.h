#pragma once
// Ids of the TV Tuner Control window.
constexpr int IDD_TUNER = 206;
constexpr int IDC_TUNER_START_SCAN = 2194;
constexpr int IDC_TUNER_SKIP_CHANNEL = 2208;
constexpr int IDC_TUNER_CANCEL_OPERATION = 2207;
constexpr int IDC_TUNER_CHANNEL_LIST = 2195;
constexpr int IDC_TUNER_CHANNEL_UP = 2196;
constexpr int IDC_TUNER_CHANNEL_DOWN = 2197;
constexpr int IDC_TUNER_REMOVE_CHANNEL = 2206;
constexpr int IDC_TUNER_REMOVE_ALL = 2209;
constexpr int IDC_TUNER_ADD_LIST = 2210;
constexpr int IDC_TUNER_ADD = 2205;
constexpr int IDC_TUNER_LOCKED = 2199;
constexpr int IDC_TUNER_AGC_ON = 2200;
constexpr int IDC_TUNER_CHANNEL_ACTIVE = 2204;
constexpr int IDC_TUNER_RF_FREQUENCY = 2201;
constexpr int IDC_TUNER_IF_OFFSET = 2202;
constexpr int IDC_TUNER_READ_ALL = 1028;
constexpr int IDC_TUNER_APPLY = 1031;
constexpr int IDC_TUNER_TYPE = 2198;
constexpr int IDC_TUNER_BAND = 2203;
// What a scan tells of itself: the channel it is on and what it found.
constexpr int IDC_TUNER_SCAN_PROGRESS = 2217;
// Frames and labels the code leaves alone.
constexpr int IDC_TUNER_SCAN_BOX = 2211;
constexpr int IDC_TUNER_STATUS_BOX = 2212;
constexpr int IDC_TUNER_CONTROL_BOX = 2213;
constexpr int IDC_TUNER_ADD_BOX = 2214;
constexpr int IDC_TUNER_TYPE_LABEL = 2215;
constexpr int IDC_TUNER_BAND_LABEL = 2216;
