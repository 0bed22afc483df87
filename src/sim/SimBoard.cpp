#include "sim/SimBoard.h"

#include "sim/SimRegisterChip.h"

#include <cstdio>

namespace {
constexpr BYTE kSdaDrivenLow = 0x80; // data register
constexpr BYTE kSclReleased = 0x08;  // control register
constexpr BYTE kStatusSda = 0x80;
constexpr BYTE kStatusScl = 0x08;
} // namespace

CSimBoard::CSimBoard(IClock& clock) : m_clock(clock), m_start(clock.Now()) {}

void CSimBoard::Attach(BYTE address, std::shared_ptr<CSimSlave> slave)
{
    std::lock_guard lock(m_mutex);
    m_engine.Attach(address, std::move(slave));
}

std::shared_ptr<CSimRegisterChip> CSimBoard::AddRegisterChip(BYTE address)
{
    auto chip = std::make_shared<CSimRegisterChip>();
    Attach(address, chip);
    return chip;
}

void CSimBoard::DetachAll()
{
    std::lock_guard lock(m_mutex);
    m_engine.DetachAll();
}

std::shared_ptr<CSimSlave> CSimBoard::SlaveAt(BYTE address) const
{
    std::lock_guard lock(m_mutex);
    return m_engine.Slave(address);
}

std::vector<BYTE> CSimBoard::Addresses() const
{
    std::lock_guard lock(m_mutex);
    return m_engine.Addresses();
}

void CSimBoard::HoldSclLow(std::chrono::nanoseconds duration)
{
    std::lock_guard lock(m_mutex);
    m_faults.sclLowUntil = m_clock.Now() + std::chrono::duration_cast<IClock::time_point::duration>(duration);
}

void CSimBoard::HoldSdaLow(std::chrono::nanoseconds duration)
{
    std::lock_guard lock(m_mutex);
    m_faults.sdaLowUntil = m_clock.Now() + std::chrono::duration_cast<IClock::time_point::duration>(duration);
}

void CSimBoard::ChangeFaults(const std::function<void(CSimFaults&)>& change)
{
    std::lock_guard lock(m_mutex);
    change(m_faults);
}

void CSimBoard::SetAccessCost(std::chrono::nanoseconds cost)
{
    std::lock_guard lock(m_mutex);
    m_accessCost = cost;
}

void CSimBoard::EnableTraces(bool on)
{
    std::lock_guard lock(m_mutex);
    m_tracing = on;
}

void CSimBoard::WriteVcd(const std::string& path)
{
    auto writer = std::make_unique<CSimVcdWriter>(path);
    std::lock_guard lock(m_mutex);
    m_vcd = std::move(writer);
    m_vcd->Record(0, m_levels.scl, m_levels.sda, m_control & 7u);
}

// The lines depend on time only while a slave stretches the clock, a fault
// holds a line until some moment or the levels go to a VCD file. Otherwise
// an access is timeless and the clock is not read: a reading costs more than
// the rest of the access, and the polling worker makes hundreds of accesses
// per pass. The time given then is the clock's epoch, before every moment a
// stretch or a hold could end.
bool CSimBoard::LinesDependOnTime() const
{
    return m_vcd || m_engine.HasStretched() || m_faults.DependsOnTime();
}

IClock::time_point CSimBoard::Tick()
{
    m_clock.Spend(m_accessCost);
    return LinesDependOnTime() ? m_clock.Now() : IClock::time_point{};
}

CSimBoard::Levels CSimBoard::Compute(IClock::time_point now) const
{
    Levels levels;
    levels.scl = (m_control & kSclReleased) && !m_engine.HoldsSclLow(now) && !m_faults.sclStuckLow
                 && now >= m_faults.sclLowUntil;
    levels.sda = !(m_data & kSdaDrivenLow) && !m_engine.PullsSdaLow() && !m_faults.sdaStuckLow
                 && now >= m_faults.sdaLowUntil;
    return levels;
}

