// The VBI source of the decoder model: records from the public line
// encodings, fields of virtual time, the slicer model and faults on demand.
#include "sim/SimDecoderFixture.h"
#include "sim/SimVbiSource.h"
#include "vbi/VbiFifoData.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Record = std::vector<BYTE>;
using namespace std::chrono_literals;
// One field at 59.94 fields a second, 1/59.94 s to the nearest nanosecond. The tests stop 1 ns
// short of a field, so this must agree exactly with the model's period.
constexpr std::chrono::nanoseconds kNtscField{16'683'350};

// Runs the program's own CRC step over bytes 6 to 41 of the packet and returns what is left, which
// is zero for an intact IDL-A packet. The packet begins at 9 when a framing code precedes it and
// at 8 otherwise, so a framed record is covered from byte 15 to byte 50. The record must have at
// least packetOffset + 42 bytes, as the indexing is not checked.
WORD ReceiverCrc(const Record& record, int packetOffset)
{
    CVbiFifoData reader;
    DWORD crc = 0;
    reader.CrcByte(record[packetOffset + 6], &crc, true);
    for (int i = packetOffset + 7; i <= packetOffset + 41; ++i)
        reader.CrcByte(record[i], &crc, false);
    return static_cast<WORD>(crc);
}

// Both ends are included, and the sum is kept modulo 256.
int Sum(const Record& r, int first, int last)
{
    int sum = 0;
    for (int i = first; i <= last; ++i)
        sum += r[i];
    return sum & 0xFF;
}

std::shared_ptr<CSimVbiSource> Source(std::vector<CSimVbiLine> schedule)
{
    auto source = std::make_shared<CSimVbiSource>(7);
    source->SetSchedule(std::move(schedule));
    return source;
}

} // namespace

TEST(SimVbiRecords, HeadersLengthsAndChecksums)
{
    // The size follows from the length byte: its low six bits count groups of four bytes after an
    // eight-byte header. 0x4B gives 8 + 11 * 4 = 52, 0x44 gives 8 + 4 * 4 = 24.
    const struct {
        Record record;
        std::size_t size;
        BYTE type, length;
    } cases[] = {
        {CSimVbiRecord::Teletext(5, CSimVbiRecord::IdlA(1, 0, {}), true), 52, 5, 0x4B},
        {CSimVbiRecord::Teletext(5, CSimVbiRecord::Format1(0x4901), false), 52, 5, 0x4B},
        {CSimVbiRecord::Vps(4, {}), 24, 4, 0x44},
        {CSimVbiRecord::Cc(1, 'A', 'B'), 12, 1, 0x41},
        {CSimVbiRecord::Wss(2, 7, 0, 0, 0), 12, 2, 0x41},
        {CSimVbiRecord::Vitc(3, 10, 20, 30, 12), 20, 3, 0x43},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.record.size(), c.size);
        EXPECT_EQ(Record(c.record.begin(), c.record.begin() + 3), (Record{0x00, 0xFF, 0xFF}));
        EXPECT_EQ(c.record[4], c.type);
        EXPECT_EQ(c.record[5], c.length);
        EXPECT_EQ(c.record[7], 0x00);
        // In a 52-byte record the last byte is the sum of everything between the header and
        // itself.
        if (c.size == 52) {
            EXPECT_EQ(c.record[51], Sum(c.record, 8, 50));
        }
    }
    // The loop above finds byte 7 at zero without the fourth argument, so the 0x10 comes from that
    // argument.
    const Record framed = CSimVbiRecord::Teletext(5, CSimVbiRecord::Format1(1), true, true);
    EXPECT_EQ(framed[8], 0x27);
    EXPECT_EQ(framed[7], 0x10);
}

