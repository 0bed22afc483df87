#pragma once
// Scrambling of "BIN2" data-file payloads. Three layers: a fixed rotation of
// the three fields of every 23-byte block, an XOR with a repeating 4-byte
// key, and an XOR with the byte stream of a 32-bit Galois shift register.
// The key index and the register restart on every call, so a payload must be
// scrambled or descrambled in one call over all its bytes.
#include "platform/WinTypes.h"

class CScrambleBase {
public:
    static constexpr DWORD kMask = 0x6B2E4F19;
    static constexpr DWORD kSeed = 0x3D71C8A5;

    CScrambleBase() = default;
    virtual ~CScrambleBase() = default;

    void ResetState() { m_state = m_seed; }
    // Shifts the register left once (feeding back the mask when bit 31 was
    // set) and returns the low byte of the new state.
    BYTE NextKeystreamByte();
    // buf[i] ^= the next keystream byte, for every byte in order.
    void XorKeystream(BYTE* buf, DWORD len);
    // buf[i] ^= key[i mod 4], the key index starting at 0 on every call.
    void XorKey(BYTE* buf, DWORD len);

    DWORD GetState() const { return m_state; }

protected:
    // Rotates the fields of every block: left when scrambling, right when
    // descrambling. A partial last block has field A rotated when it holds at
    // least 6 bytes and field B when it holds at least 13; field C only in
    // whole blocks.
    static void Permute(BYTE* buf, DWORD len, bool left);

private:
    DWORD m_mask = kMask;
    DWORD m_seed = kSeed;
    DWORD m_state = kSeed;
};

class CScrambler : public CScrambleBase {
public:
    ~CScrambler() override = default;
    // Permute, XOR with the key, XOR with the keystream from the seed.
    void Scramble(BYTE* buf, DWORD len);
};

class CDescrambler : public CScrambleBase {
public:
    ~CDescrambler() override = default;
    // The exact inverse of CScrambler::Scramble.
    void Descramble(BYTE* buf, DWORD len);
};