// Brings the lines to rest after a change: every edge goes to the slaves'
// engine and the monitor; a slave's answer (SDA driven after a falling SCL
// edge, a stretch ending) is itself a change and goes round again.
void CSimBoard::Settle(IClock::time_point now)
{
    for (int round = 0; round < 8; ++round) {
        const Levels next = Compute(now);
        if (next == m_levels)
            return;
        const Levels before = m_levels;
        if (next.scl != before.scl) {
            m_levels.scl = next.scl;
            if (next.scl) {
                m_engine.OnSclRise(before.sda);
                if (m_tracing)
                    m_monitor.OnSclRise(before.sda);
            } else {
                m_engine.OnSclFall(now);
            }
        }
        if (next.sda != before.sda) {
            m_levels.sda = next.sda;
            if (m_levels.scl) { // SDA moving while SCL is high: START or STOP
                if (!next.sda) {
                    m_engine.OnStart();
                    if (m_tracing)
                        m_monitor.OnStart();
                } else {
                    m_engine.OnStop();
                    if (m_tracing)
                        m_monitor.OnStop();
                }
            }
        }
        if (m_vcd)
            m_vcd->Record((now - m_start).count(), m_levels.scl, m_levels.sda, m_control & 7u);
    }
}

void CSimBoard::Trace(bool write, WORD port, BYTE value)
{
    if (m_tracing)
        m_accesses.push_back({std::this_thread::get_id(), write, port, value});
}

BYTE CSimBoard::Read(WORD port)
{
    std::lock_guard lock(m_mutex);
    const IClock::time_point now = Tick();
    Settle(now);
    BYTE value = 0xFF;
    if (!m_faults.portAbsent) {
        switch (port) {
        case kLptData: value = m_data; break;
        case kLptStatus:
            value = static_cast<BYTE>((m_levels.sda ? kStatusSda : 0) | (m_levels.scl ? kStatusScl : 0));
            break;
        case kLptControl: value = m_control; break;
        default: break;
        }
    }
    Trace(false, port, value);
    return value;
}

void CSimBoard::Write(WORD port, BYTE value)
{
    std::lock_guard lock(m_mutex);
    const IClock::time_point now = Tick();
    Settle(now); // what happened on the lines since the last access
    Trace(true, port, value);
    if (!m_faults.portAbsent) {
        if (port == kLptData)
            m_data = value;
        else if (port == kLptControl)
            m_control = value;
    }
    Settle(now);
    if (m_vcd) // the extra control lines move without moving SCL or SDA
        m_vcd->Record((now - m_start).count(), m_levels.scl, m_levels.sda, m_control & 7u);
}

bool CSimBoard::CanReach(WORD port) const
{
    return port == kLptData || port == kLptStatus || port == kLptControl;
}

bool CSimBoard::Scl()
{
    std::lock_guard lock(m_mutex);
    Settle(m_clock.Now());
    return m_levels.scl;
}

bool CSimBoard::Sda()
{
    std::lock_guard lock(m_mutex);
    Settle(m_clock.Now());
    return m_levels.sda;
}

int CSimBoard::MessagesAfterFault() const
{
    std::lock_guard lock(m_mutex);
    return m_faults.MessagesAfterFault();
}

std::string CSimBoard::Events() const
{
    std::lock_guard lock(m_mutex);
    return m_monitor.Text();
}

std::string CSimBoard::TakeEvents()
{
    std::lock_guard lock(m_mutex);
    return m_monitor.Take();
}

std::vector<CSimPortAccess> CSimBoard::PortAccesses() const
{
    std::lock_guard lock(m_mutex);
    return m_accesses;
}

std::string CSimBoard::PortTrace() const
{
    std::lock_guard lock(m_mutex);
    std::string text;
    char item[16];
    for (const CSimPortAccess& access : m_accesses) {
        std::snprintf(item, sizeof item, "%s%c%03X=%02X", text.empty() ? "" : " ", access.write ? 'W' : 'R',
                      access.port, access.value);
        text += item;
    }
    return text;
}

void CSimBoard::ClearTraces()
{
    std::lock_guard lock(m_mutex);
    m_accesses.clear();
    m_monitor.Clear();
}
