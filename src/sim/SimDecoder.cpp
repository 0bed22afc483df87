/*
 * Simulates a decoder chip as seen from the I2C bus. OnWrite and OnRead move a sub-address pointer
 * and pass data bytes to Store and Load, which route them to the host port, family port, C-RAM,
 * FIFO, interrupt banks or plain registers. There is no background thread: Catch brings scripted
 * signal steps and VBI fields up to the clock's present time, and has to run before anything that
 * depends on them. Public members take the mutex, which is not recursive, so the private helpers
 * expect it to be held and must not call public members that lock.
 */
#include "sim/SimDecoder.h"

#include <algorithm>

namespace {
constexpr BYTE kReadable = 0x02;
constexpr BYTE kWritable = 0x01;
} // namespace

// The raw interrupt bytes put the register banks first and the memory banks after them. With two
// register banks and one memory bank, the memory bank has index 2; Store and LoadChipMemory rely
// on this order.
CSimDecoder::CSimDecoder(const CSimDecoderPersonality& personality, IClock& clock)
    : m_personality(personality), m_clock(clock), m_state(personality.powerOn),
      m_raw(personality.interrupts.size() + personality.memoryInterrupts.size(), 0)
{
    // A sub-address missing from the list keeps the defaults: kind Undefined, mask 0 and value 0.
    // Access 3 with mask 0 gives a strobe, and access 2 a read-only register.
    for (const CSimRegisterDef& reg : m_personality.registers) {
        Kind kind = Kind::Undefined;
        if (reg.access & kWritable)
            kind = reg.mask ? Kind::ReadWrite : Kind::Strobe;
        else if (reg.access & kReadable)
            kind = Kind::ReadOnly;
        m_kinds[reg.sub] = kind;
        m_masks[reg.sub] = reg.mask;
        m_regs[reg.sub] = reg.resetValue;
    }
    if (m_personality.fifo)
        m_fifo.emplace(m_personality.fifo->capacity);
    if (m_personality.hostPort)
        m_host.emplace(*m_personality.hostPort);
    if (m_personality.familyPort)
        m_family.emplace(*m_personality.familyPort);
    if (m_personality.cram)
        m_cram.emplace(*m_personality.cram);
}

// ------------------------------------------------------------------ input

void CSimDecoder::Catch()
{
    // Nothing scheduled and no fields to make: no need to look at the clock.
    if (m_script.empty() && !(m_vbiSource && m_personality.vbi))
        return;
    const IClock::time_point now = m_clock.Now();
    auto due = m_script.begin();
    // The script is kept sorted by time, so the first step that is not yet due ends the loop.
    while (due != m_script.end() && due->when <= now) {
        Apply(due->step);
        ++due;
    }
    m_script.erase(m_script.begin(), due);
    // Fields come after the signal steps, so all fields made in this call use the line count that
    // the last due step left behind.
    MakeFields(now);
}

