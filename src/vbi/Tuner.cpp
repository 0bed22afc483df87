/*
 * Tunes a two-chip TV tuner over I2C and finds receivable channels with a state machine that
 * advances one step per RunScanStep call. An operation is set up by BeginOperation, then goes
 * through kTune (build and send the messages), kCheckLock (poll the PLL) and kReadAfc (accept the
 * channel, retune it or give it up) until EndOperation tells the view. Skip and cancel requests
 * are flags that take effect at the start of a later step. The divider and active tables, the
 * current channel and both message buffers are shared by the operations, and BeginOperation does
 * not test whether one is already running.
 */
#include "vbi/Tuner.h"

#include "i2c/I2CBus.h"
#include "i2c/RefusedByte.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/UserException.h"
#include "res/ViewMessages.h"
#include "vbi/TunerDlg.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// A missing bus throws std::logic_error, which the CUserException handlers in this file do not
// catch, so it is not treated as a failed transfer.
CI2CBus& Bus()
{
    CI2CBus* bus = Ctx().Bus();
    if (!bus)
        throw std::logic_error("CTuner->No I2C bus.");
    return *bus;
}

// Puts the bus's acknowledge and report settings back when it leaves.
class CBusSettingsScope {
public:
    explicit CBusSettingsScope(CI2CBus& bus)
        : m_bus(bus), m_checkAck(bus.GetCheckAck()), m_reportErrors(bus.GetReportErrors())
    {
    }
    ~CBusSettingsScope()
    {
        // Runs on each way out of Probe, including the return from its catch handler.
        m_bus.SetCheckAck(m_checkAck);
        m_bus.SetReportErrors(m_reportErrors);
    }
    // A copy would write the saved settings back a second time, at a later moment.
    CBusSettingsScope(const CBusSettingsScope&) = delete;
    CBusSettingsScope& operator=(const CBusSettingsScope&) = delete;

private:
    CI2CBus& m_bus;
    bool m_checkAck;
    bool m_reportErrors;
};

// The code of a transfer that failed, never 0.
int FailureCode(const CUserException& e)
{
    // Callers take 0 for success, so a failure without a code of its own falls back to the bus's
    // last error and then to a fixed code.
    if (e.GetCode() != 0)
        return e.GetCode();
    const int last = Bus().GetLastError();
    return last != 0 ? last : CI2CBus::kWrDev;
}

} // namespace

// The tables are sized from n and not from m_count, because m_count is declared after the vectors
// and would still be uninitialised here. Channel numbers index the tables directly, so valid ones
// run from 0 to n - 1.
CTuner::CTuner(int n) : m_defaultDividers(n, 0), m_currentDividers(n, 0), m_active(n, 0), m_count(n) {}

CTuner::~CTuner() = default;

// Expects at least m_count dividers, which are copied, and a last channel below m_count, because
// the channel searches index the tables without a check of their own.
void CTuner::SetUp(int first, int last, const int* dividers, CTunerDlg* owner, double ifMHz)
{
    m_firstChannel = first;
    m_lastChannel = last;
    m_scanFirst = first;
    m_scanLast = last;
    m_currentChannel = -1;
    m_defaultDividers.assign(dividers, dividers + m_count);
    // Both tables start equal. Fine tuning later moves only the current one, and DropChannel
    // copies the default back.
    m_currentDividers = m_defaultDividers;
    m_owner = owner;
    m_ifFrequency = ifMHz;
}

// ---------------------------------------------------------------- virtual operations

BYTE CTuner::GetBand(double)
{
    return 0;
}

void CTuner::TuneChannel(int) {}

void CTuner::RefreshChannelList() {}

void CTuner::FillAddList() {}

int CTuner::FindChannel(const char*)
{
    return 0;
}

void CTuner::GetChannelName(int, std::string*) {}

// Example with an IF of 45.75 MHz: an RF of 55.25 MHz has the divider (55.25 + 45.75) x 16 = 1616
// = 0x0650, so the message starts with 0x06 0x50. Fifteen bits hold dividers up to 32767. The
// channel must be a valid table index.
void CTuner::BuildMessages(int channel, const std::array<BYTE, kIfMessageSize>& ifBytes)
{
    const int divider = m_currentDividers[channel];
    // The PLL's first byte has room for bits 14:8 only.
    m_pllMessage[0] = static_cast<BYTE>((divider >> 8) & 0x7F);
    m_pllMessage[1] = static_cast<BYTE>(divider & 0xFF);
    m_pllMessage[2] = kPllControlByte;
    // The divider covers RF plus IF, so the IF is taken off again before the band is chosen: 1616
    // / 16 - 45.75 = 55.25. GetBand is virtual, which leaves the band limits to the concrete
    // tuner.
    m_pllMessage[3] = GetBand(divider / 16.0 - m_ifFrequency);
    m_pllMessage[4] = kPllLastByte;
    m_ifMessage = ifBytes;
}

