// The records of a dataset run on the simulated module: WAIT on the clock,
// RESET of the configured device, SELECT of the four-channel decoder's
// channel for the rest of the run, the TEST kinds with their report rows
// and the status they leave in the record, and WR_MEM by its three roads.
#include "cmdfile/CmdFile.h"
#include "cmdfile/DataHdr.h"
#include "cmdfile/DatasetImage.h"
#include "cmdfile/ProcDset.h"
#include "cmdfile/RecSelect.h"
#include "cmdfile/RecTest.h"
#include "common/DialogTemplate.h"
#include "res/CommonIds.h"
#include "support/BusFixture.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace record_execution_test {

namespace {

using Bytes = std::vector<BYTE>;
using Call = CRecordingDevice::Call;

// The chip's address in its write form. A read puts the same address with bit 0 set on the bus, so
// the traces below show 88 for writes and 89 for reads.
constexpr BYTE kDecoder = 0x88;
constexpr BYTE kWide = 0x9A;
// Row 2 holds family 2, which the fixture's lookup sends to slot 0. Row 6 holds family 6, which
// goes to slot 1. A test that adds a device has to keep row, family and slot in step.
constexpr int kDecoderRow = 2;
constexpr int kWideRow = 6;

// Report text is compared byte for byte, so the tabs and CR LF pairs here matter. This is also the
// whole report of a run that has no TEST record.
const char* const kReportHeading = "\t   I2C  DEFAULT TEST\r\n\r\nTest ID\t\t STATUS  VALUE\r\n";

// The 44 payload bytes of a TEST line: four single bytes, then five checks
// of a 32-bit address, a 16-bit mask and a 16-bit expected value, each
// written most significant byte first.
struct Payload {
    // What the four bytes mean depends on the kind of test. In a single read, byte 0 receives the
    // status, byte 1 is the register, byte 2 the expected value, and byte 3 receives the value
    // read.
    std::array<BYTE, 4> head{};
    struct Check {
        // A check left at its defaults masks its value to 0 and expects 0, so it passes whenever
        // its read succeeds. Tests therefore fill in just the checks they are about.
        DWORD address = 0;
        WORD mask = 0;
        WORD expected = 0;
    };
    std::array<Check, 5> checks{};

