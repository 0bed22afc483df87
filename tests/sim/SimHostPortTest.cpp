// The QMD6634 model's 24-bit host port, driven over the bus as the program
// drives the chip: address bytes, single bytes and bursts, the memory areas
// behind it, and the patch-code CRC test under the host-access handshake.
#include "SimDecoderFixture.h"

#include <string>

namespace {
using Bytes = std::vector<BYTE>;
constexpr std::uint32_t kCRam = 0x902000;
constexpr std::uint32_t kPatch = 0x400000;
constexpr std::uint32_t kHostAccess = 0xB00060;
constexpr std::uint32_t kCommand = 0xB00063;
} // namespace

using HostPortTest = DecoderTest;

TEST_F(HostPortTest, ASingleByteGoesThroughTheAddressBytesAndTheDataRegister)
{
    HostWrite(kCRam + 0x10, {0x5A});
    EXPECT_EQ(Events(), "S B8a E8a 10a P S B8a E9a 20a P S B8a EAa 90a P S B8a E0a 5Aa P");
    EXPECT_EQ(decoder->PeekMemory(kCRam + 0x0F, 3), (Bytes{0x00, 0x5A, 0x00}));
    EXPECT_EQ(decoder->HostAddress(), kCRam + 0x10); // 0xE0 does not advance

    EXPECT_EQ(HostRead(kCRam + 0x10, 1), Bytes{0x5A});
    EXPECT_EQ(Events(), "S B8a E8a 10a P S B8a E9a 20a P S B8a EAa 90a P S B8a E0a Sr B9a 5An P");
    EXPECT_EQ(ReadOne(0xE0), 0x5A); // still the same byte
    Events();

    // The address registers take a burst too, and read back.
    const BYTE address[] = {0x34, 0x12, 0x80};
    bus.WriteBlock(kDecoder, 0xE8, address, 3, true, true, true);
    EXPECT_EQ(Events(), "S B8a E8a 34a 12a 80a P");
    EXPECT_EQ(decoder->HostAddress(), 0x801234u);
    BYTE back[3] = {};
    bus.ReadBlock(kDecoder, 0xE8, back, 3, true, true, true, true);
    EXPECT_EQ(Bytes(back, back + 3), (Bytes{0x34, 0x12, 0x80}));
}

TEST_F(HostPortTest, ABurstStreamsThroughTheBurstRegisterAndAdvancesTheAddress)
{
    Bytes data;
    for (int i = 0; i < 16; ++i)
        data.push_back(static_cast<BYTE>(0xC0 + i));
    HostWrite(kCRam + 0x10, data);
    EXPECT_EQ(Events(), "S B8a E8a 10a P S B8a E9a 20a P S B8a EAa 90a P "
                        "S B8a E1a C0a C1a C2a C3a C4a C5a C6a C7a C8a C9a CAa CBa CCa CDa CEa CFa P");
    EXPECT_EQ(decoder->PeekMemory(kCRam + 0x10, 16), data);
    EXPECT_EQ(decoder->PeekMemory(kCRam + 0x20), 0x00);
    EXPECT_EQ(decoder->HostAddress(), kCRam + 0x20);

    EXPECT_EQ(HostRead(kCRam + 0x10, 16), data);
    EXPECT_EQ(decoder->HostAddress(), kCRam + 0x20);

    // A patch download in blocks: the address once, then block after block.
    HostAddress(kPatch);
    bus.WriteBlock(kDecoder, 0xE1, data.data(), 10, true, true, false);
    bus.WriteBlock(kDecoder, 0xE1, data.data() + 10, 6, true, true, false);
    EXPECT_EQ(decoder->PeekMemory(kPatch, 16), data);
    EXPECT_EQ(decoder->PatchImage(), data);
}

