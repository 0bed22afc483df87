/*
 * Takes one record per ReadFifo call from the decoder's VBI FIFO, checks it, and counts and logs
 * the result. The caller's counters are copied in, ReadRecord polls the interrupt flag, deals with
 * an overflow and fetches the header, ReadVps or ReadTeletext fetches and judges the payload, and
 * the counters are copied back. The checks and the three service decoders all work on the one
 * buffer m_record. Two things survive from call to call: a header whose payload could not be read
 * yet, and a FIFO reset still owed, which is made before anything more is read from that slot.
 */
#include "vbi/VbiFifoData.h"

#include "common/NumberText.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "vbi/VbiCaptureClient.h"
#include "vbi/VbiCaptureLog.h"
#include "vbi/VbiCodes.h"


namespace {

// The lock-status read of each record, condition bytes (2, 1), first byte
// lowest.
constexpr DWORD kVsyncLockCondition = 0x0102;
// Byte 5 as an 8/30 record should carry it: its low six bits are 11 words of 4 bytes, the 44
// payload bytes.
constexpr BYTE kTeletextLength = 0x4B;
constexpr BYTE kSlicerErrorBit = 0x10;
constexpr DWORD kVpsHexBytes = 24;
constexpr int kIdlAPacket = 31;
constexpr int kPdcPacket = 30;
// The most missing indexes that pass as dropped lines; a larger gap is a continuity error.
constexpr DWORD kMaxQuietGap = 25;
// Continuity jumps a broadcaster makes on purpose (previous, next).
constexpr int kAcceptedJumps[][2] = {{68, 150}, {85, 169}, {60, 190}, {8, 242}};

bool IsHammingByte(BYTE byte)
{
    return Hamming84Decode(byte) >= 0;
}

void PulseLine(int line)
{
    if (CI2CBus* bus = Ctx().Bus())
        bus->PulseControlLine(line);
}

} // namespace

// The decoders are given the address of m_record, so they read whatever record was fetched last;
// it must be complete before one of them is called.
CVbiFifoData::CVbiFifoData()
    : m_format1Decoder(std::make_unique<CVbi830Format1Decoder>(m_record.data())),
      m_format2Decoder(std::make_unique<CVbi830Format2Decoder>(m_record.data())),
      m_vpsDecoder(std::make_unique<CVbiVpsDecoder>(m_record.data()))
{
    // Passes the offset on to two of the decoders, so they have to exist by now.
    SetPacketOffset(8);
    if (CI2CBus* bus = Ctx().Bus())
        bus->AttachWriteListener(this);
}

CVbiFifoData::~CVbiFifoData()
{
    // The worker's pass uses this object's parts: it ends before they go.
    EndWorker();
    // Detaches only itself: a listener attached later by someone else stays in place.
    if (CI2CBus* bus = Ctx().Bus(); bus && bus->GetWriteListener() == this)
        bus->AttachWriteListener(nullptr);
}

// Listens for a write that resets the FIFO while a header waits. Such a reset throws the payload
// away, and the waiting header would then be joined to bytes of another record.
void CVbiFifoData::OnAcknowledgedWrite(BYTE dev, DWORD sub, int count)
{
    if (!m_pendingHeader || sub == CI2CBus::kNoSubAddress || dev != m_pendingAddress)
        return;
    // A write of `count` bytes covers the registers sub to sub + count - 1: from 10 with 3 bytes,
    // register 12 is hit (2 < 3) and 13 is not. The test for reset >= sub keeps the unsigned
    // difference from wrapping.
    const int reset = m_pendingResetRegister;
    if (reset >= 0 && static_cast<DWORD>(reset) >= sub && static_cast<DWORD>(reset) - sub < static_cast<DWORD>(count))
        m_pendingHeader = false;
}

// A new client starts without the reset or the header left over from the one before. The pointer
// is not owned; null is allowed and means no sweep, no pass count and no bit shift.
void CVbiFifoData::SetCaptureClient(IVbiCaptureClient* client)
{
    m_client = client;
    m_resetOwed = false;
    m_owedNote = {};
    m_pendingHeader = false;
}

// The reader and both teletext decoders must agree on where the packet starts. At 8 it follows the
// header directly; at 9 byte 8 holds the framing code.
void CVbiFifoData::SetPacketOffset(DWORD offset)
{
    m_packetOffset = offset;
    m_format1Decoder->SetPacketOffset(offset);
    m_format2Decoder->SetPacketOffset(offset);
}

bool CVbiFifoData::IsSweeping() const
{
    return m_client != nullptr && m_client->IsSweeping();
}

void CVbiFifoData::CountPass()
{
    if (m_client != nullptr)
        m_client->CountPass();
}

