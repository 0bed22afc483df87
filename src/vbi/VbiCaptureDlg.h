#pragma once
// The modeless "VBI Live Data Capture" window. Capture reads the decoder's
// VBI FIFO one record per step in the application's idle time, through the
// FIFO reader, and shows packet and error counts for IDL-A, teletext 8/30
// formats 1 and 2 and VPS, the decoded labels, programme types, countries
// and networks, a block error rate and the log of each step (also saved to
// "ERROR_LOG.TXT"). Run sweeps the slicer level and the VDP offset (the
// offset in the inner loop) over their ranges, measures each setting over
// 250 IDL-A packets, logs each to "SWEEP_LOG.TXT" and applies the setting
// with the lowest block error rate.
//
// States: idle -> capturing (Capture) or sweeping (Run) -> Stop or the end
// of the sweep -> stop requested -> idle at the next idle step. A step or
// start that meets an I2C failure (reported once) stops the capture as Stop
// does and says so in the messages box: Capture or Run starts it again. A
// sweep setting the decoder did not take is neither measured nor logged:
// the sweep ends with a message naming it.
#include "common/Dialog.h"
#include "common/FileBuf.h"
#include "vbi/VbiCaptureClient.h"
#include "vbi/VbiFifoData.h"

#include <functional>
#include <string>

class CDeviceManager;

class CVbiCaptureDlg : public CDialog, public IVbiCaptureClient {
public:
    static constexpr DWORD kPacketsPerSetting = 250;
    static constexpr const char* kErrorLogName = "ERROR_LOG.TXT";
    static constexpr const char* kSweepLogName = "SWEEP_LOG.TXT";
    static constexpr const char* kTitle = "Capture VBI Data";
    static constexpr const char* kHeldText =
        "Capture stopped after an I2C failure. Click Capture or Run to start again.";

    explicit CVbiCaptureDlg(CDeviceManager* manager);
    ~CVbiCaptureDlg() override;

    // Builds and shows the window and enters it in the main frame's window
    // list; true when the window exists.
    bool CreateModeless();
    // Leaves the window list and destroys the window.
    void Destroy();
    int GetWindowId() const { return m_windowId; }
    void SetIdleWake(std::function<void()> wake) { m_wakeIdle = std::move(wake); }

    // The window that shows the capture log the polling worker hands over
    // (the one last published by a capture start); null when none is open.
    static CVbiCaptureDlg* PublishedWindow();
    void PublishWindowHandle();
    // The capture log text copied by the polling worker, on this thread.
    void ShowCaptureLog(const std::string& text);

    // Idle interface: while active, each idle step runs CaptureStep unless
    // a stop was requested, which ends the capture instead.
    bool IsCaptureActive() const { return m_captureActive; }
    bool IsStopRequested() const { return m_stopRequested; }
    void SetCaptureActive(bool active) { m_captureActive = active; }
    void CaptureStep();

    // IVbiCaptureClient, for the reader.
    bool IsSweeping() const override { return m_sweep; }
    int GetBitShift() const override { return m_dataShift; }
    void CountPass() override { ++m_passes; }
    void PublishCiRun() override;

    // What the window shows (for its tests and the benchmark).
    const CVbiReadSet& Shown() const { return m_shown; }
    DWORD GetPasses() const { return m_passes; }
    DWORD GetPacketsSinceCiError() const { return m_packetsSinceCiError; }
    double GetBestRate() const { return m_bestRate; }
    int GetCurrentSlice() const { return m_slice; }
    int GetCurrentOffset() const { return m_offset; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override { OnClose(); }

private:
    void OnCapture();
    void OnRun();
    void OnStop();
    void OnClose();
    void Start();
    void ResetCounters();
    void EndSweepSetting(double rate);
    // Writes slice level, VDP offset and gain to the decoder; true when it
    // took all three.
    [[nodiscard]] bool WriteSetting(int slice, int offset);
    // A setting the decoder did not take ends the sweep, with a message.
    void EndSweepUnset(int slice, int offset);
    static std::string UnsetText(int slice, int offset);
    void TellUnset(int slice, int offset);
    // After an I2C failure: stops as Stop does and says so.
    void HoldAfterFailure();
    void ShowCounters();
    void ShowTexts();
    void ShowContinuityDisplays(bool show);
    void SetButtons(bool capturing);
    void CloseLogs();
    void CloseLog(CFileBuf& file);
    void WriteLogLine(CFileBuf& file, const std::string& text);
    bool FindDecoder(DWORD* slot) const;
    CVbiFifoData* Reader() const;

    CDeviceManager* m_manager;
    // Settings (dialog data).
    int m_lineIndex = 18; // line 20
    int m_field1 = 1;
    int m_field2 = 0;
    int m_lockStatus = 0;
    int m_displayDecoded = 0;
    int m_saveErrorLog = 1;
    std::string m_errorLogName = kErrorLogName;
    int m_frameCode = 1;
    int m_dataShift = 0;
    int m_sliceMin = 20, m_sliceMax = 20, m_sliceStep = 1;
    int m_offsetMin = 135, m_offsetMax = 145, m_offsetStep = 1;
    int m_vdpGain = 0;
    // Displays.
    CVbiReadSet m_shown;
    CVbiReadSet m_readerSet;
    DWORD m_packetsSinceCiError = 0;
    DWORD m_passes = 0;
    // State.
    bool m_sweep = false;
    int m_slice = 0;
    int m_offset = 0;
    DWORD m_settingPackets = 0;
    // The last refused setting's report told that the sweep ended.
    bool m_unsetTold = false;
    DWORD m_settingErrors = 0;
    double m_bestRate = 1.0;
    int m_bestSlice = 0;
    int m_bestOffset = 0;
    int m_capturesStarted = 0;
    bool m_stopRequested = false;
    bool m_captureActive = false;
    int m_windowId = -1;
    CFileBuf m_errorLog{4096};
    CFileBuf m_sweepLog{4096};
    std::function<void()> m_wakeIdle;
};
