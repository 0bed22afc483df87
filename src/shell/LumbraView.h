#pragma once
// The one view: owner of everything that lives for the whole run (the
// configuration table, the dataset-format switch, the device manager, the
// progress window) and the system's command table. Its first initial update
// is the real start-up; its shutdown is the one orderly way out.
#include "shell/BinFormat.h"
#include "shell/ConfigDlg.h"

#include <functional>
#include <memory>

class QLockFile;
class CDeviceManager;
class CI2CBitRateDlg;
class CMainFrame;
class CProgressDlg;
class CRealTimePollingDlg;
class CReadVbiFifoDlg;
class CVbiCaptureDlg;
class CSaveSettings;
class CSelectDecoderDlg;
class CTunerDlg;
class CRegStatusBit;
class IRegMapWindow;

class CLumbraView {
public:
    // The profile value that guards against a second instance.
    static constexpr const char* kInstanceCount = "Instance Count";

    explicit CLumbraView(CMainFrame& frame);
    virtual ~CLumbraView();
    CLumbraView(const CLumbraView&) = delete;
    CLumbraView& operator=(const CLumbraView&) = delete;

    // The view that exists, or null.
    static CLumbraView* Get();

    // The first call runs the start-up; every call applies the device flags.
    void OnInitialUpdate();
    [[noreturn]] void Shutdown(bool exit);

    // A menu command or accelerator.
    void OnCommand(int commandId);
    // A private message of another part (res/ViewMessages.h); returns 0.
    int OnUserMessage(int message);

    void StartEditRegMap(IRegMapWindow* window);
    // Opens the four-channel decoder's selection window at its place, or
    // brings the open one to the front.
    void StartSelectDecoderDlg();
    void StartEditPropSheet(int slot);
    void OnReadVbiFifo();
    void OnTunerDlg(int tunerType);
    void OnRealTimePolling();
    void RunPollingDialog();
    bool SetRealTimePolling(int mode);
    void ApplyDeviceFlags();
    void OnAppAbout();
    void OnSetI2CBitRate();

    CDeviceManager* GetDeviceManager() const { return m_deviceManager.get(); }
    CConfigDlg& GetConfigDlg() { return m_configDlg; }
    CBinFormat& GetBinFormat() { return m_binFormat; }
    CProgressDlg* GetProgressDlg() const { return m_progressDlg.get(); }
    CI2CBitRateDlg* GetBitRateDlg() const { return m_bitRateDlg.get(); }
    CRealTimePollingDlg* GetPollingDlg() const { return m_pollingDlg.get(); }
    CReadVbiFifoDlg* GetReadVbiFifoDlg() const { return m_readVbiFifoDlg.get(); }
    CVbiCaptureDlg* GetCaptureDlg() const { return m_captureDlg.get(); }
    // The capture window whose log the polling worker shows (null: none).
    void SetCaptureHwnd(CVbiCaptureDlg* window) { m_captureHwnd = window; }
    CVbiCaptureDlg* GetCaptureHwnd() const { return m_captureHwnd; }
    CSaveSettings* GetSaveSettings() const { return m_saveSettings.get(); }
    CSelectDecoderDlg* GetSelectDecoderDlg() const { return m_selectDecoderDlg.get(); }
    CTunerDlg* GetTunerDlg() const { return m_tunerDlg.get(); }
    void SetBytesPerBlock(int bytes) { m_bytesPerBlock = bytes; }
    int GetBytesPerBlock() const { return m_bytesPerBlock; }
    // The page's status-bit watch that the idle loop steps; installing one
    // wakes the idle loop.
    void SetIdleClient(CRegStatusBit* client);
    void SetIdleWake(std::function<void()> wake) { m_wakeIdle = std::move(wake); }
    // A tool that has been given work for the idle loop starts its calls.
    void WakeIdle() const
    {
        if (m_wakeIdle)
            m_wakeIdle();
    }
    CRegStatusBit* GetIdleClient() const { return m_idleClient; }
    void SetPollAccessMode(int mode) { m_pollAccessMode = mode; }
    int GetPollAccessMode() const { return m_pollAccessMode; }
    // Set once a dataset run has switched the decoder's real-time polling:
    // Tools/Real-Time Polling then applies the polling dialog's jobs.
    void SetPollingModeFlag(int flag) { m_pollingModeFlag = flag; }
    int GetPollingModeFlag() const { return m_pollingModeFlag; }
    bool IsStartUpDone() const { return !m_firstInitialUpdate; }

    // One idle step of the page's status-bit watch; true while it has work.
    bool HasIdleClientWork() const;
    void RunIdleClient();
    // One idle step of the current tuner's operation; true while one runs.
    bool HasTunerWork() const;
    void RunTunerStep();

private:
    void CheckInstanceCount();
    void StartUp();
    void ToggleMultiByteXfer(int slot);
    // The check marks of Tools / Multi-byte I2C Transfers, from the devices.
    void UpdateMultiByteChecks();
    bool IsSlotUsed(int slot) const;
    bool HasFamily(int familyCode) const;
    // A decoder device exists and the first decoder row holds the
    // four-channel decoder.
    bool HasQuadDecoder() const;
    void OnUserStartProg();
    void OnUserEndProg();
    void OnUserStartContI2CTest();
    void OnUserEndContI2CTest();
    void OnUserStartInitSystem();
    void OnUserStartCaptureLiveVBIData();
    void OnUserEndCaptureLiveVBIData();

    CMainFrame& m_frame;
    CBinFormat m_binFormat;
    CConfigDlg m_configDlg;
    std::unique_ptr<CI2CBitRateDlg> m_bitRateDlg;
    std::unique_ptr<CSaveSettings> m_saveSettings;
    std::unique_ptr<CSelectDecoderDlg> m_selectDecoderDlg;
    std::unique_ptr<CProgressDlg> m_progressDlg;
    std::unique_ptr<CRealTimePollingDlg> m_pollingDlg;
    std::unique_ptr<CTunerDlg> m_tunerDlg;
    std::unique_ptr<CDeviceManager> m_deviceManager;
    std::unique_ptr<CReadVbiFifoDlg> m_readVbiFifoDlg;
    std::unique_ptr<CVbiCaptureDlg> m_captureDlg;
    CVbiCaptureDlg* m_captureHwnd = nullptr;
    CRegStatusBit* m_idleClient = nullptr;
    std::function<void()> m_wakeIdle;
    int m_pollAccessMode = 0;
    int m_bytesPerBlock = 0;
    int m_pollingModeFlag = 0;
    bool m_firstInitialUpdate = true;
    // Set when the instance guard let this copy run; the lock is held while
    // it runs, so that another copy cannot take it.
    bool m_isRunningCopy = false;
    std::unique_ptr<QLockFile> m_instanceLock;
};
