#pragma once
// Template and control ids of the decoder chips' own windows.

// The four-channel decoder's selection window: a toggle per decoder for
// writes, a radio per decoder for reads.
constexpr int IDD_SELECT_DECODER = 225;
constexpr int IDC_SELECT_WRITE_GROUP = 2482;
constexpr int IDC_SELECT_READ_GROUP = 2483;
constexpr int kSelectDecoderCount = 4;
constexpr int IDC_SELECT_WRITE_ENABLE[kSelectDecoderCount] = {2489, 2490, 2491, 2492};
constexpr int IDC_SELECT_READ_DECODER[kSelectDecoderCount] = {2484, 2485, 2486, 2487};
