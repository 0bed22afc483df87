#pragma once
// The I2C Error Report: the failure in words, Continue (also Escape) and
// Exit Program, and, when asked for, "Ignore I2C Acknowledge Errors": the
// moment it becomes ticked the bus stops checking acknowledges and stops
// reporting (ticking it off again does not switch them back on).
#include "common/Dialog.h"

#include <functional>

class CI2CErrorDlg : public CDialog {
public:
    static constexpr int kContinue = 2;
    static constexpr int kExitProgram = 4;

    explicit CI2CErrorDlg(bool showIgnoreBox, QWidget* parent = nullptr);
    void SetMessage(const std::string& text) { m_message = text; }
    int GetResult() const { return m_result; }
    bool GetIgnoreAck() const { return m_ignoreAck; }
    // What ticking the box does; by default it switches the bus's
    // acknowledge checking and error reports off.
    void SetIgnoreAction(std::function<void()> action) { m_ignoreAction = std::move(action); }
    std::string ScriptText() const override { return m_message; }

protected:
    bool OnInitDialog() override;

private:
    void OnIgnoreAck();
    void Finish(int result);

    bool m_ignoreAck = false;
    std::string m_message;
    bool m_showIgnoreBox;
    int m_result = 0;
    std::function<void()> m_ignoreAction;
};
