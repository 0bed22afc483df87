// The FIFO reader: one record per call from the QMD6634 model's FIFO, its
// checks, counters, decoded texts and log text.
#include "vbi/VbiReaderFixture.h"

#include "cmdfile/RecWrReg.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "sim/SimFaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

// A namespace of its own: the file compiles in a batch with others.
namespace vbi_reader_test {

namespace {

using Record = std::vector<BYTE>;

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string("\n") + line;
    return text;
}

Record Pdc2(BYTE designation = 2)
{
    return CSimVbiRecord::Teletext(5, CSimVbiRecord::Format2({.day = 17, .month = 9, .hour = 20, .minute = 15,
                                                              .cni = 0x24C1, .programmeType = 0x43},
                                                             designation),
                                   true);
}

} // namespace

TEST_F(VbiReaderTest, AnIdlARecordIsCountedDumpedAndChecked)
{
    Push(IdlA(7));
    EXPECT_EQ(Read(), Lines({"IDL-A Packet Count: 1  FIFO Count: 0  VSYNC: Locked",
                             "00: 00 FF FF 00  05 4B 00 00", "08: 27 8C EA 15  49 5E 8C 07",
                             "16: 20 40 41 42  43 44 45 46", "24: 47 48 49 4A  4B 4C 4D 4E",
                             "32: 4F 50 51 52  53 54 55 56", "40: 57 58 59 5A  5B 5C 5D 5E",
                             "48: 5F 86 8A 0C"}));
    EXPECT_EQ(set.packets[CVbiReadSet::kIdlA], 1u);
    EXPECT_EQ(set.errors[CVbiReadSet::kIdlA], 0u);
    EXPECT_EQ(set.bytesRead, 8u); // header bytes
    EXPECT_EQ(set.headerErrors, 0u);
    EXPECT_EQ(client.packetsSinceCiError, 1u);
    EXPECT_EQ(client.passes, 1);
    // Poll and clear bit 0, lock status, count, overflow, header, payload.
    const std::string events = Events();
    EXPECT_EQ(events.rfind("S B8a F0a P S B9a 01n P S B8a F6a 01a P S B8a 3Aa P S B9a 0En P S B8a BCa P S B9a 1An P "
                           "S B8a F1a P S B9a 00n P S B8a E2a P S B9a 00a FFa FFa 00a 05a 4Ba 00a 00n P S B8a E2a P S "
                           "B9a 27a 8Ca",
                           0),
              0u)
        << events;

    // Nothing flagged: no pass, no traffic beyond the poll.
    EXPECT_EQ(Read(), "");
    EXPECT_EQ(Events(), "S B8a F0a P S B9a 00n P");
    EXPECT_EQ(client.passes, 1);
}

TEST_F(VbiReaderTest, Format1Format2AndVpsRecordsAreCountedAndDecoded)
{
    Push(CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::Format1(0x4901, 1), true));
    std::string log = Read();
    EXPECT_EQ(log.rfind("\nPDC 8/30 Format 1 Packet Count: 1  FIFO Count: 0  VSYNC: Locked  Country: Germany  "
                        "Network: ARD\n00: 00 FF FF 00  05 4B 00 00",
                        0),
              0u)
        << log;
    EXPECT_EQ(set.labels[0], "Country=0x49, Network ID=0x01");
    EXPECT_EQ(set.packets[CVbiReadSet::kFormat1], 1u);
    EXPECT_EQ(set.runs[CVbiReadSet::kGood1], 1u);

    Push(Pdc2(3));
    log = Read();
    EXPECT_EQ(log.rfind("\nPDC 8/30 Format 2 Packet Count: 1  FIFO Count: 0  VSYNC: Locked  Country: Switzerland  "
                        "Network: SF 1\n",
                        0),
              0u)
        << log;
    EXPECT_EQ(set.labels[1], "SEP 17 20:15  CNI=0x24C1");
    EXPECT_EQ(set.programmeTypes[1], "football/soccer");
    EXPECT_EQ(set.runs[CVbiReadSet::kGood2], 1u);

    Push(CSimVbiRecord::Vps(kVps, {.day = 24, .month = 12, .hour = 23, .minute = 59, .cni = 0x0DC1,
                                   .programmeType = 0x10}));
    set.bytesRead = 100; // the counters go in and come back on this path too
    // (The last line shows bytes 24 to 27 of the buffer: the PDC packet's.)
    EXPECT_EQ(Read(), Lines({"VPS Packet Count: 1  FIFO Count: 0  VSYNC: Locked  Country: Germany  Network: ARD      "
                             "       ",
                             "00: 00 FF FF 00  04 44 00 00", "08: 55 51 00 00  00 00 00 00",
                             "16: F1 97 EF 41  10 00 00 00", "24: 49 A1 9B 15"}));
    EXPECT_EQ(set.bytesRead, 108u);
    EXPECT_EQ(set.labels[2], "DEC 24 23:59  CNI=0x0DC1  PTY=0x10");
    EXPECT_EQ(set.packets[CVbiReadSet::kVps], 1u);
    EXPECT_EQ(set.errors[CVbiReadSet::kVps], 0u);
    EXPECT_EQ(client.passes, 3);
    EXPECT_EQ(set.packets[CVbiReadSet::kIdlA], 0u);
}

