#pragma once
// The one I2C master of the system. It drives SDA and SCL one line change at
// a time through the parallel port's data register (SDA), control register
// (SCL) and status register (both levels), with busy-wait delays between the
// changes, and offers the six transactions every register access ends in.
//
// A missing acknowledge stores a negative result code and raises
// CUserException; a transaction may first pause the polling worker, and on
// the four-channel decoder every transfer is preceded by a channel select.
// One mutex is held for each transaction, so two threads never interleave on
// the wire.
#include "i2c/Delay.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDatasetPoller;

// A write message the polling worker made, as far as the chip took it: the
// write address, the first sub-address (kNoSubAddress when none was sent),
// the data bytes the chip acknowledged, whether it refused the byte after
// them (which it may have latched or not), and the count of write messages
// other threads had begun to that chip by then (CI2CBus::GetOthersWritesTo),
// so that whoever learns of it later, in order with the worker's other
// writes, can tell whether another thread wrote the chip since.
struct CWorkerWrite {
    BYTE dev = 0;
    DWORD sub = 0;
    std::vector<BYTE> taken;
    bool refusedNext = false;
    unsigned othersWrites = 0;
};

// Hears of every write message a slave acknowledged, on the thread that
// wrote and while that thread holds the bus: the write address, the first
// sub-address (kNoSubAddress when none was sent) and the number of data
// bytes the slave took. A message that failed after the slave took data
// bytes is told with those bytes.
class II2CWriteListener {
public:
    virtual ~II2CWriteListener() = default;
    virtual void OnAcknowledgedWrite(BYTE dev, DWORD sub, int count) = 0;
};

class CI2CBus {
public:
    static constexpr DWORD kNoSubAddress = 0xFFFFFFFF;

    // Result codes; 0 is success.
    static constexpr int kWrDev = -3;
    static constexpr int kWrSub = -5;
    static constexpr int kWrData = -9;
    static constexpr int kRd1Dev = -17;
    static constexpr int kRd1Sub = -33;
    static constexpr int kRd2Dev = -65;
    // Failures that are not a missing acknowledge.
    static constexpr int kSclStuck = -129;    // a slave held SCL low past the stretch time-out
    static constexpr int kBusBusy = -257;     // SCL or SDA held low where the bus must be free
    static constexpr int kPauseFailed = -513; // the polling worker did not pause in time

    // Clocks of the bus-clear procedure: a slave cut off in the middle of a
    // byte lets SDA go within nine clocks.
    static constexpr int kBusClearClocks = 9;

    static constexpr std::chrono::milliseconds kClockStretchTimeout{3000};
    static constexpr std::chrono::milliseconds kPauseTimeout{3000};

    static constexpr const char* kClockStuckText =
        "Timed out - I2C clock is stuck low.  Make sure that the EVM is powered on (or cycle power).  "
        "Then, click Continue.";

    // Port access off, acknowledge checking and error reports on, both phase
    // delays 0 us, each calibrated.
    CI2CBus();
    // The same on a loop rate measured before: no calibration run, for the
    // phase delays made now and later.
    explicit CI2CBus(double knownLoopsPerUs);
    ~CI2CBus();
    CI2CBus(const CI2CBus&) = delete;
    CI2CBus& operator=(const CI2CBus&) = delete;

    // Transactions: all return 0 or raise CUserException after storing the code.
    int WriteReg(BYTE dev, DWORD sub, BYTE data, bool pausePoller);
    int WriteBlock(BYTE dev, DWORD sub, const BYTE* data, int count, bool burst, bool pausePoller,
                   bool incrementSub);
    int WriteBlockCounted(BYTE dev, DWORD sub, const BYTE* data, int count, bool burst, WORD* written,
                          bool pausePoller);
    int ReadReg(BYTE dev, DWORD sub, BYTE* out, bool pausePoller, bool repeatedStart);
    int ReadBlock(BYTE dev, DWORD sub, BYTE* out, int count, bool burst, bool pausePoller, bool incrementSub,
                  bool repeatedStart);
    int ReadBlockCounted(BYTE dev, DWORD sub, BYTE* out, int count, bool burst, WORD* read, bool pausePoller,
                         bool repeatedStart);

    void SetCheckAck(bool on) { m_checkAck = on; }
    bool GetCheckAck() const { return m_checkAck; }
    void SetReportErrors(bool on) { m_reportErrors = on; }
    bool GetReportErrors() const { return m_reportErrors; }
    void SetNoHardware(bool on) { m_noHardware = on; }
    bool GetNoHardware() const { return m_noHardware; }
    void SetLastError(int code) { m_lastError = code; }
    int GetLastError() const { return m_lastError; }

