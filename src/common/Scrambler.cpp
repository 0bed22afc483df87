/*
 * Scrambles a buffer in place and undoes it with the same layers in reverse. Both directions share
 * the base class's routines and its register, which goes back to its seed before the keystream is
 * drawn, so one object can serve several buffers. Both must be given the same length, since it
 * decides which bytes move.
 */
#include "common/Scrambler.h"

#include <algorithm>

namespace {

// The key letters, kept apart so that the key never stands in the program
// as one string.
constexpr BYTE kKey0 = 'Q';
constexpr BYTE kKey1 = 'M';
constexpr BYTE kKey2 = 'W';
constexpr BYTE kKey3 = 'K';

constexpr DWORD kBlockSize = 23;

struct Field {
    DWORD offset;
    DWORD length;
    DWORD rotation;
};
constexpr Field kFieldA{0, 5, 2};
constexpr Field kFieldB{5, 7, 3};
constexpr Field kFieldC{12, 11, 5};
constexpr DWORD kPartialRotatesA = 6;
constexpr DWORD kPartialRotatesB = 13;

void Rotate(BYTE* block, const Field& field, bool left)
{
    BYTE* begin = block + field.offset;
    BYTE* end = begin + field.length;
    // std::rotate turns left, so a right turn is a left turn by the remainder: field B goes left
    // by 3, then by 4, 7 in all, back where it began.
    const DWORD by = left ? field.rotation : field.length - field.rotation;
    std::rotate(begin, begin + by, end);
}

} // namespace

BYTE CScrambleBase::NextKeystreamByte()
{
    const bool feedback = (m_state & 0x80000000u) != 0;
    m_state <<= 1;
    if (feedback)
        m_state ^= m_mask;
    return static_cast<BYTE>(m_state & 0xFF);
}

void CScrambleBase::XorKeystream(BYTE* buf, DWORD len)
{
    for (DWORD i = 0; i < len; ++i)
        buf[i] ^= NextKeystreamByte();
}

void CScrambleBase::XorKey(BYTE* buf, DWORD len)
{
    const BYTE key[4] = {kKey0, kKey1, kKey2, kKey3};
    for (DWORD i = 0; i < len; ++i)
        buf[i] ^= key[i % 4];
}

void CScrambleBase::Permute(BYTE* buf, DWORD len, bool left)
{
    const DWORD blocks = len / kBlockSize;
    // 30 bytes make one whole block and a rest of 7, enough to rotate field A of the partial block
    // but not field B.
    const DWORD rest = len % kBlockSize;
    for (DWORD b = 0; b < blocks; ++b) {
        BYTE* block = buf + b * kBlockSize;
        Rotate(block, kFieldA, left);
        Rotate(block, kFieldB, left);
        Rotate(block, kFieldC, left);
    }
    BYTE* partial = buf + blocks * kBlockSize;
    // A partial block's field is rotated only when at least one byte
    // follows it.
    if (rest >= kPartialRotatesA)
        Rotate(partial, kFieldA, left);
    if (rest >= kPartialRotatesB)
        Rotate(partial, kFieldB, left);
}

void CScrambler::Scramble(BYTE* buf, DWORD len)
{
    Permute(buf, len, true);
    XorKey(buf, len);
    ResetState();
    XorKeystream(buf, len);
}

void CDescrambler::Descramble(BYTE* buf, DWORD len)
{
    ResetState();
    XorKeystream(buf, len);
    XorKey(buf, len);
    // The permutation is undone last because the XOR layers were laid over bytes already moved.
    Permute(buf, len, false);
}
