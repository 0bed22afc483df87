// The QMD6634 model's direct registers over the bus: reset values, the bits
// that exist, read-only and strobe registers, status that follows a script
// over virtual time, the status request's latch, write-1-to-clear
// interrupts and the VBI FIFO.
#include "SimDecoderFixture.h"
#include "chips/QMD6634Tables.h"

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <set>

using namespace std::chrono_literals;

namespace {
using Bytes = std::vector<BYTE>;
} // namespace

TEST_F(DecoderTest, RegistersResetKeepTheirBitsAndRefuseWhatTheChipDoesNot)
{
    struct Case {
        BYTE sub;
        BYTE reset;
        BYTE written;
        BYTE after;
    };
    const Case cases[] = {
        {0x01, 0x03, 0xFF, 0x03}, // AFE Gain Control: two bits
        {0x04, 0x23, 0x00, 0x00}, // Auto Switch Mask
        {0x17, 0x00, 0xFF, 0x13}, // AVID Start Pixel MSB: bits 0, 1 and 4
        {0x35, 0xFF, 0x5A, 0x5A}, // Output Formatter 3
        {0xBB, 0x00, 0xFF, 0x1F}, // a flagged VBI register
        {0x70, 0x05, 0x00, 0x05}, // ROM Version: read only
        {0x80, 0x66, 0x00, 0x66}, // Device ID MSB
        {0x81, 0x34, 0x00, 0x34}, // Device ID LSB
        {0x39, 0x00, 0xFF, 0x00}, // Clear Lost Lock Detect: a strobe
        {0x0F, 0x00, 0x55, 0x00}, // not a register of this chip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-address 0x" << std::hex << int(c.sub));
        EXPECT_EQ(ReadOne(c.sub), c.reset);
        WriteOne(c.sub, c.written);
        EXPECT_EQ(ReadOne(c.sub), c.after);
    }
    Events();

    // A burst read runs through the map as Read All does.
    std::array<BYTE, 5> block{};
    bus.ReadBlock(kDecoder, 0x08, block.data(), 5, true, true, true, true);
    EXPECT_EQ(block, (std::array<BYTE, 5>{0x02, 0x80, 0x80, 0x80, 0x00}));
    EXPECT_EQ(Events(), "S B8a 08a Sr B9a 02a 80a 80a 80a 00n P");
}

TEST_F(DecoderTest, TheProgramsRegisterMapGivesEveryRegisterItsResetValueAndBits)
{
    // Written all ones, a register takes them in its bits (the others keep
    // their reset value); the chip's own registers keep what the chip put
    // there, strobes hold nothing.
    const std::set<BYTE> strobes = {0x39, 0xBF, 0xF6, 0xF7};
    // The bits the chip's own fields use beyond the map's masks.
    const std::map<BYTE, BYTE> moreBits = {{0x03, 0x04}, {0x06, 0x20}, {0x31, 0xF0}, {0x74, 0x40}};
    std::set<BYTE> chipFilled;
    for (const CRegMapRow& row : qmd6634::RegisterMap()) {
        SCOPED_TRACE(testing::Message() << "sub-address 0x" << std::hex << int(row.sub));
        const BYTE before = ReadOne(row.sub);
        WriteOne(row.sub, 0xFF);
        const BYTE after = ReadOne(row.sub);
        if (row.access == kAccessReadOnly) {
            EXPECT_EQ(after, before);
            chipFilled.insert(row.sub);
            continue;
        }
        EXPECT_EQ(before, row.defaultValue);
        const auto more = moreBits.find(row.sub);
        const BYTE bits = strobes.count(row.sub) ? 0x00 : row.mask | (more != moreBits.end() ? more->second : 0);
        EXPECT_EQ(after, (row.defaultValue & ~bits) | bits);
    }
    EXPECT_EQ(chipFilled.size(), 23u);
    EXPECT_EQ(decoder->Personality().registers.size(), qmd6634::RegisterMap().size());
}