TEST(SimVbiRecords, LineCodes)
{
    // Every Hamming byte has odd parity and any two differ in at least four
    // bits.
    for (int a = 0; a < 16; ++a) {
        EXPECT_EQ(__builtin_popcount(CSimVbiRecord::Hamming84(a)) % 2, 1) << a;
        for (int b = a + 1; b < 16; ++b)
            EXPECT_GE(__builtin_popcount(CSimVbiRecord::Hamming84(a) ^ CSimVbiRecord::Hamming84(b)), 4);
    }
    // 'A' is 0x41 with two bits set, so bit 7 is added to make the count odd; 'C' is 0x43 with
    // three and stays as it is.
    EXPECT_EQ(CSimVbiRecord::OddParity('A'), 0xC1);
    EXPECT_EQ(CSimVbiRecord::OddParity('C'), 0x43);
    const Record cc = CSimVbiRecord::Cc(1, 'A', 'C');
    EXPECT_EQ(cc[8], 0xC1);
    EXPECT_EQ(cc[9], 0x43);
    // WSS group 1 carries its odd parity in bit 3: aspect 0 -> 1000.
    EXPECT_EQ(CSimVbiRecord::Wss(2, 0, 0, 0, 0)[8] & 0x0F, 0x08);
    // Aspect 7 already has three bits set, so bit 3 stays clear; aspect 3 has two, so bit 3 is set
    // and the nibble becomes 0x0B.
    EXPECT_EQ(CSimVbiRecord::Wss(2, 7, 0, 0, 0)[8] & 0x0F, 0x07);
    EXPECT_EQ(CSimVbiRecord::Wss(2, 3, 0, 0, 0)[8] & 0x0F, 0x0B);
    // VITC: BCD digits, and every one of the eight check positions even.
    const Record vitc = CSimVbiRecord::Vitc(3, 23, 59, 58, 24);
    // The time 23:59:58 and frame 24 goes out from frames to hours, units before tens: 4 2, 8 5, 9
    // 5, 3 2.
    EXPECT_EQ(Record(vitc.begin() + 8, vitc.begin() + 16), (Record{4, 2, 8, 5, 9, 5, 3, 2}));
    int check[8] = {};
    int position = 0;
    // Rebuilds the 90 bits of the line: nine groups, each a 1 and a 0 for synchronisation and then
    // eight data bits, lowest first. The position runs on across groups, so each group starts two
    // check positions after the one before. The ninth byte is what brings all eight parities to
    // even.
    for (int i = 0; i < 9; ++i) {
        check[position++ % 8] ^= 1;
        check[position++ % 8] ^= 0;
        for (int bit = 0; bit < 8; ++bit)
            check[position++ % 8] ^= (vitc[8 + i] >> bit) & 1;
    }
    for (int c : check)
        EXPECT_EQ(c, 0);
}

TEST(SimVbiRecords, IdlACrcLeavesTheReceiversRegisterAtZero)
{
    std::array<BYTE, 32> data{};
    for (int seed = 0; seed < 20; ++seed) {
        for (int i = 0; i < 32; ++i)
            data[i] = static_cast<BYTE>(seed * 37 + i * 11);
        const Record framed = CSimVbiRecord::Teletext(5, CSimVbiRecord::IdlA(seed % 8, static_cast<BYTE>(seed), data), true);
        EXPECT_EQ(ReceiverCrc(framed, 9), 0) << seed;
        const Record plain = CSimVbiRecord::Teletext(5, CSimVbiRecord::IdlA(1, 0, data), false);
        EXPECT_EQ(ReceiverCrc(plain, 8), 0);
        Record flipped = framed;
        // Byte 20 lies inside the checked range, so a single changed bit must leave a remainder.
        flipped[20] ^= 0x40;
        EXPECT_NE(ReceiverCrc(flipped, 9), 0);
    }
}