void CTuner::ListActiveChannels()
{
    if (m_owner)
        m_owner->FillChannelCombo(m_firstChannel, m_lastChannel, m_currentChannel, m_active.data());
}

void CTuner::ShowScanProgress(std::string text)
{
    // Kept even without an owner or with its window closed, so that InitForTuner can show the text
    // when the window opens.
    m_scanProgress = std::move(text);
    if (m_owner)
        m_owner->ShowScanProgress(m_scanProgress);
}

std::string CTuner::ChannelText(int channel)
{
    // The name stays empty for a channel outside the table, and also when GetChannelName writes
    // nothing, as the base version does. In both cases the number is used.
    std::string name;
    if (channel >= 0 && channel < m_count)
        GetChannelName(channel, &name);
    return name.empty() ? std::to_string(channel) : name;
}

// Counts the active flags instead of keeping a counter. This works because StartScan clears the
// flags of the whole range first, so a flag set during the scan belongs to a channel it has found.
std::string CTuner::FoundText() const
{
    int found = 0;
    for (int channel = m_scanFirst; channel <= m_scanLast && channel < m_count; ++channel)
        found += m_active[channel] != 0 ? 1 : 0;
    return std::to_string(found) + (found == 1 ? " channel found" : " channels found");
}

void CTuner::OfferNames(const std::string* names, int count)
{
    if (m_owner)
        m_owner->FillAddCombo(names, count);
}

// ---------------------------------------------------------------- messages and status

void CTuner::SetMessageByte(int which, int index, BYTE value)
{
    // The at() calls throw std::out_of_range for an index beyond 0 to 4 (PLL) or 0 to 2 (IF
    // demodulator).
    if (which == kPll)
        m_pllMessage.at(index) = value;
    else
        m_ifMessage.at(index) = value;
}

BYTE CTuner::GetMessageByte(int which, int index) const
{
    return which == kPll ? m_pllMessage.at(index) : m_ifMessage.at(index);
}

// The index is ignored, since one status byte is kept per device.
BYTE CTuner::GetStatusByte(int which, int) const
{
    return which == kPll ? m_pllStatus : m_ifStatus;
}

// Codes 0 to 7 run from -12.5 down to -187.5 kHz, and codes 8 to 15 from +187.5 back to +12.5.
// Code 2 gives -62.5 and code 13 gives (15 - 13) x 25 + 12.5 = +62.5, the two edges of
// IsAfcInWindow.
double CTuner::AfcOffsetKHz(int code)
{
    return code < 8 ? -25.0 * code - 12.5 : (15 - code) * 25.0 + 12.5;
}

// ---------------------------------------------------------------- channel list

int CTuner::NextActiveChannel() const
{
    // With no current channel (-1) the search would start at 0. The max moves it up to the first
    // channel of the range.
    for (int channel = std::max(m_currentChannel + 1, m_firstChannel); channel <= m_lastChannel; ++channel)
        if (m_active[channel])
            return channel;
    return -1;
}

int CTuner::PrevActiveChannel() const
{
    // With no current channel the search starts at -2, below a range that begins at 0 or higher,
    // and the result is -1.
    for (int channel = std::min(m_currentChannel - 1, m_lastChannel); channel >= m_firstChannel; --channel)
        if (m_active[channel])
            return channel;
    return -1;
}

int CTuner::FirstActiveChannel() const
{
    for (int channel = m_firstChannel; channel <= m_lastChannel; ++channel)
        if (m_active[channel])
            return channel;
    return -1;
}

int CTuner::RemoveCurrentChannel(int first, int last)
{
    if (m_currentChannel < 0)
        return -1;
    // m_currentChannel still holds the dropped channel while the neighbours are searched, because
    // both searches start from it. With 5, 7 and 9 active, removing 7 makes 5 current, and
    // removing 5 after that makes 9 current.
    DropChannel(m_currentChannel);
    int channel = PrevActiveChannel();
    if (channel < 0)
        channel = NextActiveChannel();
    m_currentChannel = channel;
    if (m_owner)
        m_owner->FillChannelCombo(first, last, m_currentChannel, m_active.data());
    return m_currentChannel;
}

