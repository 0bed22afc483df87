#pragma once
// The TV tuner module on the simulated evaluation module: two I2C devices
// over one tuned frequency.
//
// PLL synthesiser at 0xC6: five bytes without sub-address, the 15-bit
// divider (bytes 0 and 1) of the local oscillator in 1/16 MHz, a control
// byte, the band byte and a last byte. Its status at 0xC7: bit 6 locked,
// once the settling time has passed since the last write; bit 3 AGC, while
// a carrier lies inside the tuned channel.
//
// IF demodulator at 0x86: a sub-address, then its registers; register 2
// selects the IF (0x44 45.75 MHz, 0x49 38.9 MHz). Its status at 0x87: bits
// 4:1 the AFC code of the tuned frequency's offset from the nearest carrier
// (25 kHz steps: 0 for -25..0 kHz down to 7 at -175 kHz and below, 15 for
// 0..25 kHz down to 8 at +175 kHz and above); bit 6 locked while that
// carrier lies within the capture range.
//
// The tuned (visual carrier) frequency is divider / 16 - IF. The module
// receives the carriers of its list; it can be absent (both addresses go
// unanswered) or be removed at a moment of the module's virtual time.
#include "platform/Clock.h"
#include "platform/WinTypes.h"
#include "sim/SimSlave.h"

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CSimBoard;

class CSimTunerModule : public std::enable_shared_from_this<CSimTunerModule> {
public:
    static constexpr BYTE kPllAddress = 0xC6;
    static constexpr BYTE kIfAddress = 0x86;
    static constexpr BYTE kPllLocked = 0x40;
    static constexpr BYTE kAgcActive = 0x08;
    static constexpr BYTE kIfLocked = 0x40;
    static constexpr BYTE kIfSelectNtsc = 0x44; // 45.75 MHz
    static constexpr BYTE kIfSelectPal = 0x49;  // 38.9 MHz
    // A carrier inside the tuned channel: from 1.25 MHz below the tuned
    // frequency to 4.75 MHz above it.
    static constexpr double kChannelBelowMHz = 1.25;
    static constexpr double kChannelAboveMHz = 4.75;
    static constexpr double kCaptureRangeMHz = 1.0;
    static constexpr std::chrono::microseconds kDefaultSettling{500};

    explicit CSimTunerModule(IClock& clock);

    // The carriers it receives, in MHz. By default: NTSC cable channels 2,
    // 3 and 7 (the last also PAL E5), channel 10 0.5 MHz above its grid,
    // 439.125 MHz, which lies 125 kHz below a grid frequency of both plans
    // and 5.875 MHz above the one below, so that no fine tuning reaches it,
    // and the PAL channels S2, E9 and S22.
    static std::vector<double> DefaultCarriers();
    void SetCarriers(std::vector<double> carriersMHz);
    std::vector<double> Carriers();

    // Time the PLL takes to lock after a write.
    void SetSettlingTime(std::chrono::nanoseconds settling);
    // Absent: neither device answers. RemoveAfter: from that long after now.
    void SetPresent(bool present);
    void RemoveAfter(std::chrono::nanoseconds delay);

    // What it was told: the divider of the last PLL write (bit 15 cannot be
    // sent), the five PLL bytes, the demodulator's registers, and every PLL
    // divider written in order.
    int Divider();
    std::array<BYTE, 5> PllBytes();
    std::array<BYTE, 4> IfRegisters();
    std::vector<int> DividerWrites();
    void ClearDividerWrites();
    // The tuned frequency in MHz; none while no known IF is selected.
    std::optional<double> TunedMHz();
    BYTE PllStatus();
    BYTE IfStatus();

    // The two devices, each for its write address; they keep the module.
    std::shared_ptr<CSimSlave> PllDevice();
    std::shared_ptr<CSimSlave> IfDevice();
    // Puts both on a board (the module must be held by a shared pointer).
    void AttachTo(CSimBoard& board);
    // The module whose PLL a board carries, or null.
    static std::shared_ptr<CSimTunerModule> OnBoard(const CSimBoard& board);

    // The AFC code of an offset of the tuning from a carrier (kHz, tuned
    // minus carrier).
    static int AfcCodeOf(double offsetKHz);

private:
    class CPll;
    class CIf;

    bool Present();
    std::optional<double> TunedLocked();
    std::optional<double> NearestCarrier(double tunedMHz) const;
    BYTE PllStatusLocked();
    BYTE IfStatusLocked();

    IClock& m_clock;
    std::mutex m_mutex;
    std::vector<double> m_carriers;
    std::chrono::nanoseconds m_settling = kDefaultSettling;
    bool m_present = true;
    std::optional<IClock::time_point> m_removedAt;
    std::array<BYTE, 5> m_pllBytes{};
    bool m_pllWritten = false;
    IClock::time_point m_lastPllWrite{};
    std::vector<int> m_dividerWrites;
    std::array<BYTE, 4> m_ifRegs{};
    BYTE m_ifPointer = 0;
};
