#pragma once
// The slave side of the simulated bus: follows START, STOP and the clock
// like every real slave does, hands whole bytes to the addressed slave
// model, drives the acknowledge and the read bits on SDA after SCL falling
// edges, and stretches the clock where a fault says so.
#include "sim/SimFaults.h"
#include "sim/SimSlave.h"

#include <chrono>
#include <map>
#include <memory>
#include <vector>

class CSimI2CEngine {
public:
    using time_point = std::chrono::steady_clock::time_point;

    explicit CSimI2CEngine(CSimFaults& faults) : m_faults(faults) {}

    void Attach(BYTE address, std::shared_ptr<CSimSlave> slave);
    void DetachAll() { m_slaves.clear(); }
    CSimSlave* Find(BYTE address) const;
    std::shared_ptr<CSimSlave> Slave(BYTE address) const;
    std::vector<BYTE> Addresses() const;

    void OnStart();
    void OnStop();
    void OnSclRise(bool sda);
    void OnSclFall(time_point now);

    bool PullsSdaLow() const { return m_pullSda; }
    bool HoldsSclLow(time_point now) const { return now < m_stretchUntil; }
    // A stretch has been started at some time (it may be over by now).
    bool HasStretched() const { return m_stretchUntil != time_point{}; }

private:
    enum class State { Idle, Receive, Ack, Transmit, MasterAck, Ignore };

    bool AcceptByte(BYTE value);
    void DriveNextBit();
    void LoadNextByte();
    void EndOfNinthClock(time_point now);

    CSimFaults& m_faults;
    std::map<BYTE, std::shared_ptr<CSimSlave>> m_slaves;
    State m_state = State::Idle;
    CSimSlave* m_slave = nullptr;
    BYTE m_address = 0;
    bool m_read = false;
    int m_byteIndex = 0;
    int m_bits = 0;
    BYTE m_shift = 0;
    BYTE m_txByte = 0;
    bool m_masterAcked = false;
    bool m_pullSda = false;
    time_point m_stretchUntil{};
};