void CTuner::RemoveAllChannels(int first, int last)
{
    if (m_currentChannel < 0)
        return;
    m_currentChannel = -1;
    std::fill(m_active.begin(), m_active.end(), 0);
    m_currentDividers = m_defaultDividers;
    if (m_owner)
        m_owner->FillChannelCombo(first, last, m_currentChannel, m_active.data());
}

void CTuner::DropChannel(int channel)
{
    // Callers pass the current channel without testing it, and -1 must do nothing here.
    if (channel < 0 || channel >= m_count)
        return;
    m_active[channel] = 0;
    m_currentDividers[channel] = m_defaultDividers[channel];
}

// ---------------------------------------------------------------- hardware

void CTuner::ReadPllStatus()
{
    // Noted before the bus is touched: a failed read leaves by exception, and ReportFailure then
    // describes the transfer from this record.
    m_lastTransfer = {false, m_pllAddress, CI2CBus::kNoSubAddress, 0};
    BYTE status = 0;
    Bus().ReadBlock(m_pllAddress, CI2CBus::kNoSubAddress, &status, 1, true, true, false, true);
    // Reached only after a successful read, so a failed one leaves the previous status in place.
    m_pllStatus = status;
}

void CTuner::ReadIfStatus()
{
    m_lastTransfer = {false, m_ifAddress, CI2CBus::kNoSubAddress, 0};
    BYTE status = 0;
    Bus().ReadBlock(m_ifAddress, CI2CBus::kNoSubAddress, &status, 1, true, true, false, true);
    m_ifStatus = status;
}

// Turns the exception of a failed write into a return code, unlike the status reads, which let it
// pass to RunScanStep or to the window's Transfer.
int CTuner::WritePll()
{
    m_lastTransfer = {true, m_pllAddress, CI2CBus::kNoSubAddress, m_pllMessage[0]};
    try {
        Bus().WriteBlock(m_pllAddress, CI2CBus::kNoSubAddress, m_pllMessage.data(), kPllMessageSize, true, true,
                         false);
    } catch (const CUserException& e) {
        // The record made above names the first byte of the message. It is replaced by the byte
        // that RefusedByteOf works out from the exception.
        const CRefusedByte refused =
            RefusedByteOf(e, CI2CBus::kNoSubAddress, m_pllMessage.data(), kPllMessageSize, false);
        m_lastTransfer.data = refused.data;
        return FailureCode(e);
    }
    return 0;
}

int CTuner::WriteIf()
{
    m_lastTransfer = {true, m_ifAddress, kIfSubAddress, m_ifMessage[0]};
    try {
        Bus().WriteBlock(m_ifAddress, kIfSubAddress, m_ifMessage.data(), kIfMessageSize, true, true, true);
    } catch (const CUserException& e) {
        const CRefusedByte refused = RefusedByteOf(e, kIfSubAddress, m_ifMessage.data(), kIfMessageSize, true);
        // This message carries a sub-address, so the record needs the refused byte's sub-address
        // as well as its value.
        m_lastTransfer.sub = refused.sub;
        m_lastTransfer.data = refused.data;
        return FailureCode(e);
    }
    return 0;
}

int CTuner::SendChannel(int channel)
{
    // TuneChannel overwrites both buffers before anything is sent. The copies are put back when
    // the PLL write fails, because the window computes the displayed frequency from these bytes.
    const auto pll = m_pllMessage;
    const auto ifBytes = m_ifMessage;
    TuneChannel(channel);
    if (const int code = WritePll(); code != 0) {
        m_pllMessage = pll;
        m_ifMessage = ifBytes;
        // kWrDev is handled as a message of which the module took nothing, so the record of the
        // last tuned channel still holds. After another code the position is unknown.
        if (code != CI2CBus::kWrDev)
            m_tunedChannel = -1; // the module may hold part of the message
        return code;
    }
    // Recorded before the IF write, because the PLL has moved by then. If WriteIf fails, its code
    // is returned, but the new channel counts as tuned and the new messages stay.
    m_pllTaken = true;
    m_tunedChannel = channel;
    m_tunedDivider = m_currentDividers[channel];
    return WriteIf();
}

