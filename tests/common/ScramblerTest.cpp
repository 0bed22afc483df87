// The payload scrambler: known keystream bytes, the key, the block
// permutation with partial blocks, and the round trip.
#include "common/Scrambler.h"

#include <cctype>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The values run 1, 2, 3 and on, so the bytes within one 23-byte block all differ and a moved byte
// can be told by its value. BYTE wraps, so from the 256th byte on the values repeat.
Bytes Counting(std::size_t length)
{
    Bytes data(length);
    std::iota(data.begin(), data.end(), BYTE{1});
    return data;
}

// What the key and the keystream add over `length` bytes.
Bytes XorMask(std::size_t length)
{
    // XOR on zero bytes leaves the layer itself, so the mask ends up as key XOR keystream for each
    // position.
    Bytes mask(length, 0);
    CScrambleBase base;
    base.XorKey(mask.data(), static_cast<DWORD>(length));
    // The keystream has to start at the seed here, as it does for a fresh CScrambler, whatever
    // went before on this object.
    base.ResetState();
    base.XorKeystream(mask.data(), static_cast<DWORD>(length));
    return mask;
}

TEST(Scrambler, KeystreamFromTheSeed)
{
    CScrambleBase base;
    EXPECT_EQ(base.GetState(), CScrambleBase::kSeed);
    // 0x3D71C8A5 -> 0x7AE3914A -> 0xF5C72294 -> (0xEB8E4528 ^ 0x6B2E4F19) = 0x80A00A31
    Bytes stream(3, 0);
    // Each byte is the low byte of the state after its step: 0x7AE3914A gives 0x4A, 0xF5C72294
    // gives 0x94 and 0x80A00A31 gives 0x31.
    base.XorKeystream(stream.data(), 3);
    EXPECT_EQ(stream, (Bytes{0x4A, 0x94, 0x31}));
    EXPECT_EQ(base.GetState(), 0x80A00A31u);
    base.ResetState();
    EXPECT_EQ(base.NextKeystreamByte(), 0x4A);
}

TEST(Scrambler, KeyIsFourLettersRepeatedFromTheStartOfEachCall)
{
    CScrambleBase base;
    Bytes key(9, 0);
    base.XorKey(key.data(), 9);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(std::isalpha(key[i])) << i;
    EXPECT_EQ(key[4], key[0]);
    EXPECT_EQ(key[8], key[0]);
    // Had the key run on from the nine bytes before, this call would begin at letter 9 % 4 = 1
    // instead of letter 0.
    Bytes again(2, 0);
    base.XorKey(again.data(), 2);
    EXPECT_EQ(again, Bytes(key.begin(), key.begin() + 2));
}

TEST(Scrambler, PermutesTheFieldsOfEachBlock)
{
    const std::vector<int> blockOrder = {2,  3,  4,  0,  1,                        // A left by 2
                                         8,  9,  10, 11, 5,  6,  7,                // B left by 3
                                         17, 18, 19, 20, 21, 22, 12, 13, 14, 15, 16}; // C left by 5
    // A field turns once the block reaches past it: A needs 6 bytes and B needs 13, while C turns
    // with the full 23. Shorter rests keep their order.
    const struct {
        std::size_t length;
        std::vector<int> order; // source index of each scrambled byte before the XOR layers
    } cases[] = {
        {5, {0, 1, 2, 3, 4}},
        {6, {2, 3, 4, 0, 1, 5}},
        {12, {2, 3, 4, 0, 1, 5, 6, 7, 8, 9, 10, 11}},
        {13, {2, 3, 4, 0, 1, 8, 9, 10, 11, 5, 6, 7, 12}},
        {22, {2, 3, 4, 0, 1, 8, 9, 10, 11, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {23, blockOrder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const Bytes plain = Counting(c.length);
        Bytes work = plain;
        CScrambler().Scramble(work.data(), static_cast<DWORD>(work.size()));
        // The permutation comes before the XOR layers, so taking the mask off again leaves the
        // permuted plain bytes.
        const Bytes mask = XorMask(c.length);
        for (std::size_t i = 0; i < c.length; ++i)
            EXPECT_EQ(work[i] ^ mask[i], plain[static_cast<std::size_t>(c.order[i])]) << i;
    }

    // The second block of 29 bytes has 6 bytes: its field A turns too.
    const Bytes plain = Counting(29);
    Bytes work = plain;
    CScrambler().Scramble(work.data(), 29);
    const Bytes mask = XorMask(29);
    const int tail[] = {25, 26, 27, 23, 24, 28};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(work[23 + i] ^ mask[23 + i], plain[tail[i]]) << i;
}

TEST(Scrambler, RoundTripForEveryLength)
{
    // The lengths lie on both sides of the field and block limits, in the second block too: 35 is
    // 23 + 12 and 36 is 23 + 13.
    for (const std::size_t length : {0, 1, 5, 6, 12, 13, 22, 23, 24, 35, 36, 46, 47, 1000}) {
        SCOPED_TRACE(length);
        const Bytes plain = Counting(length);
        Bytes work = plain;
        CScrambler().Scramble(work.data(), static_cast<DWORD>(length));
        if (length > 0) {
            EXPECT_NE(work, plain);
        }
        CDescrambler().Descramble(work.data(), static_cast<DWORD>(length));
        EXPECT_EQ(work, plain);
    }
}

TEST(Scrambler, PayloadMustBeScrambledInOneCall)
{
    const Bytes plain = Counting(46);
    Bytes whole = plain;
    CScrambler().Scramble(whole.data(), 46);
    // The cut lies on a block border, so both ways permute alike. The XOR layers make the
    // difference: byte 23 takes key letter 0 in the second call, but letter 23 % 4 = 3 in the
    // single call.
    Bytes halves = plain;
    CScrambler scrambler;
    scrambler.Scramble(halves.data(), 23);
    scrambler.Scramble(halves.data() + 23, 23);
    EXPECT_NE(halves, whole);
    EXPECT_EQ(Bytes(halves.begin(), halves.begin() + 23), Bytes(whole.begin(), whole.begin() + 23));
}

} // namespace
