#pragma once
// Template and control ids of the common dialogs.

// File-exists question.
constexpr int IDD_FILE_EXISTS = 102;
constexpr int IDC_FILE_EXISTS_TEXT1 = 1261;
constexpr int IDC_FILE_EXISTS_TEXT2 = 1262;
constexpr int IDC_FILE_EXISTS_YES = 1234;

// Message dialog.
constexpr int IDD_MESSAGE = 107;
constexpr int IDC_MESSAGE_TEXT = 1201;
constexpr int IDC_MESSAGE_DONT_DISPLAY = 1374;

// Silicon revision choice.
constexpr int IDD_SILICON_REV = 118;
constexpr int IDC_SILICON_REV_LIST = 1539;

// I2C error report.
constexpr int IDD_I2C_ERROR = 177;
constexpr int IDC_I2C_ERROR_TEXT = 1129;
constexpr int IDC_I2C_ERROR_IGNORE_ACK = 1739;

// Prompt of command files.
constexpr int IDD_PROMPT = 178;
constexpr int IDC_PROMPT_TEXT = 1282;
constexpr int IDC_PROMPT_CONTINUE = 1617;

// Shared by the error report and the prompt.
constexpr int IDC_EXIT_PROGRAM = 1565;
