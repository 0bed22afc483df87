#pragma once
// The TV tuner module on the evaluation module: a PLL synthesiser at 0xC6
// and an IF demodulator at 0x86. A tuner holds a channel table (a PLL
// divider per channel, in 1/16 MHz of the local oscillator: divider =
// (RF + IF) x 16), the channels the user keeps, the two messages that tune
// a channel and the status bytes read back, and runs the small state
// machine of the channel scan: one step per idle call, through the TV Tuner
// Control window that owns it (CTunerDlg), which it tells its progress.
//
// Operations: a full scan with automatic fine tuning (StartScan), adding one
// channel with fine tuning (AddChannel), and tuning one known channel
// (TuneOneChannel). Each ends with the view's tuner message, whose handler
// calls the window's ScanFinished.
#include "platform/WinTypes.h"

#include <array>
#include <string>
#include <vector>

class CTunerDlg;

class CTuner {
public:
    static constexpr BYTE kPllAddress = 0xC6;
    static constexpr BYTE kIfAddress = 0x86;
    static constexpr int kPllMessageSize = 5;
    static constexpr int kIfMessageSize = 3;
    static constexpr BYTE kPllControlByte = 0xCE;
    static constexpr BYTE kPllLastByte = 0x40;
    static constexpr BYTE kIfSubAddress = 0x00;
    // Status bits.
    static constexpr BYTE kPllLocked = 0x40;
    static constexpr BYTE kAgcActive = 0x08;
    static constexpr BYTE kIfLocked = 0x40;
    // Fine tuning: retunes per channel, their step, and the settling wait
    // before the AFC is read.
    static constexpr int kRetuneBudget = 24;
    static constexpr double kRetuneStepMHz = 0.25;
    static constexpr unsigned kAfcWaitMs = 50;

    // Which message or status byte SetMessageByte, GetMessageByte and
    // GetStatusByte address: 1 the PLL, any other value the IF demodulator.
    static constexpr int kPll = 1;
    static constexpr int kIf = 2;

    enum ScanState { kIdle = 0, kTune = 1, kCheckLock = 2, kReadAfc = 3 };

    explicit CTuner(int n);
    CTuner(const CTuner&) = delete;
    CTuner& operator=(const CTuner&) = delete;

    // The band byte of the PLL message for an RF frequency (base: 0).
    virtual BYTE GetBand(double rfMHz);
    // Builds both messages for the channel; the bus is not touched.
    virtual void TuneChannel(int channel);
    // Has the owner fill its channel list with the active channels,
    // selecting the current one.
    virtual void RefreshChannelList();
    // Has the owner fill its list of channels that can be added.
    virtual void FillAddList();
    // The channel index of a name, -1 when none matches (base: 0).
    virtual int FindChannel(const char* name);
    // The channel's display name (base: nothing).
    virtual void GetChannelName(int channel, std::string* out);
    virtual ~CTuner();

    int GetChannelCount() const { return m_count; }
    int GetFirstChannel() const { return m_firstChannel; }
    int GetLastChannel() const { return m_lastChannel; }
    double GetIfFrequency() const { return m_ifFrequency; }
    int GetCurrentChannel() const { return m_currentChannel; }
    void SetCurrentChannel(int channel) { m_currentChannel = channel; }
    int GetScanState() const { return m_scanState; }
    int GetCurrentDivider(int channel) const { return m_currentDividers[channel]; }
    void SetCurrentDivider(int channel, int divider) { m_currentDividers[channel] = divider; }
    int GetDefaultDivider(int channel) const { return m_defaultDividers[channel]; }
    bool IsChannelActive(int channel) const { return m_active[channel] != 0; }
    int IsSkipRequested() const { return m_skipRequest; }
    void SetSkipRequest(int request) { m_skipRequest = request; }
    int IsCancelRequested() const { return m_cancelRequest; }
    void SetCancelRequest(int request) { m_cancelRequest = request; }
    int GetScanDoneMark() const { return m_scanDone; }
    void SetScanDoneMark(int mark) { m_scanDone = mark; }
    int GetRetuneBudget() const { return m_retuneBudget; }

    void SetMessageByte(int which, int index, BYTE value);
    BYTE GetMessageByte(int which, int index) const;
    BYTE GetStatusByte(int which, int index) const;

    // The first active channel above (below) the current one, up to the last
    // (down to the first) channel; -1 when there is none.
    int NextActiveChannel() const;
    int PrevActiveChannel() const;
    // The first active channel of the table's range, -1 when none.
    int FirstActiveChannel() const;

    // With a channel current: it leaves the list (default divider back), the
    // previous active channel or else the next one becomes current (-1 when
    // neither exists), the owner's list is refilled over first..last; returns
    // the new current channel.
    int RemoveCurrentChannel(int first, int last);
    // With a channel current: no channel is current or active any more, every
    // divider is back at its default, the owner's list is refilled (empty).
    void RemoveAllChannels(int first, int last);

    // One byte of status from each device, without sub-address.
    void ReadPllStatus();
    void ReadIfStatus();
    // The five PLL message bytes without sub-address; the three IF
    // demodulator bytes at sub-address 0x00. 0, or the code of the failed
    // transfer (not reported: ReportFailure does that).
    [[nodiscard]] int WritePll();
    [[nodiscard]] int WriteIf();
    // Builds the channel's messages and sends both: 0, or the code of the
    // transfer that failed (not reported). A PLL message the module refused
    // leaves the messages as they were, so that they still say what the
    // module is tuned to.
    [[nodiscard]] int SendChannel(int channel);
    // Whether a tuner module answers at the IF demodulator's address. Shows
    // nothing; the bus's acknowledge and report settings are as before.
    int Probe();
    // The I2C error report of the transfer that failed last.
    void ReportFailure(int code);