int CTuner::TunedChannelInList() const
{
    const int channel = m_tunedChannel;
    // The divider must match too, because a failed scan may have given the channel its old divider
    // back. A module left at 1620 while the list says 1616 is not on the listed frequency, and the
    // result is -1.
    if (channel < 0 || channel >= m_count || !m_active[channel] || m_currentDividers[channel] != m_tunedDivider)
        return -1;
    return channel;
}

int CTuner::Probe()
{
    CI2CBus& bus = Bus();
    CBusSettingsScope restore(bus);
    // With acknowledge checking on, a missing device shows up as an exception. Reports are off
    // because an absent module is an ordinary answer here. m_lastTransfer is not touched, so a
    // later ReportFailure still describes the transfer before the probe.
    bus.SetCheckAck(true);
    bus.SetReportErrors(false);
    BYTE status = 0;
    try {
        bus.ReadBlock(m_ifAddress, CI2CBus::kNoSubAddress, &status, 1, true, true, false, true);
    } catch (const CUserException&) {
        return 0;
    }
    return 1;
}

void CTuner::ReportFailure(int code)
{
    CI2CBus& bus = Bus();
    bus.ReportError(m_lastTransfer.isWrite, m_lastTransfer.dev, m_lastTransfer.sub, m_lastTransfer.data,
                    code != 0 ? code : bus.GetLastError());
}

// ---------------------------------------------------------------- operations

void CTuner::BeginOperation(Operation operation, int first, int last, int channel, int fineTune)
{
    // Must be read before m_currentChannel is overwritten below. EndOperation goes back to it when
    // the new channel was not added or not tuned.
    m_channelBefore = m_currentChannel;
    m_operation = operation;
    m_scanFirst = first;
    m_scanLast = last;
    m_currentChannel = channel;
    m_fineTune = fineTune;
    m_retuneBudget = kRetuneBudget;
    // Requests left from an earlier operation would otherwise end or skip this one at its first
    // step.
    m_skipRequest = 0;
    m_cancelRequest = 0;
    m_endedOnFailure = false;
    m_pllTaken = false;
}

void CTuner::StartScan()
{
    BeginOperation(Operation::Scan, m_firstChannel, m_lastChannel, m_firstChannel, 1);
    // Both snapshots must be taken before the loop below clears the range.
    // KeepChannelsOfAFailedScan restores from them.
    m_activeBefore = m_active;
    m_dividersBefore = m_currentDividers;
    for (int channel = m_scanFirst; channel <= m_scanLast; ++channel)
        DropChannel(channel);
    if (m_owner) {
        m_owner->SetBusy(true);
        m_owner->EnableCancel(true);
        m_owner->EnableSkip(true);
    }
    // Set at the start, not at the end. Until ScanFinished clears it, it tells the window that the
    // operation is a scan and not an Add or a Tune.
    m_scanDone = 1;
    m_scanState = kTune;
    // The state is set before the wake-up, because a step that finds kIdle does nothing.
    if (m_owner)
        m_owner->WakeIdle();
}

void CTuner::AddChannel(int channel)
{
    BeginOperation(Operation::Add, channel, channel, channel, 1);
    if (m_owner) {
        m_owner->SetBusy(true);
        m_owner->EnableCancel(true);
        m_owner->EnableSkip(false);
    }
    // Fine tuning starts from the default divider, even if the channel was fine tuned before.
    if (channel >= 0 && channel < m_count)
        m_currentDividers[channel] = m_defaultDividers[channel];
    m_scanState = kTune;
    if (m_owner)
        m_owner->WakeIdle();
}

void CTuner::TuneOneChannel(int channel)
{
    // A fine-tune value of 0 makes ScanReadLocked accept the channel whatever its AFC says and
    // keep its divider. A channel of -1 is allowed: the first step then ends the operation without
    // sending anything.
    BeginOperation(Operation::Tune, channel, channel, channel, 0);
    if (m_owner) {
        m_owner->SetBusy(true);
        m_owner->EnableCancel(true);
        m_owner->EnableSkip(false);
    }
    m_scanState = kTune;
    if (m_owner)
        m_owner->WakeIdle();
}

void CTuner::AbortOperation()
{
    if (m_scanState == kIdle)
        return;
    // A Tune works on a channel the user already keeps, so only the channel of a scan or an Add is
    // given up.
    if (m_operation != Operation::Tune)
        DropChannel(m_currentChannel);
    EndOperation();
}