    // Produces 4 + 5 * 8 = 44 fields, each with a leading comma so that the text can follow the
    // count directly. An address of 0x0321 becomes ,0x00,0x00,0x03,0x21.
    std::string Fields() const
    {
        Bytes bytes(head.begin(), head.end());
        for (const Check& c : checks)
            for (BYTE b : {BYTE(c.address >> 24), BYTE(c.address >> 16), BYTE(c.address >> 8), BYTE(c.address),
                           BYTE(c.mask >> 8), BYTE(c.mask), BYTE(c.expected >> 8), BYTE(c.expected)})
                bytes.push_back(b);
        std::string text;
        for (BYTE b : bytes) {
            // Each field is five characters plus the terminator, so eight bytes are enough.
            char field[8];
            std::snprintf(field, sizeof field, ",0x%02X", b);
            text += field;
        }
        return text;
    }
};

// The count is fixed at 44 because Fields() yields that many bytes for any payload. A different
// count would make the line a problem instead of a record.
std::string TestLine(const char* device, DWORD id, const Payload& payload)
{
    char head[64];
    std::snprintf(head, sizeof head, "TEST,%s,0x%X,44", device, static_cast<unsigned>(id));
    return head + payload.Fields() + "\n";
}

// Watches a run from two sides. Direct traffic reaches the simulated chip and appears in Events(),
// while indirect reads and writes end in the recording device and appear in probe->calls. A test
// that expects nothing to be sent has to look at the side its record would use, or at both.
class RecordExecutionTest : public BusTest {
protected:
    RecordExecutionTest()
    {
        test.ClearConfigRows();
        Configure(1);
        // Families 2 and 6 have a slot and any other gets -1. That makes VID_ENC the family
        // without a device in the tests below.
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : family == 6 ? 1 : -1; });
        setenv("VISUAL", "true", 1);
    }
    void TearDown() override
    {
        // Fails the test if an answer scripted for a dialog was not used, so an expected message
        // that never appeared is noticed even without a check of its text.
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    // The first decoder row: this chip at 0x88, with the recording device
    // in its slot.
    void Configure(int chip)
    {
        // The row and the device must name the same chip: the number given here decides which road
        // a WR_MEM takes and whether the device is the four-channel one. Calling this again in a
        // test replaces what the constructor set up.
        test.config.SetRow(kDecoderRow, 2, chip, kDecoder);
        auto device = BuildRecordingDevice(kFamilyVidDec, static_cast<DWORD>(chip), kDecoder, 4, true);
        // The pointer is taken before the move, since the local unique_ptr gives up the device on
        // the next line. It does not own the device, and a later Place() into slot 0 makes it
        // stale unless it is set again.
        probe = device.get();
        manager.Place(0, std::move(device));
    }
    std::string Path(const std::string& name) const { return test.Path(name); }
    // Writes the records as a one-dataset program, converts them and runs them if the conversion
    // succeeded, then returns the bus trace. In the trace S and P are start and stop, and the
    // letter after a byte tells whether it was acknowledged (a) or not (n). A failed conversion
    // also gives an empty trace, so tests that expect "" check something else besides.
    std::string Program(const std::string& records)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before Open() reads it.
        std::ofstream(Path("prog.cmd")) << "BEGIN_DATASET\n" << records;
        cmd.Open(Path("prog.cmd"));
        cmd.Recount();
        // Drops the bus events recorded so far, so that the returned trace holds this run alone.
        Events();
        if (cmd.SendDatasetFromTextList(0))
            cmd.RunDataset(0, &manager);
        return Events();
    }
    // The report takes the program's path with the extension TXT, and each run starts it anew.
    std::string Report() const { return ReadWholeFile(Path("prog.TXT")); }
    // Picks the reads out of the recorded calls in their order. The calls add up over several
    // runs, so a test that counts reads in a second run clears them first.
    std::vector<Call> Reads() const
    {
        std::vector<Call> reads;
        for (const Call& call : probe->calls)
            if (!call.write)
                reads.push_back(call);
        return reads;
    }

    std::shared_ptr<CSimRegisterChip> chip = AddChip(kDecoder);
    CPlacingManager manager{test.config};
    CRecordingDevice* probe = nullptr;
    CCmdFile cmd;
};

TEST_F(RecordExecutionTest, WaitResetAndSelectControlTheRun)
{
    ConfigureQuadDecoder(kDecoder);
    Configure(10);
    // WAIT watches the simulated clock, which has to move on by itself while it is being watched,
    // or the wait would not end.
    test.clock.SetAutoStep(std::chrono::microseconds(100));
    const auto start = test.clock.Elapsed();
    // SELECT sends nothing itself. Its mask goes to register FE ahead of the next register write:
    // channel 3 is 1 << 2 = 04. Before any SELECT the mask is 01.
    EXPECT_EQ(Program("WR_REG,VID_DEC,1,0x10,0x01\n"
                      "WAIT,500\n"
                      "SELECT,VID_DEC,3\n"
                      "WR_REG,VID_DEC,1,0x11,0x02\n"
                      "RESET,VID_DEC,20\n"
                      "RESET,0x88\n"
                      "RESET,0x8A\n"
                      "RESET,VID_ENC\n"),
              "S 88a FEa 01a P S 88a 10a 01a P S 88a FEa 04a P S 88a 11a 02a P");
    EXPECT_GE(test.clock.Elapsed() - start, std::chrono::milliseconds(500));
    // The 20 comes from the line and the 100 is the default time of a RESET without one. 0x8A
    // matches no configured device and VID_ENC has no slot, so neither adds an entry.
    EXPECT_EQ(probe->resets, (std::vector<DWORD>{20, 100})) << "by family and by address; no device: nothing";
    EXPECT_EQ(bus.GetWriteChannelMask(), 1u) << "SELECT lasts to the end of its run";
    EXPECT_EQ(bus.GetReadChannelMask(), 1u);
    // The chip was left on channel mask 04, so the next run has to put 01 back before its own
    // write.
    EXPECT_EQ(Program("WR_REG,VID_DEC,1,0x12,0x03\n"), "S 88a FEa 01a P S 88a 12a 03a P");
}