// A reset the chip takes also drops a header of that slot waiting here (the
// reader hears the write).
bool CVbiFifoData::ResetFifo(DWORD slot, const CResetNote& note)
{
    CDeviceManager* manager = Manager();
    if (manager == nullptr)
        return false;
    // The debt is settled or renewed in one step: a failure keeps the slot and the note for
    // PayOwedReset, and the note is logged only after a reset that worked, so a reset tried
    // several times counts once.
    m_resetOwed = !manager->ResetVbiFifo(slot);
    m_resetOwedSlot = slot;
    if (m_resetOwed) {
        m_owedNote = note;
        return false;
    }
    LogReset(note);
    return true;
}

bool CVbiFifoData::ResetFifo(DWORD slot)
{
    return ResetFifo(slot, CResetNote{});
}

void CVbiFifoData::LogReset(const CResetNote& note)
{
    CVbiCaptureLog& log = CVbiCaptureLog::Global();
    switch (note.reason) {
    // Neither logged nor counted as a FIFO reset.
    case CResetNote::Reason::DroppedRecord:
        return;
    case CResetNote::Reason::Overflow:
        log.Append("\n+----------------------");
        ++m_counters.fifoResets;
        log.Append(FormatNumber("\nFIFO RESET# %d: FIFO Overflow, FIFO Count: %d  VSYNC: %s",
                                static_cast<int>(m_counters.fifoResets), static_cast<int>(note.fifoCount),
                                note.vsync.c_str()));
        return;
    case CResetNote::Reason::Preamble:
        log.Append(FormatNumber("\nFIFO RESET: Preamble: %2.2X %2.2X %2.2X Exp. 00 FF FF", note.preamble[0],
                                note.preamble[1], note.preamble[2]));
        ++m_counters.fifoResets;
        return;
    }
}

bool CVbiFifoData::PayOwedReset(DWORD slot)
{
    // A reset owed to another slot does not hold this one up and stays owed.
    if (!m_resetOwed || m_resetOwedSlot != slot)
        return true;
    // Copied because ResetFifo takes the note by reference and writes m_owedNote itself if the
    // reset fails again.
    const CResetNote note = m_owedNote;
    return ResetFifo(slot, note);
}

// The read that failed may have left the bus held a while longer: the reset
// is owed rather than tried at once, and the next call makes it first.
void CVbiFifoData::DropRecord(DWORD slot)
{
    m_pendingHeader = false;
    m_resetOwed = true;
    m_resetOwedSlot = slot;
    m_owedNote = {};
}

void CVbiFifoData::CopyIn(const CVbiReadSet& set)
{
    // The values are matched by position, so their order has to follow the members of m_counters.
    m_counters = {set.droppedLines, set.bytesRead, set.headerErrors, set.fifoCount, set.fifoResets, set.runs};
}

void CVbiFifoData::CopyOut(CVbiReadSet& set) const
{
    set.droppedLines = m_counters.droppedLines;
    set.bytesRead = m_counters.bytesRead;
    set.headerErrors = m_counters.headerErrors;
    set.fifoCount = m_counters.fifoCount;
    set.fifoResets = m_counters.fifoResets;
    set.runs = m_counters.runs;
}

// ---------------------------------------------------------------- one record

int CVbiFifoData::ReadFifo(DWORD* idlaLogCount, CVbiReadSet& set, DWORD slot, bool pausePoller)
{
    // Until CopyOut the checks count in m_counters, while packets, errors and texts go straight
    // into the set.
    CopyIn(set);
    // Every way out hands the counters back.
    if (ReadRecord(idlaLogCount, set, slot, pausePoller) == Step::Done)
        CountPass();
    CopyOut(set);
    // The result is 0 whatever happened; the outcome shows in the set, the log and the client's
    // pass count.
    return 0;
}