TEST_F(HostPortTest, TheChipsOwnAreasIgnoreHostWrites)
{
    // The code ROM ends at 40960 bytes; plain memory follows.
    const Bytes rom = decoder->PeekMemory(0x9FF8, 8);
    EXPECT_NE(rom, Bytes(8, 0x00));
    HostWrite(0x9FF8, Bytes(16, 0xEE));
    EXPECT_EQ(HostRead(0x9FF8, 16), (Bytes{rom[0], rom[1], rom[2], rom[3], rom[4], rom[5], rom[6], rom[7], 0xEE,
                                           0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));

    struct Case {
        const char* what;
        std::uint32_t address;
        BYTE before;  // as the chip has it
        BYTE written; // by the host
        BYTE after;
    };
    const Case cases[] = {
        {"closed-caption data", 0x80051C, 0x15, 0x00, 0x15},
        {"VITC data", 0x800534, 0x27, 0x00, 0x27},
        {"VPS data", 0x80070C, 0x3C, 0x00, 0x3C},
        {"line table address", 0x800600, 0x00, 0x16, 0x16},
        {"line table mode", 0x800611, 0xFF, 0x07, 0x07},
        {"VBI register", 0x800540, 0x00, 0x42, 0x42},
        {"AFE offset", 0xA0001B, 0x00, 0x13, 0x13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            decoder->PokeMemory(c.address, {c.before});
        EXPECT_EQ(HostRead(c.address, 1), Bytes{c.before});
        HostWrite(c.address, {c.written});
        EXPECT_EQ(HostRead(c.address, 1), Bytes{c.after});
    }
    // The line table starts with every line switched off.
    EXPECT_EQ(HostRead(0x800602, 4), (Bytes{0x00, 0xFF, 0x00, 0xFF}));
}

namespace {

// The host's side of the chip's CRC test: under the host-access bit, the
// start command, then reads of the status byte, which keeps the command bit
// (0x04) beside the state in its low two bits.
struct CrcCase {
    const char* what;
    Bytes image;
    std::optional<BYTE> outcome; // set by the test, else the chip's own check
    int busyPolls;
    Bytes statusReads;
};

} // namespace

TEST_F(HostPortTest, TheCrcTestRunsUnderHostAccessAndReportsItsOutcome)
{
    const CrcCase cases[] = {
        // 01 00 signs as 0x8448; "abcd" as 0x49D5.
        {"trailer matches", {0x01, 0x00, 0x48, 0x84}, std::nullopt, 2, {0x04, 0x04, 0x05, 0x05}},
        {"longer image matches", {'a', 'b', 'c', 'd', 0xD5, 0x49}, std::nullopt, 0, {0x05, 0x05}},
        {"trailer differs", {'a', 'b', 'c', 'd', 0xD5, 0x4A}, std::nullopt, 1, {0x04, 0x07, 0x07}},
        {"too short for a trailer", {0x01, 0x00}, std::nullopt, 0, {0x07}},
        {"outcome set: invalid", {0x01, 0x00, 0x48, 0x84}, BYTE{0x02}, 1, {0x04, 0x06}},
        {"outcome set: failed", {0x01, 0x00, 0x48, 0x84}, BYTE{0x03}, 0, {0x07}},
    };
    for (const CrcCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
        board.Attach(kDecoder, model);
        decoder = model;
        decoder->SetCrcBusyPolls(c.busyPolls);
        decoder->SetCrcOutcome(c.outcome);
        HostWrite(kPatch, c.image);
        EXPECT_EQ(HostRead(kCommand, 1), Bytes{0x00}); // no test yet

        const BYTE control = HostRead(kHostAccess, 1)[0];
        HostWrite(kHostAccess, {static_cast<BYTE>(control | 0x01)});
        HostWrite(kCommand, {0x04});
        HostWrite(kHostAccess, {static_cast<BYTE>(control & ~0x01)});
        EXPECT_EQ(decoder->CrcTestsStarted(), 1);
        Events();

        Bytes reads;
        HostAddress(kCommand);
        for (std::size_t i = 0; i < c.statusReads.size(); ++i)
            reads.push_back(ReadOne(0xE0));
        EXPECT_EQ(reads, c.statusReads);
    }
}

TEST_F(HostPortTest, TheStartCommandNeedsHostAccess)
{
    decoder->SetCrcBusyPolls(0);
    HostWrite(kPatch, {0x01, 0x00, 0x48, 0x84});
    HostWrite(kCommand, {0x04}); // bit 0 of the host-access byte is clear
    EXPECT_EQ(decoder->CrcTestsStarted(), 0);
    EXPECT_EQ(HostRead(kCommand, 1), Bytes{0x00});

    HostWrite(kHostAccess, {0x01});
    HostWrite(kCommand, {0x05}); // not the start command
    EXPECT_EQ(decoder->CrcTestsStarted(), 0);
    HostWrite(kCommand, {0x04});
    EXPECT_EQ(decoder->CrcTestsStarted(), 1);
    EXPECT_EQ(HostRead(kCommand, 1), Bytes{0x05}); // passed, the command bit kept
    // The host-access byte keeps what the host wrote (bit 1 is the chip's
    // silicon flag, set here as the chip would have it).
    decoder->PokeMemory(kHostAccess, {0x03});
    EXPECT_EQ(HostRead(kHostAccess, 1), Bytes{0x03});
}
