// The four-channel decoder model on its own: the bus is not told it is the
// four-channel decoder here, so each test sends the channel selects itself.
#include "support/BusFixture.h"

#include "sim/SimQuadDecoder.h"

#include <array>
#include <cstdio>

namespace {
constexpr BYTE kQuad = 0xB8;

// Two uppercase digits, so 0x0A gives "0A" and matches the way bytes appear in the event text. Two
// digits and the terminator fit the four-byte buffer.
std::string Hex(BYTE value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}
} // namespace

class QuadDecoderModelTest : public BusTest {
protected:
    // The member initialiser of decoder runs before this body, although it stands further down, so
    // a finished model is attached.
    QuadDecoderModelTest() { board.Attach(kQuad, decoder); }

    // The read leaves its own message in the event text. Tests that compare Events() afterwards
    // must count it in or drop it with a bare Events() call first.
    BYTE ReadOne(DWORD sub)
    {
        BYTE value = 0;
        bus.ReadReg(kQuad, sub, &value, true, true);
        return value;
    }

    std::shared_ptr<CSimQuadDecoder> decoder = std::make_shared<CSimQuadDecoder>();
};

TEST_F(QuadDecoderModelTest, BothMasksStartOnChannelZero)
{
    EXPECT_EQ(ReadOne(CSimQuadDecoder::kWriteSelect), 0x01);
    EXPECT_EQ(ReadOne(CSimQuadDecoder::kReadSelect), 0x01);
    EXPECT_EQ(Events(), "S B8a FEa Sr B9a 01n P S B8a FFa Sr B9a 01n P");
}

TEST_F(QuadDecoderModelTest, WritesLandInEverySelectedChannel)
{
    const BYTE masks[] = {0x00, 0x01, 0x05, 0x0A, 0x0F, 0xF0};
    // Each mask gets a register of its own, 0x10 to 0x15. On a shared one, the 0x5A left by an
    // earlier mask would break the 0x00 expected in channels that are not selected.
    BYTE sub = 0x10;
    for (const BYTE mask : masks) {
        SCOPED_TRACE(testing::Message() << "write mask " << Hex(mask));
        bus.WriteReg(kQuad, CSimQuadDecoder::kWriteSelect, mask, true);
        bus.WriteReg(kQuad, sub, 0x5A, true);
        EXPECT_EQ(Events(), "S B8a FEa " + Hex(mask) + "a P S B8a " + Hex(sub) + "a 5Aa P");
        EXPECT_EQ(decoder->WriteMask(), mask);
        // Bit n of the mask stands for channel n: 0x05 stores in channels 0 and 2. 0x00 and 0xF0
        // store nowhere, yet the write is acknowledged and the mask reads back whole.
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(decoder->Channel(channel).GetRegister(sub), (mask >> channel) & 1 ? 0x5A : 0x00)
                << "channel " << channel;
        EXPECT_EQ(ReadOne(CSimQuadDecoder::kWriteSelect), mask);
        Events();
        ++sub;
    }
}

TEST_F(QuadDecoderModelTest, ReadsComeFromTheLowestSelectedChannel)
{
    // Every channel holds a different value, so the byte read tells which channel answered. Mask
    // 0x06 has bits 1 and 2 set; the lower one wins and gives 0xC1.
    for (int channel = 0; channel < 4; ++channel)
        decoder->Channel(channel).SetRegister(0x20, static_cast<BYTE>(0xC0 + channel));
    struct Case {
        BYTE mask;
        BYTE value;
    };
    const Case cases[] = {
        {0x01, 0xC0}, {0x02, 0xC1}, {0x06, 0xC1}, {0x08, 0xC3}, {0x0C, 0xC2}, {0x0F, 0xC0},
        {0x00, 0xFF}, // no channel selected
        {0x10, 0xFF}, // no channel there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "read mask " << Hex(c.mask));
        bus.WriteReg(kQuad, CSimQuadDecoder::kReadSelect, c.mask, true);
        EXPECT_EQ(ReadOne(0x20), c.value);
        EXPECT_EQ(Events(), "S B8a FFa " + Hex(c.mask) + "a P S B8a 20a Sr B9a " + Hex(c.value) + "n P");
        EXPECT_EQ(decoder->ReadMask(), c.mask);
        EXPECT_EQ(ReadOne(CSimQuadDecoder::kReadSelect), c.mask);
        Events();
    }
}

TEST_F(QuadDecoderModelTest, ABurstStaysInTheSelectedChannels)
{
    // 0x0C selects channels 2 and 3. The sub-address advances inside the burst, so the third byte
    // lands in 0x32.
    bus.WriteReg(kQuad, CSimQuadDecoder::kWriteSelect, 0x0C, true);
    const BYTE data[] = {0x01, 0x02, 0x03};
    bus.WriteBlock(kQuad, 0x30, data, 3, true, true, true);
    EXPECT_EQ(Events(), "S B8a FEa 0Ca P S B8a 30a 01a 02a 03a P");
    EXPECT_EQ(decoder->Channel(3).GetRegister(0x32), 0x03);
    EXPECT_EQ(decoder->Channel(0).GetRegister(0x32), 0x00);

    // The write mask is still 0x0C; reads follow their own mask, here channel 3 alone.
    bus.WriteReg(kQuad, CSimQuadDecoder::kReadSelect, 0x08, true);
    std::array<BYTE, 3> out{};
    bus.ReadBlock(kQuad, 0x30, out.data(), 3, true, true, true, true);
    EXPECT_EQ(out, (std::array<BYTE, 3>{0x01, 0x02, 0x03}));
    EXPECT_EQ(Events(), "S B8a FFa 08a P S B8a 30a Sr B9a 01a 02a 03n P");
}
