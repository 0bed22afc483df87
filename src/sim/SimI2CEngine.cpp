/*
 * Turns bus edges into calls on slave models. Bits are sampled on the rising clock edge and SDA is
 * changed on the falling edge, where a completed byte goes to AcceptByte and the state machine
 * moves on. A byte refused by a missing slave, a fault or the slave itself leads to Ignore until
 * the next START or STOP. Edges must arrive in bus order, since m_bits and m_byteIndex count them.
 */
#include "sim/SimI2CEngine.h"

void CSimI2CEngine::Attach(BYTE address, std::shared_ptr<CSimSlave> slave)
{
    m_slaves[static_cast<BYTE>(address & 0xFE)] = std::move(slave);
}

CSimSlave* CSimI2CEngine::Find(BYTE address) const
{
    const auto it = m_slaves.find(static_cast<BYTE>(address & 0xFE));
    return it == m_slaves.end() ? nullptr : it->second.get();
}

std::shared_ptr<CSimSlave> CSimI2CEngine::Slave(BYTE address) const
{
    const auto it = m_slaves.find(static_cast<BYTE>(address & 0xFE));
    return it == m_slaves.end() ? nullptr : it->second;
}

std::vector<BYTE> CSimI2CEngine::Addresses() const
{
    std::vector<BYTE> addresses;
    for (const auto& [address, slave] : m_slaves)
        addresses.push_back(address);
    return addresses;
}

void CSimI2CEngine::OnStart()
{
    // START or repeated START: every slave listens for an address again.
    m_faults.BeginMessage();
    m_state = State::Receive;
    m_slave = nullptr;
    m_byteIndex = 0;
    m_bits = 0;
    m_shift = 0;
    m_pullSda = false;
}

void CSimI2CEngine::OnStop()
{
    // m_slave is set only once the address was acknowledged, so other slaves are not told of the
    // STOP.
    if (m_slave)
        m_slave->OnStop();
    m_state = State::Idle;
    m_slave = nullptr;
    m_pullSda = false;
}

void CSimI2CEngine::OnSclRise(bool sda)
{
    switch (m_state) {
    case State::Receive:
        if (m_bits < 8) {
            m_shift = static_cast<BYTE>((m_shift << 1) | (sda ? 1 : 0));
            ++m_bits;
        }
        break;
    case State::MasterAck:
        m_masterAcked = !sda;
        break;
    default:
        break;
    }
}

void CSimI2CEngine::OnSclFall(time_point now)
{
    switch (m_state) {
    case State::Receive:
        if (m_bits == 8) {
            const bool ack = AcceptByte(m_shift);
            m_pullSda = ack;
            m_state = ack ? State::Ack : State::Ignore;
        }
        break;
    case State::Ack:
        // End of the acknowledge clock of a byte the master sent.
        m_pullSda = false;
        EndOfNinthClock(now);
        // After a read address the slave sends at once: its first bit must be on SDA before the
        // next rising edge.
        if (m_read) {
            LoadNextByte();
        } else {
            m_state = State::Receive;
            m_bits = 0;
            m_shift = 0;
        }
        break;
    case State::Transmit: {
        // Saved because DriveNextBit raises m_bits. LoadNextByte has already driven the first bit,
        // so the first fall in this state ends clock 1.
        const int clock = m_bits; // the clock of the byte that just ended
        if (m_bits < 8) {
            DriveNextBit();
        } else {
            m_pullSda = false; // the master acknowledges now
            m_state = State::MasterAck;
        }
        if (const auto stretch = m_faults.TakeStretch(m_address, m_byteIndex, true, clock))
            m_stretchUntil = now + std::chrono::duration_cast<time_point::duration>(*stretch);
        break;
    }
    case State::MasterAck:
        EndOfNinthClock(now);
        if (m_masterAcked) {
            LoadNextByte();
        } else {
            m_state = State::Ignore; // NACK: the master ends the message
        }
        break;
    case State::Idle:
    case State::Ignore:
        break;
    }
}

bool CSimI2CEngine::AcceptByte(BYTE value)
{
    if (m_byteIndex == 0) {
        m_address = static_cast<BYTE>(value & 0xFE);
        m_read = (value & 1) != 0;
        CSimSlave* slave = Find(m_address);
        // A fault strikes before OnAddress, so the slave never learns of the message.
        if (!slave || m_faults.TakeNack(m_address, m_read ? SimPhase::AddressRead : SimPhase::AddressWrite, 0, value))
            return false;
        if (!slave->OnAddress(m_read))
            return false;
        m_slave = slave;
        return true;
    }
    const SimPhase phase = m_byteIndex == 1 ? SimPhase::SubAddress : SimPhase::Data;
    // Byte 2 of the message is data byte 0; for the sub-address the index is -1 and is not
    // compared.
    if (m_faults.TakeNack(m_address, phase, m_byteIndex - 2, value))
        return false;
    // OnWrite counts from the sub-address: 0 is the sub-address, 1 the first data byte.
    return m_slave->OnWrite(value, m_byteIndex - 1);
}

void CSimI2CEngine::EndOfNinthClock(time_point now)
{
    // The lookup needs the index of the byte just acknowledged, so the increment comes after it.
    if (const auto stretch = m_faults.TakeStretch(m_address, m_byteIndex, m_read))
        m_stretchUntil = now + std::chrono::duration_cast<time_point::duration>(*stretch);
    ++m_byteIndex;
}

void CSimI2CEngine::LoadNextByte()
{
    m_txByte = m_slave->OnRead();
    m_bits = 0;
    m_state = State::Transmit;
    DriveNextBit();
}

void CSimI2CEngine::DriveNextBit()
{
    // Most significant bit first: for 0xA0 the line is released, pulled, released, then pulled for
    // the last five bits.
    const bool bit = (m_txByte >> (7 - m_bits)) & 1;
    m_pullSda = !bit;
    ++m_bits;
}
