#pragma once
// A decoder with the family's indirect port on the simulated module: a
// register file whose command register (0x24) moves 16-bit words between
// the data registers (0x21 high, 0x22 low) and an internal memory, at the
// address byte in 0x23 on the page the command names. The lock word at
// 0x2FF takes writes always; any other write is ignored while the lock
// word differs from the unlock pair.
#include "sim/SimRegisterChip.h"

#include <map>
#include <memory>

class CFamilyPortChip {
public:
    CFamilyPortChip(std::shared_ptr<CSimRegisterChip> chip, BYTE unlockHigh, BYTE unlockLow)
        : m_chip(std::move(chip)), m_unlock(static_cast<WORD>(unlockHigh << 8 | unlockLow))
    {
        m_chip->SetWriteHook([this](BYTE sub, BYTE code) {
            if (sub == 0x24)
                Command(code);
        });
    }

    std::map<DWORD, WORD> memory;
    bool Locked() const
    {
        const auto word = memory.find(0x2FF);
        return word == memory.end() || word->second != m_unlock;
    }

private:
    void Command(BYTE code)
    {
        static const std::map<BYTE, DWORD> kPages = {{1, 0x000}, {3, 0x200}, {5, 0x300}, {7, 0x400}};
        const bool write = code % 2 == 0;
        const auto page = kPages.find(write ? static_cast<BYTE>(code - 1) : code);
        if (page == kPages.end())
            return;
        const DWORD address = page->second + m_chip->GetRegister(0x23);
        if (write) {
            if (address != 0x2FF && Locked())
                return;
            memory[address] = static_cast<WORD>(m_chip->GetRegister(0x21) << 8 | m_chip->GetRegister(0x22));
        } else {
            m_chip->SetRegister(0x21, static_cast<BYTE>(memory[address] >> 8));
            m_chip->SetRegister(0x22, static_cast<BYTE>(memory[address]));
        }
    }

    std::shared_ptr<CSimRegisterChip> m_chip;
    WORD m_unlock;
};
