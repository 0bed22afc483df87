#include "i2c/I2CBus.h"

#include "i2c/DryRunScope.h"
#include "i2c/I2CReportRun.h"

#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/PortIo.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "shell/ConfigTable.h"
#include "vbi/Poller.h"

#include <array>
#include <cstdio>
#include <thread>
#include <utility>

namespace {

// Port values. The data register drives SDA, the control register SCL; the
// status register reads both lines back.
constexpr BYTE kDataSdaLow = 0x80;
constexpr BYTE kDataSdaReleased = 0x00;
constexpr BYTE kControlSclReleased = 0x08;
constexpr BYTE kControlSclLow = 0x00;
constexpr BYTE kStatusSda = 0x80;
constexpr BYTE kStatusScl = 0x08;

// The four-channel decoder sits in the first video-decoder row as chip 10.
constexpr int kFirstDecoderRow = 2;
constexpr int kQuadDecoderChip = 10;
constexpr DWORD kWriteSelectSub = 0xFE;
constexpr DWORD kReadSelectSub = 0xFF;

constexpr int kNoAck = -2; // SendByte: the acknowledge did not come

struct ErrorText {
    int code;
    const char* shortText;
    const char* longText;
};
constexpr ErrorText kErrorTexts[] = {
    {CI2CBus::kWrDev, "WR-DEV", "NO ACKN: WR-DEV"},   {CI2CBus::kWrSub, "WR-SUB", "NO ACKN: WR-SUB"},
    {CI2CBus::kWrData, "WR-DATA", "NO ACKN: WR-DATA"}, {CI2CBus::kRd1Dev, "RD1-DEV", "NO ACKN: RD1-DEV"},
    {CI2CBus::kRd1Sub, "RD1-SUB", "NO ACKN: RD1-SUB"}, {CI2CBus::kRd2Dev, "RD2-DEV", "NO ACKN: RD2-DEV"},
    {CI2CBus::kSclStuck, "SCL-LOW", "TIMEOUT: SCL HELD LOW"},
    {CI2CBus::kBusBusy, "BUS-BUSY", "BUS BUSY: SCL/SDA HELD LOW"},
    {CI2CBus::kPauseFailed, "NO-PAUSE", "TIMEOUT: POLLING NOT PAUSED"},
};

// Decrements a nesting counter on every way out of a report.
class CNestingExit {
public:
    explicit CNestingExit(std::atomic<int>& counter) : m_counter(counter) {}
    // A nested report that ended the system has already set the counter to 0.
    ~CNestingExit()
    {
        int value = m_counter.load();
        while (value > 0 && !m_counter.compare_exchange_weak(value, value - 1)) {
        }
    }
    CNestingExit(const CNestingExit&) = delete;
    CNestingExit& operator=(const CNestingExit&) = delete;

private:
    std::atomic<int>& m_counter;
};

// A notice (or report) of a held bus that the user has not answered yet:
// the bus stays held for every thread meanwhile. `raise` counts it in here;
// a queued one was counted when it was queued.
class CHeldNotice {
public:
    CHeldNotice(std::atomic<int>& count, bool raise, bool held = true) : m_count(count), m_held(held)
    {
        if (m_held && raise)
            ++m_count;
    }
    ~CHeldNotice()
    {
        if (m_held)
            --m_count;
    }
    CHeldNotice(const CHeldNotice&) = delete;
    CHeldNotice& operator=(const CHeldNotice&) = delete;

private:
    std::atomic<int>& m_count;
    bool m_held;
};

// A thread waits on a clock a slave stretches: for anyone who waits for the
// wire meanwhile, a sign of life, also when it began and ended while that
// one was not looking.
class CStretchWait {
public:
    CStretchWait(std::atomic<bool>& flag, std::atomic<unsigned>& progress) : m_flag(flag), m_progress(progress)
    {
        ++m_progress;
        m_flag = true;
    }
    // Counted before the flag goes down: whoever finds the flag down finds
    // the count moved.
    ~CStretchWait()
    {
        ++m_progress;
        m_flag = false;
    }
    CStretchWait(const CStretchWait&) = delete;
    CStretchWait& operator=(const CStretchWait&) = delete;

private:
    std::atomic<bool>& m_flag;
    std::atomic<unsigned>& m_progress;
};

} // namespace

// Holds the polling worker for the length of a transaction and lets it go on
// every way out, exception or not.
class CI2CBus::CPauseScope {
public:
    CPauseScope(CI2CBus& bus, bool pause) : m_bus(bus)
    {
        if (pause)
            m_paused = m_bus.PausePoller();
    }
    ~CPauseScope()
    {
        if (m_paused)
            m_bus.ResumePoller();
    }
    CPauseScope(const CPauseScope&) = delete;
    CPauseScope& operator=(const CPauseScope&) = delete;

private:
    CI2CBus& m_bus;
    bool m_paused = false;
};