// Step::Done marks a pass to be counted, Step::Return one that found nothing flagged or broke off
// on a failure. The order matters: the owed reset comes first, and the overflow test comes before
// the header, since after an overflow the FIFO is emptied and not read.
CVbiFifoData::Step CVbiFifoData::ReadRecord(DWORD* idlaLogCount, CVbiReadSet& set, DWORD slot, bool pausePoller)
{
    CDeviceManager* manager = Manager();
    if (manager == nullptr)
        return Step::Return;
    const DWORD pause = pausePoller ? 1 : 0;
    // A FIFO whose reset failed holds the rest of a record: nothing is read
    // from it until the reset went through.
    if (!PayOwedReset(slot))
        return Step::Return;
    // A status the decoder did not send (reported at the bus) flags
    // nothing, and a FIFO count or overflow flag it did not send leaves the
    // FIFO as it is until the next flagged pass: no pass is counted.
    DWORD flagged = 0;
    const bool polled = manager->PollIntBit01(slot, pause, &flagged);
    PulseLine(0);
    if (!polled || flagged == 0)
        return Step::Return;

    // A step that failed (reported by the decoder) ends the pass, so that
    // a held bus brings one report, not one per step; the record waits for
    // the next pass.
    const bool cleared = manager->ClearIntBit01(slot, pause);
    PulseLine(1);
    if (!cleared)
        return Step::Return;
    // Only the first byte is used, for the VSYNC text of the log lines.
    BYTE lock[3] = {};
    if (!manager->GetLockStatus(slot, kVsyncLockCondition, lock, pause))
        return Step::Return;
    const std::string vsync = lock[0] != 0 ? "Locked" : "Not Locked";

    DWORD count = 0;
    if (!manager->GetVbiFifoCount(slot, &count))
        return Step::Return;
    // From here on the count is lowered by each read, so log lines show what was left after the
    // record.
    m_counters.fifoCount = count;
    bool overflow = false;
    if (!manager->GetFifoOverflow(slot, &overflow))
        return Step::Return;
    if (overflow) {
        // A reset the chip did not take (reported) is not counted or logged
        // yet: it is owed, and the call that makes it logs and counts it.
        // Interrupts that were not cleared leave the FIFO overflowing on the
        // next pass.
        CResetNote note{CResetNote::Reason::Overflow, count, vsync, {}};
        if (!manager->ClearInterrupts(slot) || !ResetFifo(slot, note))
            return Step::Return;
        return Step::Done;
    }

    bool recordError = false;
    DWORD service = 0;
    DWORD length = 0;
    // The header is still in m_record from an earlier pass and has left the FIFO, so only its
    // payload is read now. An error found in it then is carried along.
    if (m_pendingHeader) {
        recordError = m_pendingError;
        service = manager->GetVbiServiceType(slot, m_record[4]);
        length = static_cast<DWORD>(m_record[5] & 0x3F) * 4;
    } else {
        // Less than a header has arrived: it stays in the FIFO for a later pass. In a sweep the
        // pass still moves the caller's IDL-A count on.
        if (m_counters.fifoCount < kHeaderBytes) {
            if (IsSweeping())
                ++*idlaLogCount;
            return Step::Done;
        }
        // A header the decoder refused to send (reported there) is still in
        // the FIFO: the next pass reads it again. One that may have lost
        // bytes on the way is dropped with its record.
        switch (ReadFifoBytes(slot, m_record.data(), kHeaderBytes)) {
        case FifoRead::Whole: break;
        case FifoRead::Untouched: return Step::Return;
        case FifoRead::Lost: DropRecord(slot); return Step::Return;
        }
        // Subtracted only after a complete read, so the count matches what the FIFO still holds.
        m_counters.fifoCount -= kHeaderBytes;
        m_counters.bytesRead += kHeaderBytes;
        // The low six bits of byte 5 count words of 4 bytes: 0x4B gives 11 words, 44 bytes.
        length = static_cast<DWORD>(m_record[5] & 0x3F) * 4;
        service = manager->GetVbiServiceType(slot, m_record[4]);
    }

    const bool teletext = service == 0 || service == 5;
    const bool vps = service == 4 || service == 6;
    if (!teletext && !vps) {
        ++m_counters.headerErrors;
        CVbiCaptureLog::Global().Append(FormatNumber("\nError: Unsupported VBI data type code: %d, FIFO Count: %d  VSYNC: %s",
                                               static_cast<int>(service), static_cast<int>(m_counters.fifoCount),
                                               vsync.c_str()));
        // Its payload is passed over, so that it is not taken for the next
        // header; what has not arrived yet, or could not be read, is
        // dropped with a FIFO reset.
        BYTE discard[4 * 0x3F];
        // Six bits allow at most 63 words, 252 bytes, which is the size of `discard`. A payload
        // that has not fully arrived is treated as untouched and ends in the reset below; a length
        // of 0 needs no read.
        const FifoRead passed = length > m_counters.fifoCount ? FifoRead::Untouched
                                : length > 0                  ? ReadFifoBytes(slot, discard, length)
                                                              : FifoRead::Whole;
        if (passed == FifoRead::Whole)
            m_counters.fifoCount -= length;
        else if (passed == FifoRead::Lost)
            DropRecord(slot);
        else
            ResetFifo(slot);
        // The pass counts even if the reset failed, as that reset is then owed.
        return Step::Done;
    }
    if (vps)
        return ReadVps(set, slot, recordError, vsync);
    return ReadTeletext(idlaLogCount, set, slot, recordError, vsync);
}