TEST_F(DecoderTest, StatusFollowsTheScriptOverVirtualTime)
{
    const auto start = test.clock.Now();
    decoder->Script({
        {.at = 20ms, .standard = 2, .lines = 625, .locked = false},
        {.at = 50ms, .locked = true, .ramVersion = 7},
        {.at = 80ms, .vLock = false, .standardFlag = true},
    });
    const auto status = [this] {
        return Bytes{ReadOne(0x3A), ReadOne(0x3F), ReadOne(0x42), ReadOne(0x43), ReadOne(0x71)};
    };
    const auto at = [&](std::chrono::milliseconds t) { test.clock.Advance(start + t - test.clock.Now()); };

    // Power on: a locked (M) NTSC source of 525 lines.
    EXPECT_EQ(status(), (Bytes{0x0E, 0x01, 0x0D, 0x02, 0x01}));
    at(19ms);
    EXPECT_EQ(status(), (Bytes{0x0E, 0x01, 0x0D, 0x02, 0x01}));
    at(20ms);
    // Unlocked: lost lock, 50 Hz fields, line-alternating PAL.
    EXPECT_EQ(status(), (Bytes{0x70, 0x02, 0x71, 0x02, 0x01}));
    at(50ms);
    EXPECT_EQ(status(), (Bytes{0x7E, 0x02, 0x71, 0x02, 0x07})); // lost lock stays
    WriteOne(0x39, 0x01);
    EXPECT_EQ(ReadOne(0x3A), 0x6E);
    at(80ms);
    EXPECT_EQ(status(), (Bytes{0x7A, 0x82, 0x71, 0x02, 0x07}));
    EXPECT_EQ(decoder->State().vLock, false);

    // A change now, and the remaining inputs of the status registers.
    decoder->SetSignal({.standard = 6, .lines = 625, .locked = true, .vcr = true, .peakWhite = true,
                        .weakSignal = true, .copyProtection = 5, .agcBackEnd = 0x9C});
    EXPECT_EQ(ReadOne(0x3A), 0xBF);
    EXPECT_EQ(ReadOne(0x3B), 0x45);
    EXPECT_EQ(ReadOne(0x3F), 0x86);
    EXPECT_EQ(ReadOne(0x44), 0x9C);
}

TEST_F(DecoderTest, AStatusRequestLatchesTheMeasuredValuesWhenItsBitClears)
{
    const BYTE latched[] = {0x9A, 0x9B, 0x3C, 0x3D, 0x64, 0x65};
    const auto readLatched = [&] {
        Bytes values;
        for (BYTE sub : latched)
            values.push_back(ReadOne(sub));
        return values;
    };
    decoder->SetSignal({.lines = 625, .agcGain = 0x9AB, .agcCoarse = 0xC, .noise = 0x1234});
    EXPECT_EQ(readLatched(), Bytes(6, 0x00)); // nothing measured yet

    decoder->SetCaptureBusyReads(2);
    WriteOne(0x97, 0x01);
    EXPECT_EQ(ReadOne(0x97), 0x01);
    EXPECT_EQ(ReadOne(0x97), 0x01);
    EXPECT_EQ(readLatched(), Bytes(6, 0x00)); // still measuring
    EXPECT_EQ(ReadOne(0x97), 0x00);
    EXPECT_EQ(readLatched(), (Bytes{0x71, 0x02, 0xAB, 0xC9, 0x34, 0x12}));

    // The latch holds until the next request, which clears at once here.
    decoder->SetSignal({.lines = 525, .agcGain = 0x123, .agcCoarse = 0x4, .noise = 0xBEEF});
    EXPECT_EQ(readLatched(), (Bytes{0x71, 0x02, 0xAB, 0xC9, 0x34, 0x12}));
    decoder->SetCaptureBusyReads(0);
    WriteOne(0x97, 0x01);
    EXPECT_EQ(readLatched(), (Bytes{0x0D, 0x02, 0x23, 0x41, 0xEF, 0xBE}));
    EXPECT_EQ(ReadOne(0x97), 0x00);
    WriteOne(0x97, 0x00); // no request: nothing moves
    decoder->SetSignal({.lines = 625});
    EXPECT_EQ(ReadOne(0x9A), 0x0D);
}

