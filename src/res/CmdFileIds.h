#pragma once
// Template and control ids of the command-file windows.

// Progress window.
constexpr int IDD_PROGRESS = 103;
constexpr int IDC_PROGRESS_BAR = 1202;
constexpr int IDC_PROGRESS_POS = 1207;
constexpr int IDC_PROGRESS_TOTAL = 1208;
constexpr int IDC_PROGRESS_MESSAGE = 1235;
constexpr int IDC_PROGRESS_READ = 1742;
constexpr int IDC_PROGRESS_OF = 1743;
constexpr int IDC_PROGRESS_BYTES = 1744;