// Sorts a read by whether it can be repeated: Untouched means the bytes are still in the FIFO,
// Lost that the position within the record is no longer known. The buffer must have room for
// `count` bytes.
CVbiFifoData::FifoRead CVbiFifoData::ReadFifoBytes(DWORD slot, BYTE* buffer, DWORD count)
{
    CDeviceManager* manager = Manager();
    if (manager == nullptr)
        return FifoRead::Untouched;
    const int got = manager->ReadVbiFifo(slot, buffer, count);
    if (got == static_cast<int>(count))
        return FifoRead::Whole;
    // An address or sub-address left unacknowledged, or a worker that did
    // not pause, ends the read before the first byte is clocked out. Any
    // other failure, or bytes that came before it, took bytes out.
    switch (got) {
    case 0:
    case CI2CBus::kRd1Dev:
    case CI2CBus::kRd1Sub:
    case CI2CBus::kRd2Dev:
    case CI2CBus::kPauseFailed: return FifoRead::Untouched;
    // A short count ends up here as well: what follows in the FIFO would no longer start at a
    // record's edge.
    default: return FifoRead::Lost;
    }
}

// An empty result means that the payload is in m_record and the caller goes on; otherwise the
// caller returns the given step at once.
std::optional<CVbiFifoData::Step> CVbiFifoData::ReadPayload(DWORD slot, DWORD bytes, bool recordError)
{
    const bool arrived = m_counters.fifoCount >= bytes;
    if (arrived) {
        switch (ReadFifoBytes(slot, m_record.data() + kHeaderBytes, bytes)) {
        case FifoRead::Whole:
            // The header now has its payload; left set, this flag would make the next pass take an
            // old header for a new record.
            m_pendingHeader = false;
            m_counters.fifoCount -= bytes;
            return std::nullopt;
        case FifoRead::Lost: DropRecord(slot); return Step::Return;
        case FifoRead::Untouched: break;
        }
    }
    // Reached when the payload is late or the read took no byte: either way the header is kept and
    // the next pass asks for the payload alone.
    KeepHeaderWaiting(slot, recordError);
    // A late payload ends a pass; a failed read is no pass.
    return arrived ? Step::Return : Step::Done;
}

// Notes the device's address and reset register along with the header, so that OnAcknowledgedWrite
// can tell a reset of this very FIFO. Without a device both stay -1 and no write matches.
void CVbiFifoData::KeepHeaderWaiting(DWORD slot, bool recordError)
{
    int address = -1;
    int reset = -1;
    if (CDeviceManager* manager = Manager()) {
        if (const CDevice* device = manager->GetDevice(slot)) {
            address = device->GetI2CAddress();
            reset = device->GetVbiFifoResetRegister();
        }
    }
    m_pendingAddress = address;
    m_pendingResetRegister = reset;
    m_pendingError = recordError;
    m_pendingHeader = true;
}

CVbiFifoData::Step CVbiFifoData::ReadVps(CVbiReadSet& set, DWORD slot, bool recordError, const std::string& vsync)
{
    CVbiCaptureLog& log = CVbiCaptureLog::Global();
    const DWORD length = static_cast<DWORD>(m_record[5] & 0x3F) * 4;
    // Tested before any payload is read: with another length the end of the record is not where
    // ReadPayload would stop, so the FIFO is emptied instead.
    if (length != kVpsPayload) {
        ResetFifo(slot);
        log.Append("\nWrong byte count for VPS.");
        return Step::Done;
    }
    if (const std::optional<Step> unread = ReadPayload(slot, kVpsPayload, recordError))
        return *unread;
    PulseLine(2);
    ++set.packets[CVbiReadSet::kVps];
    // Has to run before CheckPilCodes, which judges the label this call decodes, and before the
    // log line, which prints its names. Index 2 is the VPS entry of the text arrays.
    m_vpsDecoder->Decode(set.labels[2], set.programmeTypes[2], set.countries[2], set.networks[2]);
    // The check stands first in the condition, so its messages are logged whatever recordError
    // says.
    if (CheckPilCodes() != 0 || recordError)
        ++set.errors[CVbiReadSet::kVps];
    std::string text = FormatNumber("\nVPS Packet Count: %ld  FIFO Count: %d  VSYNC: %s  Country: %s  Network: %s",
                              static_cast<long>(set.packets[CVbiReadSet::kVps]),
                              static_cast<int>(m_counters.fifoCount), vsync.c_str(), set.countries[2].c_str(),
                              set.networks[2].c_str());
    DumpHex(m_record.data(), text, kVpsHexBytes);
    log.Append(text);
    return Step::Done;
}

