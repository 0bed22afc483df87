#pragma once
// "Verify Patch Code Download": after a dataset has downloaded patch code
// into the video decoder's memory, checks it two ways, each as steps of the
// idle loop so that the window keeps answering: a byte-for-byte comparison
// of the decoder's patch memory with the payload the command file kept
// (with the 16-bit signatures of both), and the decoder's own CRC test.
// System Initialization owns it and opens it with Verify.
#include "common/Dialog.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CCmdFile;
class CDeviceManager;

class CPatchCodeCRC : public CDialog {
public:
    static constexpr const char* kCaption = "Patch Code CRC Diagnostics";
    static constexpr DWORD kPatchMemory = 0x400000;
    static constexpr DWORD kRomBytes = 40960;
    static constexpr int kMaxMiscompares = 256;
    // Comparison steps: 1 idle, 2 upload, 3 compare and report, 4 signature.
    static constexpr int kStepIdle = 1;

    explicit CPatchCodeCRC(const std::string& caption = kCaption, QWidget* parent = nullptr);

    // What the owner gives before each opening.
    void SetCmdFile(CCmdFile* cmdFile) { m_cmdFile = cmdFile; }
    // The devices it works on; null (the default) for the view's.
    void UseDeviceManager(CDeviceManager* manager) { m_manager = manager; }

    // Builds, shows and lists the window; true when it exists.
    bool Create();
    int GetWindowId() const { return m_windowId; }
    int GetDeviceSlot() const { return m_slot; }

    // ----- the idle loop's side
    bool IsTestRunning() const { return m_testRunning; }
    void SetTestRunning(bool running) { m_testRunning = running; }
    bool IsAbortRequested() const { return m_abortRequested; }
    // Whether the decoder's test has finished (it reports busy no more, or
    // its state could not be read).
    bool IsTestDone();
    // 0: aborted, 1: finished.
    void EndTest(int how);
    bool IsCompareActive() const { return m_compareActive; }
    int GetCompareStep() const { return m_compareStep; }
    void StepCompareBuffers();
    void StepReportCompare();
    void StepComputeRamCRC();
    // One idle step of whatever runs; whether something does.
    bool HasIdleWork() const { return IsCreated() && (m_testRunning || m_compareActive); }
    void RunIdleStep();

    // Finds the decoder, reads its firmware level and shows the payload.
    void MyInitDialog();

protected:
    bool OnInitDialog() override;
    void OnActivate(int state) override;
    void OnCancel() override { OnClose(); }

private:
    CDeviceManager* Manager() const;
    bool HasPayload() const;
    // The decoder's slot from the configuration; -1 (with the message)
    // when there is none.
    void FindDecoder();
    bool ReadFirmwareLevel();
    void ShowPayload();
    void ClearRamResults();
    void SetText(int id, const std::string& text) { SetDlgItemText(id, text); }
    void WakeIdle() const;

    void OnCompare();
    void OnRunTest();
    void OnAbortTest();
    void OnUploadRom();
    void OnClose();

    int m_compareStep = kStepIdle;
    bool m_compareActive = false;
    std::string m_compareResult;
    std::string m_ramSizeText;
    int m_slot = -1;
    int m_imageSize = 0;
    std::vector<BYTE> m_ramBuffer;
    std::string m_caption;
    int m_windowId = -1;
    CCmdFile* m_cmdFile = nullptr;
    CDeviceManager* m_manager = nullptr;
    bool m_abortRequested = false;
    // The last poll of the decoder's test went unanswered.
    // The test's start (or an earlier poll of it) showed a report.
    bool m_testReportShown = false;
    bool m_pollFailed = false;
    bool m_testRunning = false;
};