    // The operations of the state machine.
    void StartScan();
    void AddChannel(int channel);
    void TuneOneChannel(int channel);
    // Ends a running operation as Cancel Operation does (nothing when idle).
    void AbortOperation();
    // Whether the last operation ended on a transfer that failed.
    bool EndedOnFailure() const { return m_endedOnFailure; }
    // What a scan tells of itself: while it runs, the channel it is on and
    // how many channels it has found ("Scanning channel 12 (12 of 99): 3
    // channels found"); once it has ended, how it ended and what it found.
    // Empty before the first scan.
    const std::string& GetScanProgress() const { return m_scanProgress; }

    // One idle step by the scan state: 1 ScanTuneChannel, 2 ScanCheckLock,
    // 3 ScanReadLocked, 0 nothing. A transfer that fails is reported once
    // and ends the operation.
    void RunScanStep();
    void ScanTuneChannel();
    void ScanCheckLock();
    void ScanReadLocked();

    // The AFC code (bits 4:1 of the IF status) and its offset in kHz; the
    // codes that lie within +-62.5 kHz.
    static int AfcCode(BYTE ifStatus) { return (ifStatus >> 1) & 0x0F; }
    static double AfcOffsetKHz(int code);
    static bool IsAfcInWindow(int code) { return code <= 2 || code >= 13; }

protected:
    // The table of a concrete tuner: its range, its dividers, its owner and
    // its IF.
    void SetUp(int first, int last, const int* dividers, CTunerDlg* owner, double ifMHz);
    // TuneChannel's work with the IF demodulator bytes of the tuner.
    void BuildMessages(int channel, const std::array<BYTE, kIfMessageSize>& ifBytes);
    // The owner's channel list over the table's range, the current channel
    // selected; its add list from entry 1 of the name table.
    void ListActiveChannels();
    void OfferNames(const std::string* names, int count);
    void ShowScanProgress(std::string text);
    // A channel by its name, or its number when it has none.
    std::string ChannelText(int channel);
    // "<n> channels found" of the running scan's range.
    std::string FoundText() const;

private:
    enum class Operation { None, Scan, Add, Tune };
    struct Transfer {
        bool isWrite = false;
        BYTE dev = 0;
        DWORD sub = 0;
        BYTE data = 0;
    };

    void BeginOperation(Operation operation, int first, int last, int channel, int fineTune);
    // The view's tuner message, then state 0.
    void EndOperation();
    // A scan that ended on a failed transfer: what it found stays found, and
    // the channels from the one it worked on to the range's last are as
    // before the scan.
    void KeepChannelsOfAFailedScan();
    // A transfer failed: reported once, and the operation ends where it
    // stood.
    void FailOperation(int code);
    // A channel the operation gives up: out of the list, default divider.
    void DropChannel(int channel);
    // After a channel is done: the next channel of a scan (past the range:
    // the operation ends); an added channel stays current.
    void FinishChannel();
    // Skip and Cancel Operation, looked at before every step; true when one
    // was honoured.
    bool HandleRequests();
    void WaitForAfc();

    int m_scanDone = 0;
    int m_lastChannel = 0;
    int m_firstChannel = 0;
    CTunerDlg* m_owner = nullptr;
    int m_cancelRequest = 0;
    int m_skipRequest = 0;
    std::vector<int> m_defaultDividers;
    std::vector<int> m_currentDividers;
    std::vector<int> m_active;
    int m_count;
    BYTE m_pllAddress = kPllAddress;
    BYTE m_ifAddress = kIfAddress;
    BYTE m_pllStatus = 0;
    BYTE m_ifStatus = 0;
    std::array<BYTE, kPllMessageSize> m_pllMessage{};
    std::array<BYTE, kIfMessageSize> m_ifMessage{};
    int m_scanState = kIdle;
    int m_scanFirst = 0;
    int m_scanLast = 0;
    int m_currentChannel = -1;
    int m_retuneBudget = kRetuneBudget;
    int m_fineTune = 0;
    double m_ifFrequency = 0.0;

    Operation m_operation = Operation::None;
    bool m_endedOnFailure = false;
    // The channel that was current before the operation: current again
    // when an Add does not add its channel, a Tune ends before the module
    // took its PLL message, or a scan ends on a failed transfer.
    int m_channelBefore = -1;
    // What the channels of a scan's range were before it: a scan that ends
    // on a failed transfer gives them back to the channels it had not
    // finished.
    std::vector<int> m_activeBefore;
    std::vector<int> m_dividersBefore;
    // The module took a PLL message of this operation.
    bool m_pllTaken = false;
    // The channel and divider of the last PLL message the module took whole
    // (-1: none, or a message it refused after taking part of it). An
    // operation that ends on a failure leaves this channel current, while
    // the list holds it at that divider, or none: the window never shows a
    // channel the module is not tuned to.
    int m_tunedChannel = -1;
    int m_tunedDivider = 0;
    int TunedChannelInList() const;
    Transfer m_lastTransfer;
    std::string m_scanProgress;
};