CVbiFifoData::Step CVbiFifoData::ReadTeletext(DWORD* idlaLogCount, CVbiReadSet& set, DWORD slot, bool recordError,
                                              const std::string& vsync)
{
    CVbiCaptureLog& log = CVbiCaptureLog::Global();
    // A header that waited was judged on its first pass. Testing it again would count and log the
    // same error twice; m_pendingError has kept the verdict.
    if (!m_pendingHeader) {
        const DWORD length = static_cast<DWORD>(m_record[5] & 0x3F) * 4;
        if (length != kTeletextPayload) {
            ++m_counters.headerErrors;
            log.Append(FormatNumber("\nError: DWORD count. Exp. 44 Act. %d", static_cast<int>(length)));
            recordError = true;
        }
    }
    if (const std::optional<Step> unread = ReadPayload(slot, kTeletextPayload, recordError))
        return *unread;
    // Must come before anything looks at the payload, as the address bytes are shifted too.
    if (m_client != nullptr && m_client->GetBitShift() != 0)
        Realign(m_client->GetBitShift());

    const DWORD o = m_packetOffset;
    // Three zero bytes where the address should be: the pass counts, but no packet is counted or
    // logged.
    if (m_record[o] == 0 && m_record[o + 1] == 0 && m_record[o + 2] == 0)
        return Step::Done;

    PulseLine(2);
    // The packet number is bit 3 of the first value plus twice the second: 8 and 15 give 1 + 30 =
    // 31, 0 and 15 give 30. An undecodable first byte (-1) with 15 also gives 31, so the record is
    // still taken as IDL-A and its Hamming check then reports it.
    const int a = Hamming84Decode(m_record[o]);
    const int b = Hamming84Decode(m_record[o + 1]);
    const int c = Hamming84Decode(m_record[o + 2]);
    // Undecodable bytes give -1 and take part as they are: no correction.
    const int packet = ((a >> 3) & 1) + 2 * b;
    // The low three bits of the first value; -1 stays -1 and so never passes as magazine 0.
    const int magazine = a % 8;

    if (packet == kIdlAPacket) {
        // The caller's own count, raised before the log line that prints it.
        ++*idlaLogCount;
        std::string text = FormatNumber("\nIDL-A Packet Count: %ld  FIFO Count: %d  VSYNC: %s",
                                  static_cast<long>(*idlaLogCount), static_cast<int>(m_counters.fifoCount),
                                  vsync.c_str());
        DumpHex(m_record.data(), text, kRecordBytes);
        log.Append(text);
        // The check may restart the run since the last continuity error.
        const int error = CheckIdlAPacket(slot);
        ++set.packets[CVbiReadSet::kIdlA];
        if (error != 0)
            ++set.errors[CVbiReadSet::kIdlA];
    } else if (magazine == 0 && packet == kPdcPacket && (c == 0 || c == 1)) {
        Handle830(1, set, recordError, vsync);
    } else if (magazine == 0 && packet == kPdcPacket && (c == 2 || c == 3)) {
        Handle830(2, set, recordError, vsync);
    }
    // Packets of other kinds leave no count and no log line, but the pass is counted.
    return Step::Done;
}

// Counts, checks and decodes one 8/30 packet of either format; the references pick that format's
// state, so the runs of the two formats never mix.
void CVbiFifoData::Handle830(int format, CVbiReadSet& set, bool recordError, const std::string& vsync)
{
    const bool first = format == 1;
    const int service = first ? CVbiReadSet::kFormat1 : CVbiReadSet::kFormat2;
    const int slotIndex = first ? 0 : 1;
    DWORD& state = first ? m_format1State : m_format2State;
    DWORD& previous = first ? m_format1Previous : m_format2Previous;
    ++set.packets[service];
    const int error = Check830Packet(first);
    // Saved before the new state replaces it, since the run counts depend on the step from one to
    // the other. State 0 means no packet yet, 1 a good one and 2 a bad one.
    previous = state;
    if (error == 0 && !recordError) {
        state = 1;
    } else {
        state = 2;
        ++set.errors[service];
    }
    auto& runs = m_counters.runs;
    UpdateErrorRuns(previous, state, &runs[first ? CVbiReadSet::kGood1 : CVbiReadSet::kGood2],
                    &runs[first ? CVbiReadSet::kBad1 : CVbiReadSet::kBad2],
                    &runs[first ? CVbiReadSet::kLongestBad1 : CVbiReadSet::kLongestBad2]);
    // Decoded even after a failed check, so the names shown and logged can come from a damaged
    // packet. The log line below needs them, hence the order.
    if (first)
        m_format1Decoder->Decode(set.labels[0], set.programmeTypes[0], set.countries[0], set.networks[0]);
    else
        m_format2Decoder->Decode(set.labels[1], set.programmeTypes[1], set.countries[1], set.networks[1]);
    std::string text = FormatNumber("\nPDC 8/30 Format %d Packet Count: %ld  FIFO Count: %d  VSYNC: %s  Country: %s  "
                              "Network: %s",
                              format, static_cast<long>(set.packets[service]), static_cast<int>(m_counters.fifoCount),
                              vsync.c_str(), set.countries[slotIndex].c_str(), set.networks[slotIndex].c_str());
    DumpHex(m_record.data(), text, kRecordBytes);
    CVbiCaptureLog::Global().Append(text);
}