    // Replace a phase delay by a newly calibrated one of that many microseconds.
    void SetLowDelay(DWORD us);
    void SetHighDelay(DWORD us);
    DWORD GetLowDelay() const;
    DWORD GetHighDelay() const;
    double GetLowLoopsPerUs() const;
    double GetHighLoopsPerUs() const;

    // Program-wide channel-select bytes of the four-channel decoder (the low
    // byte is sent).
    void SetWriteChannelMask(DWORD mask) { m_writeChannelMask = mask; }
    DWORD GetWriteChannelMask() const { return m_writeChannelMask; }
    void SetReadChannelMask(DWORD mask) { m_readChannelMask = mask; }
    DWORD GetReadChannelMask() const { return m_readChannelMask; }

    void AttachPoller(CDatasetPoller* poller) { m_poller = poller; }
    void AttachWriteListener(II2CWriteListener* listener) { m_writeListener = listener; }
    II2CWriteListener* GetWriteListener() const { return m_writeListener; }
    CDatasetPoller* GetPoller() const { return m_poller; }
    // Holds the attached worker at its wait point and waits until it is
    // there. The worker is given up on only after kPauseTimeout without a
    // sign of life: time spent waiting on a clock the slave stretches, each
    // byte on the wire and each transaction the worker starts or ends count
    // as one, and the time is counted from a reading of the clock taken
    // after the last one the caller saw (time the caller was away is not
    // the worker's); the message then shown is the report of the rest of
    // the caller's run, which fails at once (kPauseFailed) without waiting
    // again. False when there was nothing to hold: no worker running, or
    // the caller is the worker itself. Each true is matched by one
    // ResumePoller.
    bool PausePoller();
    void ResumePoller();
    // The write messages of the polling worker's (CWorkerWrite) that the
    // user interface has not taken in yet, oldest first: taking them empties
    // the queue. Each write also posts news to the user interface, which
    // takes what is left when it comes; an apply that holds the worker takes
    // them first, so that it builds its write over the chip's bytes.
    std::vector<CWorkerWrite> TakeWorkerWrites();

    // One pulse on extra control line 0, 1 or 2 of the module, with SCL left
    // released; written to the port whatever the no-hardware flag says.
    void PulseControlLine(int line);

    // 2 when dev is the four-channel decoder (the first video-decoder row of
    // the configuration, chip 10), else 1.
    void GetPassCount(BYTE dev, int& count) const;
    // Turns pass 0 of a two-pass transaction into the channel-select write:
    // sub-address 0xFE and the write mask, or 0xFF and the read mask for a
    // read. Returns true when it did.
    bool PreparePageSelect(int passCount, int pass, DWORD& sub, BYTE& data, bool read) const;

    // Shows the I2C Error Report for a failed transaction (nothing when error
    // reports are off or err is not negative) and returns its result, or 0.
    // A clock time-out has had its report: the stuck-clock notice, shown as
    // it happened; the report of it is merged into that notice.
    int ReportError(bool isWrite, BYTE dev, DWORD sub, BYTE data, int err);
    // How many failures the calling thread has handed to ReportError, shown
    // or not. Whoever leaves the reporting to others (a device's indirect
    // access) compares it before and after to learn whether all went well.
    static unsigned GetReportedFailures();
    // The failures of one device (its write address) on every thread: a
    // window of the device learns whether another window of it, or the
    // polling worker, met a failure.
    static unsigned GetReportedFailures(BYTE dev);
    // Write messages begun to a chip (its write address) so far, on every
    // thread but the polling worker's.
    static unsigned GetOthersWritesTo(BYTE dev);
    // Reports and stuck-clock prompts another thread (the polling worker)
    // handed to the user interface that the user has not answered yet. The
    // worker waits at its wait point while there are any.
    bool HasUnansweredReports() const { return m_unanswered > 0; }
    // Clock time-outs met so far, on any thread. A task that sees it change
    // knows the bus was held meanwhile: its action ends there.
    unsigned GetHeldClocks() const { return m_heldClocks; }
    // From a clock time-out until the clock is seen free after the user's
    // Continue: every transaction on every thread fails at once.
    bool IsClockHeld() const { return m_clockHeld; }
    static void GetErrorText(std::string& out, BYTE dev, DWORD sub, int err, bool shortForm);

