#pragma once
// The private messages with which other parts ask the view to open or close
// a tool window. They are delivered as direct calls; the numbers stay as
// the messages were numbered.
constexpr int WM_USER = 0x400;
constexpr int WM_USER_START_PROG = WM_USER + 6;
constexpr int WM_USER_END_PROG = WM_USER + 7;
constexpr int WM_USER_START_CONT_I2C_TEST = WM_USER + 0x18;
constexpr int WM_USER_END_CONT_I2C_TEST = WM_USER + 0x19;
constexpr int WM_USER_START_INIT_SYSTEM = WM_USER + 0x1A;
constexpr int WM_USER_END_INIT_SYSTEM = WM_USER + 0x1B;
constexpr int WM_USER_TUNER_SCAN = WM_USER + 0x1D;
constexpr int WM_USER_START_CAPTURE_LIVE_VBI_DATA = WM_USER + 0x1E;
constexpr int WM_USER_END_CAPTURE_LIVE_VBI_DATA = WM_USER + 0x1F;