TEST_F(VbiReaderTest, RecordsThatAreNoKnownPacket)
{
    // A data type outside teletext and VPS: a header error; its payload is
    // passed over, so the next record is read whole.
    Push(CSimVbiRecord::Cc(1, 'H', 'i'));
    Push(IdlA(1));
    EXPECT_EQ(Read(), "\nError: Unsupported VBI data type code: 1, FIFO Count: 56  VSYNC: Locked");
    EXPECT_EQ(set.headerErrors, 1u);
    EXPECT_EQ(set.fifoCount, 52u);
    EXPECT_NE(Read().find("IDL-A Packet Count: 1"), std::string::npos);
    EXPECT_EQ(set.packets[CVbiReadSet::kIdlA], 1u);

    // Packet address 0: nothing counted, nothing logged, one pass.
    Record zero = IdlA(2);
    zero[9] = zero[10] = zero[11] = 0x00;
    Push(zero);
    const int passes = client.passes;
    EXPECT_EQ(Read(), "");
    EXPECT_EQ(client.passes, passes + 1);

    // One bit wrong in the packet-number byte of a PDC packet: no
    // correction, so it is no known packet.
    Record flipped = Pdc2();
    flipped[10] ^= 0x04;
    Push(flipped);
    EXPECT_EQ(Read(), "");
    EXPECT_EQ(set.packets[CVbiReadSet::kFormat2], 0u);

    // One bit wrong in its magazine byte: a = -1 with b = 15 makes packet
    // 31, so it counts as an IDL-A packet, in error.
    flipped = Pdc2();
    flipped[9] ^= 0x04;
    Push(flipped);
    const std::string log = Read();
    EXPECT_NE(log.find("\nIDL-A Packet Count: 2 "), std::string::npos) << log;
    EXPECT_NE(log.find("\nError: Invalid Hamming code:11 at offset:9"), std::string::npos) << log;
    EXPECT_EQ(set.packets[CVbiReadSet::kIdlA], 2u);
    EXPECT_EQ(set.errors[CVbiReadSet::kIdlA], 1u);
    EXPECT_EQ(set.packets[CVbiReadSet::kFormat2], 0u);
    EXPECT_EQ(reader().IdlAFlags()[9], 1u);
}

TEST_F(VbiReaderTest, OverflowResetsTheFifoAndSaysSo)
{
    for (int i = 0; i < 10; ++i)
        decoder->PushVbiRecord(IdlA(static_cast<BYTE>(i)));
    set.fifoResets = 2;
    EXPECT_EQ(Read(), "\n+----------------------\nFIFO RESET# 3: FIFO Overflow, FIFO Count: 468  VSYNC: Locked");
    EXPECT_EQ(set.fifoResets, 3u);
    EXPECT_EQ(set.fifoCount, 468u);
    EXPECT_EQ(decoder->FifoBytes(), 0);
    EXPECT_EQ(decoder->RawInterrupt(1) & 0x01, 0x00);
    EXPECT_EQ(client.passes, 1);
}

TEST_F(VbiReaderTest, AHeaderWaitsForItsLatePayload)
{
    const Record record = IdlA(9);
    Push(Record(record.begin(), record.begin() + 8));
    EXPECT_EQ(Read(), "");
    EXPECT_TRUE(reader().HasPendingHeader());
    EXPECT_EQ(set.bytesRead, 8u);
    // Flagged, but still nothing there.
    decoder->RaiseInterrupt(0, 0x01);
    EXPECT_EQ(Read(), "");
    Push(Record(record.begin() + 8, record.end()));
    EXPECT_NE(Read().find("IDL-A Packet Count: 1"), std::string::npos);
    EXPECT_FALSE(reader().HasPendingHeader());
    EXPECT_EQ(set.errors[CVbiReadSet::kIdlA], 0u);
    EXPECT_EQ(set.bytesRead, 8u);

    // The same for VPS.
    const Record vps = CSimVbiRecord::Vps(kVps, {.day = 1, .month = 1, .cni = 0x0AC1});
    Push(Record(vps.begin(), vps.begin() + 12));
    EXPECT_EQ(Read(), "");
    Push(Record(vps.begin() + 12, vps.end()));
    EXPECT_NE(Read().find("VPS Packet Count: 1"), std::string::npos);
    EXPECT_EQ(set.countries[2], "Austria");
}

TEST_F(VbiReaderTest, WrongLengthsAreHeaderErrors)
{
    Record teletext = IdlA(4);
    teletext[5] = 0x4A;
    Push(teletext);
    const std::string log = Read();
    EXPECT_EQ(log.rfind("\nError: DWORD count. Exp. 44 Act. 40\nIDL-A Packet Count: 1", 0), 0u) << log;
    EXPECT_EQ(set.headerErrors, 1u);

    Record vps = CSimVbiRecord::Vps(kVps, {.day = 1, .month = 1});
    vps[5] = 0x45;
    Push(vps);
    Push(IdlA(5));
    EXPECT_EQ(Read(), "\nWrong byte count for VPS.");
    EXPECT_EQ(decoder->FifoBytes(), 0); // reset
}

TEST_F(VbiReaderTest, VpsLabelsOutOfRangeAreErrorsButServiceCodesAreNot)
{
    const struct {
        int month, day, hour, minute;
        const char* messages;
    } cases[] = {
        {12, 31, 23, 59, ""},
        {15, 0, 28, 63, ""},
        {15, 0, 31, 63, ""},
        {15, 15, 31, 63, ""},
        {15, 0, 27, 63,
         "\nInvalid Month code 0x0F at offset:16\nInvalid Day code 0x00 at offset:16\nInvalid hour code 0x1B at "
         "offset:17\nInvalid minute code 0x3F at offset:18"},
        {0, 1, 24, 60,
         "\nInvalid Month code 0x00 at offset:16\nInvalid hour code 0x18 at offset:17\nInvalid minute code 0x3C at "
         "offset:18"},
        {13, 5, 12, 0, "\nInvalid Month code 0x0D at offset:16"},
    };
    DWORD errors = 0;
    for (const auto& c : cases) {
        Push(CSimVbiRecord::Vps(kVps, {.day = c.day, .month = c.month, .hour = c.hour, .minute = c.minute}));
        const std::string log = Read();
        EXPECT_EQ(log.substr(0, log.find("\nVPS Packet Count")), c.messages) << c.month << " " << c.day;
        errors += *c.messages != 0 ? 1 : 0;
        EXPECT_EQ(set.errors[CVbiReadSet::kVps], errors);
    }
}

