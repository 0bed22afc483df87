/*
 * Keeps the faults to show and answers, byte by byte, whether one strikes now. The setters queue
 * NACKs and stretches or place the single message fault; TakeNack and TakeStretch look for a match
 * and use it up. Message faults rely on BeginMessage having counted the current message before its
 * bytes are asked about.
 */
#include "sim/SimFaults.h"

void CSimFaults::NackAt(BYTE address, SimPhase phase, int dataIndex, int times)
{
    m_nacks.push_back({static_cast<BYTE>(address & 0xFE), phase, dataIndex, times, kAnyAddress, 0});
}

void CSimFaults::NackSubAddress(BYTE address, BYTE subAddress, int times, int passOver)
{
    m_nacks.push_back({static_cast<BYTE>(address & 0xFE), SimPhase::SubAddress, 0, times, subAddress, passOver});
}

void CSimFaults::StretchAfterByte(int byteIndex, std::chrono::nanoseconds duration, int times, int address)
{
    m_stretches.push_back({address == kAnyAddress ? address : (address & 0xFE), byteIndex, duration, times, 0});
}

void CSimFaults::StretchInByte(int byteIndex, int clock, std::chrono::nanoseconds duration)
{
    m_stretches.push_back({kAnyAddress, byteIndex, duration, 1, clock});
}

void CSimFaults::FaultAtMessage(int message, SimMessageFault fault, int dataIndex, std::chrono::nanoseconds hold)
{
    // m_messages already counts the current message, so message 0 placed after 5 begun ones is
    // stored as 6, the next to begin. A fault placed earlier is replaced.
    m_messageFault = {m_messages + message + 1, fault, dataIndex, hold, false};
}

bool CSimFaults::TakeMessageFault(SimMessageFault fault, int dataIndex)
{
    MessageFault& placed = m_messageFault;
    if (placed.struck || placed.message != m_messages || placed.fault != fault || placed.dataIndex != dataIndex)
        return false;
    placed.struck = true;
    return true;
}

bool CSimFaults::UseOnce(int& remaining)
{
    // A negative count such as kForever is never decremented, so it never runs out.
    if (remaining == 0)
        return false;
    if (remaining > 0)
        --remaining;
    return true;
}

bool CSimFaults::TakeNack(BYTE address, SimPhase phase, int dataIndex, BYTE value)
{
    const bool isAddress = phase == SimPhase::AddressWrite || phase == SimPhase::AddressRead;
    // The placed fault goes first; when it strikes, the queued NACKs keep their counts.
    if ((isAddress && TakeMessageFault(SimMessageFault::NackAddress, 0))
        || (phase == SimPhase::SubAddress && TakeMessageFault(SimMessageFault::NackSubAddress, 0))
        || (phase == SimPhase::Data && TakeMessageFault(SimMessageFault::NackData, dataIndex)))
        return true;
    for (Nack& nack : m_nacks) {
        if (nack.address == (address & 0xFE) && nack.phase == phase
            && (phase != SimPhase::Data || nack.dataIndex == dataIndex)
            && (nack.subAddress == kAnyAddress || nack.subAddress == value)) {
            // Passing over leaves the search running, so a later entry can still refuse the same
            // byte.
            if (nack.passOver > 0) {
                --nack.passOver;
                continue;
            }
            if (UseOnce(nack.remaining))
                return true;
        }
    }
    return false;
}

std::optional<std::chrono::nanoseconds> CSimFaults::TakeStretch(BYTE address, int byteIndex, bool read, int clock)
{
    if (clock == 0 && read && byteIndex == 1 && TakeMessageFault(SimMessageFault::HoldClock, 0))
        return m_messageFault.hold;
    // The first match wins; a second stretch for the same byte keeps its count for a later match.
    for (Stretch& stretch : m_stretches) {
        if ((stretch.address == kAnyAddress || stretch.address == (address & 0xFE))
            && stretch.byteIndex == byteIndex && stretch.clock == clock && UseOnce(stretch.remaining))
            return stretch.duration;
    }
    return std::nullopt;
}

// Also resets the message count and the stuck-line flags.
void CSimFaults::Clear()
{
    *this = CSimFaults();
}
