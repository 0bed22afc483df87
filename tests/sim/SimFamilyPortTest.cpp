// The decoder family's 16-bit indirect port on a test chip that has it:
// data high and low at 0x21/0x22, address low byte at 0x23, access code at
// 0x24, and the lock word at 0x2FF that must hold the chip's unlock pair
// before any other word takes a write.
#include "SimDecoderFixture.h"

namespace {

constexpr BYTE kUnlockHigh = 0x5A;
constexpr BYTE kUnlockLow = 0xC3;

CSimDecoderPersonality PortChip(bool withUnlock)
{
    CSimDecoderPersonality p;
    p.name = "family port test chip";
    CSimFamilyPortLayout port;
    if (withUnlock) {
        port.unlockHigh = kUnlockHigh;
        port.unlockLow = kUnlockLow;
    }
    p.familyPort = port;
    return p;
}

} // namespace

class FamilyPortTest : public DecoderTest {
protected:
    void Use(const CSimDecoderPersonality& personality)
    {
        decoder = std::make_shared<CSimDecoder>(personality, test.clock);
        board.Attach(kDecoder, decoder);
    }
    // The program's four writes of one word: high, low, address, code.
    void WriteWord(BYTE low, BYTE code, WORD word)
    {
        WriteOne(0x21, static_cast<BYTE>(word >> 8));
        WriteOne(0x22, static_cast<BYTE>(word & 0xFF));
        WriteOne(0x23, low);
        WriteOne(0x24, code);
    }
    WORD ReadWord(BYTE low, BYTE code)
    {
        WriteOne(0x23, low);
        WriteOne(0x24, code);
        const BYTE high = ReadOne(0x21);
        return static_cast<WORD>((high << 8) | ReadOne(0x22));
    }
};

TEST_F(FamilyPortTest, TheLockWordGatesEveryOtherWrite)
{
    Use(PortChip(true));
    EXPECT_TRUE(decoder->FamilyPortLocked());
    WriteWord(0xFE, 4, 0x1234);
    EXPECT_EQ(Events(), "S B8a 21a 12a P S B8a 22a 34a P S B8a 23a FEa P S B8a 24a 04a P");
    EXPECT_EQ(decoder->FamilyWord(0x2FE), 0x0000); // refused while locked
    EXPECT_EQ(decoder->RefusedFamilyWrites(), 1);

    WriteWord(0xFF, 4, 0x5AC3); // unlock
    EXPECT_FALSE(decoder->FamilyPortLocked());
    WriteWord(0xFE, 4, 0x1234);
    WriteWord(0x00, 6, 0xBEEF); // 0x300
    EXPECT_EQ(decoder->FamilyWord(0x2FE), 0x1234);
    EXPECT_EQ(decoder->FamilyWord(0x300), 0xBEEF);

    WriteWord(0xFF, 4, 0x0000); // relock
    EXPECT_TRUE(decoder->FamilyPortLocked());
    WriteWord(0xFE, 4, 0x9999);
    EXPECT_EQ(decoder->FamilyWord(0x2FE), 0x1234);
    EXPECT_EQ(decoder->RefusedFamilyWrites(), 2);
    EXPECT_EQ(ReadWord(0xFE, 3), 0x1234); // reads need no unlock

    WriteWord(0xFF, 4, 0x5AC4); // a wrong pair stays locked
    EXPECT_TRUE(decoder->FamilyPortLocked());
}

TEST_F(FamilyPortTest, AccessCodesNameThePagesAndOddCodesRead)
{
    Use(PortChip(false)); // a chip without an unlock pair is never locked
    struct Case {
        BYTE low;
        BYTE writeCode;
        WORD address;
    };
    const Case cases[] = {{0x10, 2, 0x010}, {0x10, 4, 0x210}, {0x10, 6, 0x310}, {0x10, 8, 0x410}, {0xFF, 2, 0x0FF}};
    WORD value = 0x1111;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.writeCode));
        WriteWord(c.low, c.writeCode, value);
        EXPECT_EQ(decoder->FamilyWord(c.address), value);
        decoder->SetFamilyWord(c.address, static_cast<WORD>(value + 1));
        EXPECT_EQ(ReadWord(c.low, static_cast<BYTE>(c.writeCode - 1)), value + 1);
        value = static_cast<WORD>(value + 0x1111);
    }
    // Code 0 starts nothing: the data registers keep what they hold.
    decoder->SetFamilyWord(0x010, 0xABCD);
    WriteOne(0x21, 0x77);
    WriteOne(0x24, 0x00);
    EXPECT_EQ(ReadOne(0x21), 0x77);
    EXPECT_EQ(decoder->FamilyWord(0x010), 0xABCD);
    EXPECT_FALSE(decoder->FamilyPortLocked());
}