TEST_F(VbiReaderTest, IdlAChecksByteByByte)
{
    // The frame code is looked at only at offset 9.
    Record noFrame = IdlA(1);
    noFrame[8] = 0x26;
    noFrame[51] = static_cast<BYTE>(noFrame[51] - 1);
    Push(noFrame);
    EXPECT_NE(Read().find("\nError: Frame Code Exp. 27 Act. 26"), std::string::npos);
    EXPECT_EQ(reader().IdlAFlags()[8], 1u);
    reader().SetPacketOffset(8);
    reader().ResetContinuity();
    Push(IdlA(1, false));
    std::string log = Read();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(set.errors[CVbiReadSet::kIdlA], 1u);
    reader().SetPacketOffset(9);

    // Hamming bytes o to o+5; the slicer's error bit and the checksum are
    // header errors only.
    Record bad = IdlA(2);
    bad[14] = 0x00; // second SPA nibble
    bad[7] = 0x10;
    bad[51] = 0x00;
    Push(bad);
    log = Read();
    EXPECT_NE(log.find("\nError: TTX error bit set\nError: Invalid Hamming code:00 at offset:14\nError: BV Checksum "
                       "Exp. 00, Act. 40"),
              std::string::npos)
        << log;
    EXPECT_EQ(set.headerErrors, 2u);
    EXPECT_EQ(reader().IdlAFlags()[14], 1u);
    EXPECT_EQ(reader().IdlAFlags()[51], 0u);

    // The CRC of a generated packet passes; one flipped bit in the data
    // does not, and flags the two CRC bytes.
    Record flipped = IdlA(3);
    flipped[25] ^= 0x08;
    flipped[51] = static_cast<BYTE>(flipped[51] ^ 0x08);
    Push(flipped);
    log = Read();
    EXPECT_NE(log.find("\nError: CRC: Calculated: "), std::string::npos) << log;
    EXPECT_NE(log.find(" Expected: 0000"), std::string::npos);
    EXPECT_EQ(reader().IdlAFlags()[49], 1u);
    EXPECT_EQ(reader().IdlAFlags()[50], 1u);
    EXPECT_EQ(set.errors[CVbiReadSet::kIdlA], 3u);
}