    // One port register, as the bus itself reaches it: nothing is written and
    // 0 is read while the no-hardware flag is set. The parallel-port mode
    // probe goes through here too.
    void WritePort(WORD port, BYTE value);
    BYTE ReadPort(WORD port);

private:
    class CPauseScope;
    template <typename Tried, typename Body>
    int Transaction(bool pausePoller, Tried tried, Body body);
    template <typename Body>
    void ForEachPass(BYTE dev, DWORD sub, bool read, Body body);

    void WriteMessage(BYTE dev, DWORD sub, const BYTE* data, int count, WORD* written);
    void ReadMessage(BYTE dev, DWORD sub, BYTE* out, int count, bool repeatedStart, WORD* read);
    void SendOrFail(BYTE value, int code);
    [[noreturn]] void Fail(int code);

    // Bus primitives.
    void Start();
    bool Stop();
    void StopOrFail();
    bool LinesFree();
    bool ClearBus();
    void ClearClock();
    bool ClearStop();
    void WriteBit(int bit, int index);
    int ReadBit(int index);
    int SendByte(BYTE value);
    BYTE ReadByte();
    void SendAck();
    void SendNack();
    void WaitForScl();
    int OnClockStuckLow();
    int ShowClockStuckPrompt(const std::string& text);
    // After Continue: the clock is given one more stretch time-out to come
    // free; true when it did (the held state of the bus ends then).
    bool ClockFreeAfterContinue();
    // Fails the transaction at once, without the wire: the held bus's
    // notice is its report.
    [[noreturn]] void Refuse();
    // Fails (kPauseFailed, already told) when the calling thread's run met
    // a polling worker that did not pause.
    void FailWhereTheWorkerDidNotPause();
    // The gesture (or pass) of the calling thread owns the bus from its
    // first transaction to its end: the polling worker is held meanwhile.
    void OwnForRun();
    int ShowErrorReport(bool isWrite, BYTE dev, DWORD sub, BYTE data, int err, const std::string& where);
    // Another thread's report or prompt: queued, and shown on the user
    // interface after any that is open, never inside it.
    void QueueReport(std::function<void()> show);
    void ShowQueuedReports();
    void PostQueuedReports();

    void SdaRelease();
    void SdaLow();
    void SclRelease();
    void SclLow();
    void L() { m_lowDelay->Wait(); }
    void H() { m_highDelay->Wait(); }
    std::unique_ptr<CDelay> MakeDelay(DWORD us) const;

    std::atomic<bool> m_checkAck{true};
    std::atomic<bool> m_reportErrors{true};
    std::atomic<bool> m_noHardware{true};
    std::atomic<int> m_lastError{0};
    std::unique_ptr<CDelay> m_highDelay;
    std::unique_ptr<CDelay> m_lowDelay;
    std::atomic<CDatasetPoller*> m_poller{nullptr};
    std::atomic<II2CWriteListener*> m_writeListener{nullptr};

    double m_knownLoopsPerUs = 0.0; // 0: calibrate every new delay
    std::atomic<DWORD> m_writeChannelMask{1};
    std::atomic<DWORD> m_readChannelMask{1};
    std::atomic<int> m_reportNesting{0};
    std::atomic<int> m_stuckNesting{0};
    std::mutex m_queueMutex;
    std::deque<std::function<void()>> m_queuedReports;
    std::atomic<int> m_unanswered{0};
    std::mutex m_workerWritesMutex;
    std::vector<CWorkerWrite> m_workerWrites;
    // Notices and reports of a held bus not answered yet: while there are
    // any, every transaction on every thread fails at once.
    std::atomic<int> m_heldNotices{0};
    std::atomic<bool> m_clockHeld{false};
    std::atomic<unsigned> m_heldClocks{0};
    // Signs of life of whoever is on the wire: a thread waits on a
    // stretched clock, or a transaction started or ended.
    std::atomic<bool> m_inStretch{false};
    std::atomic<unsigned> m_wireProgress{0};
    bool m_showingQueued = false; // user-interface thread only
    std::mutex m_pauseMutex;
    int m_pauseDepth = 0;
    // Clocks of the current byte begun so far (1 to 9, the ninth its
    // acknowledge); 0 at a byte boundary. A message broken off mid-byte (a
    // clock time-out) leaves it where the slave was cut off. Under m_wire.
    int m_clockInByte = 0;
    mutable std::recursive_mutex m_wire;
};