CI2CBus::CI2CBus() : CI2CBus(0.0) {}

CI2CBus::CI2CBus(double knownLoopsPerUs) : m_knownLoopsPerUs(knownLoopsPerUs)
{
    m_highDelay = MakeDelay(0);
    m_lowDelay = MakeDelay(0);
}

CI2CBus::~CI2CBus() = default;

std::unique_ptr<CDelay> CI2CBus::MakeDelay(DWORD us) const
{
    if (m_knownLoopsPerUs > 0.0)
        return std::make_unique<CDelay>(us, m_knownLoopsPerUs);
    return std::make_unique<CDelay>(us);
}

// ---------------------------------------------------------------- settings

void CI2CBus::SetLowDelay(DWORD us)
{
    auto delay = MakeDelay(us);
    std::lock_guard lock(m_wire);
    m_lowDelay = std::move(delay);
}

void CI2CBus::SetHighDelay(DWORD us)
{
    auto delay = MakeDelay(us);
    std::lock_guard lock(m_wire);
    m_highDelay = std::move(delay);
}

DWORD CI2CBus::GetLowDelay() const
{
    std::lock_guard lock(m_wire);
    return m_lowDelay->GetDelay();
}

DWORD CI2CBus::GetHighDelay() const
{
    std::lock_guard lock(m_wire);
    return m_highDelay->GetDelay();
}

double CI2CBus::GetLowLoopsPerUs() const
{
    std::lock_guard lock(m_wire);
    return m_lowDelay->GetLoopsPerUs();
}

double CI2CBus::GetHighLoopsPerUs() const
{
    std::lock_guard lock(m_wire);
    return m_highDelay->GetLoopsPerUs();
}

// ------------------------------------------------------------ port access

void CI2CBus::WritePort(WORD port, BYTE value)
{
    if (!m_noHardware)
        DlPortWritePortUchar(port, value);
}

BYTE CI2CBus::ReadPort(WORD port)
{
    return m_noHardware ? 0 : DlPortReadPortUchar(port);
}

void CI2CBus::SdaRelease() { WritePort(kLptData, kDataSdaReleased); }
void CI2CBus::SdaLow() { WritePort(kLptData, kDataSdaLow); }
void CI2CBus::SclRelease() { WritePort(kLptControl, kControlSclReleased); }
void CI2CBus::SclLow() { WritePort(kLptControl, kControlSclLow); }

void CI2CBus::PulseControlLine(int line)
{
    static constexpr BYTE kPulse[] = {0x09, 0x0A, 0x0C};
    std::lock_guard lock(m_wire);
    if (line >= 0 && line < 3)
        DlPortWritePortUchar(kLptControl, kPulse[line]);
    DlPortWritePortUchar(kLptControl, kControlSclReleased);
}

// ------------------------------------------------------------- primitives

// Both lines read high: nobody holds the bus. With port access off there
// are no lines to look at.
bool CI2CBus::LinesFree()
{
    if (m_noHardware)
        return true;
    const BYTE status = ReadPort(kLptStatus);
    return (status & kStatusScl) && (status & kStatusSda);
}

// Bus clear: a slave cut off in the middle of a byte (after a clock time-out,
// say) still drives SDA or stretches SCL. SDA inside a byte is the slave's
// data, so a high reading there says nothing: with SDA released, the clear
// first gives the clocks owed to the byte the slave was sending (the rest of
// it and its acknowledge clock, which with SDA released is a NACK that ends
// the slave's sending), and only at that byte boundary looks at the lines
// and sends STOP. Where the slave stands is not known (a line held from
// outside, a slave that lost clocks while it stretched), each further clock
// is looked at and, with both lines high, a STOP is tried; a STOP whose SDA
// the slave keeps low was one more clock of its byte. Nine clocks in all at
// most. True when a STOP left both lines free. A slave that holds SCL
// itself cannot be clocked free; no stretch wait is made here, the caller
// fails at once.
bool CI2CBus::ClearBus()
{
    const int owed = m_clockInByte > 0 ? kBusClearClocks - m_clockInByte : 0;
    m_clockInByte = 0;
    SdaRelease();
    for (int clock = 0; clock < owed; ++clock)
        ClearClock();
    if (owed > 0 && LinesFree() && ClearStop())
        return true;
    for (int clock = owed; clock < kBusClearClocks; ++clock) {
        ClearClock();
        if (LinesFree() && ClearStop())
            return true;
    }
    return false;
}

// One clock of the bus clear, SDA left to the slave.
void CI2CBus::ClearClock()
{
    SclLow();
    L();
    SclRelease();
    H();
}

// The STOP of the bus clear, without a stretch wait; true when both lines
// read free after it.
bool CI2CBus::ClearStop()
{
    SclLow();
    L();
    SdaLow();
    L();
    SclRelease();
    L();
    SdaRelease();
    L();
    return LinesFree();
}