TEST(SimVbiSourceModel, TheSlicerModelIsErrorFreeOnlyAtItsOptimum)
{
    CSimVbiSource source;
    EXPECT_EQ(source.ErrorRate(CSimVbiSource::kOptimumSlice, CSimVbiSource::kOptimumOffset), 0.0);
    EXPECT_GT(source.ErrorRate(21, 140), 0.0);
    EXPECT_GT(source.ErrorRate(22, 140), source.ErrorRate(21, 140));
    EXPECT_GT(source.ErrorRate(20, 143), source.ErrorRate(20, 141));
    EXPECT_LE(source.ErrorRate(0, 0), 0.3);

    // Spoiled records at about the model's rate; the same seed, the same
    // stream.
    source.SetSchedule({{CSimVbiService::IdlA}});
    CSimVbiSource twin;
    twin.SetSchedule({{CSimVbiService::IdlA}});
    int spoiled = 0;
    for (int field = 0; field < 2000; ++field) {
        // 2000 records at 0.09 give about 180 spoiled ones with a standard deviation near 13, so
        // the bounds of 140 and 220 lie about three deviations away. Both sources must be asked in
        // step for their streams to stay equal.
        const auto records = source.NextField(1, 20, 143); // rate 0.09
        ASSERT_EQ(records, twin.NextField(1, 20, 143));
        spoiled += ReceiverCrc(records.at(0), 9) != 0 ? 1 : 0;
    }
    EXPECT_GT(spoiled, 140);
    EXPECT_LT(spoiled, 220);
}

TEST(SimVbiSourceModel, FaultsOnDemandSpoilTheNextRecords)
{
    CSimVbiSource source;
    source.SetSchedule({{CSimVbiService::IdlA}});
    // The slicer settings are error-free ones, so whatever is wrong in a record comes from the
    // injected fault. Each call makes a field and moves the stream on, which the counter in byte
    // 15 shows.
    const auto next = [&source] { return source.NextField(1, 20, 140); };
    EXPECT_EQ(next().at(0)[15], 0);

    source.Inject(CSimVbiFault::BadPreamble);
    EXPECT_EQ(next().at(0)[1], 0xFE);
    EXPECT_EQ(next().at(0)[1], 0xFF);

    source.Inject(CSimVbiFault::WrongLength);
    EXPECT_EQ(next().at(0)[5], 0x4A);

    // Four records went before, numbered 0 to 3, so this one would carry 4. The gap of 26 makes it
    // 30 and is kept: the next record carries 31.
    source.Inject(CSimVbiFault::ContinuityGap, 1, 26);
    EXPECT_EQ(next().at(0)[15], 4 + 26);
    EXPECT_EQ(next().at(0)[15], 4 + 27);

    // The count of 2 spoils two records in a row; the third is intact again.
    source.Inject(CSimVbiFault::BitFlip, 2);
    EXPECT_NE(ReceiverCrc(next().at(0), 9), 0);
    const Record flipped = next().at(0);
    EXPECT_NE(ReceiverCrc(flipped, 9), 0);
    EXPECT_EQ(flipped[7], 0x10);
    EXPECT_EQ(ReceiverCrc(next().at(0), 9), 0);

    source.Inject(CSimVbiFault::Overflow);
    EXPECT_EQ(next().size(), 1u + CSimVbiSource::kOverflowBurst);

    // The first field delivers only the eight-byte header. The next one brings the missing 44
    // bytes ahead of its own complete record.
    source.Inject(CSimVbiFault::LatePayload);
    const auto early = next();
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].size(), 8u);
    const auto late = next();
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].size(), 44u);
    EXPECT_EQ(late[1].size(), 52u);
}