void CTuner::KeepChannelsOfAFailedScan()
{
    // Example: a scan of 1 to 99 that fails at channel 12 keeps its results for 1 to 11 and
    // restores 12 to 99 from the snapshots.
    const int from = std::max(m_currentChannel, m_scanFirst);
    for (int channel = from; channel <= m_scanLast && channel < m_count; ++channel) {
        m_active[channel] = m_activeBefore[channel];
        m_currentDividers[channel] = m_dividersBefore[channel];
    }
}

void CTuner::EndOperation()
{
    if (m_operation == Operation::Scan) {
        // How the scan ended, told before a failed one gives its channels
        // back: what it found up to the failure.
        const std::string found = FoundText();
        if (m_endedOnFailure)
            ShowScanProgress("Scan stopped at channel " + ChannelText(m_currentChannel) + " by an I2C failure: " +
                             found);
        else if (m_currentChannel >= 0)
            ShowScanProgress("Scan cancelled at channel " + ChannelText(m_currentChannel) + ": " + found);
        else
            ShowScanProgress("Scan done: " + found);
    }
    if (m_endedOnFailure) {
        // The tables are restored before TunedChannelInList runs, because it compares the module's
        // divider with them.
        if (m_operation == Operation::Scan)
            KeepChannelsOfAFailedScan();
        // Current is only the channel the module is tuned to.
        m_currentChannel = TunedChannelInList();
        ListActiveChannels();
        m_operation = Operation::None;
        m_scanState = kIdle;
        if (m_owner)
            m_owner->SendToView(WM_USER_TUNER_SCAN);
        return;
    }
    // An Add counts as done only once ScanReadLocked has set the active flag.
    const bool notAdded = m_operation == Operation::Add && (m_currentChannel < 0 || !m_active[m_currentChannel]);
    // A Tune of the channel that was already current has nothing to go back to, hence the last
    // condition.
    const bool notTuned = m_operation == Operation::Tune && !m_pllTaken && m_currentChannel != m_channelBefore;
    if (notAdded || notTuned) {
        // The channel was not added, or the module never took it: the
        // channel that was current before stays current, while it is still
        // in the list.
        const int before = m_channelBefore;
        m_currentChannel = before >= 0 && before < m_count && m_active[before] ? before : -1;
        ListActiveChannels();
    }
    // Cleared before the view is told: its handler may start the next operation through
    // ScanFinished, and clearing afterwards could wipe that one out.
    m_operation = Operation::None;
    m_scanState = kIdle;
    if (m_owner)
        m_owner->SendToView(WM_USER_TUNER_SCAN);
}

void CTuner::FinishChannel()
{
    if (m_operation != Operation::Scan) {
        EndOperation();
        return;
    }
    ++m_currentChannel;
    // Each channel of a scan gets the full number of retunes.
    m_retuneBudget = kRetuneBudget;
    if (m_currentChannel > m_scanLast) {
        // Past the range: no channel is current until the scan's end makes
        // the first one found current.
        m_currentChannel = -1;
        EndOperation();
        return;
    }
    m_scanState = kTune;
}