// START: SDA falls while SCL is high. Both lines are first brought high, so
// the same sequence also makes a repeated START in the middle of a message.
// A START that finds a line held low would never reach the wire: the bus is
// cleared first, and a bus that stays held fails the transaction.
void CI2CBus::Start()
{
    L();
    SdaRelease();
    L();
    SclRelease();
    L();
    if (!LinesFree() && !ClearBus())
        Fail(kBusBusy);
    SdaLow();
    m_clockInByte = 0; // every slave listens for an address now
    L();
    SclLow();
    L();
}

// STOP: SDA rises while SCL is high. SDA is taken low while SCL is low so the
// rise is the only change with SCL high. A slave may still stretch here.
// False when SDA did not come up: no STOP reached the wire.
bool CI2CBus::Stop()
{
    H();
    SclLow();
    L();
    SdaLow();
    L();
    SclRelease();
    WaitForScl();
    L();
    SdaRelease();
    L();
    return LinesFree();
}

// The STOP that ends a message: one that did not happen fails it.
void CI2CBus::StopOrFail()
{
    if (!Stop())
        Fail(kBusBusy);
}

// A data bit is set while SCL is low and read by the slave while SCL is high.
// Slaves stretch the clock only at the first bit of a byte.
void CI2CBus::WriteBit(int bit, int index)
{
    if (bit)
        SdaRelease();
    else
        SdaLow();
    L();
    m_clockInByte = index + 1;
    SclRelease();
    if (index == 0)
        WaitForScl();
    H();
    SclLow();
    L();
    if (index == 8)
        m_clockInByte = 0;
}

// The slave sets the bit while SCL is low; it is read while SCL is high.
int CI2CBus::ReadBit(int index)
{
    L();
    SclLow();
    H();
    m_clockInByte = index + 1;
    SclRelease();
    if (index == 0)
        WaitForScl();
    H();
    const BYTE status = ReadPort(kLptStatus);
    SclLow();
    L();
    if (index == 8)
        m_clockInByte = 0;
    return (status & kStatusSda) ? 1 : 0;
}

// Eight bits, most significant first, then SDA is released for the slave's
// acknowledge on the ninth clock. A missing acknowledge ends the message.
int CI2CBus::SendByte(BYTE value)
{
    for (int index = 0; index < 8; ++index)
        WriteBit((value >> (7 - index)) & 1, index);
    ++m_wireProgress; // a sign of life for anyone waiting for the wire
    H();
    SdaRelease();
    H();
    int nack = ReadBit(8);
    if (!m_checkAck)
        nack = 0;
    if (nack) {
        // The missing acknowledge is the failure; a bus this STOP leaves held
        // is cleared by the next START.
        Stop();
        return kNoAck;
    }
    return 0;
}

BYTE CI2CBus::ReadByte()
{
    unsigned value = 0;
    for (int index = 0; index < 8; ++index)
        value = (value << 1) | static_cast<unsigned>(ReadBit(index));
    ++m_wireProgress; // a sign of life for anyone waiting for the wire
    return static_cast<BYTE>(value);
}

void CI2CBus::SendAck()
{
    WriteBit(0, 8);
    SdaRelease();
}

void CI2CBus::SendNack()
{
    WriteBit(1, 8);
}

// A slave may hold SCL low after the master released it. Wait on the clock
// for at most the stretch time-out; the deadline is taken only once SCL is
// seen low, so a free clock costs one status read. SCL is read once more
// after the deadline has passed: the thread may have been away between the
// last reading and the look at the clock.
void CI2CBus::WaitForScl()
{
    if (ReadPort(kLptStatus) & kStatusScl)
        return;
    {
        const CStretchWait stretching(m_inStretch, m_wireProgress);
        IClock& clock = Ctx().Clock();
        const IClock::time_point deadline = clock.Now() + kClockStretchTimeout;
        bool timedOut = false;
        while (!timedOut && !(ReadPort(kLptStatus) & kStatusScl)) {
            if (clock.Now() >= deadline) {
                if (ReadPort(kLptStatus) & kStatusScl)
                    return;
                timedOut = true;
            }
        }
        if (!timedOut)
            return;
    }
    // The bus is held for every thread from here until the clock is seen
    // free after the user's Continue.
    m_clockHeld = true;
    OnClockStuckLow();
    Fail(kSclStuck);
}

bool CI2CBus::ClockFreeAfterContinue()
{
    std::lock_guard lock(m_wire);
    if (m_noHardware)
        return true;
    const CStretchWait stretching(m_inStretch, m_wireProgress);
    IClock& clock = Ctx().Clock();
    const IClock::time_point deadline = clock.Now() + kClockStretchTimeout;
    while (!(ReadPort(kLptStatus) & kStatusScl)) {
        if (clock.Now() >= deadline)
            return (ReadPort(kLptStatus) & kStatusScl) != 0;
    }
    return true;
}

