#pragma once
// The user-interface services of the running program, on Qt widgets.
#include "platform/UiServices.h"

#include <memory>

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

    // Programs started here whose process object still exists: it goes
    // once the program has ended and the event loop has heard of it.
    int RunningPrograms() const { return *m_running; }

private:
    std::shared_ptr<int> m_running = std::make_shared<int>(0);
};