bool CTuner::HandleRequests()
{
    // Cancel is looked at first, so it wins when both requests are set.
    if (m_cancelRequest) {
        m_cancelRequest = 0;
        // A known channel that was only being tuned again stays as it was.
        if (m_operation != Operation::Tune)
            DropChannel(m_currentChannel);
        EndOperation();
        return true;
    }
    if (m_skipRequest) {
        m_skipRequest = 0;
        // Outside a scan there is no next channel. The request is dropped and the step goes on as
        // usual.
        if (m_operation != Operation::Scan || m_currentChannel < 0)
            return false;
        DropChannel(m_currentChannel);
        FinishChannel();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the scan's steps

void CTuner::RunScanStep()
{
    if (m_scanState == kIdle)
        return;
    // Failed reads arrive here as exceptions, while failed writes come back as codes to
    // ScanTuneChannel. Both end in FailOperation.
    try {
        if (HandleRequests())
            return;
        switch (m_scanState) {
        case kTune: ScanTuneChannel(); break;
        case kCheckLock: ScanCheckLock(); break;
        case kReadAfc: ScanReadLocked(); break;
        default: break;
        }
    } catch (const CUserException& e) {
        FailOperation(FailureCode(e));
    }
}

void CTuner::FailOperation(int code)
{
    // Reported before the operation ends, because the end may start new transfers that overwrite
    // the record. The flag must be set before EndOperation, which chooses its path by it.
    ReportFailure(code);
    m_endedOnFailure = true;
    EndOperation();
}

void CTuner::ScanTuneChannel()
{
    // Reached when TuneOneChannel was given -1, for instance after the last channel was removed.
    if (m_currentChannel < 0) {
        if (m_owner)
            m_owner->ShowChannelActive(false);
        EndOperation();
        return;
    }
    if (m_operation == Operation::Scan)
        ShowScanProgress("Scanning channel " + ChannelText(m_currentChannel) + " (" +
                         std::to_string(m_currentChannel - m_scanFirst + 1) + " of " +
                         std::to_string(m_scanLast - m_scanFirst + 1) + "): " + FoundText());
    if (const int code = SendChannel(m_currentChannel); code != 0) {
        FailOperation(code);
        return;
    }
    if (m_owner)
        m_owner->ShowChannelActive(m_active[m_currentChannel] != 0);
    m_scanState = kCheckLock;
}

void CTuner::ScanCheckLock()
{
    if (m_currentChannel < 0) {
        if (m_owner) {
            m_owner->ShowTunerLocked(false);
            m_owner->ShowAgcOn(false);
        }
        EndOperation();
        return;
    }
    ReadPllStatus();
    if (m_owner) {
        m_owner->ShowTunerLocked((m_pllStatus & kPllLocked) != 0);
        m_owner->ShowAgcOn((m_pllStatus & kAgcActive) != 0);
    }
    // Without lock the state stays at kCheckLock and the next step reads the PLL again. No tries
    // are counted, so the step repeats until the PLL locks, a request is honoured, the operation
    // is aborted or a read fails.
    if (m_pllStatus & kPllLocked)
        m_scanState = kReadAfc;
}

void CTuner::ScanReadLocked()
{
    if (m_currentChannel < 0) {
        EndOperation();
        return;
    }
    const int channel = m_currentChannel;
    WaitForAfc();
    ReadIfStatus();
    const int code = AfcCode(m_ifStatus);
    const bool locked = (m_ifStatus & kIfLocked) != 0;
    if (m_owner) {
        m_owner->ShowIfOffset(AfcOffsetKHz(code));
        m_owner->ShowRfFrequency(m_currentDividers[channel] / 16.0 - m_ifFrequency);
    }
    // Codes 0 to 2 and 13 to 15 pass, but only together with the IF lock bit. The window test
    // alone would accept code 0 from an unlocked demodulator.
    if ((IsAfcInWindow(code) && locked) || m_fineTune == 0) {
        m_active[channel] = 1;
        if (m_owner)
            m_owner->ShowChannelActive(true);
        // The list is refilled before FinishChannel, which moves the current channel on during a
        // scan.
        ListActiveChannels();
        FinishChannel();
        return;
    }
    if (m_retuneBudget > 0) {
        // The next try lies a step higher, counted from the channel's default.
        const double defaultRf = m_defaultDividers[channel] / 16.0 - m_ifFrequency;
        // Counted from the default, so the steps do not add up on an already moved divider. With
        // 20 retunes left the offset is (24 - 20) x 0.25 = 1 MHz, or 16 divider counts. The 24
        // retunes cover offsets from 0 to 5.75 MHz.
        const double rf = defaultRf + (kRetuneBudget - m_retuneBudget) * kRetuneStepMHz;
        m_currentDividers[channel] = static_cast<int>((rf + m_ifFrequency) * 16.0);
        --m_retuneBudget;
        m_scanState = kTune;
        return;
    }
    // The retunes are used up. For an Add the cleared flag makes EndOperation return to the
    // channel that was current before.
    DropChannel(channel);
    if (m_owner)
        m_owner->ShowChannelActive(false);
    ListActiveChannels();
    FinishChannel();
}

// The demodulator settles before its AFC is read. A manual clock moves at
// once; the real one is waited for.
void CTuner::WaitForAfc()
{
    IClock& clock = Ctx().Clock();
    const auto wait = std::chrono::milliseconds(kAfcWaitMs);
    const IClock::time_point deadline = clock.Now() + wait;
    clock.Spend(wait);
    // The clock is read again after each sleep, so the loop ends by this clock's time. If Spend
    // has already moved it to the deadline, there is no sleep; otherwise the calling thread blocks
    // for about 50 ms.
    for (IClock::time_point now = clock.Now(); now < deadline; now = clock.Now())
        std::this_thread::sleep_for(deadline - now);
}