TEST_F(RecordExecutionTest, EachSelectHoldsUntilTheNextAndTheRunEndsOnTheWordsFromBeforeIt)
{
    ConfigureQuadDecoder(kDecoder);
    Configure(10);
    // The two masks differ so that restoring one from the other would show. The run must end on 06
    // for writes and 02 for reads, not on a default of 01.
    bus.SetWriteChannelMask(0x06); // as the selection window left them
    bus.SetReadChannelMask(0x02);
    EXPECT_EQ(Program("WR_REG,VID_DEC,1,0x10,0x01\n"
                      "SELECT,VID_DEC,3\n"
                      "WR_REG,VID_DEC,1,0x11,0x02\n"
                      "SELECT,VID_DEC,2\n"
                      "WR_REG,VID_DEC,1,0x12,0x03\n"),
              "S 88a FEa 06a P S 88a 10a 01a P S 88a FEa 04a P S 88a 11a 02a P S 88a FEa 02a P S 88a 12a 03a P");
    EXPECT_EQ(bus.GetWriteChannelMask(), 0x06u);
    EXPECT_EQ(bus.GetReadChannelMask(), 0x02u);
}

// The mask is 1 shifted by the channel number less one, modulo 32. Channel 9 gives bit 8, channel
// 33 wraps to bit 0, and channel 0 wraps to bit 31. The number is not limited to the four channels
// of the decoder.
TEST_F(RecordExecutionTest, SelectShiftsItsBitModulo32)
{
    const struct {
        BYTE decoder;
        DWORD mask;
    } cases[] = {{1, 0x01}, {3, 0x04}, {4, 0x08}, {0, 0x80000000}, {9, 0x100}, {33, 0x01}};
    for (const auto& c : cases) {
        // A SELECT record by hand: length 9 in four bytes, index 0 in two, type 0x16, device 2,
        // then the channel. Executing it outside a dataset run leaves its masks in place, so they
        // can be read afterwards.
        const Bytes record = {9, 0, 0, 0, 0, 0, 0x16, 2, c.decoder};
        CRecSelect select(record.data(), 0);
        int ran = 0;
        select.Execute(&ran);
        EXPECT_EQ(bus.GetWriteChannelMask(), c.mask) << int(c.decoder);
        EXPECT_EQ(bus.GetReadChannelMask(), c.mask) << int(c.decoder);
        EXPECT_EQ(ran, 1);
    }
}

