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

// A fault placed on one message by its number, whatever slave it goes to:
// the address byte, the sub-address or a data byte left unacknowledged, or
// the clock held low after the first data byte of a read.
enum class SimMessageFault { NackAddress, NackSubAddress, NackData, HoldClock };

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
    // Inside byte `byteIndex` of a read message (1 = the first data byte),
    // after the falling edge of its clock `clock` (1 to 8), the slave sending
    // it holds SCL low for `duration`: a master that looks at the clock only
    // at the first bit of a byte meets it late, with the slave mid-byte.
    void StretchInByte(int byteIndex, int clock, std::chrono::nanoseconds duration);

    // Message `message` from now (0 = the next START or repeated START)
    // meets the fault once: for NackData at data byte `dataIndex`, for
    // HoldClock for `hold` after the first byte the slave sent. A message
    // without such a byte goes through untouched.
    void FaultAtMessage(int message, SimMessageFault fault, int dataIndex = 0,
                        std::chrono::nanoseconds hold = std::chrono::nanoseconds{0});
    // The fault placed with FaultAtMessage has struck.
    bool MessageFaultStruck() const { return m_messageFault.struck; }
    // Messages begun after the one the placed fault struck (0 before it
    // struck): with another thread on the bus, where the fault lands among
    // the messages is that thread's timing, not the number it was placed at.
    int MessagesAfterFault() const { return m_messageFault.struck ? m_messages - m_messageFault.message : 0; }
    // A START or repeated START begins a message (the protocol engine says so).
    void BeginMessage() { ++m_messages; }
    // Messages begun since the faults were made or cleared.
    int MessageCount() const { return m_messages; }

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
               || sdaLowUntil != std::chrono::steady_clock::time_point{}
               || (m_messageFault.fault == SimMessageFault::HoldClock && m_messageFault.message >= 0
                   && !m_messageFault.struck);
    }

    // Asked by the protocol engine with the byte on the wire; each match
    // uses up one of its times.
    bool TakeNack(BYTE address, SimPhase phase, int dataIndex, BYTE value);
    // read: the message reads from the slave; clock: 0 after the
    // acknowledge clock, else the clock of the byte the slave sends.
    std::optional<std::chrono::nanoseconds> TakeStretch(BYTE address, int byteIndex, bool read, int clock = 0);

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
        int clock = 0; // 0: after the acknowledge clock; else a clock inside a byte being read
    };
    struct MessageFault {
        int message = -1; // counted like m_messages; -1: none placed
        SimMessageFault fault = SimMessageFault::NackAddress;
        int dataIndex = 0;
        std::chrono::nanoseconds hold{0};
        bool struck = false;
    };
    static bool UseOnce(int& remaining);
    // The placed fault matches this byte of the current message: uses it up.
    bool TakeMessageFault(SimMessageFault fault, int dataIndex);

    std::vector<Nack> m_nacks;
    std::vector<Stretch> m_stretches;
    MessageFault m_messageFault;
    int m_messages = 0;
};