TEST_F(DecoderTest, TheBroadcastFillsTheFifoFieldByFieldOfVirtualTime)
{
    decoder->SetVbiSource(Source({{CSimVbiService::IdlA}, {CSimVbiService::Vps, 1, 0, 2}}));
    test.clock.Advance(kNtscField - 1ns);
    EXPECT_EQ(decoder->FifoBytes(), 0);
    test.clock.Advance(1ns);
    EXPECT_EQ(decoder->FifoBytes(), 52); // field 1: the IDL-A line
    test.clock.Advance(kNtscField);
    EXPECT_EQ(decoder->FifoBytes(), 52 + 52); // field 2: its first line now
    test.clock.Advance(64us - 1ns);
    EXPECT_EQ(decoder->FifoBytes(), 52 + 52);
    test.clock.Advance(1ns);
    EXPECT_EQ(decoder->FifoBytes(), 52 + 52 + 24); // and VPS a line later
    EXPECT_EQ(decoder->VbiSource()->FieldsMade(), 2);

    // 625 lines: 50 fields a second.
    decoder->SetSignal({.lines = 625});
    WriteOne(0xBF, 0x00);
    decoder->SetVbiSource(Source({{CSimVbiService::IdlA}}));
    // The new source counts its fields from the moment it is attached, so the third is due exactly
    // 60 ms later.
    test.clock.Advance(20ms * 3 - 1ns);
    EXPECT_EQ(decoder->VbiSource()->FieldsMade(), 2);
    test.clock.Advance(1ns);
    EXPECT_EQ(decoder->VbiSource()->FieldsMade(), 3);

    // A FIFO that cannot take a record drops it and raises the overflow.
    test.clock.Advance(20ms * 10);
    EXPECT_EQ(decoder->FifoBytes(), 468);
    EXPECT_EQ(ReadOne(0xF1) & 0x01, 0x01);
}

TEST_F(DecoderTest, EachFieldEnabledInTheLineInterruptRegisterRaisesTheDataInterrupt)
{
    // With an empty schedule no records are made, so the interrupt can only come from the field
    // itself.
    decoder->SetVbiSource(Source({}));
    const struct {
        BYTE lineInterrupt;
        BYTE field1, field2;
    } cases[] = {{0x00, 0, 0}, {0x80 | 20, 1, 0}, {0x40 | 20, 0, 1}, {0xC0 | 20, 1, 1}};
    for (const auto& c : cases) {
        WriteOne(0xC1, c.lineInterrupt);
        WriteOne(0xF6, 0x01);
        const long before = decoder->VbiSource()->FieldsMade();
        // Fields alternate 1, 2: find the next field 1.
        if (before % 2 == 1)
            test.clock.Advance(kNtscField);
        // Writing 1 clears the interrupt bit. Without this, the field skipped above, or field 1
        // further down, would leave it set and be mistaken for the next field's.
        WriteOne(0xF6, 0x01);
        test.clock.Advance(kNtscField);
        EXPECT_EQ(decoder->RawInterrupt(0) & 0x01, c.field1) << int(c.lineInterrupt);
        WriteOne(0xF6, 0x01);
        test.clock.Advance(kNtscField);
        EXPECT_EQ(decoder->RawInterrupt(0) & 0x01, c.field2) << int(c.lineInterrupt);
    }
}

TEST_F(DecoderTest, TheSlicerFollowsTheSliceLevelInMemoryAndTheVdpOffsetRegister)
{
    auto source = Source({{CSimVbiService::IdlA}});
    decoder->SetVbiSource(source);
    // At about 30 % some 60 of the 200 records are spoiled, well inside the bounds of 35 and 90.
    decoder->PokeMemory(0x90205C, {25}); // far from the optimum: 30 % spoiled
    WriteOne(0xAD, 150);
    int spoiled = 0;
    for (int field = 0; field < 200; ++field) {
        WriteOne(0xBF, 0x00);
        test.clock.Advance(kNtscField);
        std::array<BYTE, 52> record{};
        bus.ReadBlock(kDecoder, 0xE2, record.data(), 52, true, true, false, true);
        spoiled += ReceiverCrc(Record(record.begin(), record.end()), 9) != 0 ? 1 : 0;
    }
    EXPECT_GT(spoiled, 35);
    EXPECT_LT(spoiled, 90);

    // The same source goes on running; only the two settings change, and they must take effect
    // from the next field on. At these values no record at all may be spoiled.
    decoder->PokeMemory(0x90205C, {20});
    WriteOne(0xAD, 140);
    for (int field = 0; field < 100; ++field) {
        WriteOne(0xBF, 0x00);
        test.clock.Advance(kNtscField);
        std::array<BYTE, 52> record{};
        bus.ReadBlock(kDecoder, 0xE2, record.data(), 52, true, true, false, true);
        ASSERT_EQ(ReceiverCrc(Record(record.begin(), record.end()), 9), 0);
    }
}
