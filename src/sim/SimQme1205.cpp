/*
 * Models a chip whose status byte combines bits set by the simulation with a field counter derived
 * from the clock. The counter is not stored as it runs: it is computed from an anchor time and the
 * sequence number at that time, so a change of rate or a restart has to move both together.
 */
#include "sim/SimQme1205.h"

#include <chrono>

namespace {
constexpr BYTE kStatusBits = 0x78; // connections and caption status
} // namespace

CSimQme1205::CSimQme1205(IClock& clock) : m_clock(clock), m_anchor(clock.Now())
{
    for (BYTE sub = 0x00; sub <= kStatus; ++sub)
        SetReadOnly(sub);
    SetRegister(0x00, kDeviceId);
    SetRegister(0x01, kRevisionId);
    SetReadHook([this](BYTE sub) -> std::optional<BYTE> {
        if (sub != kStatus)
            return std::nullopt;
        return static_cast<BYTE>((m_statusBits & kStatusBits) | (FieldSequence() & 0x07));
    });
    SetWriteHook([this](BYTE sub, BYTE value) { OnWritten(sub, value); });
}

void CSimQme1205::SetConnections(bool svideo, bool composite)
{
    // Clears just the two connection bits, so the caption bits in the same byte survive.
    m_statusBits = static_cast<BYTE>((m_statusBits & ~0x60) | (svideo ? 0x40 : 0) | (composite ? 0x20 : 0));
}

void CSimQme1205::SetCaptionsSent(bool even, bool odd)
{
    m_statusBits = static_cast<BYTE>((m_statusBits & ~0x18) | (even ? 0x10 : 0) | (odd ? 0x08 : 0));
}

IClock::time_point::duration CSimQme1205::FieldPeriod() const
{
    using namespace std::chrono;
    return duration_cast<IClock::time_point::duration>(m_sixtyHz ? nanoseconds(16683350) : milliseconds(20));
}

int CSimQme1205::FieldSequence()
{
    // Whole periods are counted: 110 ms after an anchor of sequence 6 at 20 ms a field, 5 fields
    // have passed and 11 & 0x07 gives 3.
    const auto fields = (m_clock.Now() - m_anchor) / FieldPeriod();
    return static_cast<int>((m_anchorSequence + fields) & 0x07);
}

void CSimQme1205::RestartFieldSequence()
{
    m_anchor = m_clock.Now();
    m_anchorSequence = 0;
}

// A new field rate takes over from the field now running.
void CSimQme1205::OnWritten(BYTE sub, BYTE value)
{
    // Rewriting the current rate returns here, so it does not shift the anchor in mid-field.
    if (sub != kFieldRateRegister || ((value & 0x01) != 0) == m_sixtyHz)
        return;
    // The sequence must be taken before m_anchor and m_sixtyHz change, since FieldSequence depends
    // on both.
    m_anchorSequence = FieldSequence();
    m_anchor = m_clock.Now();
    m_sixtyHz = (value & 0x01) != 0;
}
