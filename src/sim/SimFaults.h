#pragma once
// Faults the simulated module can be told to show, so that every failure
// path of the bus master can be driven on purpose.
#include "platform/WinTypes.h"

#include <chrono>
#include <optional>
#include <vector>

// Where in a message a byte stands. A write message is address, sub-address,
// data bytes; a read message is the address with the read bit.
enum class SimPhase { AddressWrite, AddressRead, SubAddress, Data };

class CSimFaults {
public:
    static constexpr int kForever = -1;
    static constexpr int kAnyAddress = -1;

    // The slave at the (write) address leaves the byte at this phase
    // unacknowledged; for Data, dataIndex counts data bytes from 0.
    void NackAt(BYTE address, SimPhase phase, int dataIndex = 0, int times = kForever);
    // The slave at the (write) address leaves the sub-address byte
    // unacknowledged when it is `subAddress`, and only then; the first
    // `passOver` such bytes are still acknowledged.
    void NackSubAddress(BYTE address, BYTE subAddress, int times = kForever, int passOver = 0);
    // After the acknowledge clock of byte `byteIndex` of a message (0 = the
    // address byte), the slave holds SCL low for `duration`.
    void StretchAfterByte(int byteIndex, std::chrono::nanoseconds duration, int times = 1,
                          int address = kAnyAddress);

    // A slave holds the line low for good (until the flag is cleared) ...
    bool sclStuckLow = false;
    bool sdaStuckLow = false;
    // ... or until this moment of the module's clock (see
    // CSimBoard::HoldSclLow and CSimBoard::HoldSdaLow).
    std::chrono::steady_clock::time_point sclLowUntil{};
    std::chrono::steady_clock::time_point sdaLowUntil{};
    bool portAbsent = false;

    // Some fault depends on time: a stretch to come or a line held until a
    // moment.
    bool DependsOnTime() const
    {
        return !m_stretches.empty() || sclLowUntil != std::chrono::steady_clock::time_point{}
               || sdaLowUntil != std::chrono::steady_clock::time_point{};
    }

    // Asked by the protocol engine with the byte on the wire; each match
    // uses up one of its times.
    bool TakeNack(BYTE address, SimPhase phase, int dataIndex, BYTE value);
    std::optional<std::chrono::nanoseconds> TakeStretch(BYTE address, int byteIndex);

    void Clear();

private:
    struct Nack {
        BYTE address;
        SimPhase phase;
        int dataIndex;
        int remaining;
        int subAddress; // kAnyAddress: whatever byte is sent
        int passOver;   // matches still acknowledged before the first NACK
    };
    struct Stretch {
        int address;
        int byteIndex;
        std::chrono::nanoseconds duration;
        int remaining;
    };
    static bool UseOnce(int& remaining);

    std::vector<Nack> m_nacks;
    std::vector<Stretch> m_stretches;
};