// The framing code, then the payload's bits from input bit 8 - shift on
// (bits least significant first): 43 bytes, which need input bits up to
// 351 - shift, inside the 44 payload bytes.
void CVbiFifoData::Realign(int shift)
{
    // A copy, because the record is rewritten in place while later bytes still need the old bits.
    std::array<BYTE, kTeletextPayload> in{};
    std::copy_n(m_record.begin() + kHeaderBytes, kTeletextPayload, in.begin());
    const auto inputBit = [&in](DWORD index) { return (in[index / 8] >> (index % 8)) & 1; };
    m_record[kHeaderBytes] = kFramingCode;
    for (DWORD byte = 1; byte < kTeletextPayload; ++byte) {
        BYTE value = 0;
        // With shift 3, bit 0 of byte 1 comes from input bit 5 and bit 7 of byte 43 from 5 + 336 +
        // 7 = 348, still below 352. The shift has to lie between 0 and 8, or the index leaves the
        // input.
        for (DWORD bit = 0; bit < 8; ++bit)
            value = static_cast<BYTE>(value | (inputBit(8 - shift + (byte - 1) * 8 + bit) << bit));
        m_record[kHeaderBytes + byte] = value;
    }
}

// ---------------------------------------------------------------- checks

int CVbiFifoData::CheckIdlAPacket(DWORD slot)
{
    // One flag per record byte; any flag set makes the packet bad. The slicer error bit and the
    // checksum raise only the header error count and set no flag, so alone they do not fail the
    // packet.
    m_idlaFlags.fill(0);
    const DWORD o = m_packetOffset;
    CVbiCaptureLog& log = CVbiCaptureLog::Global();
    std::string text;

    const BYTE preamble[3] = {0x00, 0xFF, 0xFF};
    bool outOfSync = false;
    // Each wrong byte counts, so one record can add up to three header errors.
    for (int i = 0; i < 3; ++i) {
        if (m_record[i] != preamble[i]) {
            ++m_counters.headerErrors;
            outOfSync = true;
        }
    }
    if (outOfSync) {
        // A reset the chip did not take (reported) is owed: it is logged and
        // counted when it is made.
        CResetNote note{CResetNote::Reason::Preamble, 0, {}, {m_record[0], m_record[1], m_record[2]}};
        // The remaining checks are skipped, and the last continuity index stays that of the packet
        // before.
        ResetFifo(slot, note);
        // A record out of sync is no good record.
        return 1;
    }
    if (m_record[7] & kSlicerErrorBit) {
        ++m_counters.headerErrors;
        text += "\nError: TTX error bit set";
    }
    // Only at offset 9 is the framing code part of the record, in the byte before the packet.
    if (o == 9 && m_record[8] != kFramingCode) {
        text += FormatNumber("\nError: Frame Code Exp. 27 Act. %2.2X", m_record[8]);
        m_idlaFlags[8] = 1;
    }
    for (DWORD i = o; i <= o + 5; ++i) {
        if (!IsHammingByte(m_record[i])) {
            text += FormatNumber("\nError: Invalid Hamming code:%2.2X at offset:%d", m_record[i], static_cast<int>(i));
            m_idlaFlags[i] = 1;
        }
    }
    // The sum of the 43 bytes 8 to 50, modulo 256, is compared with byte 51, the last of the
    // record.
    const BYTE sum = Checksum(m_record.data(), 8, 50);
    if (sum != m_record[51]) {
        ++m_counters.headerErrors;
        text += FormatNumber("\nError: BV Checksum Exp. %2.2X, Act. %2.2X", m_record[51], sum);
    }

    // Continuity of the index at o + 6; gaps count the lines in between.
    const int ci = m_record[o + 6];
    // A negative last index means there is nothing to compare with: the predecessor is made up so
    // that the gap is 0, and the packet is accepted.
    const bool first = m_lastContinuityIndex < 0;
    const int prev = first ? (ci - 1) & 0xFF : m_lastContinuityIndex;
    // The indexes skipped, modulo 256: from FE to 01 it is 2 (FF and 00). A repeated index gives
    // 255 and so counts as an error.
    const DWORD gap = static_cast<DWORD>((ci - prev - 1) & 0xFF);
    bool error = false;
    bool accepted = first;
    for (const auto& jump : kAcceptedJumps)
        accepted = accepted || (prev == jump[0] && ci == jump[1]);
    if (!accepted && ci != ((prev + 1) & 0xFF)) {
        // A sweep ignores small gaps altogether, while a normal capture adds them to the dropped
        // lines.
        if (IsSweeping()) {
            if (gap > kMaxQuietGap) {
                error = true;
                text += FormatNumber("\nERROR: Discontinuity from %2.2X to %2.2X. Count as a CI byte error in sweep mode.",
                               prev, ci);
            }
        } else if (gap > kMaxQuietGap) {
            error = true;
            text += FormatNumber("\nERROR: Discontinuity of %d lines from %2.2X to %2.2X. Count as a CI byte error.",
                           static_cast<int>(gap), prev, ci);
        } else {
            m_counters.droppedLines += gap;
        }
    }
    // Taken over even after an error, so that one jump is reported once and the next packet is
    // measured from the new index.
    m_lastContinuityIndex = ci;
    m_continuityError = error ? 1 : 0;
    if (error) {
        m_idlaFlags[o + 6] = 1;
        // Not done in a sweep.
        if (!IsSweeping() && m_client != nullptr)
            m_client->PublishCiRun();
    }

    // Runs over the continuity index, the data and the two check bytes at o + 40 and o + 41, 36
    // bytes in all. With the check bytes included an intact packet leaves 0.
    DWORD crc = 0;
    CrcByte(m_record[o + 6], &crc, true);
    for (DWORD i = o + 7; i <= o + 41; ++i)
        CrcByte(m_record[i], &crc, false);
    if (crc != 0) {
        text += FormatNumber("\nError: CRC: Calculated: %4.4X Expected: 0000", static_cast<unsigned>(crc));
        m_idlaFlags[o + 40] = 1;
        m_idlaFlags[o + 41] = 1;
    }
    log.Append(text);
    for (DWORD flag : m_idlaFlags)
        if (flag != 0)
            return 1;
    return 0;
}

