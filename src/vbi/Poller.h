#pragma once
// The real-time poller: keeps the video output device in step with what the
// video decoder detects. It owns the polling worker, starts and stops it, and
// offers the bus the pause handshake (hold the worker at its wait point, see
// it idle, let it go). The worker's jobs reach the devices through the
// device manager; they never ask the bus to pause the worker.
#include "vbi/MyWinThread.h"

#include <atomic>
#include <memory>
#include <string>

class CDeviceManager;
class CRealTimePollingDlg;

class CPoller {
public:
    CPoller();
    virtual ~CPoller();
    CPoller(const CPoller&) = delete;
    CPoller& operator=(const CPoller&) = delete;

    // The device manager the jobs work through and the dialog that says
    // which features are active. Null stands for the view's.
    void SetDeviceManager(CDeviceManager* manager) { m_manager = manager; }
    void SetPollingDlg(CRealTimePollingDlg* dialog) { m_dialog = dialog; }

    // Starts (when allowed) or stops the worker; a call that would not
    // change whether it runs does nothing. Returns whether it runs now.
    // keepApplied: a stop and start around a change of the bus (its bit
    // rate) that leaves the output device as it was set up: what it took
    // stays applied, and the stop re-applies nothing.
    bool Enable(bool on, bool keepApplied = false);
    // The worker stopped itself after an I2C failure of its own had been
    // reported; it polls again once started anew (Enable), from the
    // Real-Time Polling dialog.
    bool IsHeld() const { return m_held; }
    // Stops the worker and holds polling as after a failure of its own: for
    // an action of the user's whose failure polling would only meet again.
    void Hold();
    static constexpr const char* kHeldText =
        "Real-time polling is held after an I2C failure. Restart it from Tools, Real-Time Polling.";
    // The worker has been started and its thread still runs.
    bool IsRunning() const { return m_worker->IsStarted() && m_worker->HasThread(); }
    bool IsOnWorkerThread() const { return m_worker->IsWorkerThread(); }
    bool IsEnabled() const { return m_enabled; }

    // Whether polling may switch the decoder's outputs, and whether they
    // have been set up for the standard last detected.
    void SetPollingAllowed(bool allowed) { m_pollingAllowed = allowed; }
    bool IsPollingAllowed() const { return m_pollingAllowed; }
    void SetStandardApplied(bool applied) { m_standardApplied = applied; }
    bool IsStandardApplied() const { return m_standardApplied; }
    bool IsLineCountApplied() const { return m_lineCountApplied; }
    DWORD GetStandardFlag() const { return m_standardFlag; }
    WORD GetOutputLineCount() const { return m_outputLineCount; }
    // When set, stopping the worker writes the nominal line count of the
    // detected standard to the output device.
    void SetReapplyOption(bool on) { m_reapply = on; }

    // The standard flag of the decoder's detected standard, read without
    // pausing; cleared when polling is not allowed or there is no decoder.
    void ReadCurrentStandard();
    // Writes the nominal line count (525 or 625) of the detected standard
    // to the output device; nothing when the standard could not be read.
    void ReapplyLineCount(bool pausePoller);

    // The device operations the jobs use, by slot; the worker passes
    // pausePoller false, the user-interface thread true. The reads are
    // false when nothing was read: their result is then no reading.
    bool GetLockStatus(DWORD slot, DWORD condition, BYTE* result3, bool pausePoller);
    bool GetDetectedStandard(DWORD slot, BYTE* result3, bool pausePoller);
    bool ReadLineCount(DWORD slot, WORD* count, bool pausePoller);
    // True only when the output device took the whole count.
    [[nodiscard]] bool WriteLineCount(DWORD slot, WORD count, bool pausePoller);
    void PulseControlBit(DWORD slot, bool pausePoller);
    void SetOutputFormat(DWORD slot, DWORD a, DWORD ntsc, DWORD pal, DWORD square, DWORD notSpecial);
    void SetOutputFormatEx(DWORD slot, DWORD a, DWORD ntsc, DWORD pal, DWORD square, DWORD notSpecial, DWORD std9,
                           DWORD std10);

