#pragma once
// The message dialog through which errors are shown at once: the text in a
// read-only field sized to it (wrapped where it is long, so it is read whole
// without scrolling) and an OK button; the "Do not display this message" box
// shows only when the constructor asks for it.
#include "common/Dialog.h"

class CMessageDlg : public CDialog {
public:
    explicit CMessageDlg(bool showDontDisplay, QWidget* parent = nullptr);

    // Stores the text and runs the dialog modally.
    void ShowMessage(const std::string& text);
    bool GetDontDisplay() const { return m_dontDisplay != 0; }
    std::string ScriptText() const override { return m_text; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string m_text;
    bool m_showDontDisplay;
    int m_dontDisplay = 0;
};

// Shows a text in the message dialog, as every file, command-file and
// settings error is shown.
void ReportMessage(const std::string& text);