int CVbiFifoData::CheckFormat1Packet()
{
    return Check830Packet(true);
}

int CVbiFifoData::CheckFormat2Packet()
{
    return Check830Packet(false);
}

// Shared by both formats, which differ only in the wording of some messages. Unlike the IDL-A
// check, a failed checksum or a set slicer bit makes the packet bad here, and a wrong preamble
// neither ends the checks nor resets the FIFO.
int CVbiFifoData::Check830Packet(bool format1)
{
    m_830Flags.fill(0);
    const DWORD o = m_packetOffset;
    std::string text;
    if (m_record[0] != 0x00 || m_record[1] != 0xFF || m_record[2] != 0xFF) {
        text += "\nOut of sync";
        m_830Flags[0] = m_830Flags[1] = m_830Flags[2] = 1;
    }
    // The whole byte is compared, so its two top bits count too, which the length test in
    // ReadTeletext masks out.
    if (m_record[5] != kTeletextLength) {
        text += FormatNumber("\nNN:0x%2.2X (0x4B)", m_record[5]);
        m_830Flags[5] = 1;
    }
    if (m_record[7] & kSlicerErrorBit) {
        text += "\nData Error ";
        m_830Flags[7] = 1;
    }
    if (o == 9 && m_record[8] != kFramingCode) {
        text += format1 ? FormatNumber("\nError: Frame Code Exp. 27 Act. %2.2X", m_record[8])
                        : FormatNumber("\nFrame Code:0x%2.2X (0x27)", m_record[8]);
        m_830Flags[8] = 1;
    }
    // Nine bytes are Hamming coded here, three more than in an IDL-A packet.
    for (DWORD i = o; i <= o + 8; ++i) {
        if (!IsHammingByte(m_record[i])) {
            text += FormatNumber("\nInvalid Hamming code:0x%2.2X, at offset:%2.2d", m_record[i], static_cast<int>(i));
            m_830Flags[i] = 1;
        }
    }
    const BYTE sum = Checksum(m_record.data(), 8, 50);
    if (sum != m_record[51]) {
        text += FormatNumber(format1 ? "\nBV Checksum read:0x%2.2X, Calculated:0x%2.2X" : "\nChecksum read:0x%2.2X, Calculated:0x%2.2X",
                       m_record[51], sum);
        m_830Flags[51] = 1;
    }
    CVbiCaptureLog::Global().Append(text);
    for (DWORD flag : m_830Flags)
        if (flag != 0)
            return 1;
    return 0;
}

