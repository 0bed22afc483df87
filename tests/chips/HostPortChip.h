#pragma once
// A decoder with the QMD6634's host port on the simulated module: a
// register file in which 0xE8 to 0xEA hold a 24-bit internal address, 0xE0
// moves one byte at that address and 0xE1 streams bytes from it on, the
// chip advancing the address after each. The internal space is sparse
// memory the test fills and inspects.
#include "sim/SimRegisterChip.h"

#include <map>
#include <memory>

class CHostPortChip {
public:
    explicit CHostPortChip(std::shared_ptr<CSimRegisterChip> chip) : m_chip(std::move(chip))
    {
        m_chip->SetHoldsPointer(0xE0, true);
        m_chip->SetHoldsPointer(0xE1, true);
        m_chip->SetWriteHook([this](BYTE sub, BYTE value) {
            if (sub >= 0xE8 && sub <= 0xEA)
                m_cursor = Address();
            else if (sub == 0xE0)
                memory[Address()] = value;
            else if (sub == 0xE1)
                memory[m_cursor++] = value;
        });
        m_chip->SetReadHook([this](BYTE sub) -> std::optional<BYTE> {
            if (sub == 0xE0)
                return memory[Address()];
            if (sub == 0xE1)
                return memory[m_cursor++];
            return std::nullopt;
        });
    }

    DWORD Address() const
    {
        return m_chip->GetRegister(0xE8) | m_chip->GetRegister(0xE9) << 8 | m_chip->GetRegister(0xEA) << 16;
    }

    std::map<DWORD, BYTE> memory;

private:
    std::shared_ptr<CSimRegisterChip> m_chip;
    DWORD m_cursor = 0;
};