namespace {
constexpr std::chrono::nanoseconds kField50Hz{20'000'000};
constexpr std::chrono::nanoseconds kField5994Hz{16'683'350};
constexpr std::chrono::nanoseconds kLineTime{64'000};
// Fields made at most in one go; a longer silence of the bus skips the rest.
constexpr int kMaxFieldsBehind = 64;
} // namespace

// Replays two timelines in order of time: the records waiting in m_lines and the starts of fields.
// At 50 Hz, a field starting at 20 ms queues its records for 20.000, 20.064 and 20.128 ms. If the
// bus is next used at 20.1 ms, the first two enter the FIFO and the third waits for a later call.
void CSimDecoder::MakeFields(IClock::time_point now)
{
    if (!m_vbiSource || !m_personality.vbi)
        return;
    const CSimVbiInputs& in = *m_personality.vbi;
    const auto period = std::chrono::duration_cast<IClock::time_point::duration>(
        m_state.lines == 625 ? kField50Hz : kField5994Hz);
    int made = 0;
    for (;;) {
        const bool lineDue = !m_lines.empty() && m_lines.front().first <= now;
        const bool fieldDue = m_nextField <= now;
        if (!lineDue && !fieldDue)
            break;
        // When a record and a field start fall on the same instant, the field goes first.
        if (lineDue && (!fieldDue || m_lines.front().first < m_nextField)) {
            PushRecord(m_lines.front().second);
            m_lines.pop_front();
            continue;
        }
        // After 64 fields (1.28 s at 50 Hz) the next one is put off to one period from now.
        // Records already queued and due still drain, because the loop goes on until neither
        // timeline has anything due.
        if (made++ == kMaxFieldsBehind) {
            m_nextField = now + period;
            continue;
        }
        // The field's lines follow one another, one line time apart.
        const int slice = m_host ? m_host->Peek(in.sliceLevel) : 0;
        IClock::time_point at = m_nextField;
        for (std::vector<BYTE>& record : m_vbiSource->NextField(m_fieldParity, slice, m_regs[in.vdpOffset])) {
            m_lines.emplace_back(at, std::move(record));
            at += std::chrono::duration_cast<IClock::time_point::duration>(kLineTime);
        }
        const BYTE enable = m_fieldParity == 1 ? 0x80 : 0x40;
        // This marks the start of the field and does not depend on whether the source delivers
        // records; PushRecord raises the same bit for each record taken.
        if (m_regs[in.lineInterrupt] & enable)
            Raise(m_personality.fifoData);
        // Alternates between field 1 and field 2: 3 - 1 = 2 and 3 - 2 = 1.
        m_fieldParity = 3 - m_fieldParity;
        m_nextField += period;
    }
}

void CSimDecoder::SetVbiSource(std::shared_ptr<CSimVbiSource> source)
{
    std::lock_guard lock(m_mutex);
    // Fields already due are still made from the old source. Its records that are not yet due are
    // dropped below, and the new source starts with field 1 a full period from now.
    Catch();
    m_vbiSource = std::move(source);
    m_lines.clear();
    const auto period = m_state.lines == 625 ? kField50Hz : kField5994Hz;
    m_nextField = m_clock.Now() + std::chrono::duration_cast<IClock::time_point::duration>(period);
    m_fieldParity = 1;
}

std::shared_ptr<CSimVbiSource> CSimDecoder::VbiSource()
{
    std::lock_guard lock(m_mutex);
    Catch();
    return m_vbiSource;
}

// Applies one step to the input state; a value the step leaves empty stays as it was. The common
// lock value is set first and the single ones override it. From full lock, locked = false with
// hLock = true leaves only hLock set.
void CSimDecoder::Apply(const CSimSignalStep& step)
{
    CSimVideoState& s = m_state;
    const bool wasLocked[] = {s.hLock, s.vLock, s.colorLock};
    if (step.locked)
        s.hLock = s.vLock = s.colorLock = *step.locked;
    s.hLock = step.hLock.value_or(s.hLock);
    s.vLock = step.vLock.value_or(s.vLock);
    s.colorLock = step.colorLock.value_or(s.colorLock);
    // Only a change from locked to unlocked counts, and the flag stays set after lock returns,
    // until the clearing strobe is written.
    if ((wasLocked[0] && !s.hLock) || (wasLocked[1] && !s.vLock) || (wasLocked[2] && !s.colorLock))
        s.lostLock = true;
    if (step.copyProtection && *step.copyProtection != s.copyProtection) {
        s.copyProtection = *step.copyProtection;
        Raise(m_personality.copyProtection);
    }
    s.standard = step.standard.value_or(s.standard);
    s.lines = step.lines.value_or(s.lines);
    s.standardFlag = step.standardFlag.value_or(s.standardFlag);
    s.vcr = step.vcr.value_or(s.vcr);
    s.peakWhite = step.peakWhite.value_or(s.peakWhite);
    s.weakSignal = step.weakSignal.value_or(s.weakSignal);
    s.agcGain = step.agcGain.value_or(s.agcGain);
    s.agcCoarse = step.agcCoarse.value_or(s.agcCoarse);
    s.agcBackEnd = step.agcBackEnd.value_or(s.agcBackEnd);
    s.noise = step.noise.value_or(s.noise);
    s.romVersion = step.romVersion.value_or(s.romVersion);
    s.ramVersion = step.ramVersion.value_or(s.ramVersion);
    s.testVersion = step.testVersion.value_or(s.testVersion);
}

// Merges the steps with those still waiting from earlier calls. The stable sort keeps steps of
// equal time in the order given, so the later one wins, and the closing Catch applies steps due at
// once.
void CSimDecoder::Script(const std::vector<CSimSignalStep>& steps)
{
    std::lock_guard lock(m_mutex);
    const IClock::time_point now = m_clock.Now();
    for (const CSimSignalStep& step : steps)
        m_script.push_back({now + std::chrono::duration_cast<IClock::time_point::duration>(step.at), step});
    std::stable_sort(m_script.begin(), m_script.end(),
                     [](const ScheduledStep& a, const ScheduledStep& b) { return a.when < b.when; });
    Catch();
}

void CSimDecoder::SetSignal(const CSimSignalStep& step)
{
    std::lock_guard lock(m_mutex);
    // Overdue scripted steps go first, or the next Catch would apply them over this newer one.
    Catch();
    Apply(step);
}

CSimVideoState CSimDecoder::State()
{
    std::lock_guard lock(m_mutex);
    Catch();
    return m_state;
}

// -------------------------------------------------------------- registers

const CSimLiveRegister* CSimDecoder::FindLive(BYTE sub) const
{
    for (const CSimLiveRegister& live : m_personality.live)
        if (live.sub == sub)
            return &live;
    return nullptr;
}

// Tells OnWrite and OnRead whether to leave the pointer where it is, so that a burst can stream
// through one data port.
bool CSimDecoder::HoldsPointer(BYTE sub) const
{
    if (m_host && m_host->HoldsPointer(sub))
        return true;
    if (m_cram && m_cram->HoldsPointer(sub))
        return true;
    return m_fifo && sub == m_personality.fifo->data;
}

// A bank of -1 stands for an interrupt the chip lacks and is ignored, so callers need not check.
void CSimDecoder::Raise(const CSimInterruptBit& bit)
{
    if (bit.bank >= 0 && bit.bank < static_cast<int>(m_raw.size()))
        m_raw[bit.bank] |= bit.bit;
}

// Freezes the measured values in the register pairs. A word of 0x1234 puts 0x34 in lsb and 0x12 in
// msb, or 0x02 if msb's mask is 0x03. An undefined register takes the full byte, since its mask of
// 0 would wipe it.
void CSimDecoder::Latch()
{
    for (const CSimLatchedPair& pair : m_personality.latched) {
        const WORD word = pair.word(m_state);
        const auto masked = [this](BYTE sub, BYTE value) {
            return m_kinds[sub] == Kind::Undefined ? value : static_cast<BYTE>(value & m_masks[sub]);
        };
        m_regs[pair.lsb] = masked(pair.lsb, static_cast<BYTE>(word & 0xFF));
        m_regs[pair.msb] = masked(pair.msb, static_cast<BYTE>(word >> 8));
    }
}

// Carries out one register write. The ports are asked first and, if they handle the sub-address,
// end the write there. The later checks are not exclusive: one register may clear interrupts,
// store bits and request a capture in the same write.
void CSimDecoder::Store(BYTE sub, BYTE value)
{
    m_writes.emplace_back(sub, value);
    if (m_host && m_host->Handles(sub)) {
        // Taken before the write, because a burst write moves the address on and the comparison
        // below needs the one written to.
        const std::uint32_t address = m_host->Address();
        m_host->Write(sub, value);
        // Only data written through the port can clear a memory interrupt; setting the address
        // registers does not.
        if (m_host->HoldsPointer(sub))
            for (std::size_t i = 0; i < m_personality.memoryInterrupts.size(); ++i)
                if (address == m_personality.memoryInterrupts[i].clear) {
                    BYTE& raw = m_raw[m_personality.interrupts.size() + i];
                    raw = static_cast<BYTE>(raw & ~value);
                }
        return;
    }
    if (m_family && m_family->Handles(sub)) {
        m_family->Write(sub, value);
        return;
    }
    if (m_cram && m_cram->Handles(sub)) {
        m_cram->Write(sub, value, m_regs);
        return;
    }
    if (m_fifo && sub == m_personality.fifo->reset)
        m_fifo->Reset();
    // Each 1 written clears that bit and each 0 leaves it: raw 0x06 with 0x02 written becomes
    // 0x04.
    for (std::size_t bank = 0; bank < m_personality.interrupts.size(); ++bank)
        if (sub == m_personality.interrupts[bank].clear)
            m_raw[bank] = static_cast<BYTE>(m_raw[bank] & ~value);
    if (sub == m_personality.clearLostLock)
        m_state.lostLock = false;
    // Bits outside the mask keep their stored value. With 0xA5 stored, mask 0x0F and 0x3C written,
    // the result is 0xAC. Other kinds of register store nothing.
    if (m_kinds[sub] == Kind::ReadWrite)
        m_regs[sub] = static_cast<BYTE>((m_regs[sub] & ~m_masks[sub]) | (value & m_masks[sub]));
    if (sub == m_personality.capture) {
        // The request bit is never kept in the register; Load adds it while m_capturing is set.
        // With no busy reads configured, the values are latched at once.
        m_regs[sub] = static_cast<BYTE>(m_regs[sub] & ~m_personality.captureBit);
        if (value & m_personality.captureBit) {
            m_capturing = m_captureBusyReads > 0;
            m_captureLeft = m_captureBusyReads;
            if (!m_capturing)
                Latch();
        }
    }
}

// Computes what a register reads as. With sideEffects false, the FIFO keeps its byte, the capture
// countdown stands still and the host address does not move. The order of the checks decides which
// source wins, and the stored byte is the last resort.
BYTE CSimDecoder::Load(BYTE sub, bool sideEffects)
{
    if (m_host && m_host->Handles(sub)) {
        if (m_host->HoldsPointer(sub)) {
            // Values the chip computes take precedence over the memory behind the port.
            if (const std::optional<BYTE> chip = LoadChipMemory(m_host->Address())) {
                if (sideEffects)
                    m_host->Read(sub); // the address moves on as after any read
                return *chip;
            }
        }
        return sideEffects ? m_host->Read(sub) : m_host->Peek(m_host->Address());
    }
    if (m_family && m_family->Handles(sub))
        return m_family->Read(sub);
    if (m_cram && m_cram->Handles(sub))
        return m_cram->Read(sub, sideEffects, m_regs);
    if (m_fifo) {
        if (sub == m_personality.fifo->data)
            return sideEffects ? m_fifo->Pop() : 0x00;
        if (sub == m_personality.fifo->count)
            return m_fifo->WordCount();
    }
    if (sub == m_personality.capture) {
        const BYTE stored = static_cast<BYTE>(m_regs[sub] & ~m_personality.captureBit);
        if (!m_capturing)
            return stored;
        // With one busy read, the first read finds 1 and shows the bit set; the second finds 0,
        // latches and shows it clear. The values are thus those at the completing read, not at the
        // request. Testing sideEffects first keeps Peek from counting.
        if (sideEffects && m_captureLeft-- == 0) {
            m_capturing = false;
            Latch();
            return stored;
        }
        return static_cast<BYTE>(stored | m_personality.captureBit);
    }
    for (std::size_t bank = 0; bank < m_personality.interrupts.size(); ++bank) {
        const CSimInterruptBank& b = m_personality.interrupts[bank];
        if (sub == b.raw)
            return RawBits(bank);
        // A bank without a mask register shows all its raw bits; otherwise raw 0x06 with mask 0x02
        // reads 0x02.
        if (sub == b.status)
            return static_cast<BYTE>(RawBits(bank) & (b.mask >= 0 ? m_regs[b.mask] : 0xFF));
    }
    if (const CSimLiveRegister* live = FindLive(sub)) {
        const BYTE value = live->value(m_state);
        // A register missing from the map has mask 0, so its live value is passed on unmasked.
        return m_kinds[sub] == Kind::Undefined ? value : static_cast<BYTE>(value & m_masks[sub]);
    }
    return m_regs[sub];
}

BYTE CSimDecoder::Peek(BYTE sub)
{
    std::lock_guard lock(m_mutex);
    Catch();
    const BYTE value = Load(sub, false);
    return m_heldReads[sub].value_or(value);
}

void CSimDecoder::HoldRead(BYTE sub, std::optional<BYTE> value)
{
    std::lock_guard lock(m_mutex);
    m_heldReads[sub] = value;
}

// Stores all eight bits past the mask and the register's kind, with no side effects and no entry
// in Writes. Where Load computes the value, such as a live or interrupt status register, the poked
// byte does not show.
void CSimDecoder::Poke(BYTE sub, BYTE value)
{
    std::lock_guard lock(m_mutex);
    m_regs[sub] = value;
}

std::vector<std::pair<BYTE, BYTE>> CSimDecoder::Writes()
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

void CSimDecoder::ClearWrites()
{
    std::lock_guard lock(m_mutex);
    m_writes.clear();
}

void CSimDecoder::SetCaptureBusyReads(int reads)
{
    std::lock_guard lock(m_mutex);
    // Takes effect with the next request, as a countdown already running keeps its own count.
    m_captureBusyReads = std::max(reads, 0);
}

void CSimDecoder::RaiseInterrupt(int bank, BYTE bits)
{
    std::lock_guard lock(m_mutex);
    Raise({bank, bits});
}

BYTE CSimDecoder::RawInterrupt(int bank)
{
    std::lock_guard lock(m_mutex);
    Catch();
    // Bank numbers run through the register banks and on into the memory banks; one out of range
    // reads 0.
    return bank >= 0 && bank < static_cast<int>(m_raw.size()) ? RawBits(static_cast<std::size_t>(bank)) : 0x00;
}

// Internal registers the chip fills: the memory interrupt banks' status
// and the live ones; nothing for plain memory.
std::optional<BYTE> CSimDecoder::LoadChipMemory(std::uint32_t address) const
{
    for (std::size_t i = 0; i < m_personality.memoryInterrupts.size(); ++i) {
        const CSimMemoryInterruptBank& b = m_personality.memoryInterrupts[i];
        const std::size_t bank = m_personality.interrupts.size() + i;
        if (address == b.raw)
            return RawBits(bank);
        // This bank's mask lies in the chip's internal memory, so m_host must exist; both callers
        // check that first.
        if (address == b.status)
            return static_cast<BYTE>(RawBits(bank) & m_host->Peek(b.mask));
    }
    for (const CSimLiveMemory& live : m_personality.liveMemory)
        if (live.address == address)
            return live.value(m_state);
    return std::nullopt;
}

// The latched bits, and the data bit while data waits in the FIFO (writing
// 1 clears only the latch).
BYTE CSimDecoder::RawBits(std::size_t bank) const
{
    BYTE bits = m_raw[bank];
    // The bit is derived from the FIFO on each read, so it returns right after being cleared as
    // long as bytes remain.
    if (m_fifo && m_fifo->Bytes() > 0 && m_personality.fifoData.bank == static_cast<int>(bank))
        bits = static_cast<BYTE>(bits | m_personality.fifoData.bit);
    return bits;
}

// ---------------------------------------------------------------- VBI FIFO

bool CSimDecoder::PushVbiRecord(const std::vector<BYTE>& record)
{
    std::lock_guard lock(m_mutex);
    Catch();
    return PushRecord(record);
}

// The part of PushVbiRecord that works with the lock already held, so that MakeFields can use it
// too. Without a FIFO it returns false and raises nothing.
bool CSimDecoder::PushRecord(const std::vector<BYTE>& record)
{
    if (!m_fifo)
        return false;
    const bool taken = m_fifo->Push(record);
    Raise(taken ? m_personality.fifoData : m_personality.fifoOverflow);
    return taken;
}

int CSimDecoder::FifoBytes()
{
    std::lock_guard lock(m_mutex);
    Catch();
    return m_fifo ? m_fifo->Bytes() : 0;
}

// --------------------------------------------------------------- host port

std::uint32_t CSimDecoder::HostAddress()
{
    std::lock_guard lock(m_mutex);
    return m_host ? m_host->Address() : 0;
}

BYTE CSimDecoder::PeekMemory(std::uint32_t address)
{
    std::lock_guard lock(m_mutex);
    if (!m_host)
        return 0x00;
    Catch();
    // Shows computed status and live values as a bus read would. The overload for a range reads
    // just the host port's own memory.
    return LoadChipMemory(address).value_or(m_host->Peek(address));
}

std::vector<BYTE> CSimDecoder::PeekMemory(std::uint32_t address, std::size_t count)
{
    std::lock_guard lock(m_mutex);
    return m_host ? m_host->Peek(address, count) : std::vector<BYTE>(count, 0x00);
}

void CSimDecoder::PokeMemory(std::uint32_t address, const std::vector<BYTE>& bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_host)
        m_host->Poke(address, bytes);
}