namespace {
thread_local unsigned t_reportedFailures = 0;
// The stuck-clock notice of this thread's last time-out is the report of
// the transaction that timed out: the caller's report of it is merged.
thread_local bool t_timeOutNoticed = false;
// This thread's last transaction was refused at once on a held bus: its
// failure is the one the held bus's notice tells.
thread_local bool t_refusedAtOnce = false;
// This thread's last transaction failed as the polling worker did not
// pause: the message that said so is the report of it.
thread_local bool t_pauseFailShown = false;
// Per device, on every thread: a window of the device learns whether the
// polling worker met a failure of it too.
std::array<std::atomic<unsigned>, 256> g_reportedFailuresOf{};
// Write messages begun per chip on every thread but the polling worker's.
std::array<std::atomic<unsigned>, 256> g_othersWritesTo{};

// A report's text with more lines told in it.
std::string WithLines(const std::string& text, const std::string& lines)
{
    if (lines.empty())
        return text;
    return text + (text.find("\n\n") == std::string::npos ? "\n\n" : "\n") + lines;
}

// The text of a report, with the line saying where its action stopped.
std::string WithWhere(const std::string& text, int err)
{
    return WithLines(text, CI2CReportRun::ReportLines(err));
}
} // namespace

int CI2CBus::OnClockStuckLow()
{
    // A failure like any other: counted, and shown once in a run.
    ++t_reportedFailures;
    t_timeOutNoticed = true;
    if (CI2CReportRun::Absorbs(false, 0, kSclStuck)) {
        ++m_heldClocks;
        return kReportContinue;
    }
    const std::string text = WithWhere(kClockStuckText, kSclStuck);
    IUiServices& ui = Ctx().Ui();
    if (!ui.IsUiThread()) {
        // Not a thread for windows: the prompt is shown by the user interface
        // and this transaction fails as after Continue. The bus is held for
        // every thread until the user has answered it. The notice stands for
        // the held bus before any thread can learn of it, so an action that
        // meets the held bus tells what it leaves undone in the notice.
        std::shared_ptr<void> shown = CI2CReportRun::HoldShown(false, 0, kSclStuck);
        ++m_heldNotices;
        ++m_heldClocks;
        QueueReport([this, text, shown = std::move(shown)] {
            CHeldNotice held(m_heldNotices, false);
            ShowClockStuckPrompt(WithLines(text, CI2CReportRun::LinesToldWith(shown)));
        });
        return kReportContinue;
    }
    ++m_heldClocks;
    CHeldNotice held(m_heldNotices, true);
    const int result = ShowClockStuckPrompt(text);
    PostQueuedReports();
    return result;
}

int CI2CBus::ShowClockStuckPrompt(const std::string& text)
{
    if (++m_stuckNesting > 1) {
        m_stuckNesting = 0;
        Ctx().Exit().Shutdown(0);
    }
    CNestingExit nesting(m_stuckNesting);
    // Continue: the clock gets one more time-out to come free; still held,
    // the same notice comes again.
    int result = kReportContinue;
    do {
        result = Ctx().Ui().I2CErrorReport(text, false, {});
        if (result == kExitProgram)
            Ctx().Exit().Shutdown(0);
    } while (!ClockFreeAfterContinue());
    m_clockHeld = false;
    return result;
}

// ---------------------------------------------------------- transactions

[[noreturn]] void CI2CBus::Fail(int code)
{
    if (code == kSclStuck || code == kBusBusy)
        CI2CReportRun::NoteBusHeld(); // the action of the run ends here
    SetLastError(code);
    throw CUserException(code);
}

void CI2CBus::SendOrFail(BYTE value, int code)
{
    if (SendByte(value) != 0)
        Fail(code); // SendByte has already put STOP on the bus
}

[[noreturn]] void CI2CBus::Refuse()
{
    t_refusedAtOnce = true;
    Fail(kBusBusy);
}

void CI2CBus::OwnForRun()
{
    std::shared_ptr<void>* owned = CI2CReportRun::GestureKeep();
    if (owned == nullptr || *owned != nullptr)
        return;
    if (PausePoller())
        *owned = std::shared_ptr<void>(nullptr, [this](void*) { ResumePoller(); });
}