// The service codes of the label (month 15, day 0, hour 28 to 31, minute
// 63; and month 15, day 15, hour 31, minute 63) are no dates but valid.
int CVbiFifoData::CheckPilCodes()
{
    // Works on the label of the last VPS Decode call, not on the record bytes. The four flags
    // stand for month, day, hour and minute.
    m_pilFlags.fill(0);
    const CVbiVpsDecoder::CLabel& l = m_vpsDecoder->GetLabel();
    const bool serviceCode = l.month == 15 && l.minute == 63 &&
                             ((l.day == 0 && l.hour >= 28 && l.hour <= 31) || (l.day == 15 && l.hour == 31));
    // Leaves before the range tests, which would report month 15 and minute 63 as invalid.
    if (serviceCode)
        return 0;
    std::string text;
    // Offsets: the record byte that holds the field's first bit.
    if (l.month == 0 || l.month > 12) {
        text += FormatNumber("\nInvalid Month code 0x%2.2X at offset:%2.2d", l.month, 16);
        m_pilFlags[0] = 1;
    }
    // Of the day only 0 is rejected; there is no upper limit and no match with the month.
    if (l.day == 0) {
        text += FormatNumber("\nInvalid Day code 0x%2.2X at offset:%2.2d", l.day, 16);
        m_pilFlags[1] = 1;
    }
    if (l.hour > 23) {
        text += FormatNumber("\nInvalid hour code 0x%2.2X at offset:%2.2d", l.hour, 17);
        m_pilFlags[2] = 1;
    }
    if (l.minute > 59) {
        text += FormatNumber("\nInvalid minute code 0x%2.2X at offset:%2.2d", l.minute, 18);
        m_pilFlags[3] = 1;
    }
    CVbiCaptureLog::Global().Append(text);
    for (DWORD flag : m_pilFlags)
        if (flag != 0)
            return 1;
    return 0;
}

// ---------------------------------------------------------------- helpers

void CVbiFifoData::DumpHex(const BYTE* b, std::string& log, DWORD n)
{
    DWORD i = 0;
    // Full lines of eight: for 52 bytes they start at 0 to 40 and cover bytes 0 to 47.
    for (; i + 8 <= n; i += 8)
        log += FormatNumber("\n%2.2d: %2.2X %2.2X %2.2X %2.2X  %2.2X %2.2X %2.2X %2.2X", static_cast<int>(i), b[i],
                      b[i + 1], b[i + 2], b[i + 3], b[i + 4], b[i + 5], b[i + 6], b[i + 7]);
    // The closing line prints four bytes, 48 to 51 of a 52-byte record, without looking at n
    // again, so the buffer must hold four bytes past the last full line.
    log += FormatNumber("\n%2.2d: %2.2X %2.2X %2.2X %2.2X", static_cast<int>(i), b[i], b[i + 1], b[i + 2], b[i + 3]);
}

// Feeds one byte, lowest bit first, through a 16-cell shift register kept in m_crcCells, and
// writes the register's value out after it. The first byte of a packet has to pass clearFirst, or
// the rest of the packet before takes part.
void CVbiFifoData::CrcByte(BYTE byte, DWORD* crc, bool clearFirst)
{
    if (clearFirst)
        m_crcCells.fill(0);
    for (int bit = 0; bit < 8; ++bit) {
        const BYTE in = (byte >> bit) & 1;
        // Worked out before the shift, from the old cells. In a cleared register byte 0x01 puts a
        // 1 into cell 0; at the eighth bit it has reached cell 6, feeds back into cell 0 and moves
        // to 7, so the value is 0x0081.
        const BYTE c0 = in ^ m_crcCells[6] ^ m_crcCells[8] ^ m_crcCells[11] ^ m_crcCells[15];
        // Runs downwards so that each cell takes its neighbour's old value.
        for (int cell = 15; cell > 0; --cell)
            m_crcCells[cell] = m_crcCells[cell - 1];
        m_crcCells[0] = c0;
    }
    DWORD value = 0;
    for (int cell = 0; cell < 16; ++cell)
        value |= DWORD{m_crcCells[cell]} << cell;
    *crc = value;
}

// The last index is included.
BYTE CVbiFifoData::Checksum(const BYTE* buffer, DWORD first, DWORD last)
{
    DWORD sum = 0;
    for (DWORD i = first; i <= last; ++i)
        sum += buffer[i];
    return static_cast<BYTE>(sum & 0xFF);
}

// Keeps the length of the latest good run, the latest bad run and the longest bad run. Good, bad,
// bad, good gives good 1, then error 1, then error 2 with longest 2, then good 1 again while error
// stays 2.
void CVbiFifoData::UpdateErrorRuns(DWORD previous, DWORD current, DWORD* good, DWORD* error, DWORD* longest)
{
    // The first packet sets all three values, whatever they held before.
    if (previous == 0) {
        if (current == 1) {
            *good = 1;
            *error = 0;
            *longest = 0;
        } else if (current == 2) {
            *good = 0;
            *error = 1;
            *longest = 1;
        }
        return;
    }
    if (current == 0) {
        *good = *error = *longest = 0;
        return;
    }
    // When a good run breaks, its length is left standing until the next good packet starts again
    // at 1.
    if (previous == 1) {
        if (current == 1) {
            ++*good;
        } else if (current == 2) {
            *error = 1;
            if (*longest < 1)
                *longest = 1;
        }
        return;
    }
    if (current == 1) {
        *good = 1;
    } else if (current == 2) {
        ++*error;
        // Raised as the bad run grows, so the longest run is up to date even if the bad run never
        // ends.
        if (*error > *longest)
            *longest = *error;
    }
}
