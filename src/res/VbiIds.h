/*
 * Gives the Real-Time Polling dialog and its controls the ids that the template in
 * VbiTemplates.cpp uses.
 */
#pragma once
// Ids of the VBI and polling dialogs.

// Real-Time Polling
constexpr int IDD_REAL_TIME_POLLING = 174;
constexpr int IDC_POLL_STANDARD_BUTTON = 1717;
constexpr int IDC_POLL_LINE_COUNT_BUTTON = 1718;
constexpr int IDC_POLL_ENABLE_ALL = 1029;
constexpr int IDC_POLL_DISABLE_ALL = 1030;
// The two lists are numbered in the opposite order to their labels: standard 2035 and 2036, line
// count 2034 and 2037.
constexpr int IDC_POLL_STANDARD_DEVICE = 2035;
constexpr int IDC_POLL_LINE_COUNT_DEVICE = 2034;
constexpr int IDC_POLL_STANDARD_DEVICE_LABEL = 2036;
constexpr int IDC_POLL_LINE_COUNT_DEVICE_LABEL = 2037;
constexpr int IDC_POLL_DIRECT_ACCESS = 2550;
constexpr int IDC_POLL_INDIRECT_ACCESS = 2551;
constexpr int IDC_POLL_ACCESS_GROUP = 2552;