std::vector<BYTE> CSimDecoder::PatchImage()
{
    std::lock_guard lock(m_mutex);
    return m_host ? m_host->PatchImage() : std::vector<BYTE>{};
}

void CSimDecoder::SetCrcBusyPolls(int polls)
{
    std::lock_guard lock(m_mutex);
    // A negative count is taken as 0.
    if (m_host)
        m_host->SetCrcBusyPolls(std::max(polls, 0));
}

void CSimDecoder::SetCrcOutcome(std::optional<BYTE> outcome)
{
    std::lock_guard lock(m_mutex);
    if (m_host)
        m_host->SetCrcOutcome(outcome);
}

int CSimDecoder::CrcTestsStarted()
{
    std::lock_guard lock(m_mutex);
    return m_host ? m_host->CrcTestsStarted() : 0;
}

// ------------------------------------------------------------- family port

WORD CSimDecoder::FamilyWord(WORD address)
{
    std::lock_guard lock(m_mutex);
    // The port is optional, so this and the accessors below answer 0 or false, or do nothing, on a
    // chip without one.
    return m_family ? m_family->Word(address) : 0;
}

void CSimDecoder::SetFamilyWord(WORD address, WORD value)
{
    std::lock_guard lock(m_mutex);
    if (m_family)
        m_family->SetWord(address, value);
}

