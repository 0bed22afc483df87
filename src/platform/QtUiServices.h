#pragma once
// The user-interface services of the running program, on Qt widgets.
#include "platform/UiServices.h"

class CQtUiServices final : public IUiServices {
public:
    MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
    int I2CErrorReport(const std::string& text, bool showIgnoreBox,
                       const std::function<void()>& onIgnoreAck) override;
    int Prompt(const std::string& text, int buttonMask) override;
    int RunModal(CDialog& dialog) override;
    std::optional<std::string> ChooseFile(const FileChoice& choice) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    std::string StartProgram(const std::vector<std::string>& argv, ProgramFailed onFailure = {}) override;
    bool IsUiThread() const override;
    void PostToUiThread(std::function<void()> work) override;
};