template <typename Tried, typename Body>
int CI2CBus::Transaction(bool pausePoller, Tried tried, Body body)
{
    // A move tried over the shadow notes what it sends its own device (a
    // read answered from the shadow) and goes on: nothing of it reaches the
    // wire, the worker, a log, a count or a report.
    if (tried())
        return 0;
    // A page's dry run never reaches the bus: a transaction inside one is
    // refused before the wire, reported to nobody and counted nowhere.
    if (CDryRunScope::RefusesBus())
        throw CDryRunRefusal{};
    // A run whose bus was held has ended: nothing more goes on the wire in
    // it, and the failure is the one already told.
    // A held bus is held for every thread until its notice is answered.
    if (CI2CReportRun::ThreadBusHeld() || m_heldNotices > 0)
        Refuse();
    t_refusedAtOnce = false;
    // A run whose worker did not pause has ended as well.
    FailWhereTheWorkerDidNotPause();
    const unsigned heldBefore = m_heldClocks;
    // A gesture's transactions belong together: no worker pass comes
    // between them. Elsewhere the worker is held for this transaction when
    // the caller asks for it.
    OwnForRun();
    CPauseScope pause(*this, pausePoller);
    std::lock_guard lock(m_wire);
    // The clock was held while this transaction waited for the wire or the
    // worker: its action ends, and the notice is the report of it.
    if (m_heldNotices > 0 || m_heldClocks != heldBefore)
        Refuse();
    if (m_clockHeld) {
        // A held clock nobody was told of yet (its notice stood for another
        // run that has ended): still held, the notice comes again.
        if (!ClockFreeAfterContinue()) {
            OnClockStuckLow();
            Fail(kSclStuck);
        }
        m_clockHeld = false;
    }
    ++m_wireProgress;
    body();
    ++m_wireProgress;
    return 0;
}

void CI2CBus::GetPassCount(BYTE dev, int& count) const
{
    const CConfigTable* config = Ctx().ConfigTable();
    count = config && (config->GetI2CAddress(kFirstDecoderRow) & 0xFF) == dev
                    && config->GetChipNumber(kFirstDecoderRow) == kQuadDecoderChip
                ? 2
                : 1;
}

bool CI2CBus::PreparePageSelect(int passCount, int pass, DWORD& sub, BYTE& data, bool read) const
{
    if (passCount != 2 || pass != 0 || sub == kWriteSelectSub || sub == kReadSelectSub)
        return false;
    sub = read ? kReadSelectSub : kWriteSelectSub;
    data = static_cast<BYTE>(read ? m_readChannelMask.load() : m_writeChannelMask.load());
    return true;
}

// Runs the caller's message once, or on the four-channel decoder first the
// channel select (a write, inside the transaction's own pause) and then the
// message. A caller addressing the select registers itself gets no select.
template <typename Body>
void CI2CBus::ForEachPass(BYTE dev, DWORD sub, bool read, Body body)
{
    int passes = 1;
    GetPassCount(dev, passes);
    for (int pass = 0; pass < passes; ++pass) {
        if (passes == 2 && pass == 0) {
            DWORD selectSub = sub;
            BYTE mask = 0;
            if (PreparePageSelect(passes, pass, selectSub, mask, read)) {
                try {
                    WriteMessage(dev, selectSub, &mask, 1, nullptr);
                } catch (const CUserException& e) {
                    // The select's own byte is none of the caller's: the
                    // failure comes before the caller's first byte.
                    throw CUserException(e.GetCode());
                }
            }
            continue;
        }
        body();
    }
}

// The listener hears of the data bytes the slave acknowledged, also when
// the message fails after some of them: those bytes are in the chip. A write
// of the polling worker's is told to its poller as well, also one whose
// first data byte the chip refused (it may have latched it).
void CI2CBus::WriteMessage(BYTE dev, DWORD sub, const BYTE* data, int count, WORD* written)
{
    int taken = 0;
    bool inData = false;
    CDatasetPoller* poller = m_poller;
    const bool byWorker = poller != nullptr && poller->IsOnWorkerThread();
    if (!byWorker)
        ++g_othersWritesTo[dev];
    const auto tell = [&](bool failed) {
        if (II2CWriteListener* listener = m_writeListener.load(); listener != nullptr && (!failed || taken > 0))
            listener->OnAcknowledgedWrite(dev, sub, taken);
        if (!byWorker || (taken == 0 && !inData))
            return;
        const bool refusedNext = inData && taken < count;
        {
            std::lock_guard lock(m_workerWritesMutex);
            m_workerWrites.push_back(
                {dev, sub, std::vector<BYTE>(data, data + taken), refusedNext, g_othersWritesTo[dev].load()});
        }
        poller->NoteWorkerWrite();
    };
    try {
        Start();
        SendOrFail(dev, kWrDev);
        if (sub != kNoSubAddress)
            SendOrFail(static_cast<BYTE>(sub), kWrSub);
        inData = count > 0;
        for (int i = 0; i < count; ++i) {
            SendOrFail(data[i], kWrData);
            ++taken;
            if (written)
                ++*written;
        }
        StopOrFail();
    } catch (const CUserException& e) {
        tell(true);
        // The refused data byte, or, when the chip took them all and the
        // STOP failed, the message's length: the bytes it took.
        if (e.GetCode() == kWrData || taken > 0)
            throw CUserException(e.GetCode(), taken);
        throw;
    }
    tell(false);
}

