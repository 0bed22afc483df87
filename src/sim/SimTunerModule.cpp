/*
 * Simulates a tuner as two bus devices, CPll and CIf, that write into one shared CSimTunerModule
 * and read their status from it. Lock, AGC and AFC are not stored: a status read works them out
 * from the PLL bytes, the selected IF, the carrier list and the clock. One mutex guards the
 * module's state. The accessors take it, while the methods ending in Locked, and NearestCarrier,
 * rely on the caller holding it, because a std::mutex must not be locked twice by one thread.
 */
#include "sim/SimTunerModule.h"

#include "sim/SimBoard.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kIfNtscMHz = 45.75;
constexpr double kIfPalMHz = 38.9;
constexpr double kAfcStepKHz = 25.0;
constexpr int kIfSelectRegister = 2;
} // namespace

// The PLL synthesiser: the bytes of a message after the address, no
// sub-address; a read gives the status.
class CSimTunerModule::CPll final : public CSimSlave {
public:
    explicit CPll(std::shared_ptr<CSimTunerModule> module) : m_module(std::move(module)) {}

    bool OnAddress(bool) override
    {
        // Starts each message as not written, so the STOP of a plain read records no divider.
        m_wrote = false;
        // Present takes the mutex itself, so it must not be called with the lock held.
        return m_module->Present();
    }
    bool OnWrite(BYTE value, int index) override
    {
        std::lock_guard lock(m_module->m_mutex);
        // Bytes past the fifth are acknowledged and dropped, but they still restart the settling
        // time below.
        if (index < static_cast<int>(m_module->m_pllBytes.size()))
            m_module->m_pllBytes[index] = value;
        m_module->m_pllWritten = true;
        m_module->m_lastPllWrite = m_module->m_clock.Now();
        m_wrote = true;
        return true;
    }
    BYTE OnRead() override
    {
        std::lock_guard lock(m_module->m_mutex);
        return m_module->PllStatusLocked();
    }
    void OnStop() override
    {
        if (!m_wrote)
            return;
        m_wrote = false;
        std::lock_guard lock(m_module->m_mutex);
        const auto& bytes = m_module->m_pllBytes;
        // Recorded at STOP, when both divider bytes are in: 0x06, 0x50 gives 0x650 = 1616. A
        // message of one byte combines it with the old second byte, and repeated dividers are each
        // kept.
        m_module->m_dividerWrites.push_back(((bytes[0] & 0x7F) << 8) | bytes[1]);
    }

    CSimTunerModule& Module() { return *m_module; }

private:
    std::shared_ptr<CSimTunerModule> m_module;
    bool m_wrote = false;
};

// The IF demodulator: a sub-address, then registers; a read without a
// sub-address gives the status.
class CSimTunerModule::CIf final : public CSimSlave {
public:
    explicit CIf(std::shared_ptr<CSimTunerModule> module) : m_module(std::move(module)) {}

    bool OnAddress(bool) override { return m_module->Present(); }
    bool OnWrite(BYTE value, int index) override
    {
        std::lock_guard lock(m_module->m_mutex);
        auto& regs = m_module->m_ifRegs;
        if (index == 0) {
            // The pointer stays within the four registers, so sub-address 6 lands on register 2
            // and a burst goes from register 3 back to 0.
            m_module->m_ifPointer = static_cast<BYTE>(value % regs.size());
            return true;
        }
        regs[m_module->m_ifPointer] = value;
        m_module->m_ifPointer = static_cast<BYTE>((m_module->m_ifPointer + 1) % regs.size());
        return true;
    }
    BYTE OnRead() override
    {
        std::lock_guard lock(m_module->m_mutex);
        return m_module->IfStatusLocked();
    }

private:
    std::shared_ptr<CSimTunerModule> m_module;
};

CSimTunerModule::CSimTunerModule(IClock& clock) : m_clock(clock), m_carriers(DefaultCarriers()) {}

std::vector<double> CSimTunerModule::DefaultCarriers()
{
    return {55.25, 61.25, 175.25, 193.75, 439.125, 112.25, 203.25, 311.25};
}

void CSimTunerModule::SetCarriers(std::vector<double> carriersMHz)
{
    std::lock_guard lock(m_mutex);
    m_carriers = std::move(carriersMHz);
}

std::vector<double> CSimTunerModule::Carriers()
{
    std::lock_guard lock(m_mutex);
    return m_carriers;
}

void CSimTunerModule::SetSettlingTime(std::chrono::nanoseconds settling)
{
    std::lock_guard lock(m_mutex);
    m_settling = settling;
}

void CSimTunerModule::SetPresent(bool present)
{
    std::lock_guard lock(m_mutex);
    m_present = present;
    // Either setting cancels a removal that RemoveAfter has scheduled.
    m_removedAt.reset();
}

void CSimTunerModule::RemoveAfter(std::chrono::nanoseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_removedAt = m_clock.Now() + std::chrono::duration_cast<IClock::time_point::duration>(delay);
}

bool CSimTunerModule::Present()
{
    std::lock_guard lock(m_mutex);
    // The module is already gone at the exact moment of removal.
    return m_present && (!m_removedAt || m_clock.Now() < *m_removedAt);
}

int CSimTunerModule::Divider()
{
    std::lock_guard lock(m_mutex);
    return ((m_pllBytes[0] & 0x7F) << 8) | m_pllBytes[1];
}