TEST_F(RecordExecutionTest, TestIdsByKind)
{
    using K = CRecTest::Kind;
    // The rows sit on the edges where the kind changes, such as 0x300FF and 0x30100 or 0x302DC and
    // 0x302DD. Ids like 0x30234, 0x3026F and 0x3029B lie among valid ones and still have no kind,
    // so a plain range test would not do.
    const struct {
        DWORD id;
        K kind;
    } cases[] = {
        {0x300FF, K::None},  {0x30100, K::R1},   {0x301FF, K::R1},   {0x30200, K::W5},  {0x30205, K::S3},
        {0x30209, K::W5},    {0x3020A, K::D5},   {0x30234, K::None}, {0x30263, K::None}, {0x30264, K::None},
        {0x3026F, K::None},  {0x3029B, K::None}, {0x30271, K::W5},   {0x30272, K::D5},  {0x3027B, K::W5},
        {0x3027C, K::D5},    {0x3027F, K::D5},   {0x30280, K::W5},   {0x30281, K::D5},  {0x3028C, K::W5},
        {0x3028D, K::D5},    {0x302AC, K::S3},   {0x302AD, K::S3},   {0x302B2, K::D5},  {0x302DC, K::D5},
        {0x302DD, K::None},  {0xF0101, K::Histogram1}, {0xF0104, K::Histogram4}, {0xF0105, K::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRecTest::KindOf(c.id), c.kind) << std::hex << c.id;
}

TEST_F(RecordExecutionTest, SingleReadWritesItsRowAndStatusIntoTheRecord)
{
    chip->SetRegister(0x00, 0x80);
    Payload p;
    // 0xEE in the status byte and 0 in the value byte differ from what the test must store, so
    // both checks on the payload below prove a write.
    p.head = {0xEE, 0x00, 0x80, 0x00};
    EXPECT_EQ(Program(TestLine("VID_DEC", 0x30105, p)), "S 88a 00a P S 89a 80n P");
    // The id is printed as its four bytes in hex, highest first: 0x30105 is 00 03 01 05.
    EXPECT_EQ(Report(), std::string(kReportHeading) + " 0. 3. 1. 5\t  PASS\t    80\r\n");
    // The payload starts 12 bytes into the record, after length (4), index (2), type (1), device
    // (1) and test id (4). The pointer is used again after the next run, which relies on the image
    // keeping its buffer between conversions.
    const BYTE* payload = CDatasetImage::Get().GetData() + 12;
    EXPECT_EQ(payload[0], CRecTest::kPass);
    EXPECT_EQ(payload[3], 0x80);

    chip->SetRegister(0x00, 0x81);
    // The TEST with a row comes first, so payload[0] below is still its status byte. Three TEST
    // records in one run start the report viewer once.
    Program(TestLine("VID_DEC", 0x30105, p) + TestLine("VID_DEC", 0x30234, p) + TestLine("VID_ENC", 0x30105, p));
    EXPECT_EQ(Report(), std::string(kReportHeading) + " 0. 3. 1. 5\t  FAIL!!!\t    81\r\n")
        << "an id of no kind and a family without a device write no row";
    EXPECT_EQ(payload[0], CRecTest::kFail);
    ASSERT_EQ(test.ui.StartedPrograms().size(), 2u) << "each run with a TEST shows its report";
    EXPECT_EQ(test.ui.StartedPrograms()[1].back(), Path("prog.TXT"));
    Program("WR_REG,VID_DEC,1,0x10,0x01\n");
    EXPECT_EQ(Report(), kReportHeading);
    EXPECT_EQ(test.ui.StartedPrograms().size(), 2u) << "a run without a TEST does not";
}

TEST_F(RecordExecutionTest, FiveChecksCompareMaskedInternalWords)
{
    // Words are stored low byte first: 0x34 at 0x321 and 0x12 at 0x322 read as 0x1234. The pair at
    // 0x043 reads as 0x0FFF, which its mask 0x0F0F turns into the F0F of the report.
    probe->memory = {{0x321, 0x34}, {0x322, 0x12}, {0x043, 0xFF}, {0x044, 0x0F}};
    Payload p;
    // Byte 1 is the register and byte 2 the value of the write that goes out before the checks.
    p.head = {0, 0x10, 0xA5, 0};
    p.checks[0] = {0x0321, 0xFFFF, 0x1234};
    p.checks[1] = {0x0043, 0x0F0F, 0x0F0F};
    EXPECT_EQ(Program(TestLine("VID_DEC", 0x30200, p)), "S 88a 10a A5a P") << "the set-up write";
    EXPECT_EQ(Report(), std::string(kReportHeading) + " 0. 3. 2. 0\t  PASS\t  1234\t   F0F\t     0\t     0\t     0\r\n");
    const std::vector<Call> reads = Reads();
    ASSERT_EQ(reads.size(), 5u);
    // The address is split for the device: 0x0321 becomes base 0x300 and sub-address 0x21, read as
    // two bytes. The three unused checks are read as well, hence five reads.
    EXPECT_EQ(reads[0], (Call{false, 0x21, 2, 0x300, {0x34, 0x12}}));
    EXPECT_EQ(reads[1], (Call{false, 0x43, 2, 0x000, {0xFF, 0x0F}}));

    // Address 0x0300 reads 0, so the fifth check compares 0 with 1. One mismatch fails the test
    // even though the other four hold, and the row still prints the values as read.
    p.checks[4] = {0x0300, 0x00FF, 0x0001};
    Program(TestLine("VID_DEC", 0x30200, p));
    EXPECT_EQ(Report(), std::string(kReportHeading) + " 0. 3. 2. 0\t  FAIL!!!\t  1234\t   F0F\t     0\t     0\t     0\r\n");
}

TEST_F(RecordExecutionTest, StableValuesPassAfter64ReadsAndAChangeFailsItsRound)
{
    // Each read takes two bytes, so the word at 0x321 is 0x2211. The masks of 0x00FF keep the low
    // byte and give 11, 22 and 33.
    probe->memory = {{0x321, 0x11}, {0x322, 0x22}, {0x343, 0x33}};
    Payload p;
    p.checks[0] = {0x0321, 0x00FF, 0};
    p.checks[1] = {0x0322, 0x00FF, 0};
    p.checks[2] = {0x0343, 0x00FF, 0};
    Program(TestLine("VID_DEC", 0x30205, p));
    EXPECT_EQ(Reads().size(), 3u * 64u) << "one reference read and 63 rounds of each";
    EXPECT_EQ(Report(),
              std::string(kReportHeading) + " 0. 3. 2. 5\t  PASS\t    11\t    11\t    22\t    22\t    33\t    33\r\n");

    // Read 32 is the second read of round 10: that round fails.
    probe->calls.clear();
    int reads = 0;
    probe->onRead = [&] {
        // The change is made on read 31, which fetches 0x321 and 0x322 together. The mask drops
        // the high byte of that word, so the new value first counts in read 32.
        if (++reads == 31)
            probe->memory[0x322] = 0x23;
    };
    Program(TestLine("VID_DEC", 0x30205, p));
    // The reference round and ten more make 33 reads. The round with the change is finished before
    // the test stops.
    EXPECT_EQ(Reads().size(), 3u * 11u);
    // The columns come in pairs, the latest value and then the reference: 23 against 22.
    EXPECT_EQ(Report(),
              std::string(kReportHeading) + " 0. 3. 2. 5\t  FAIL!!!\t    11\t    11\t    23\t    22\t    33\t    33\r\n");
}

TEST_F(RecordExecutionTest, DirectChecksReadWithoutSubAddressFor0xFF)
{
    chip->SetRegister(0x55, 0x5A);
    // The pointer has to stay on 0x55 after a read, because the first check of the next round
    // reads from wherever it stands.
    chip->SetHoldsPointer(0x55, true);
    Payload p;
    // 0xFF in byte 1 means there is no sub-address, so the set-up write sends the 0x55 alone.
    p.head = {0, 0xFF, 0x55, 0};
    p.checks[0] = {0x000000FF, 0x00FF, 0x005A};
    // These checks address 0x55 too, so each round leaves the pointer where the next one needs it.
    // Their masks of 0 let them pass.
    for (int k = 1; k < 5; ++k)
        p.checks[k].address = 0x55;
    const std::string events = Program(TestLine("VID_DEC", 0x3020A, p));
    // The set-up write without a sub-address puts the chip's pointer at
    // 0x55; each round then reads the five checks' registers, the first
    // without a sub-address.
    EXPECT_EQ(events.substr(0, 36), "S 88a 55a P S 89a 5An P S 88a 55a P ");
    EXPECT_EQ(events.find("FFa"), std::string::npos);
    std::size_t reads = 0;
    for (std::size_t at = events.find("S 89a"); at != std::string::npos; at = events.find("S 89a", at + 1))
        ++reads;
    // There are 63 rounds of five reads. Unlike the stable values, this kind takes no reference
    // read first, because it compares with the expected values in the payload.
    EXPECT_EQ(reads, 63u * 5u);
    // The row has a pair of value and expected value for the first three checks; the last two have
    // no columns.
    EXPECT_EQ(Report(),
              std::string(kReportHeading) + " 0. 3. 2. A\t  PASS\t    5A\t    5A\t     0\t     0\t     0\t     0\r\n");
}

// A value that was not read is no reading: the test fails, its column says
// "--", and nothing is compared with the expected value (all 0 here, which
// an unread value used to match).
TEST_F(RecordExecutionTest, AResultOverAReadThatWasNotMadeIsAFailure)
{
    test.ui.AnswerTheRestByDefault(); // how many reports a run shows is not the point here
    const struct {
        const char* name;
        DWORD id;
        bool refuseDirect; // the chip refuses its read address; else the indirect reads fail
        const char* row;
    } cases[] = {
        {"single read", 0x30105, true, " 0. 3. 1. 5\t  FAIL!!!\t    --"},
        {"five checks", 0x30200, false, " 0. 3. 2. 0\t  FAIL!!!\t    --\t    --\t    --\t    --\t    --"},
        {"stable values", 0x30205, false,
         " 0. 3. 2. 5\t  FAIL!!!\t    --\t    --\t    --\t    --\t    --\t    --"},
        {"direct checks", 0x3020A, true,
         " 0. 3. 2. A\t  FAIL!!!\t    --\t     0\t    --\t     0\t    --\t     0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both kinds of failure are reset before each case, as the fixture is shared by the whole
        // table. A failReadsAfter of -1 turns the indirect failure off, and 0 fails from the first
        // read.
        board.Faults().Clear();
        probe->failReadsAfter = -1;
        if (c.refuseDirect)
            board.Faults().NackAt(kDecoder, SimPhase::AddressRead);
        else
            probe->failReadsAfter = 0;
        Payload p;
        // The 0x77 in byte 3 is a marker: a test that stored a value after a failed read would
        // overwrite it.
        p.head = {0xEE, 0x00, 0x00, 0x77};
        Program(TestLine("VID_DEC", c.id, p));
        EXPECT_EQ(Report(), std::string(kReportHeading) + c.row + "\r\n");
        const BYTE* payload = CDatasetImage::Get().GetData() + 12;
        EXPECT_EQ(payload[0], CRecTest::kFail);
        EXPECT_EQ(payload[3], 0x77) << "no value nobody read is stored";
    }
}

// A sample that was not read is not counted in a histogram, nor listed.
TEST_F(RecordExecutionTest, AHistogramCountsOnlySamplesThatWereRead)
{
    test.ui.AnswerTheRestByDefault();
    probe->memory = {{0x390, 0x34}, {0x391, 0x12}};
    // Two samples succeed and the third fails, so the report lists three lines but the bin for
    // 1234 counts 2.
    probe->failReadsAfter = 2;
    Payload histogram3;
    histogram3.head = {0, 0x00, 0x03, 0};
    Program(TestLine("VID_DEC", 0xF0103, histogram3));
    EXPECT_EQ(Report(), std::string(kReportHeading) + "cnt= 0  1234\r\ncnt= 1  1234\r\ncnt= 2    --\r\n"
                            + "           Cnt      value \r\n0X390 \r\n               2   1234\r\n");
}

TEST_F(RecordExecutionTest, HistogramTestsWriteTheirBins)
{
    probe->memory = {{0x321, 0x12}, {0x322, 0x34}, {0x343, 0xC5}, {0x345, 0x07}, {0x346, 0x81}, {0x347, 0x02},
                     {0x1234, 0xCD}, {0x1235, 0xAB}};
    Payload histogram1;
    histogram1.head = {0, 0x00, 0x02, 0};
    Payload histogram4;
    histogram4.head = {0, 0x00, 0x03, 0x12};
    // The address of this histogram lies across two members: payload byte 3 is 0x12 and byte 4,
    // the top byte of the first check's address, is 0x34. Together they give 0x1234, where the
    // memory above holds 0xABCD.
    histogram4.checks[0].address = 0x34000000;
    Payload none;
    Program(TestLine("VID_DEC", 0xF0101, histogram1) + TestLine("VID_DEC", 0xF0104, histogram4) +
            TestLine("VID_DEC", 0xF0102, none));
    EXPECT_EQ(Report(), ReadWholeFile(std::string(LUMBRA_CMD_FIXTURES) + "/histogram_report.txt"));
}

TEST_F(RecordExecutionTest, AStoredDatasetRunsItsTestWithoutAReport)
{
    chip->SetRegister(0x00, 0x80);
    Payload p;
    p.head = {0, 0x00, 0x80, 0};
    std::ofstream(Path("prog.cmd")) << "BEGIN_DATASET\n" << TestLine("VID_DEC", 0x30105, p);
    cmd.Open(Path("prog.cmd"));
    cmd.Recount();
    ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
    const CDatasetImage& image = CDatasetImage::Get();
    // Builds a stored dataset from the converted record: a header, then the image unchanged. The
    // size in bytes 0 and 1 is low byte first and includes the header; byte 151 is the low byte of
    // the record count.
    Bytes stored(CDataHdr::kHeaderSize, 0);
    const DWORD size = CDataHdr::kHeaderSize + image.GetSize();
    stored[0] = static_cast<BYTE>(size);
    stored[1] = static_cast<BYTE>(size >> 8);
    stored[151] = 1;
    stored.insert(stored.end(), image.GetData(), image.GetData() + image.GetSize());
    CDataHdr header;
    // The header is parsed once the vector has its final size, since the insert above may move its
    // storage.
    header.ParseHeader(stored.data());
    CProcDset processor(Path("built-in"), &manager);
    Events();
    EXPECT_EQ(processor.Process(header, stored.data() + CDataHdr::kHeaderSize, false), 0);
    EXPECT_EQ(Events(), "S 88a 00a P S 89a 80n P");
    // The TEST is really run, as the trace shows, but neither a report nor a viewer follows.
    EXPECT_EQ(ReadWholeFile(Path("built-in.TXT")), "");
    EXPECT_TRUE(test.ui.StartedPrograms().empty());
}

TEST_F(RecordExecutionTest, WrMemBurstsTo0x7EUnlessADecoderTakesItInMemory)
{
    // A second chip has to be on the bus for the address 0x5C to be acknowledged.
    AddChip(0x5C);
    // Chip 7 is a decoder that does not take the payload through indirect memory, so it gets the
    // burst to register 0x7E.
    Configure(7);
    EXPECT_EQ(Program("WR_MEM,VID_DEC,MEM0,3,0,BIN,,0x01,0x02,0x03\n"
                      "WR_MEM,0x5C,MEM0,2,0,BIN,,0x04,0x05\n"
                      "WR_MEM,VID_ENC,MEM0,1,0,BIN,,0x06\n"),
              "S 88a 7Ea 01a 02a 03a P S 5Ca 7Ea 04a 05a P")
        << "a family without a device sends nothing";
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(cmd.GetPatchLength(), 0u) << "a payload from the line is not a patch image";
}

TEST_F(RecordExecutionTest, WrMemIntoTheQMD6634sPatchMemory)
{
    Configure(5);
    // The control byte starts at 0x40. Setting bit 0 gives 41 before the payload, setting bit 1
    // gives 43 after it, and clearing bit 0 gives the final 42. Other start bits must survive,
    // which is why the byte is read first.
    probe->memory[0xB00060] = 0x40;
    EXPECT_EQ(Program("WR_MEM,VID_DEC,MEM0,3,0,BIN,,0x01,0x02,0x03\n"), "S 88a E0a 42a P")
        << "the last write goes straight to the data register";
    EXPECT_EQ(probe->calls, (std::vector<Call>{{false, 0x60, 1, 0xB00000, {0x40}},
                                               {true, 0x60, 1, 0xB00000, {0x41}},
                                               {true, 0x00, 3, 0x400000, {0x01, 0x02, 0x03}},
                                               {true, 0x60, 1, 0xB00000, {0x43}}}));

    // A control byte that cannot be read ends the download there.
    probe->calls.clear();
    probe->failReadsAfter = 0;
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(Program("WR_MEM,VID_DEC,MEM0,1,0,BIN,,0x01\n"), "");
    // The failed read itself is recorded, so one call means that nothing was written after it.
    EXPECT_EQ(probe->calls.size(), 1u);
}

// A download whose first step the decoder's slot cannot take (no device
// there, or one without indirect registers, neither of which reports
// anything) ends there: no control byte that nobody read goes to the data
// register, and no payload is kept to verify.
TEST_F(RecordExecutionTest, AWrMemDownloadTheDecodersSlotCannotTakeSendsNothing)
{
    // A payload from a file is the sort that is kept as the patch image, so a length of 0
    // afterwards shows that the download ended before that step.
    std::ofstream(Path("code.hex")) << "123456\nABCDEF\n";
    const struct {
        const char* name;
        // The table holds factories because a unique_ptr cannot be copied out of a const row; each
        // case builds its own device.
        std::function<std::unique_ptr<CDevice>()> device;
    } cases[] = {
        {"no device", [] { return std::unique_ptr<CDevice>(); }},
        {"a device without indirect registers",
         [] { return std::make_unique<CDevice>(0, kFamilyVidDec, 5, kDecoder, "PART"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(5);
        // Configure() has to come first: it sets the row to chip 5 and fills the slot, and this
        // call then replaces the device alone.
        manager.Place(0, c.device());
        EXPECT_EQ(Program("WR_MEM,VID_DEC,code.hex\n"), "");
        EXPECT_EQ(cmd.GetPatchLength(), 0u);
        EXPECT_TRUE(test.ui.TextsSoFar().empty());
    }
}

TEST_F(RecordExecutionTest, WrMemIntoTheQMD8804sPatchMemory)
{
    test.config.SetRow(kWideRow, 6, 1, kWide);
    auto wide = BuildRecordingDevice(kFamilyQMD8804, 1, kWide, 4, true, 1);
    CRecordingDevice* device = wide.get();
    manager.Place(1, std::move(wide));
    const struct {
        DWORD straps;
        bool clockFixed;
    } cases[] = {{0xFFFFFFF3, true}, {0xFFFFFFE1, true}, {0xFFFFFFD0, false}};
    // Each case expects the control byte 01, the strap read, the payload, then 03 and 02. With the
    // first two strap values a read and a write of 0x2F come in between. The final 02 goes through
    // indirect memory here, not straight to a data register.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.straps);
        device->calls.clear();
        // The straps are stored low byte first, as the four-byte read at 0x34 returns them. The
        // upper half is FFFF in each case, hence the fixed 0xFF, 0xFF in the expected call.
        for (int i = 0; i < 4; ++i)
            device->memory[0xA0000034 + i] = static_cast<BYTE>(c.straps >> (8 * i));
        device->memory[0xA000002F] = 0xE6;
        Program("WR_MEM,QMD8804,MEM0,2,0,BIN,,0xAA,0xBB\n");
        std::vector<Call> expected = {{true, 0x60, 1, 0xB0000000, {0x01}},
                                      {false, 0x34, 4, 0xA0000000, {BYTE(c.straps), BYTE(c.straps >> 8), 0xFF, 0xFF}}};
        if (c.clockFixed) {
            expected.push_back({false, 0x2F, 1, 0xA0000000, {0xE6}});
            expected.push_back({true, 0x2F, 1, 0xA0000000, {0x1A}});
        }
        expected.push_back({true, 0x00, 2, 0x40000000, {0xAA, 0xBB}});
        expected.push_back({true, 0x60, 1, 0xB0000000, {0x03}});
        expected.push_back({true, 0x60, 1, 0xB0000000, {0x02}});
        EXPECT_EQ(device->calls, expected);
    }
}

TEST_F(RecordExecutionTest, APayloadTooLongForTheIndirectPathIsRefused)
{
    Configure(5);
    {
        std::ofstream big(Path("BIG.BIN"), std::ios::binary);
        // The inner block closes the file before the program reads it. 70000 is above 65535, the
        // largest number a 16-bit count holds.
        big << std::string(70000, '\x5A');
    }
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    EXPECT_EQ(Program("WR_MEM,VID_DEC,BIG.BIN\n"), "");
    // The size is checked before the first step, so not even the control byte is read.
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(test.ui.TextsSoFar().back(),
              "WR_MEM: the payload of 70000 bytes from " + Path("BIG.BIN") +
                  " is larger than the 65535 bytes a download into the device's memory takes; nothing was sent.");
    EXPECT_EQ(cmd.GetPatchLength(), 0u);
}

TEST_F(RecordExecutionTest, ThePatchPayloadIsACopyTakenWhenItsRecordRuns)
{
    Configure(5);
    std::ofstream(Path("code.hex")) << "123456\nABCDEF\n";
    // The first dataset takes its payload from a file and the second from its line. Running the
    // second must not replace the patch image kept by the first.
    std::ofstream(Path("prog.cmd")) << "BEGIN_DATASET\nWR_MEM,VID_DEC,code.hex\nEND_DATASET\n"
                                       "BEGIN_DATASET\nWR_MEM,VID_DEC,MEM0,2,0,BIN,,0x77,0x77\nEND_DATASET\n";
    cmd.Open(Path("prog.cmd"));
    cmd.Recount();
    ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
    EXPECT_EQ(cmd.GetPatchLength(), 0u) << "converted, not sent";
    cmd.RunDataset(0, &manager);
    EXPECT_EQ(cmd.GetPatchFileName(), Path("code.hex")) << "the file as found on disk";
    // Two lines of six hex digits make six bytes.
    ASSERT_EQ(cmd.GetPatchLength(), 6u);
    // Another conversion reuses the image; the copy stays what was sent.
    ASSERT_TRUE(cmd.SendDatasetFromTextList(1));
    cmd.RunDataset(1, &manager);
    EXPECT_EQ(Bytes(cmd.GetPatchImage(), cmd.GetPatchImage() + 6), (Bytes{0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF}));
}

} // namespace

} // namespace record_execution_test