void CI2CBus::ReadMessage(BYTE dev, DWORD sub, BYTE* out, int count, bool repeatedStart, WORD* read)
{
    if (sub != kNoSubAddress) {
        Start();
        SendOrFail(dev, kRd1Dev);
        SendOrFail(static_cast<BYTE>(sub), kRd1Sub);
        if (!repeatedStart)
            StopOrFail();
    }
    Start();
    SendOrFail(static_cast<BYTE>(dev + 1), kRd2Dev);
    for (int i = 0; i < count; ++i) {
        out[i] = ReadByte();
        if (read)
            ++*read;
        if (i + 1 < count)
            SendAck();
        else
            SendNack();
    }
    StopOrFail();
}

namespace {
// One transaction of a byte-by-byte run: its failure names the byte of the
// run it was for.
template <typename Body>
void ByteOfRun(int index, Body body)
{
    try {
        body();
    } catch (const CUserException& e) {
        throw CUserException(e.GetCode(), index + e.GetByteIndex());
    }
}

// The next sub-address of a byte-by-byte run. "No sub-address" stays so: it
// must not turn into sub-address 0.
DWORD NextSub(DWORD sub, bool increment)
{
    return increment && sub != CI2CBus::kNoSubAddress ? sub + 1 : sub;
}
} // namespace

int CI2CBus::WriteReg(BYTE dev, DWORD sub, BYTE data, bool pausePoller)
{
    return Transaction(
        pausePoller, [&] { return CDryRunScope::RecordsWrite(dev, sub, &data, 1, true); },
        [&] { ForEachPass(dev, sub, false, [&] { WriteMessage(dev, sub, &data, 1, nullptr); }); });
}

int CI2CBus::WriteBlock(BYTE dev, DWORD sub, const BYTE* data, int count, bool burst, bool pausePoller,
                        bool incrementSub)
{
    count = count < 0 ? 0 : count;
    const auto tried = [&] { return CDryRunScope::RecordsWrite(dev, sub, data, count, burst || incrementSub); };
    return Transaction(pausePoller, tried, [&] {
        if (burst) {
            ForEachPass(dev, sub, false, [&] { WriteMessage(dev, sub, data, count, nullptr); });
            return;
        }
        DWORD at = sub;
        for (int i = 0; i < count; ++i, at = NextSub(at, incrementSub))
            ByteOfRun(i, [&] { WriteReg(dev, at, data[i], false); });
    });
}

int CI2CBus::WriteBlockCounted(BYTE dev, DWORD sub, const BYTE* data, int count, bool burst, WORD* written,
                               bool pausePoller)
{
    *written = 0;
    count = count < 0 ? 0 : count;
    const DWORD first = sub & 0xFF; // the counted forms always send a sub-address byte
    const auto tried = [&] {
        if (!CDryRunScope::RecordsWrite(dev, first, data, count, true))
            return false;
        *written = static_cast<WORD>(count);
        return true;
    };
    return Transaction(pausePoller, tried, [&] {
        if (burst) {
            ForEachPass(dev, first, false, [&] { WriteMessage(dev, first, data, count, written); });
            return;
        }
        for (int i = 0; i < count; ++i) {
            ByteOfRun(i, [&] { WriteReg(dev, (first + i) & 0xFF, data[i], false); });
            ++*written;
        }
    });
}

int CI2CBus::ReadReg(BYTE dev, DWORD sub, BYTE* out, bool pausePoller, bool repeatedStart)
{
    return Transaction(pausePoller, [&] { return CDryRunScope::RecordsRead(dev, sub, out, 1, true); }, [&] {
        ForEachPass(dev, sub, true, [&] {
            BYTE value = 0;
            ReadMessage(dev, sub, &value, 1, repeatedStart, nullptr);
            *out = value; // untouched when the read failed
        });
    });
}

int CI2CBus::ReadBlock(BYTE dev, DWORD sub, BYTE* out, int count, bool burst, bool pausePoller, bool incrementSub,
                       bool repeatedStart)
{
    if (count <= 0)
        return 0; // nothing to read: no buffer touched, nothing on the bus
    const auto tried = [&] { return CDryRunScope::RecordsRead(dev, sub, out, count, burst || incrementSub); };
    return Transaction(pausePoller, tried, [&] {
        if (burst) {
            ForEachPass(dev, sub, true, [&] { ReadMessage(dev, sub, out, count, repeatedStart, nullptr); });
            return;
        }
        DWORD at = sub;
        for (int i = 0; i < count; ++i, at = NextSub(at, incrementSub))
            ByteOfRun(i, [&] { ReadReg(dev, at, &out[i], false, repeatedStart); });
    });
}

