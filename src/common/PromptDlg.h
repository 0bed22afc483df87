#pragma once
// Abort / Continue / Exit Program, asked while command files load and run.
// All three buttons start disabled; the mask enables them (bit 0 Continue,
// bit 1 Abort, bit 2 Exit Program). Escape aborts, even with Abort disabled.
// Return presses the default button: Continue, or Abort when the mask leaves
// Continue off; never Exit Program, and nothing when neither is on.
#include "common/Dialog.h"

class CPromptDlg : public CDialog {
public:
    static constexpr int kContinue = 1;
    static constexpr int kAbort = 2;
    static constexpr int kExitProgram = 4;

    explicit CPromptDlg(int buttonMask, QWidget* parent = nullptr);
    void SetMessage(const std::string& text) { m_message = text; }
    int GetResult() const { return m_result; }
    std::string ScriptText() const override { return m_message; }

protected:
    bool OnInitDialog() override;
    // The prompt has no OK: Return reaches the default button, and ending
    // the prompt without a result would let the caller go on as if
    // Continue had been chosen.
    void OnOK() override {}

private:
    void Finish(int result);

    std::string m_message;
    int m_result = 0;
    int m_buttonMask;
};