// A reset the chip refused is neither counted nor logged at once: one
// report, and the next call, the chip answering, makes the owed reset first
// and then logs and counts it as it would have been (the FIFO count and
// VSYNC of the call that found the reason).
TEST_F(VbiReaderTest, AResetTheChipRefusedIsLoggedAndCountedWhenItIsMade)
{
    Record outOfSync = IdlA(1);
    outOfSync[1] = 0xFE;
    outOfSync[2] = 0x00;
    const struct {
        const char* name;
        std::function<void()> fill;
        const char* firstLog; // what the refusing call logs, from its start
        const char* lateLog;  // what the call that makes the reset logs
    } cases[] = {
        {"overflow",
         [&] {
             for (int i = 0; i < 10; ++i)
                 decoder->PushVbiRecord(IdlA(static_cast<BYTE>(i)));
         },
         "", "\n+----------------------\nFIFO RESET# 1: FIFO Overflow, FIFO Count: 468  VSYNC: Locked"},
        {"preamble out of sync", [&] { Push(outOfSync); }, "\nIDL-A Packet Count: 1  FIFO Count: 0  VSYNC: Locked\n",
         "\nFIFO RESET: Preamble: 00 FE 00 Exp. 00 FF FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set = {};
        client = {};
        c.fill();
        Events();
        const std::size_t shown = test.ui.TextsSoFar().size();
        board.Faults().NackSubAddress(kDecoder, 0xBF, 1);
        test.ui.AnswerErrorReport(kReportContinue);
        const std::string first = Read();
        EXPECT_EQ(first.rfind(c.firstLog, 0), 0u) << first;
        EXPECT_EQ(first.find("FIFO RESET"), std::string::npos) << first;
        EXPECT_EQ(set.fifoResets, 0u);
        EXPECT_EQ(test.ui.TextsSoFar().size(), shown + 1);
        EXPECT_NE(Events().find("S B8a BFn P"), std::string::npos);

        // The owed reset comes first, then the call goes on: nothing flagged.
        EXPECT_EQ(Read(), c.lateLog);
        EXPECT_EQ(Events().rfind("S B8a BFa 00a P S B8a F0a P", 0), 0u);
        EXPECT_EQ(set.fifoResets, 1u);
        EXPECT_EQ(decoder->FifoBytes(), 0);
        EXPECT_EQ(test.ui.TextsSoFar().size(), shown + 1);
        // Made once: logged and counted once.
        EXPECT_EQ(Read(), "");
        EXPECT_EQ(set.fifoResets, 1u);
    }
}

// A reset refused during one capture is that capture's: the next capture
// (which empties the FIFO as it starts) neither makes it, nor logs or counts
// it, nor loses its first record to it.
TEST_F(VbiReaderTest, AResetOwedByOneCaptureIsNotMadeInTheNext)
{
    for (int i = 0; i < 10; ++i)
        decoder->PushVbiRecord(IdlA(static_cast<BYTE>(i)));
    board.Faults().NackSubAddress(kDecoder, 0xBF, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(Read(), "");
    EXPECT_EQ(set.fifoResets, 0u);

    reader().SetCaptureClient(nullptr); // the capture stops; the next one starts
    reader().SetCaptureClient(&client);
    ASSERT_TRUE(manager->ResetVbiFifo(0) && manager->ClearInterrupts(0));
    set = {};
    Push(IdlA(1));
    Events();
    const std::string log = Read();
    EXPECT_EQ(log.find("FIFO RESET"), std::string::npos) << log;
    EXPECT_NE(log.find("IDL-A Packet Count: 1"), std::string::npos) << log;
    EXPECT_EQ(set.fifoResets, 0u);
    EXPECT_EQ(Events().find("S B8a BFa"), std::string::npos) << "no reset made for the last capture";
}

// The chip took the reset's byte but the STOP after it failed (SDA held):
// the reset is made, logged and counted once; nothing is owed, so the
// record that arrives next is read, not thrown away by a second reset.
TEST_F(VbiReaderTest, AResetWhoseByteTheChipTookIsMadeThoughItsStopFailed)
{
    for (int i = 0; i < 10; ++i)
        decoder->PushVbiRecord(IdlA(static_cast<BYTE>(i)));
    decoder->SetWriteHook([&](BYTE sub, BYTE) {
        if (sub == 0xBF)
            board.Faults().sdaStuckLow = true;
    });
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(Read(), "\n+----------------------\nFIFO RESET# 1: FIFO Overflow, FIFO Count: 468  VSYNC: Locked");
    EXPECT_EQ(set.fifoResets, 1u);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Write, Dev=0xB8, Addr=0xBF, Data=0x00 - BUS BUSY: SCL/SDA HELD LOW");

    decoder->SetWriteHook({});
    board.Faults().sdaStuckLow = false;
    Push(IdlA(1));
    Events();
    const std::string log = Read();
    EXPECT_NE(log.find("IDL-A Packet Count: 1"), std::string::npos) << log;
    EXPECT_EQ(set.fifoResets, 1u);
    EXPECT_EQ(Events().find("BFa 00a"), std::string::npos) << "no second reset";
}

TEST_F(VbiReaderTest, APreambleOutOfSyncResetsTheFifoAndCountsAsAnError)
{
    Record record = IdlA(1);
    record[1] = 0xFE;
    record[2] = 0x00;
    Push(record);
    Push(IdlA(2));
    const std::string log = Read();
    EXPECT_NE(log.find("\nFIFO RESET: Preamble: 00 FE 00 Exp. 00 FF FF"), std::string::npos);
    EXPECT_EQ(set.headerErrors, 2u);
    EXPECT_EQ(set.fifoResets, 1u);
    EXPECT_EQ(set.errors[CVbiReadSet::kIdlA], 1u);
    EXPECT_EQ(decoder->FifoBytes(), 0);
}

TEST_F(VbiReaderTest, ContinuityOfTheIdlAIndex)
{
    // Each case starts afresh: the first index is taken as it comes.
    const struct {
        std::vector<int> indexes;
        bool sweep;
        bool error;
        DWORD dropped;
        const char* message;
    } cases[] = {
        {{0xFE, 0xFF, 0x00, 0x01}, false, false, 0, nullptr}, // FF to 00 runs on
        {{68, 150}, false, false, 0, nullptr},                // the four accepted jumps (decimal)
        {{85, 169}, false, false, 0, nullptr},
        {{60, 190}, false, false, 0, nullptr},
        {{8, 242}, false, false, 0, nullptr},
        {{68, 149}, false, true, 0, "\nERROR: Discontinuity of 80 lines from 44 to 95. Count as a CI byte error."},
        {{10, 36}, false, false, 25, nullptr},
        {{10, 37}, false, true, 0, "\nERROR: Discontinuity of 26 lines from 0A to 25. Count as a CI byte error."},
        {{250, 20}, false, false, 25, nullptr}, // across FF
        {{10, 36}, true, false, 0, nullptr},    // sweep mode counts no dropped lines
        {{10, 37}, true, true, 0,
         "\nERROR: Discontinuity from 0A to 25. Count as a CI byte error in sweep mode."},
        {{0x5C, 0x5B}, false, true, 0, "\nERROR: Discontinuity of 254 lines from 5C to 5B. Count as a CI byte error."},
        {{0x10, 0x10}, false, true, 0, "\nERROR: Discontinuity of 255 lines from 10 to 10. Count as a CI byte error."},
    };
    for (const auto& c : cases) {
        reader().ResetContinuity();
        set = {};
        client.sweeping = c.sweep;
        std::string log;
        for (int index : c.indexes) {
            Push(IdlA(static_cast<BYTE>(index)));
            log = Read();
        }
        const int last = c.indexes.back();
        EXPECT_EQ(set.errors[CVbiReadSet::kIdlA], c.error ? 1u : 0u) << last;
        EXPECT_EQ(set.droppedLines, c.dropped) << last;
        EXPECT_EQ(reader().IdlAFlags()[15], c.error ? 1u : 0u) << last;
        EXPECT_EQ(reader().GetLastContinuityIndex(), last);
        if (c.message)
            EXPECT_NE(log.find(c.message), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("Discontinuity"), std::string::npos) << log;
    }
}

TEST_F(VbiReaderTest, AContinuityErrorOutsideSweepModePublishesTheRunAndStartsANewOne)
{
    for (int index : {1, 2, 3, 100, 101, 50}) {
        Push(IdlA(static_cast<BYTE>(index)));
        Read();
    }
    EXPECT_EQ(client.published, (std::vector<DWORD>{4, 2}));
    EXPECT_EQ(client.packetsSinceCiError, 0u);
    client.sweeping = true;
    Push(IdlA(200));
    Read();
    EXPECT_EQ(client.published.size(), 2u);
    EXPECT_EQ(client.packetsSinceCiError, 1u);
}

TEST_F(VbiReaderTest, AShiftedPayloadIsRealigned)
{
    const Record straight = IdlA(5);
    // The slicer started three bits late: every bit came three places early.
    Record shifted = straight;
    for (int k = 0; k < 44 * 8; ++k) {
        const int from = k + 3;
        const int bit = from < 44 * 8 ? (straight[8 + from / 8] >> (from % 8)) & 1 : 0;
        shifted[8 + k / 8] = static_cast<BYTE>((shifted[8 + k / 8] & ~(1 << (k % 8))) | (bit << (k % 8)));
    }
    ASSERT_NE(shifted, straight);
    client.bitShift = 3;
    Push(shifted);
    const std::string log = Read();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(set.packets[CVbiReadSet::kIdlA], 1u);
    EXPECT_TRUE(std::equal(straight.begin(), straight.end(), reader().Record()));
}

TEST_F(VbiReaderTest, Format830ChecksAndErrorRuns)
{
    Record bad = Pdc2();
    bad[5] = 0x4A;
    bad[7] = 0x10;
    bad[8] = 0x28;
    bad[17] = 0x01;
    Push(bad);
    std::string log = Read();
    EXPECT_NE(log.find("\nNN:0x4A (0x4B)\nData Error \nFrame Code:0x28 (0x27)\nInvalid Hamming code:0x01, at "
                       "offset:17\nChecksum read:0x"),
              std::string::npos)
        << log;
    for (int flag : {5, 7, 8, 17, 51})
        EXPECT_EQ(reader().Format830Flags()[flag], 1u) << flag;
    EXPECT_EQ(set.errors[CVbiReadSet::kFormat2], 1u);

    // Runs: bad, bad, good, good, bad.
    for (bool good : {false, true, true, false}) {
        Record r = Pdc2();
        if (!good)
            r[51] ^= 0xFF;
        Push(r);
        Read();
    }
    EXPECT_EQ(set.runs[CVbiReadSet::kGood2], 2u);
    EXPECT_EQ(set.runs[CVbiReadSet::kBad2], 1u);
    EXPECT_EQ(set.runs[CVbiReadSet::kLongestBad2], 2u);
}

TEST(VbiReaderHelpers, ErrorRunsFollowThePacketStates)
{
    const struct {
        DWORD previous, current, good, error, longest;
    } cases[] = {
        // from good 5, error 3, longest 4
        {0, 1, 1, 0, 0}, {0, 2, 0, 1, 1}, {1, 0, 0, 0, 0}, {1, 1, 6, 3, 4},
        {1, 2, 5, 1, 4}, {2, 0, 0, 0, 0}, {2, 1, 1, 3, 4}, {2, 2, 5, 4, 4},
    };
    for (const auto& c : cases) {
        DWORD good = 5, error = 3, longest = 4;
        CVbiFifoData::UpdateErrorRuns(c.previous, c.current, &good, &error, &longest);
        EXPECT_EQ(good, c.good) << c.previous << c.current;
        EXPECT_EQ(error, c.error) << c.previous << c.current;
        EXPECT_EQ(longest, c.longest) << c.previous << c.current;
    }
    DWORD good = 0, error = 4, longest = 4;
    CVbiFifoData::UpdateErrorRuns(2, 2, &good, &error, &longest);
    EXPECT_EQ(longest, 5u);
}

TEST(VbiReaderHelpers, HexDumpOfTwentyFourBytesShowsTheFourAfterThem)
{
    BYTE buffer[52];
    for (int i = 0; i < 52; ++i)
        buffer[i] = static_cast<BYTE>(i);
    std::string log;
    CVbiFifoData::DumpHex(buffer, log, 24);
    EXPECT_EQ(log, "\n00: 00 01 02 03  04 05 06 07\n08: 08 09 0A 0B  0C 0D 0E 0F\n16: 10 11 12 13  14 15 16 17\n24: "
                   "18 19 1A 1B");
}

TEST_F(VbiReaderTest, ControlLinesMarkThePollTheRecordAndThePacket)
{
    // The pulses among the port writes: line 0 after the poll, 1 after the
    // interrupt is cleared, 2 once a packet is there.
    const auto pulses = [this] {
        std::string out;
        const std::string trace = board.PortTrace();
        for (const char* pulse : {"W37A=09", "W37A=0A", "W37A=0C"})
            for (std::size_t at = trace.find(pulse); at != std::string::npos; at = trace.find(pulse, at + 1))
                out += std::string(pulse + 5) + "@" + std::to_string(at) + " ";
        return out;
    };
    board.EnableTraces(true);
    board.ClearTraces();
    Read();
    const std::string idle = pulses();
    EXPECT_EQ(idle.substr(0, 3), "09@");
    EXPECT_EQ(idle.find("0A@"), std::string::npos) << idle;
    EXPECT_EQ(idle.find("0C@"), std::string::npos) << idle;

    Push(IdlA(1));
    board.ClearTraces();
    Read();
    const std::string record = pulses();
    const std::size_t p0 = record.find("09@"), p1 = record.find("0A@"), p2 = record.find("0C@");
    ASSERT_NE(p0, std::string::npos) << record;
    ASSERT_NE(p1, std::string::npos) << record;
    ASSERT_NE(p2, std::string::npos) << record;
    EXPECT_LT(std::stoul(record.substr(p0 + 3)), std::stoul(record.substr(p1 + 3)));
    EXPECT_LT(std::stoul(record.substr(p1 + 3)), std::stoul(record.substr(p2 + 3)));
    EXPECT_EQ(std::count(record.begin(), record.end(), '@'), 3) << record;
    EXPECT_EQ(std::count(idle.begin(), idle.end(), '@'), 1) << idle;
}

// A status, count or overflow flag the decoder refuses is reported at the
// bus and read as nothing: no flagged record, no empty FIFO, no lock state.
TEST_F(VbiReaderTest, ARefusedReadIsActedOnAsNothing)
{
    const std::string poll = "S B8a F0a P S B9a 01n P S B8a F6a 01a P";
    const std::string lock = "S B8a 3Aa P S B9a 0En P";
    const struct {
        const char* name;
        BYTE refused;
        std::string events;
        int passes; // counted by the call
        int fifoBytesLeft;
    } cases[] = {
        {"interrupt status", 0xF0, "S B8a F0n P", 0, 52},
        {"FIFO count", 0xBC, poll + " " + lock + " S B8a BCn P", 0, 52},
        {"overflow flag", 0xF1, poll + " " + lock + " S B8a BCa P S B9a 1An P S B8a F1n P", 0, 52},
        {"lock status", 0x3A, poll + " S B8a 3An P", 0, 52},
    };
    Push(IdlA(7));
    Events();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set.fifoCount = 99;
        const int passes = client.passes;
        board.Faults().NackSubAddress(kDecoder, c.refused, 1);
        test.ui.AnswerErrorReport(kReportContinue);
        EXPECT_EQ(Read(), "");
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(test.ui.PendingAnswers(), 0u);
        EXPECT_EQ(client.passes - passes, c.passes);
        EXPECT_EQ(set.fifoCount, c.refused == 0xF1 ? 52u : 99u);
        EXPECT_EQ(set.bytesRead, 0u);
        EXPECT_EQ(decoder->FifoBytes(), c.fifoBytesLeft);
    }

    // The record still waits, and the next pass reads it.
    const std::string log = Read();
    EXPECT_EQ(log.rfind("\nIDL-A Packet Count: 1  FIFO Count: 0  VSYNC: Locked\n00: 00 FF FF 00", 0), 0u) << log;
    EXPECT_EQ(Events().rfind(poll + " " + lock + " S B8a BCa P", 0), 0u);
    EXPECT_EQ(set.packets[CVbiReadSet::kIdlA], 1u);
}

// A FIFO read the decoder refuses takes nothing out of its FIFO. The record
// is neither decoded nor counted from what the buffer held before (the
// record read just earlier), and the next call reads it whole: a refused
// header is read again, a refused payload is read for the header that
// waits for it.
TEST_F(VbiReaderTest, ARecordWhoseReadFailedIsNeitherDecodedNorCounted)
{
    const Record idla = IdlA(7);
    const Record vps = CSimVbiRecord::Vps(kVps, {.day = 24, .month = 12, .hour = 23, .minute = 59, .cni = 0x0DC1});
    const std::string poll = "S B8a F0a P S B9a 01n P S B8a F6a 01a P S B8a 3Aa P S B9a 0En P";
    const std::string overflow = "S B8a F1a P S B9a 00n P";
    const struct {
        const char* name;
        const Record& record;
        Record previous;
        int passOver; // 0: the header read is refused, 1: the payload read
        std::string events;
        int fifoBytesLeft;
        std::string nextEvents;
        const char* nextLog;
        CVbiReadSet::Service service;
    } cases[] = {
        {"IDL-A header", idla, IdlA(6), 0, poll + " S B8a BCa P S B9a 1An P " + overflow + " S B8a E2n P", 52,
         poll + " S B8a BCa P S B9a 1An P " + overflow +
             " S B8a E2a P S B9a 00a FFa FFa 00a 05a 4Ba 00a 00n P S B8a E2a P S B9a 27a 8Ca",
         "\nIDL-A Packet Count: 2  FIFO Count: 0  VSYNC: Locked\n", CVbiReadSet::kIdlA},
        {"IDL-A payload", idla, IdlA(6), 1,
         poll + " S B8a BCa P S B9a 1An P " + overflow +
             " S B8a E2a P S B9a 00a FFa FFa 00a 05a 4Ba 00a 00n P S B8a E2n P",
         44, poll + " S B8a BCa P S B9a 16n P " + overflow + " S B8a E2a P S B9a 27a 8Ca",
         "\nIDL-A Packet Count: 2  FIFO Count: 0  VSYNC: Locked\n", CVbiReadSet::kIdlA},
        {"VPS header", vps, CSimVbiRecord::Vps(kVps, {.day = 1, .month = 1, .cni = 0x0AC1}), 0,
         poll + " S B8a BCa P S B9a 0Cn P " + overflow + " S B8a E2n P", 24,
         poll + " S B8a BCa P S B9a 0Cn P " + overflow +
             " S B8a E2a P S B9a 00a FFa FFa 00a 04a 44a 00a 00n P S B8a E2a P S B9a 55a 51a",
         "\nVPS Packet Count: 2  FIFO Count: 0  VSYNC: Locked  Country: Germany", CVbiReadSet::kVps},
        {"VPS payload", vps, CSimVbiRecord::Vps(kVps, {.day = 1, .month = 1, .cni = 0x0AC1}), 1,
         poll + " S B8a BCa P S B9a 0Cn P " + overflow +
             " S B8a E2a P S B9a 00a FFa FFa 00a 04a 44a 00a 00n P S B8a E2n P",
         16, poll + " S B8a BCa P S B9a 08n P " + overflow + " S B8a E2a P S B9a 55a 51a",
         "\nVPS Packet Count: 2  FIFO Count: 0  VSYNC: Locked  Country: Germany", CVbiReadSet::kVps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set = {};
        client = {};
        reader().ResetContinuity();
        // The record read before leaves its bytes in the reader's buffer.
        Push(c.previous);
        Read();
        Push(c.record);
        Events();
        const CVbiReadSet before = set;
        const int passes = client.passes;
        const std::size_t shown = test.ui.ShownSoFar().size();

        board.Faults().NackSubAddress(kDecoder, 0xE2, 1, c.passOver);
        test.ui.AnswerErrorReport(kReportContinue);
        EXPECT_EQ(Read(), "");
        EXPECT_EQ(Events(), c.events);
        // Reported once, as the decoder reports a refused read.
        EXPECT_EQ(test.ui.PendingAnswers(), 0u);
        ASSERT_EQ(test.ui.ShownSoFar().size(), shown + 1);
        EXPECT_EQ(test.ui.ShownSoFar().back().kind, CScriptedUiServices::Kind::ErrorReport);
        EXPECT_EQ(test.ui.ShownSoFar().back().text, "Read,  Dev=0xB8, Addr=0xE2, Data=??\t - NO ACKN: RD1-SUB");
        EXPECT_EQ(set.packets, before.packets);
        EXPECT_EQ(set.errors, before.errors);
        EXPECT_EQ(set.labels, before.labels);
        EXPECT_EQ(set.droppedLines, 0u);
        EXPECT_EQ(set.headerErrors, 0u);
        EXPECT_EQ(set.fifoResets, 0u);
        EXPECT_EQ(set.bytesRead, before.bytesRead + (c.passOver == 1 ? 8u : 0u));
        EXPECT_EQ(client.passes, passes);
        EXPECT_EQ(reader().HasPendingHeader(), c.passOver == 1);
        EXPECT_EQ(decoder->FifoBytes(), c.fifoBytesLeft);

        // The next call reads the record as it came.
        const std::string log = Read();
        EXPECT_EQ(log.rfind(c.nextLog, 0), 0u) << log;
        EXPECT_EQ(log.find("rror"), std::string::npos) << log;
        const std::string events = Events();
        EXPECT_EQ(events.rfind(c.nextEvents, 0), 0u) << events;
        EXPECT_EQ(set.packets[c.service], 2u);
        EXPECT_EQ(set.errors[c.service], 0u);
        EXPECT_EQ(set.headerErrors, 0u);
        EXPECT_EQ(set.droppedLines, 0u);
        EXPECT_EQ(set.bytesRead, 16u);
        EXPECT_EQ(client.passes, passes + 1);
        EXPECT_FALSE(reader().HasPendingHeader());
        EXPECT_EQ(decoder->FifoBytes(), 0);
    }
}

// The payload of an unsupported record that could not be passed over is
// dropped with a FIFO reset, so that it is not read as the next header.
TEST_F(VbiReaderTest, AnUnsupportedPayloadThatCouldNotBePassedOverIsDroppedWithTheFifo)
{
    Push(CSimVbiRecord::Cc(1, 'H', 'i'));
    Events();
    board.Faults().NackSubAddress(kDecoder, 0xE2, 1, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(Read(), "\nError: Unsupported VBI data type code: 1, FIFO Count: 4  VSYNC: Locked");
    EXPECT_EQ(Events(), "S B8a F0a P S B9a 01n P S B8a F6a 01a P S B8a 3Aa P S B9a 0En P S B8a BCa P S B9a 06n P "
                        "S B8a F1a P S B9a 00n P S B8a E2a P S B9a 00a FFa FFa 00a 01a 41a 00a 00n P S B8a E2n P "
                        "S B8a BFa 00a P");
    EXPECT_EQ(test.ui.PendingAnswers(), 0u);
    EXPECT_EQ(set.headerErrors, 1u);
    EXPECT_EQ(decoder->FifoBytes(), 0);
    EXPECT_FALSE(reader().HasPendingHeader());

    Push(IdlA(1));
    const std::string log = Read();
    EXPECT_EQ(log.rfind("\nIDL-A Packet Count: 1  FIFO Count: 0  VSYNC: Locked\n", 0), 0u) << log;
    EXPECT_EQ(set.headerErrors, 1u);
    EXPECT_EQ(set.errors[CVbiReadSet::kIdlA], 0u);
}

// A FIFO read that timed out after bytes had left the FIFO cannot be taken
// up again where it stopped: the record is dropped with a FIFO reset, nothing
// of it is counted, and the next record decodes. The bus may still be held
// right after the time-out: the reset is owed, and the next call makes it
// before it reads anything.
TEST_F(VbiReaderTest, ARecordWhoseReadTimedOutIsDroppedWithTheFifo)
{
    // Data bytes of 0: the bus clear after the time-out clocks the rest of
    // the byte that was cut off out of the slave.
    const Record cut = CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::IdlA(2, 7, {}), true);
    const struct {
        const char* name;
        int stretchedByte; // of the read message: 0 its address, then the data bytes
        DWORD bytesRead;
    } cases[] = {
        {"header", 3, 0},
        {"payload", 20, 8},
    };
    board.SetAccessCost(std::chrono::milliseconds(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set = {};
        client = {};
        reader().ResetContinuity();
        Push(cut);
        Push(IdlA(8));
        Events();
        board.Faults().StretchAfterByte(c.stretchedByte, std::chrono::milliseconds(3500), 1, kDecoder);
        test.ui.AnswerErrorReport(kReportContinue); // the stuck clock, the read's one report
        EXPECT_EQ(Read(), "");
        EXPECT_EQ(test.ui.PendingAnswers(), 0u);
        EXPECT_FALSE(reader().HasPendingHeader());
        EXPECT_EQ(set.packets, CVbiReadSet{}.packets);
        EXPECT_EQ(set.headerErrors, 0u);
        EXPECT_EQ(set.bytesRead, c.bytesRead);
        EXPECT_EQ(client.passes, 0);
        EXPECT_GT(decoder->FifoBytes(), 0);

        // The owed reset comes first.
        test.clock.Advance(std::chrono::seconds(1));
        Events();
        EXPECT_EQ(Read(), "");
        const std::string events = Events();
        EXPECT_NE(events.find("P S B8a BFa 00a P S B8a F0a P"), std::string::npos) << events;
        EXPECT_EQ(decoder->FifoBytes(), 0);

        for (BYTE ci : {9, 10}) {
            Push(IdlA(ci));
            const std::string log = Read();
            EXPECT_EQ(log.find("rror"), std::string::npos) << log;
            EXPECT_NE(log.find("IDL-A Packet Count"), std::string::npos) << log;
        }
        EXPECT_EQ(set.packets[CVbiReadSet::kIdlA], 2u);
        EXPECT_EQ(set.errors[CVbiReadSet::kIdlA], 0u);
        EXPECT_EQ(set.headerErrors, 0u);
    }
}

// Every reset of the FIFO drops a header that waits for its payload: also a
// write of the decoder's FIFO reset register by a dataset or the register
// map. A write of another register leaves it waiting.
TEST_F(VbiReaderTest, AWriteOfTheFifoResetRegisterDropsTheWaitingHeader)
{
    CDataXfer* xfer = manager->GetDevice(0)->GetDataXfer();
    const auto dataset = [](const std::string& line) {
        CRecWrReg record(line, 0);
        std::vector<BYTE> image(record.GetLength());
        record.Serialize(image.data(), line);
        record.Execute(nullptr, true);
    };
    const BYTE zero = 0;
    const BYTE threshold = 0x80;
    const struct {
        const char* name;
        std::function<void()> write;
        bool drops;
    } cases[] = {
        {"dataset", [&] { dataset("WR_REG,0XB8,1,0XBF,0X00"); }, true},
        {"register map", [&] { EXPECT_EQ(xfer->WriteBlock(0xBF, 1, &zero, -1), 0); }, true},
        {"another register", [&] { EXPECT_EQ(xfer->WriteBlock(0xBD, 1, &threshold, -1), 0); }, false},
        // The FIFO kept its record: the header still waits for its payload.
        {"a reset the chip refused",
         [&] {
             board.Faults().NackAt(0xB8, SimPhase::Data, 0, 1);
             test.ui.AnswerErrorReport(kReportContinue);
             EXPECT_FALSE(manager->ResetVbiFifo(0));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Record late = IdlA(9);
        Push(Record(late.begin(), late.begin() + 8));
        EXPECT_EQ(Read(), "");
        ASSERT_TRUE(reader().HasPendingHeader());
        c.write();
        EXPECT_EQ(reader().HasPendingHeader(), !c.drops);

        const DWORD packets = set.packets[CVbiReadSet::kIdlA];
        if (c.drops)
            Push(IdlA(10));
        else
            Push(Record(late.begin() + 8, late.end()));
        const std::string log = Read();
        EXPECT_NE(log.find("IDL-A Packet Count"), std::string::npos) << log;
        EXPECT_EQ(log.find("rror"), std::string::npos) << log;
        EXPECT_EQ(set.packets[CVbiReadSet::kIdlA], packets + 1);
        EXPECT_EQ(set.headerErrors, 0u);
        reader().ResetContinuity();
    }
}

// A message the chip refused after its FIFO reset register took a byte has
// emptied the FIFO all the same: the VPS header that waited for its payload
// is dropped, and the next record is read from its own header.
TEST_F(VbiReaderTest, AWriteRefusedAfterTheResetRegisterTookItsByteDropsTheWaitingHeader)
{
    const Record vps = CSimVbiRecord::Vps(kVps, {.day = 1, .month = 1, .cni = 0x0AC1});
    Push(Record(vps.begin(), vps.begin() + 12));
    EXPECT_EQ(Read(), "");
    ASSERT_TRUE(reader().HasPendingHeader());

    const std::string line = "WR_REG,0XB8,3,0XBE,0X00,0X00,0X00";
    CRecWrReg record(line, 0);
    std::vector<BYTE> image(record.GetLength());
    record.Serialize(image.data(), line);
    board.Faults().NackAt(kDecoder, SimPhase::Data, 2, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    Events();
    record.Execute(nullptr, true);
    EXPECT_EQ(Events(), "S B8a BEa 00a 00a 00n P");
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(decoder->FifoBytes(), 0);
    EXPECT_FALSE(reader().HasPendingHeader());

    Push(IdlA(3));
    const std::string log = Read();
    EXPECT_EQ(log.rfind("\nIDL-A Packet Count: 1  FIFO Count: 0  VSYNC: Locked\n", 0), 0u) << log;
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
    EXPECT_EQ(set.packets[CVbiReadSet::kVps], 0u);
    EXPECT_EQ(set.packets[CVbiReadSet::kIdlA], 1u);
    EXPECT_EQ(set.errors[CVbiReadSet::kIdlA], 0u);
    EXPECT_EQ(set.headerErrors, 0u);
}

} // namespace vbi_reader_test