int CI2CBus::ReadBlockCounted(BYTE dev, DWORD sub, BYTE* out, int count, bool burst, WORD* read, bool pausePoller,
                              bool repeatedStart)
{
    *read = 0;
    if (count <= 0)
        return 0;
    const DWORD first = sub & 0xFF;
    const auto tried = [&] {
        if (!CDryRunScope::RecordsRead(dev, first, out, count, true))
            return false;
        *read = static_cast<WORD>(count);
        return true;
    };
    return Transaction(pausePoller, tried, [&] {
        if (burst) {
            ForEachPass(dev, first, true, [&] { ReadMessage(dev, first, out, count, repeatedStart, read); });
            return;
        }
        for (int i = 0; i < count; ++i) {
            ByteOfRun(i, [&] { ReadReg(dev, (first + i) & 0xFF, &out[i], false, repeatedStart); });
            ++*read;
        }
    });
}

// ------------------------------------------------------ pause handshake

void CI2CBus::FailWhereTheWorkerDidNotPause()
{
    // No second wait: the message already shown is the report of the rest
    // of the run.
    if (CI2CReportRun::ThreadPauseFailed()) {
        t_pauseFailShown = true;
        Fail(kPauseFailed);
    }
}

bool CI2CBus::PausePoller()
{
    CDatasetPoller* poller = m_poller;
    if (!poller || !poller->IsRunning() || poller->IsOnWorkerThread())
        return false; // a worker never waits for itself
    FailWhereTheWorkerDidNotPause();
    {
        // Held at every pause, not only the first: a gesture that owns the
        // bus may see the poller replaced (a new configuration) meanwhile.
        std::lock_guard lock(m_pauseMutex);
        ++m_pauseDepth;
        poller->HoldPolling(true);
    }
    // A worker on the wire (each byte it sends or receives), or waiting on
    // a clock a slave stretches (whose time-out comes first), is a worker
    // that will pause: it is given up on only once kPauseTimeout has gone by
    // since this thread last saw it live. This thread may be away for a
    // while between any two of its steps (the system busy): the time it
    // counts is always from a reading of the clock taken after the sign of
    // life it last saw, and the worker's progress is looked at after the
    // clock is read, so that time it was not watched is never counted
    // against the worker, and a sign of life it finds is never passed over.
    IClock& clock = Ctx().Clock();
    const unsigned heldClocks = m_heldClocks;
    unsigned progress = m_wireProgress;
    IClock::time_point lastLife = clock.Now();
    while (!poller->IsPollingIdle() && poller->IsRunning()) {
        // The worker met a held clock (or a busy bus) meanwhile: the bus is
        // held for every thread, so the transaction that waits here fails at
        // once, its failure told by that notice.
        if (m_heldNotices > 0 || m_heldClocks != heldClocks) {
            ResumePoller();
            Refuse();
        }
        // The stretch first: a stretch ends by counting its progress before
        // it lowers its flag, so one that ended meanwhile is seen either way.
        const IClock::time_point now = clock.Now();
        const bool inStretch = m_inStretch;
        const unsigned seen = m_wireProgress;
        if (inStretch || seen != progress) {
            progress = seen;
            lastLife = clock.Now();
        } else if (now - lastLife >= kPauseTimeout) {
            ResumePoller();
            Ctx().Ui().MessageBox("CI2CBus::PausePoller()->The polling worker did not pause within 3000 ms.",
                                  MsgIcon::Stop);
            t_pauseFailShown = true;
            CI2CReportRun::NotePauseFailed();
            Fail(kPauseFailed);
        }
        std::this_thread::yield();
    }
    return true;
}

void CI2CBus::ResumePoller()
{
    // Counted down also when the poller held has gone meanwhile.
    CDatasetPoller* poller = m_poller;
    if (poller != nullptr && poller->IsOnWorkerThread())
        return;
    std::lock_guard lock(m_pauseMutex);
    if (m_pauseDepth > 0 && --m_pauseDepth == 0 && poller != nullptr)
        poller->HoldPolling(false);
}

std::vector<CWorkerWrite> CI2CBus::TakeWorkerWrites()
{
    std::lock_guard lock(m_workerWritesMutex);
    return std::exchange(m_workerWrites, {});
}

// --------------------------------------------------------- error reports

void CI2CBus::GetErrorText(std::string& out, BYTE, DWORD, int err, bool shortForm)
{
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == err) {
            out = shortForm ? entry.shortText : entry.longText;
            return;
        }
    }
    out = shortForm ? "UNKNOWN" : "UNKNOWN ERROR";
}

unsigned CI2CBus::GetReportedFailures()
{
    return t_reportedFailures;
}

unsigned CI2CBus::GetReportedFailures(BYTE dev)
{
    return g_reportedFailuresOf[dev];
}

