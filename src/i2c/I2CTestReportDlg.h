#pragma once
// The I2C Test Report: one line per device slot with the result of its
// register self-test. Ten lines always stand in the window; a system with
// more devices shows its further lines below them.
#include "common/Dialog.h"
#include "res/I2CIds.h"

#include <array>
#include <string>

class CI2CTestReportDlg : public CDialog {
public:
    static constexpr int kLineCount = kI2CTestReportLines;

    explicit CI2CTestReportDlg(QWidget* parent = nullptr);

    // Lines outside 0..kLineCount-1 are ignored.
    void SetLine(int line, const std::string& text);
    const std::string& GetLine(int line) const;

    // The caption and the lines, one per text line, up to the last one that
    // has a text.
    std::string ScriptText() const override;

protected:
    bool OnInitDialog() override;

private:
    std::array<std::string, kLineCount> m_lines;
};
