#pragma once
// The continuous I2C test of one device, a modeless window: pass after pass,
// in the application's idle time, it writes a changing byte pattern into
// every register of the device that takes part in tests, reads the
// registers back and lists every failure and miscompare with a time stamp.
//
// States: 2 stopped (Go and Close work), 3 running (only Stop works), 1 at
// construction and once Close has asked the view to destroy the window.
#include "common/Dialog.h"
#include "platform/WinTypes.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CDevice;
class CDeviceManager;

class CContI2CTestDlg : public CDialog {
public:
    static constexpr int kStateClosing = 1;
    static constexpr int kStateStopped = 2;
    static constexpr int kStateRunning = 3;
    // The list holds at most this many error rows; the run ends at the last.
    static constexpr DWORD kMaxErrorsReported = 1024;

    explicit CContI2CTestDlg(CDeviceManager* manager);
    ~CContI2CTestDlg() override;

    // Builds and shows the window and enters it in the main frame's window
    // list. Returns true when the window exists.
    bool Create();
    // Leaves the window list and destroys the window.
    void Destroy();

    // The device under test. While the window is open it keeps the device
    // its title names; a new slot takes effect when the window opens next.
    void SetDeviceSlot(int slot);
    int GetDeviceSlot() const { return m_deviceSlot; }
    bool IsRunning() const { return m_running; }
    bool IsStopRequested() const { return m_stopRequested; }
    // Ending a run (false) frees its tables and enables Go and Close again.
    void SetRunning(bool running);
    int GetState() const { return m_state; }
    // Called when a run starts, so the idle loop begins its steps.
    void SetIdleWake(std::function<void()> wake) { m_wakeIdle = std::move(wake); }

    // One pass over every register under test; true when the run ends.
    bool RunTestStep();
    // The block transfer tells the result of each register of a pass here:
    // 0 went through, 1 never reached, or the negative I2C code.
    void RecordRegisterValue(BYTE sub, bool isRead, const DWORD* code);

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    // Escape and the close box act as Close.
    void OnCancel() override { OnClose(); }

private:
    void OnGo();
    void OnStop();
    void OnClose();
    void StartRun();
    void SetState(int state);
    void ShowCounters();
    std::string ErrorText(std::size_t i) const;
    bool AddRow(std::size_t i, const std::string& errorText);

    int m_stopOnFirstError = 0;
    long m_bytesRebounded = 0;
    long m_errorsReported = 0;
    bool m_lastWriteFailed = false;
    bool m_lastReadFailed = false;
    std::array<int, 256> m_indexBySub{}; // -1: not under test
    std::vector<int> m_writeResults;
    std::vector<int> m_readResults;
    std::vector<DWORD> m_subAddrs;
    std::vector<BYTE> m_written;
    std::vector<BYTE> m_readBack;
    std::vector<std::string> m_errorTexts;
    int m_state = kStateClosing;
    CDevice* m_device = nullptr;
    DWORD m_count = 0;
    bool m_stopRequested = false;
    bool m_running = false;
    long m_pass = 1;
    DWORD m_patternStart = 0;
    // The run has shown its one I2C report.
    bool m_reportShown = false;
    int m_deviceSlot = 0;
    CDeviceManager* m_manager;
    int m_windowId = -1;
    std::function<void()> m_wakeIdle;
};
