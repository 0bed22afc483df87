/*
 * Keeps the report's lines in an array and copies them into the dialog's controls when the dialog
 * initialises. SetLine changes only the array, so a line set after that reaches GetLine and
 * ScriptText but not the open window.
 */
#include "i2c/I2CTestReportDlg.h"

CI2CTestReportDlg::CI2CTestReportDlg(QWidget* parent) : CDialog(IDD_I2C_TEST_REPORT, parent) {}

void CI2CTestReportDlg::SetLine(int line, const std::string& text)
{
    if (line >= 0 && line < kLineCount)
        m_lines[static_cast<std::size_t>(line)] = text;
}

const std::string& CI2CTestReportDlg::GetLine(int line) const
{
    static const std::string none;
    return line >= 0 && line < kLineCount ? m_lines[static_cast<std::size_t>(line)] : none;
}

std::string CI2CTestReportDlg::ScriptText() const
{
    int shown = kLineCount;
    while (shown > 0 && m_lines[static_cast<std::size_t>(shown - 1)].empty())
        --shown;
    std::string text = GetWindowText();
    for (int line = 0; line < shown; ++line)
        text += "\n" + m_lines[static_cast<std::size_t>(line)];
    return text;
}

bool CI2CTestReportDlg::OnInitDialog()
{
    for (int line = 0; line < kLineCount; ++line) {
        const std::string& text = m_lines[static_cast<std::size_t>(line)];
        SetDlgItemText(IDC_I2C_TEST_LINE[line], text);
        // The first kI2CTestReportFixedLines lines keep their visibility even when empty.
        if (line >= kI2CTestReportFixedLines)
            ShowDlgItem(IDC_I2C_TEST_LINE[line], !text.empty());
    }
    return CDialog::OnInitDialog();
}