bool CSimDecoder::FamilyPortLocked()
{
    std::lock_guard lock(m_mutex);
    return m_family && m_family->Locked();
}

int CSimDecoder::RefusedFamilyWrites()
{
    std::lock_guard lock(m_mutex);
    return m_family ? m_family->RefusedWrites() : 0;
}

// ------------------------------------------------------------------- C-RAM

BYTE CSimDecoder::CRamByte(int address)
{
    std::lock_guard lock(m_mutex);
    return m_cram ? m_cram->Byte(address) : 0x00;
}

void CSimDecoder::SetCRam(int address, const std::vector<BYTE>& bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_cram)
        m_cram->SetBytes(address, bytes);
}

int CSimDecoder::CRamAddress()
{
    std::lock_guard lock(m_mutex);
    return m_cram ? m_cram->Address() : 0;
}

int CSimDecoder::RefusedCRamWrites()
{
    std::lock_guard lock(m_mutex);
    return m_cram ? m_cram->RefusedWrites() : 0;
}

// --------------------------------------------------------------------- bus

bool CSimDecoder::OnAddress(bool)
{
    return true;
}

// Byte 0 of a transfer sets the pointer and the rest are data. The bytes 0x10, 0xAA, 0xBB store
// 0xAA at 0x10 and 0xBB at 0x11, and a read that follows starts at 0x12. After 0xFF the pointer
// wraps to 0.
bool CSimDecoder::OnWrite(BYTE value, int index)
{
    std::lock_guard lock(m_mutex);
    Catch();
    if (index == 0) {
        m_pointer = value;
        return true;
    }
    const BYTE sub = m_pointer;
    Store(sub, value);
    if (!HoldsPointer(m_pointer))
        m_pointer = static_cast<BYTE>(m_pointer + 1);
    // The hook runs with the mutex held, after the byte is stored, so it must not call members of
    // this decoder that lock. It gets the saved sub-address because the pointer may have moved on.
    if (m_writeHook)
        m_writeHook(sub, value);
    return true;
}

BYTE CSimDecoder::OnRead()
{
    std::lock_guard lock(m_mutex);
    Catch();
    const BYTE loaded = Load(m_pointer, true); // side effects and all, also when held
    const BYTE value = m_heldReads[m_pointer].value_or(loaded);
    // The pointer moves only after the held value has been looked up, since both the load and the
    // hold belong to the old sub-address.
    if (!HoldsPointer(m_pointer))
        m_pointer = static_cast<BYTE>(m_pointer + 1);
    return value;
}