unsigned CI2CBus::GetOthersWritesTo(BYTE dev)
{
    return g_othersWritesTo[dev];
}

int CI2CBus::ReportError(bool isWrite, BYTE dev, DWORD sub, BYTE data, int err)
{
    ++t_reportedFailures;
    ++g_reportedFailuresOf[dev];
    if (err == kSclStuck && std::exchange(t_timeOutNoticed, false))
        return kReportContinue; // the stuck-clock notice was its report
    if (err == kBusBusy && std::exchange(t_refusedAtOnce, false)) {
        // Refused on a held bus: its notice is the report.
        CI2CReportRun::Count(isWrite, dev, err);
        return kReportContinue;
    }
    if (err == kPauseFailed && std::exchange(t_pauseFailShown, false)) {
        // The message that the worker did not pause is the report.
        CI2CReportRun::Count(isWrite, dev, err);
        return kReportContinue;
    }
    if (m_reportErrors && err < 0 && CI2CReportRun::Absorbs(isWrite, dev, err))
        return kReportContinue; // shown once in this run already
    const bool held = err == kSclStuck || err == kBusBusy;
    const std::string where = CI2CReportRun::ReportLines(err);
    IUiServices& ui = Ctx().Ui();
    if (!ui.IsUiThread()) {
        // Shown by the user interface; this thread goes on at once.
        if (m_reportErrors && err < 0) {
            if (held)
                ++m_heldNotices;
            QueueReport([=, this, shown = CI2CReportRun::HoldShown(isWrite, dev, err)] {
                CHeldNotice notice(m_heldNotices, false, held);
                // Shown inside a gesture: the gesture's report of the device.
                CI2CReportRun::StandsInRun(isWrite, dev, err);
                const std::string told = CI2CReportRun::LinesToldWith(shown);
                ShowErrorReport(isWrite, dev, sub, data, err,
                                where.empty() || told.empty() ? where + told : where + "\n" + told);
            });
        }
        return 0;
    }
    CHeldNotice notice(m_heldNotices, held && m_reportErrors && err < 0);
    const int result = ShowErrorReport(isWrite, dev, sub, data, err, where);
    PostQueuedReports();
    return result;
}

void CI2CBus::QueueReport(std::function<void()> show)
{
    {
        std::lock_guard lock(m_queueMutex);
        m_queuedReports.push_back(std::move(show));
        ++m_unanswered;
    }
    Ctx().Ui().PostToUiThread([this] { ShowQueuedReports(); });
}

void CI2CBus::PostQueuedReports()
{
    std::lock_guard lock(m_queueMutex);
    if (!m_queuedReports.empty())
        Ctx().Ui().PostToUiThread([this] { ShowQueuedReports(); });
}

// On the user-interface thread: the queued reports one after another. While
// a report or prompt is open (its dialog runs the event loop that brought
// us here) nothing is shown; the one open posts this again as it closes.
void CI2CBus::ShowQueuedReports()
{
    if (m_showingQueued || m_reportNesting > 0 || m_stuckNesting > 0)
        return;
    m_showingQueued = true;
    for (;;) {
        std::function<void()> show;
        {
            std::lock_guard lock(m_queueMutex);
            if (m_queuedReports.empty())
                break;
            show = std::move(m_queuedReports.front());
            m_queuedReports.pop_front();
        }
        try {
            show();
        } catch (...) {
            // Exit Program ends the system on its way through here.
            --m_unanswered;
            m_showingQueued = false;
            throw;
        }
        --m_unanswered; // answered: the thread that raised it may go on
    }
    m_showingQueued = false;
}

int CI2CBus::ShowErrorReport(bool isWrite, BYTE dev, DWORD sub, BYTE data, int err, const std::string& where)
{
    if (++m_reportNesting > 1) {
        // A report asked for while one is open: the system ends.
        m_reportNesting = 0;
        Ctx().Exit().Shutdown(0);
    }
    CNestingExit nesting(m_reportNesting);
    if (!m_reportErrors || err >= 0)
        return 0;

    char head[96];
    if (isWrite)
        std::snprintf(head, sizeof head, "Write, Dev=0x%2.2X, Addr=0x%2.2X, Data=0x%2.2X - ", dev, sub, data);
    else
        std::snprintf(head, sizeof head, "Read,  Dev=0x%2.2X, Addr=0x%2.2X, Data=??\t - ", dev, sub);
    std::string errorText;
    GetErrorText(errorText, dev, sub, err, false);

    std::string text = head + errorText;
    if (!where.empty())
        text += "\n\n" + where;
    const int result = Ctx().Ui().I2CErrorReport(text, true, [this] {
        SetCheckAck(false);
        SetReportErrors(false);
    });
    if (result == kExitProgram)
        Ctx().Exit().Shutdown(0);
    return result;
}
