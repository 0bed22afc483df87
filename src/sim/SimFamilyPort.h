#pragma once
// The decoder family's 16-bit indirect port on four direct registers (see
// CSimFamilyPortLayout): the host puts the data word and the address low
// byte in place, then writes the access code, which reads the internal word
// into the data registers or writes them to it. Writes go nowhere while the
// lock word does not hold the chip's unlock pair; the lock word itself can
// always be written.
#include "sim/SimDecoderPersonality.h"

#include <map>

class CSimFamilyPort {
public:
    explicit CSimFamilyPort(const CSimFamilyPortLayout& layout) : m_layout(layout)
    {
        for (const auto& [address, word] : layout.resetWords)
            m_words[address] = word;
    }

    bool Handles(BYTE sub) const;
    void Write(BYTE sub, BYTE value);
    BYTE Read(BYTE sub) const;

    WORD Word(WORD address) const;
    void SetWord(WORD address, WORD value) { m_words[address] = value; }
    bool Locked() const;
    // Write accesses refused because the port was locked.
    int RefusedWrites() const { return m_refused; }

private:
    void Access(BYTE code);

    CSimFamilyPortLayout m_layout;
    std::map<WORD, WORD> m_words;
    BYTE m_high = 0;
    BYTE m_low = 0;
    BYTE m_address = 0;
    BYTE m_command = 0;
    int m_refused = 0;
};