std::array<BYTE, 5> CSimTunerModule::PllBytes()
{
    std::lock_guard lock(m_mutex);
    return m_pllBytes;
}

std::array<BYTE, 4> CSimTunerModule::IfRegisters()
{
    std::lock_guard lock(m_mutex);
    return m_ifRegs;
}

std::vector<int> CSimTunerModule::DividerWrites()
{
    std::lock_guard lock(m_mutex);
    return m_dividerWrites;
}

void CSimTunerModule::ClearDividerWrites()
{
    std::lock_guard lock(m_mutex);
    m_dividerWrites.clear();
}

std::optional<double> CSimTunerModule::TunedMHz()
{
    std::lock_guard lock(m_mutex);
    return TunedLocked();
}

BYTE CSimTunerModule::PllStatus()
{
    std::lock_guard lock(m_mutex);
    return PllStatusLocked();
}

BYTE CSimTunerModule::IfStatus()
{
    std::lock_guard lock(m_mutex);
    return IfStatusLocked();
}

std::optional<double> CSimTunerModule::TunedLocked()
{
    double ifMHz = 0.0;
    switch (m_ifRegs[kIfSelectRegister]) {
    case kIfSelectNtsc: ifMHz = kIfNtscMHz; break;
    case kIfSelectPal: ifMHz = kIfPalMHz; break;
    default: return std::nullopt;
    }
    if (!m_pllWritten)
        return std::nullopt;
    const int divider = ((m_pllBytes[0] & 0x7F) << 8) | m_pllBytes[1];
    // Divider 1616 is 101 MHz; less 45.75 MHz that tunes 55.25 MHz. Dividing by 16.0 keeps the
    // sixteenths an integer division would lose.
    return divider / 16.0 - ifMHz;
}

std::optional<double> CSimTunerModule::NearestCarrier(double tunedMHz) const
{
    std::optional<double> nearest;
    // On equal distance the carrier earlier in the list stays; an empty list gives none.
    for (double carrier : m_carriers)
        if (!nearest || std::abs(carrier - tunedMHz) < std::abs(*nearest - tunedMHz))
            nearest = carrier;
    return nearest;
}

BYTE CSimTunerModule::PllStatusLocked()
{
    BYTE status = 0;
    // Every PLL byte restarts this wait, so the lock bit drops again during retuning.
    if (m_pllWritten && m_clock.Now() - m_lastPllWrite >= m_settling)
        status |= kPllLocked;
    if (const auto tuned = TunedLocked()) {
        const bool inChannel = std::any_of(m_carriers.begin(), m_carriers.end(), [&](double carrier) {
            // The upper end is open: tuned to 55.25 MHz, a carrier at 54.0 counts and one at 60.0
            // does not.
            return carrier >= *tuned - kChannelBelowMHz && carrier < *tuned + kChannelAboveMHz;
        });
        if (inChannel)
            status |= kAgcActive;
    }
    return status;
}

BYTE CSimTunerModule::IfStatusLocked()
{
    const auto tuned = TunedLocked();
    const auto carrier = tuned ? NearestCarrier(*tuned) : std::nullopt;
    // Without a tuned frequency or a carrier the offset counts as far below: code 7, not locked,
    // status 0x0E.
    if (!carrier)
        return static_cast<BYTE>(AfcCodeOf(-1e9) << 1);
    const double offsetKHz = (*tuned - *carrier) * 1000.0;
    // The largest code, 15, shifts to 0x1E, so it cannot reach the lock bit.
    BYTE status = static_cast<BYTE>(AfcCodeOf(offsetKHz) << 1);
    if (std::abs(offsetKHz) <= kCaptureRangeMHz * 1000.0)
        status |= kIfLocked;
    return status;
}

int CSimTunerModule::AfcCodeOf(double offsetKHz)
{
    // Frequencies of the plans are whole multiples of 62.5 kHz less an IF:
    // what double arithmetic leaves below a micro-hertz is noise.
    const double offset = std::round(offsetKHz * 1e6) / 1e6;
    const double steps = std::floor(std::abs(offset) / kAfcStepKHz);
    // An offset of -62.5 kHz is two whole steps and gives 2; +62.5 kHz gives 13. Noise just below
    // zero has been rounded to -0.0, which is not less than 0, so it reads 15 like an exact hit
    // rather than 0.
    if (offset < 0)
        return static_cast<int>(std::min(7.0, steps));
    return static_cast<int>(std::max(8.0, 15.0 - steps));
}

std::shared_ptr<CSimSlave> CSimTunerModule::PllDevice()
{
    // shared_from_this throws unless a shared pointer already owns the module. Each call makes a
    // new device over the same state.
    return std::make_shared<CPll>(shared_from_this());
}

std::shared_ptr<CSimSlave> CSimTunerModule::IfDevice()
{
    return std::make_shared<CIf>(shared_from_this());
}

void CSimTunerModule::AttachTo(CSimBoard& board)
{
    board.Attach(kPllAddress, PllDevice());
    board.Attach(kIfAddress, IfDevice());
}

std::shared_ptr<CSimTunerModule> CSimTunerModule::OnBoard(const CSimBoard& board)
{
    // The cast gives null if another kind of slave sits at the PLL address.
    auto pll = std::dynamic_pointer_cast<CPll>(board.SlaveAt(kPllAddress));
    return pll ? pll->Module().shared_from_this() : nullptr;
}