TEST_F(DecoderTest, InterruptBitsAreMaskedForStatusAndClearedByWritingOne)
{
    decoder->RaiseInterrupt(0, 0x51);
    EXPECT_EQ(ReadOne(0xF0), 0x51);
    EXPECT_EQ(ReadOne(0xF2), 0x00); // masked off
    WriteOne(0xF4, 0x11);
    EXPECT_EQ(ReadOne(0xF2), 0x11);

    WriteOne(0xF0, 0x00); // the raw bits are read only
    EXPECT_EQ(ReadOne(0xF0), 0x51);
    WriteOne(0xF6, 0x41);
    EXPECT_EQ(ReadOne(0xF0), 0x10);
    EXPECT_EQ(ReadOne(0xF2), 0x10);
    EXPECT_EQ(ReadOne(0xF6), 0x00);

    // A new copy-protection code raises bit 2 of the second bank, once.
    decoder->SetSignal({.copyProtection = 2});
    decoder->SetSignal({.copyProtection = 2});
    EXPECT_EQ(ReadOne(0xF1), 0x04);
    WriteOne(0xF7, 0x04);
    EXPECT_EQ(ReadOne(0xF1), 0x00);
    EXPECT_EQ(ReadOne(0xF0), 0x10); // the other bank keeps its bits
}

// A test can make the chip hold another byte where it computes one: reads
// show the held byte, the read still acts (a FIFO pop), and the chip's own
// value comes back once the hold ends.
TEST_F(DecoderTest, AHeldReadShowsItsByteWhereTheChipComputesOneAndStillActs)
{
    const BYTE status = ReadOne(0x3A);
    decoder->HoldRead(0x3A, static_cast<BYTE>(~status));
    EXPECT_EQ(ReadOne(0x3A), static_cast<BYTE>(~status));
    EXPECT_EQ(decoder->Peek(0x3A), static_cast<BYTE>(~status));
    decoder->HoldRead(0x3A, std::nullopt);
    EXPECT_EQ(ReadOne(0x3A), status);

    ASSERT_TRUE(decoder->PushVbiRecord(Bytes{1, 2, 3, 4}));
    decoder->HoldRead(0xE2, 0x55);
    EXPECT_EQ(ReadOne(0xE2), 0x55);
    EXPECT_EQ(decoder->FifoBytes(), 3);
    decoder->HoldRead(0xE2, std::nullopt);
    EXPECT_EQ(ReadOne(0xE2), 2);
}

TEST_F(DecoderTest, TheVbiFifoTakesWholeRecordsAndPopsThroughItsDataPort)
{
    Bytes record(52);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<BYTE>(i + 1);
    EXPECT_EQ(ReadOne(0xBC), 0x00);
    EXPECT_TRUE(decoder->PushVbiRecord(record));
    EXPECT_EQ(ReadOne(0xBC), 26);
    EXPECT_EQ(ReadOne(0xF0) & 0x01, 0x01); // data waiting
    Events();

    std::array<BYTE, 8> header{};
    bus.ReadBlock(kDecoder, 0xE2, header.data(), 8, true, true, false, true);
    EXPECT_EQ(Events(), "S B8a E2a Sr B9a 01a 02a 03a 04a 05a 06a 07a 08n P");
    EXPECT_EQ(header, (std::array<BYTE, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ReadOne(0xBC), 22);
    EXPECT_EQ(ReadOne(0xE2), 9);
    EXPECT_EQ(decoder->FifoBytes(), 43);

    // Records that fit are taken up to 510 bytes; one that does not is
    // dropped whole and sets the overflow bit.
    WriteOne(0xBF, 0x00);
    EXPECT_EQ(ReadOne(0xBC), 0x00);
    EXPECT_EQ(ReadOne(0xE2), 0x00); // empty
    for (int k = 0; k < 9; ++k)
        ASSERT_TRUE(decoder->PushVbiRecord(record));
    EXPECT_EQ(ReadOne(0xF1) & 0x01, 0x00);
    EXPECT_FALSE(decoder->PushVbiRecord(record));
    EXPECT_EQ(decoder->FifoBytes(), 468);
    EXPECT_EQ(ReadOne(0xF1) & 0x01, 0x01);
    EXPECT_TRUE(decoder->PushVbiRecord(Bytes(42, 0xAA)));
    EXPECT_EQ(ReadOne(0xBC), 0xFF);
    EXPECT_FALSE(decoder->PushVbiRecord(Bytes(2, 0xBB)));

    // Reset empties the FIFO; the overflow bit stays until it is cleared.
    WriteOne(0xBF, 0x00);
    EXPECT_EQ(decoder->FifoBytes(), 0);
    EXPECT_EQ(ReadOne(0xF1) & 0x01, 0x01);
    WriteOne(0xF7, 0x01);
    EXPECT_EQ(ReadOne(0xF1) & 0x01, 0x00);
    EXPECT_FALSE(decoder->PushVbiRecord(Bytes(512, 0x00))); // never fits
}
