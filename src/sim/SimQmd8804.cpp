/*
 * Models a chip whose host reads and writes pass through two hooks into a sparse memory, a FIFO
 * and status computed on demand. Nothing runs in the background: lock state is worked out from the
 * time since the last standard change, and FIFO contents are brought up to date when a register
 * that depends on them is read. The write hook assembles the address latch that the data registers
 * then use, so the host sets the address before it moves data.
 */
#include "sim/SimQmd8804.h"

#include "platform/Clock.h"

namespace {

constexpr BYTE kHostData = 0x00;
constexpr BYTE kHostBlock = 0x01;
constexpr BYTE kHostFifo = 0x03;
constexpr BYTE kHostAddr0 = 0x08;
constexpr BYTE kHostAddr3 = 0x0B;
constexpr BYTE kIntRawStatus0 = 0x20;
constexpr BYTE kStatus1 = 0xE3;
constexpr BYTE kStatus5 = 0xE7;
constexpr BYTE kVertCountLsb = 0xE8;
constexpr BYTE kVertCountMsb = 0xE9;
constexpr BYTE kFifoWordCount = 0xF6;
constexpr BYTE kFifoReset = 0xF8;

constexpr std::chrono::nanoseconds kField50Hz{20'000'000};
constexpr std::chrono::nanoseconds kField5994Hz{16'683'350};

constexpr BYTE kHLock = 0x02;
constexpr BYTE kVLock = 0x04;
constexpr BYTE kColourLock = 0x08;

bool IsChipId(DWORD address)
{
    return address >= CSimQmd8804::kChipIdAddress && address < CSimQmd8804::kChipIdAddress + 4;
}

} // namespace

CSimQmd8804::CSimQmd8804(IClock& clock) : m_clock(clock), m_lockStart(clock.Now())
{
    // Reset gives m_nextField its first value; the member has no initialiser of its own.
    Reset();
    for (BYTE sub : {kStatus1, kStatus5, kVertCountLsb, kVertCountMsb, kFifoWordCount, kIntRawStatus0})
        SetReadOnly(sub);
    for (BYTE sub : {kHostData, kHostBlock, kHostFifo})
        SetHoldsPointer(sub, true);
    // The id is stored low byte first: 0x12345 << 2 is 0x48D14, so the four bytes are 0x14, 0x8D,
    // 0x04 and 0x00.
    for (DWORD n = 0; n < 4; ++n)
        m_memory[kChipIdAddress + n] = static_cast<BYTE>((kChipId << 2) >> (8 * n)); // bits 29:0 from bit 2 up
    SetWriteHook([this](BYTE sub, BYTE value) { OnHostWrite(sub, value); });
    SetReadHook([this](BYTE sub) { return OnHostRead(sub); });
}

// Fields begun before this moment are skipped, not caught up. The field parity m_field is left
// alone, so the alternation continues across a reset.
void CSimQmd8804::Reset()
{
    m_fifo.clear();
    m_overflow = false;
    m_nextField = m_clock.Now();
}

// Catches up on all fields due since the last call. After an overflow the loop stays shut until
// Reset clears the flag, so bytes drained by the host make no room for new records.
void CSimQmd8804::Fill()
{
    const auto period = m_standard == kPal || m_standard == kPal + 1 ? kField50Hz : kField5994Hz;
    while (!m_overflow && m_nextField <= m_clock.Now()) {
        for (const std::vector<BYTE>& record :
             m_source.NextField(m_field, CSimVbiSource::kOptimumSlice, CSimVbiSource::kOptimumOffset)) {
            // Records go in whole or not at all: with 500 bytes held, a 12-byte record would make
            // 512 and sets the overflow, while the 500 stay readable.
            if (m_fifo.size() + record.size() > kFifoSize) {
                m_overflow = true; // full: this record and all after it are lost
                break;
            }
            m_fifo.insert(m_fifo.end(), record.begin(), record.end());
        }
        // Alternates between 1 and 2.
        m_field = 3 - m_field;
        m_nextField += period;
    }
}

BYTE CSimQmd8804::Memory(DWORD address) const
{
    // Looking up with find keeps reads from adding entries, as operator[] would.
    const auto it = m_memory.find(address);
    return it != m_memory.end() ? it->second : BYTE{0};
}

void CSimQmd8804::SetStandard(BYTE statusCode)
{
    m_standard = statusCode;
    m_lockStart = m_clock.Now();
}

std::chrono::nanoseconds CSimQmd8804::SinceLockStart() const
{
    return m_clock.Now() - m_lockStart;
}

void CSimQmd8804::OnHostWrite(BYTE sub, BYTE value)
{
    if (sub >= kHostAddr0 && sub <= kHostAddr3) {
        const int shift = 8 * (sub - kHostAddr0);
        // One byte of the latch is replaced and the other three stay: 0x34, 0x00, 0x00, 0xA0
        // written to 0x08 to 0x0B give 0xA0000034.
        m_latch = (m_latch & ~(DWORD{0xFF} << shift)) | (DWORD{value} << shift);
    } else if (sub == kHostData || sub == kHostBlock) {
        // A write to the chip id is dropped, but a block write still moves the latch on, so the
        // bytes after it land at the right addresses.
        if (!IsChipId(m_latch))
            m_memory[m_latch] = value;
        if (sub == kHostBlock)
            ++m_latch;
    } else if (sub == kFifoReset) {
        Reset();
    }
}

std::optional<BYTE> CSimQmd8804::OnHostRead(BYTE sub)
{
    const bool settled = SinceLockStart() >= kSettling;
    // With kSettling at 200 ms, the first two locks show from 200 ms and the colour lock from 400
    // ms.
    const bool coloured = SinceLockStart() >= 2 * kSettling;
    const WORD lines = m_standard == kPal || m_standard == kPal + 1 ? 625 : 525;
    if (sub == kHostFifo || sub == kFifoWordCount || sub == kIntRawStatus0)
        Fill();
    switch (sub) {
    case kHostData:
        return Memory(m_latch);
    case kHostBlock:
        return Memory(m_latch++);
    case kHostFifo: {
        if (m_fifo.empty())
            return BYTE{0};
        const BYTE value = m_fifo.front();
        m_fifo.pop_front();
        return value;
    }
    case kFifoWordCount:
        // The 510-byte limit keeps this at 255 or less, so the cast loses nothing; an odd last
        // byte is not counted.
        return static_cast<BYTE>(m_fifo.size() / 2);
    case kIntRawStatus0:
        return static_cast<BYTE>(m_overflow ? 0x01 : 0x00);
    case kStatus1:
        return static_cast<BYTE>((settled ? kHLock | kVLock : 0) | (coloured ? kColourLock : 0));
    case kStatus5:
        return settled ? m_standard : BYTE{0};
    case kVertCountLsb:
        // For 625 lines (0x271) this gives 0x71 and the next register 0x02.
        return static_cast<BYTE>(settled ? lines & 0xFF : 0);
    case kVertCountMsb:
        return static_cast<BYTE>(settled ? lines >> 8 : 0);
    default:
        return std::nullopt;
    }
}