    CDeviceManager* Manager() const;
    CRealTimePollingDlg* Dialog() const;

    // On the worker's thread: a write message of its pass, as far as the
    // chip took it, has been queued at the bus. The devices' shadows learn
    // it on the user-interface thread, unless an apply took it in before.
    void NoteWorkerWrite();

protected:
    // Decoder: first family-2 device, else first family-6 device. Output
    // device: first family-4 device, else first family-8 device.
    bool FindDecoderSlot(DWORD* slot) const;
    bool FindOutputSlot(DWORD* slot) const;
    void StartWorker();

    std::unique_ptr<CMyWinThread> m_worker;
    std::atomic<bool> m_lineCountApplied{false};
    std::atomic<WORD> m_outputLineCount{0};
    std::atomic<DWORD> m_standardFlag{0};

private:
    // After a job failed: the features are switched off and polling is
    // stopped and disallowed, on the user-interface thread.
    void OnWorkerFailure();
    // After a job's I2C failure was reported: polling is held, and the main
    // window's status says so until it is started again.
    void OnWorkerHeld();
    static void ShowStatus(const char* text);
    static void HandOverCaptureLog(std::string& shown);

    CDeviceManager* m_manager = nullptr;
    CRealTimePollingDlg* m_dialog = nullptr;
    std::atomic<bool> m_pollingAllowed{false};
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_standardApplied{false};
    std::atomic<bool> m_reapply{false};
    std::atomic<bool> m_held{false};
    // Lets work posted by the worker see whether this poller still exists.
    std::shared_ptr<CPoller*> m_self;
};

class CDatasetPoller : public CPoller {
public:
    // The output-format flags of a standard and sampling, each 0 or 1.
    struct COutputFormat {
        DWORD ntsc, pal, square, notSpecial, std9, std10;
        bool operator==(const COutputFormat&) const = default;
    };

    // Registers with the one I2C bus so that its transactions can pause this
    // poller's worker.
    CDatasetPoller();
    ~CDatasetPoller() override;

    // Job 1: reprograms the output device when the decoder detects a new
    // standard or sampling. Job 2: copies a new measured line count to the
    // output device. Both return 0. A status, standard or line count that
    // could not be read changes nothing: the pass ends there. A set-up or
    // count the output device did not take whole is not applied: the next
    // pass writes it again.
    int PollVideoStandard(const DWORD* slotList, DWORD count);
    int PollLineCount(const DWORD* slotList, DWORD count);
    static COutputFormat GetOutputFormatFlags(DWORD standard, DWORD sampling);
    // The built-in dataset of a standard (1 to 6) and sampling (2 = square
    // pixels).
    static int GetDatasetIndex(DWORD standard, DWORD sampling);
    // Runs dataset `index` of a database through the dataset processor.
    // True when every record ran and no I2C failure was met (a database
    // without that dataset has nothing to run).
    [[nodiscard]] bool RunBuiltinDataset(const BYTE* database, int index, bool pausePoller);

    DWORD GetLastStandard() const { return m_lastStandard; }
    DWORD GetLastSampling() const { return m_lastSampling; }

    void HoldPolling(bool hold) { m_worker->SetHold(hold); }
    bool IsPollingIdle() const { return m_worker->IsIdle(); }
    void StopWorker() { m_worker->StopPolling(); }
    // Stops the worker and waits until its thread has ended: before the
    // poller (or what its jobs use) goes.
    void EndWorker() { m_worker->EndPolling(); }
    CMyWinThread& Worker() { return *m_worker; }

private:
    std::atomic<DWORD> m_lastStandard{0};
    std::atomic<DWORD> m_lastSampling{0};
};
