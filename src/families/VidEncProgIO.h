#pragma once
// What the Programmable I/O page decides, without its widgets. The encoder
// has four programmable sync pins (RCM1, RCM2, RCV1, RCV2). RCM2, RCV1 and
// RCV2 have a direction (input, output, not used) and a polarity; every pin
// carries a signal. The chip keeps no signal per pin: six shared control
// bits (SCN, HSINSEL, RCV1AB, CBLFV2, RCM1AB, CBLFM2) select what all pins
// carry, so each signal requires some bits to have some value. The pins are
// resolved in the order RCM1, RCM2, RCV1, RCV2 into those bits; a choice
// that contradicts an earlier pin's requirement is refused, and the pins in
// conflict return to their state before the choice, with the bits.
//
// A bit no pin requires is unassigned (-1, shown as "?"); writing the page
// keeps the chip's value for it. A pin whose direction the user has not
// chosen since the last read keeps its direction and polarity fields.
#include "platform/WinTypes.h"

#include <array>
#include <string>
#include <vector>

class CHWRegs;

class CVidEncProgIO {
public:
    enum Pin { kRcm1, kRcm2, kRcv1, kRcv2 };
    enum Bit { kScn, kHsinsel, kRcv1ab, kCblfv2, kRcm1ab, kCblfm2 };
    static constexpr int kPinCount = 4;
    static constexpr int kBitCount = 6;
    static constexpr int kInput = 0;
    static constexpr int kOutput = 1;
    static constexpr int kNotUsed = 2;
    static constexpr int kNone = -1;
    static constexpr int kWindowCount = 4; // RCV2 start, RCV2 end, RCM2 start, RCM2 end
    static constexpr int kWindowMax = 2047;

    // The fields of the page: direction and polarity of RCV1, RCV2, RCM2
    // (42 to 47), the four window edges (48 to 51), the six bits (52 to 57).
    static constexpr DWORD kFirstField = 42;
    static constexpr DWORD kLastField = 57;

    struct CState {
        std::array<int, kPinCount> direction{kNone, kNone, kNone, kNone}; // RCM1 has none
        std::array<int, kPinCount> signal{kNone, kNone, kNone, kNone};
        std::array<bool, kPinCount> inUse{};
        std::array<bool, kPinCount> chosen{}; // direction picked by the user since the last read
        std::array<int, kBitCount> bits{};
        bool operator==(const CState&) const = default;
    };

    // ----- the user's choices; false when the choice was refused
    bool ChooseDirection(Pin pin, int direction);
    bool ChooseSignal(Pin pin, int signal);
    void SetPolarity(Pin pin, int polarity);
    void SetWindow(int which, int value);

    // The lists are filled anew for each pin's direction: an output pin and
    // an input RCV1 or RCV2 lose their signal, an input RCM2 carries CBNI.
    void ClearSignals();

    // ----- fields
    // Reading the chip: a pin not in use shows Not Used with polarity 0.
    void LoadFromFields(const CHWRegs& regs);
    void StoreToFields(CHWRegs& regs);

    // ----- what the page shows
    const CState& State() const { return m_state; }
    int Direction(Pin pin) const { return m_state.direction[pin]; }
    int Signal(Pin pin) const { return m_state.signal[pin]; }
    int Polarity(Pin pin) const { return m_polarity[pin]; }
    bool InUse(Pin pin) const { return m_state.inUse[pin]; }
    int BitValue(Bit bit) const { return m_state.bits[bit]; }
    int Window(int which) const { return m_windows[which]; }
    // "%1.1d" of the bit, "?" while it is unassigned.
    std::string BitText(Bit bit) const;
    // The pin's signal and polarity lists for a direction (empty for Not Used).
    static std::vector<std::string> SignalNames(Pin pin, int direction);
    static std::vector<std::string> PolarityNames(int direction);
    static bool IsOutput(int direction) { return (direction & 1) != 0; }

private:
    struct CResolution {
        std::array<int, kBitCount> bits;
        std::array<bool, kPinCount> conflict{};
    };
    CResolution Resolve() const;
    // Keeps what a choice may undo, applies the choice's resolution.
    bool Settle(Pin chosen);
    void FillLists(Pin pin, int direction, bool keepSignal);
    std::array<int, kPinCount> SignalsFromBits(const std::array<int, kBitCount>& bits) const;

    CState m_state;
    CState m_saved;
    std::array<int, kPinCount> m_polarity{0, 0, 0, 0};
    std::array<int, kWindowCount> m_windows{};
};
