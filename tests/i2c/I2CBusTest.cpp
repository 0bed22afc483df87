// The bus master's transactions, checked on the decoded events of the
// simulated module and, where the order of line changes matters, on its
// port-access trace.
#include "support/BusFixture.h"

#include <gmock/gmock.h>

#include "i2c/I2CReportRun.h"
#include "platform/UserException.h"
#include "sim/SimQuadDecoder.h"

#include <array>
#include <functional>
#include <vector>

using namespace std::chrono_literals;

namespace {
constexpr DWORD kNoSub = CI2CBus::kNoSubAddress;

int CodeOf(const std::function<void()>& transaction)
{
    try {
        transaction();
    } catch (const CUserException& e) {
        return e.GetCode();
    }
    return 0;
}
} // namespace

TEST_F(BusTest, SingleWriteIsStartAddressSubDataStop)
{
    auto chip = AddChip(0x88);
    EXPECT_EQ(bus.WriteReg(0x88, 0x1F, 0x00, true), 0);
    EXPECT_EQ(Events(), "S 88a 1Fa 00a P");
    EXPECT_EQ(chip->Writes(), (std::vector<std::pair<BYTE, BYTE>>{{0x1F, 0x00}}));
}

// START: SDA released, SCL released, a look that both lines are free, SDA
// low, SCL low. STOP: SCL low, SDA low, SCL released, the stretch wait's
// status read, SDA released and a look that it went high. The stretch wait
// reads the status at the first clock of every byte and in STOP only.
TEST_F(BusTest, StartAndStopChangeTheLinesInOrder)
{
    AddChip(0x88);
    bus.WriteReg(0x88, 0x1F, 0x00, true);
    const std::string trace = board.PortTrace();

    const std::string start = "W378=00 W37A=08 R379=88 W378=80 W37A=00";
    const std::string firstBit = " W378=00 W37A=08 R379=88 W37A=00"; // bit 7 of 0x88 with the stretch wait
    const std::string secondBit = " W378=80 W37A=08 W37A=00";         // bit 6, no wait
    EXPECT_EQ(trace.substr(0, start.size() + firstBit.size() + secondBit.size()), start + firstBit + secondBit);

    const std::string lastAck = "W37A=00 W37A=08 R379=08 W37A=00"; // ninth clock: SDA held low by the slave
    const std::string stop = " W37A=00 W378=80 W37A=08 R379=08 W378=00 R379=88";
    EXPECT_EQ(trace.substr(trace.size() - stop.size()), stop);
    EXPECT_EQ(trace.substr(trace.size() - stop.size() - lastAck.size(), lastAck.size()), lastAck);

    // The free-bus look in START + 3 first-bit waits + 3 acknowledge reads +
    // the wait and the look in STOP.
    int statusReads = 0;
    for (const CSimPortAccess& access : board.PortAccesses())
        statusReads += !access.write && access.port == kLptStatus;
    EXPECT_EQ(statusReads, 9);
}

TEST_F(BusTest, NoSubAddressMeansNoSubAddressByte)
{
    auto chip = AddChip(0x88);
    chip->SetRegister(0x00, 0x5A);
    bus.WriteReg(0x88, kNoSub, 0x00, true); // the pointer gets 0x00
    EXPECT_EQ(Events(), "S 88a 00a P");

    BYTE value = 0;
    bus.ReadReg(0x88, kNoSub, &value, true, true);
    EXPECT_EQ(Events(), "S 89a 5An P");
    EXPECT_EQ(value, 0x5A);
}

TEST_F(BusTest, ReadWithAndWithoutRepeatedStart)
{
    auto chip = AddChip(0x88);
    chip->SetRegister(0x1F, 0xC3);
    BYTE value = 0;

    bus.ReadReg(0x88, 0x1F, &value, true, false);
    EXPECT_EQ(Events(), "S 88a 1Fa P S 89a C3n P");
    EXPECT_EQ(value, 0xC3);

    value = 0;
    bus.ReadReg(0x88, 0x1F, &value, true, true);
    EXPECT_EQ(Events(), "S 88a 1Fa Sr 89a C3n P");
    EXPECT_EQ(value, 0xC3);
}

TEST_F(BusTest, BurstReadAcknowledgesAllButTheLastByte)
{
    auto chip = AddChip(0x88);
    chip->SetRegister(0x10, 0x11);
    chip->SetRegister(0x11, 0x22);
    chip->SetRegister(0x12, 0x33);

    std::array<BYTE, 3> out{};
    bus.ReadBlock(0x88, 0x10, out.data(), 3, true, true, true, true);
    EXPECT_EQ(Events(), "S 88a 10a Sr 89a 11a 22a 33n P");
    EXPECT_EQ(out, (std::array<BYTE, 3>{0x11, 0x22, 0x33}));

    out = {};
    WORD read = 99;
    bus.ReadBlockCounted(0x88, 0x10, out.data(), 3, true, &read, true, true);
    EXPECT_EQ(Events(), "S 88a 10a Sr 89a 11a 22a 33n P");
    EXPECT_EQ(read, 3);
    EXPECT_EQ(out, (std::array<BYTE, 3>{0x11, 0x22, 0x33}));
}

TEST_F(BusTest, BurstWriteAndCountedWrite)
{
    auto chip = AddChip(0x88);
    const BYTE data[] = {0x01, 0x02, 0x03};
    bus.WriteBlock(0x88, 0x40, data, 3, true, true, true);
    EXPECT_EQ(Events(), "S 88a 40a 01a 02a 03a P");

    WORD written = 0;
    bus.WriteBlockCounted(0x88, 0x50, data, 3, true, &written, true);
    EXPECT_EQ(Events(), "S 88a 50a 01a 02a 03a P");
    EXPECT_EQ(written, 3);
    EXPECT_EQ(chip->GetRegister(0x52), 0x03);
}

TEST_F(BusTest, NonBurstFormsMakeOneTransactionPerByte)
{
    AddChip(0x88);
    const BYTE data[] = {0xA0, 0xA1, 0xA2, 0xA3};

    bus.WriteBlock(0x88, 0x10, data, 4, false, true, true);
    EXPECT_EQ(Events(), "S 88a 10a A0a P S 88a 11a A1a P S 88a 12a A2a P S 88a 13a A3a P");

    bus.WriteBlock(0x88, 0x10, data, 4, false, true, false);
    EXPECT_EQ(Events(), "S 88a 10a A0a P S 88a 10a A1a P S 88a 10a A2a P S 88a 10a A3a P");

    std::array<BYTE, 2> out{};
    bus.ReadBlock(0x88, 0x10, out.data(), 2, false, true, true, true);
    EXPECT_EQ(Events(), "S 88a 10a Sr 89a A3n P S 88a 11a Sr 89a A1n P");

    bus.ReadBlock(0x88, 0x10, out.data(), 2, false, true, false, false);
    EXPECT_EQ(Events(), "S 88a 10a P S 89a A3n P S 88a 10a P S 89a A3n P");

    // The counted forms always step the sub-address.
    WORD count = 0;
    bus.ReadBlockCounted(0x88, 0x12, out.data(), 2, false, &count, true, true);
    EXPECT_EQ(Events(), "S 88a 12a Sr 89a A2n P S 88a 13a Sr 89a A3n P");
    EXPECT_EQ(count, 2);
    bus.WriteBlockCounted(0x88, 0x20, data, 2, false, &count, true);
    EXPECT_EQ(Events(), "S 88a 20a A0a P S 88a 21a A1a P");
    EXPECT_EQ(count, 2);
}

TEST_F(BusTest, ZeroByteBurstReadTouchesNothing)
{
    AddChip(0x88);
    BYTE buffer = 0xEE;
    WORD read = 7;
    EXPECT_EQ(bus.ReadBlock(0x88, 0x10, &buffer, 0, true, true, true, true), 0);
    EXPECT_EQ(bus.ReadBlockCounted(0x88, 0x10, &buffer, 0, true, &read, true, true), 0);
    EXPECT_EQ(buffer, 0xEE);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(board.PortTrace(), "");
}

struct NackCase {
    const char* name;
    SimPhase phase;
    int dataIndex;
    std::function<void(CI2CBus&)> transaction;
    int code;
    const char* events;
};

TEST_F(BusTest, EachMissingAcknowledgeHasItsCode)
{
    BYTE out[4] = {};
    WORD count = 0;
    const BYTE data[] = {0x01, 0x02, 0x03};
    const std::vector<NackCase> cases = {
        {"write address", SimPhase::AddressWrite, 0, [](CI2CBus& b) { b.WriteReg(0x88, 0x1F, 0x00, true); },
         CI2CBus::kWrDev, "S 88n P"},
        {"write sub-address", SimPhase::SubAddress, 0, [](CI2CBus& b) { b.WriteReg(0x88, 0x1F, 0x00, true); },
         CI2CBus::kWrSub, "S 88a 1Fn P"},
        {"second data byte", SimPhase::Data, 1,
         [&](CI2CBus& b) { b.WriteBlock(0x88, 0x10, data, 3, true, true, true); }, CI2CBus::kWrData,
         "S 88a 10a 01a 02n P"},
        {"counted write data", SimPhase::Data, 0,
         [&](CI2CBus& b) { b.WriteBlockCounted(0x88, 0x10, data, 3, true, &count, true); }, CI2CBus::kWrData,
         "S 88a 10a 01n P"},
        {"single read, first phase address", SimPhase::AddressWrite, 0,
         [&](CI2CBus& b) { b.ReadReg(0x88, 0x1F, out, true, true); }, CI2CBus::kRd1Dev, "S 88n P"},
        {"block read, first phase address", SimPhase::AddressWrite, 0,
         [&](CI2CBus& b) { b.ReadBlock(0x88, 0x1F, out, 2, true, true, true, true); }, CI2CBus::kRd1Dev,
         "S 88n P"},
        {"counted read, first phase address", SimPhase::AddressWrite, 0,
         [&](CI2CBus& b) { b.ReadBlockCounted(0x88, 0x1F, out, 2, true, &count, true, true); }, CI2CBus::kRd1Dev,
         "S 88n P"},
        {"read sub-address", SimPhase::SubAddress, 0, [&](CI2CBus& b) { b.ReadReg(0x88, 0x1F, out, true, true); },
         CI2CBus::kRd1Sub, "S 88a 1Fn P"},
        {"read address of the second phase", SimPhase::AddressRead, 0,
         [&](CI2CBus& b) { b.ReadReg(0x88, 0x1F, out, true, true); }, CI2CBus::kRd2Dev, "S 88a 1Fa Sr 89n P"},
        {"read without sub-address", SimPhase::AddressRead, 0,
         [&](CI2CBus& b) { b.ReadReg(0x88, kNoSub, out, true, true); }, CI2CBus::kRd2Dev, "S 89n P"},
    };
    AddChip(0x88);
    for (const NackCase& c : cases) {
        SCOPED_TRACE(c.name);
        board.Faults().NackAt(0x88, c.phase, c.dataIndex, 1);
        bus.SetLastError(0);
        EXPECT_EQ(CodeOf([&] { c.transaction(bus); }), c.code);
        EXPECT_EQ(bus.GetLastError(), c.code);
        EXPECT_EQ(Events(), c.events);
    }
}

TEST_F(BusTest, FailedReadLeavesTheCallersByteAlone)
{
    AddChip(0x88);
    board.Faults().NackAt(0x88, SimPhase::AddressRead, 0, 1);
    BYTE value = 0x77;
    EXPECT_EQ(CodeOf([&] { bus.ReadReg(0x88, 0x10, &value, true, true); }), CI2CBus::kRd2Dev);
    EXPECT_EQ(value, 0x77);
}

TEST_F(BusTest, CountedWriteCountsOnlyAcknowledgedBytes)
{
    AddChip(0x88);
    board.Faults().NackAt(0x88, SimPhase::Data, 2, 1);
    const BYTE data[] = {1, 2, 3, 4};
    WORD written = 0;
    EXPECT_EQ(CodeOf([&] { bus.WriteBlockCounted(0x88, 0x00, data, 4, true, &written, true); }), CI2CBus::kWrData);
    EXPECT_EQ(written, 2);
}

TEST_F(BusTest, WithoutAcknowledgeCheckingNothingFails)
{
    bus.SetCheckAck(false); // nothing answers at 0x50
    BYTE value = 0;
    EXPECT_EQ(bus.ReadReg(0x50, 0x10, &value, true, true), 0);
    EXPECT_EQ(Events(), "S 50n 10n Sr 51n FFn P");
    EXPECT_EQ(value, 0xFF); // the released lines read high

    const BYTE data[] = {0x12, 0x34};
    WORD written = 0;
    EXPECT_EQ(bus.WriteBlockCounted(0x50, 0x00, data, 2, true, &written, true), 0);
    EXPECT_EQ(Events(), "S 50n 00n 12n 34n P");
    EXPECT_EQ(written, 2);
}

class QuadDecoderTest : public BusTest {
protected:
    QuadDecoderTest()
    {
        board.Attach(0xB8, decoder);
        ConfigureQuadDecoder(0xB8);
    }
    std::shared_ptr<CSimQuadDecoder> decoder = std::make_shared<CSimQuadDecoder>();
};

TEST_F(QuadDecoderTest, WritesAreSentToTheSelectedChannels)
{
    bus.SetWriteChannelMask(0x05);
    bus.WriteReg(0xB8, 0x10, 0x55, true);
    EXPECT_EQ(Events(), "S B8a FEa 05a P S B8a 10a 55a P");
    EXPECT_EQ(decoder->Channel(0).GetRegister(0x10), 0x55);
    EXPECT_EQ(decoder->Channel(1).GetRegister(0x10), 0x00);
    EXPECT_EQ(decoder->Channel(2).GetRegister(0x10), 0x55);
}

TEST_F(QuadDecoderTest, ReadsComeFromTheReadChannel)
{
    decoder->Channel(2).SetRegister(0x10, 0x2C);
    bus.SetReadChannelMask(0x04);
    BYTE value = 0;
    bus.ReadReg(0xB8, 0x10, &value, true, true);
    EXPECT_EQ(Events(), "S B8a FFa 04a P S B8a 10a Sr B9a 2Cn P");
    EXPECT_EQ(value, 0x2C);
}

TEST_F(QuadDecoderTest, TheSelectRegistersThemselvesGetNoSelectPass)
{
    bus.WriteReg(0xB8, 0xFE, 0x03, true);
    bus.WriteReg(0xB8, 0xFF, 0x02, true);
    EXPECT_EQ(Events(), "S B8a FEa 03a P S B8a FFa 02a P");
    BYTE value = 0;
    bus.ReadReg(0xB8, 0xFE, &value, true, true);
    EXPECT_EQ(Events(), "S B8a FEa Sr B9a 03n P");
    EXPECT_EQ(value, 0x03);
}

TEST_F(QuadDecoderTest, EveryByteOfANonBurstRunHasItsOwnSelect)
{
    const BYTE data[] = {0x0A, 0x0B};
    bus.WriteBlock(0xB8, 0x20, data, 2, false, true, true);
    EXPECT_EQ(Events(), "S B8a FEa 01a P S B8a 20a 0Aa P S B8a FEa 01a P S B8a 21a 0Ba P");
}

TEST_F(QuadDecoderTest, OtherAddressesAndChipsHaveOnePass)
{
    AddChip(0xBA);
    bus.WriteReg(0xBA, 0x10, 0x01, true);
    EXPECT_EQ(Events(), "S BAa 10a 01a P");

    test.config.SetRow(3, 2, 10, 0xBA); // a second four-channel decoder, in the second decoder row
    bus.WriteReg(0xBA, 0x10, 0x01, true);
    EXPECT_EQ(Events(), "S BAa 10a 01a P") << "only the first decoder row is selected";

    test.config.SetRow(2, 2, 9, 0xB8); // another decoder chip at the same address
    bus.WriteReg(0xB8, 0x10, 0x01, true);
    EXPECT_EQ(Events(), "S B8a 10a 01a P");
}

TEST_F(QuadDecoderTest, AMissingAcknowledgeOfTheSelectIsAWriteFailure)
{
    board.Faults().NackAt(0xB8, SimPhase::Data, 0, 1);
    BYTE value = 0;
    EXPECT_EQ(CodeOf([&] { bus.ReadReg(0xB8, 0x10, &value, true, true); }), CI2CBus::kWrData);
    EXPECT_EQ(Events(), "S B8a FFa 01n P");
}

TEST_F(BusTest, ShortClockStretchIsWaitedFor)
{
    auto chip = AddChip(0x88);
    board.Faults().StretchAfterByte(1, 2ms);
    bus.WriteReg(0x88, 0x1F, 0x42, true);
    EXPECT_EQ(Events(), "S 88a 1Fa 42a P");
    EXPECT_EQ(chip->GetRegister(0x1F), 0x42);
    EXPECT_GE(test.clock.Elapsed(), 2ms);
}

// The notice is the time-out's one dialog: the caller's report of the
// failed transaction is merged into it, and the next failure is reported.
TEST_F(BusTest, ClockStuckLowPromptsThenContinueFails)
{
    AddChip(0x88);
    board.SetAccessCost(1ms); // virtual time: the 3000 ms pass in a few thousand accesses
    board.Faults().StretchAfterByte(0, 3500ms);
    std::chrono::nanoseconds atNotice{};
    test.ui.AnswerErrorReport(kReportContinue, false, [&] { atNotice = test.clock.Elapsed(); });
    bus.SetLastError(-9);

    const unsigned failuresBefore = CI2CBus::GetReportedFailures();
    EXPECT_EQ(CodeOf([&] { bus.WriteReg(0x88, 0x1F, 0x00, true); }), CI2CBus::kSclStuck);
    EXPECT_EQ(bus.GetLastError(), CI2CBus::kSclStuck); // not the code of an earlier failure
    EXPECT_EQ(bus.ReportError(true, 0x88, 0x1F, 0x00, bus.GetLastError()), kReportContinue);
    EXPECT_NE(CI2CBus::GetReportedFailures(), failuresBefore);
    const auto shown = test.ui.ShownSoFar();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Timed out - I2C clock is stuck low.  Make sure that the EVM is powered on (or cycle "
                             "power).  Then, click Continue.");
    EXPECT_FALSE(shown[0].showIgnoreBox);
    EXPECT_GE(atNotice, 3000ms);
    EXPECT_LT(atNotice, 3100ms);
    // After Continue the clock was waited for until the slave let go.
    EXPECT_GE(test.clock.Elapsed(), 3500ms);
    EXPECT_EQ(Events(), "S 88a");

    // Once the slave lets go the bus works again, and so does the prompt.
    test.clock.Advance(1s);
    bus.WriteReg(0x88, 0x1F, 0x00, true);
    // The next START first releases SDA, which the aborted byte had left low
    // under a now free SCL: that reads as a STOP on the wire.
    EXPECT_EQ(Events(), "P S 88a 1Fa 00a P");

    // A later failure of another kind has a report of its own.
    board.Faults().NackAt(0x88, SimPhase::AddressWrite, 0, 1);
    EXPECT_EQ(CodeOf([&] { bus.WriteReg(0x88, 0x1F, 0x00, true); }), CI2CBus::kWrDev);
    test.ui.AnswerErrorReport(kReportContinue);
    bus.ReportError(true, 0x88, 0x1F, 0x00, bus.GetLastError());
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Write, Dev=0x88, Addr=0x1F, Data=0x00 - NO ACKN: WR-DEV");
}

// Within one report run a clock time-out or a busy bus ends the action:
// every later transaction of the run fails at once as a busy bus, without
// touching the port, and its report is the one already shown. The next run
// finds the bus as the slave leaves it.
TEST_F(BusTest, AfterATimeOutOrABusyBusARunSendsNothingMore)
{
    auto chip = AddChip(0x88);
    board.SetAccessCost(1ms);
    const auto failAndReport = [&](BYTE sub) {
        const int code = CodeOf([&] { bus.WriteReg(0x88, sub, 0x42, true); });
        if (code != 0)
            bus.ReportError(true, 0x88, sub, 0x42, code);
        return code;
    };
    const struct {
        const char* name;
        std::function<void()> hold;
        int first;
        std::string shown;
    } cases[] = {
        {"clock time-out", [&] { board.Faults().StretchAfterByte(1, 3500ms); }, CI2CBus::kSclStuck,
         CI2CBus::kClockStuckText},
        {"busy bus", [&] { board.HoldSdaLow(500ms); }, CI2CBus::kBusBusy,
         "Write, Dev=0x88, Addr=0x10, Data=0x42 - BUS BUSY: SCL/SDA HELD LOW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chip->ClearWrites();
        const std::size_t shownBefore = test.ui.ShownSoFar().size();
        {
            const CI2CReportRun run;
            c.hold();
            test.ui.AnswerErrorReport(kReportContinue);
            EXPECT_EQ(failAndReport(0x10), c.first);
            board.ClearTraces();
            EXPECT_EQ(failAndReport(0x11), CI2CBus::kBusBusy);
            EXPECT_EQ(failAndReport(0x12), CI2CBus::kBusBusy);
            EXPECT_EQ(board.PortTrace(), "");
            EXPECT_EQ(run.Absorbed(), 2u);
        }
        const auto shown = test.ui.ShownSoFar();
        ASSERT_EQ(shown.size(), shownBefore + 1);
        EXPECT_EQ(shown.back().text, c.shown);
        EXPECT_TRUE(chip->Writes().empty());

        test.clock.Advance(1s); // the slave lets go
        board.ClearTraces();
        const CI2CReportRun next;
        EXPECT_EQ(failAndReport(0x13), 0);
        EXPECT_EQ(chip->Writes(), (std::vector<std::pair<BYTE, BYTE>>{{0x13, 0x42}}));
    }
}

namespace {
// The port accesses of a START that finds the bus held and cannot clear it:
// SDA and SCL released and read, then the bus clear: SDA released, the
// clocks owed to a byte cut off (no looks inside it), then up to nine clocks
// in all, each followed by a look at the lines. No STOP is tried on lines
// that stay held.
std::string HeldStartTrace(const char* status, int owed = 0)
{
    const std::string look = std::string(" R379=") + status;
    std::string trace = "W378=00 W37A=08" + look + " W378=00";
    for (int clock = 0; clock < owed; ++clock)
        trace += " W37A=00 W37A=08";
    if (owed > 0)
        trace += look;
    for (int clock = owed; clock < CI2CBus::kBusClearClocks; ++clock)
        trace += " W37A=00 W37A=08" + look;
    return trace;
}
} // namespace

// After a clock time-out the bus takes no transaction until its clock is
// seen free: Continue gives the slave, still stretching, one more time-out
// to let go. The next transaction then never runs its bytes into the
// cut-off message (where they would land in other registers): the SDA the
// master left low at the cut rises with the clock free, a STOP that ends
// that message, and only the new message's register changes.
TEST_F(BusTest, AfterAClockTimeOutTheNextTransactionWaitsForTheClock)
{
    auto chip = AddChip(0x88);
    chip->SetRegister(0x1F, 0x11);
    chip->SetRegister(0x20, 0x22);
    board.SetAccessCost(1ms);
    board.Faults().StretchAfterByte(1, 3500ms);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(CodeOf([&] { bus.WriteReg(0x88, 0x1F, 0x42, true); }), CI2CBus::kSclStuck);
    EXPECT_EQ(Events(), "S 88a 1Fa");
    EXPECT_FALSE(bus.IsClockHeld()); // the slave let go within the wait after Continue
    // Nothing was written after the master let go of the clock for the
    // stretched bit: the wait after Continue only reads it.
    const std::string trace = board.PortTrace();
    EXPECT_EQ(trace.substr(trace.rfind('W'), 7), "W37A=08");
    board.ClearTraces();

    bus.WriteReg(0x88, 0x20, 0x99, true);
    EXPECT_EQ(Events(), "P S 88a 20a 99a P");
    EXPECT_EQ(chip->GetRegister(0x1F), 0x11);
    EXPECT_EQ(chip->Writes(), (std::vector<std::pair<BYTE, BYTE>>{{0x20, 0x99}}));
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{CI2CBus::kClockStuckText});
}

// A slave holding SDA low: without the check every read returned 0 and every
// write "succeeded" without a START on the wire.
TEST_F(BusTest, SdaHeldLowFailsWritesAndReadsUntilItIsReleased)
{
    auto chip = AddChip(0x88);
    chip->SetRegister(0x1F, 0x11);
    BYTE value = 0x77;
    const struct {
        const char* name;
        std::function<void()> transaction;
        const char* events;
    } cases[] = {
        {"write", [&] { bus.WriteReg(0x88, 0x1F, 0x42, true); }, "P S 88a 1Fa 42a P"},
        {"read", [&] { bus.ReadReg(0x88, 0x1F, &value, true, true); }, "P S 88a 1Fa Sr 89a 11n P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chip->SetRegister(0x1F, 0x11);
        chip->ClearWrites();
        value = 0x77;
        board.HoldSdaLow(1ms);
        board.ClearTraces();
        EXPECT_EQ(CodeOf(c.transaction), CI2CBus::kBusBusy);
        EXPECT_EQ(board.PortTrace(), HeldStartTrace("08")); // SCL free, SDA held
        // The slave took SDA low while SCL was high (a START to any listener);
        // the nine clocks read as a byte 00 with SDA still low on the ninth.
        EXPECT_EQ(Events(), "S 00a");
        EXPECT_EQ(value, 0x77);
        EXPECT_EQ(chip->GetRegister(0x1F), 0x11);
        EXPECT_TRUE(chip->Writes().empty());

        test.clock.Advance(1ms); // the slave lets go: SDA rising with SCL high, a STOP
        EXPECT_EQ(CodeOf(c.transaction), 0);
        EXPECT_EQ(Events(), c.events);
    }
    EXPECT_EQ(value, 0x11);
}

// A read cut off by a clock time-out leaves the slave sending its byte: it
// drives SDA low for a 0 bit. The bus clear clocks the rest of the byte out
// and gives its acknowledge clock with SDA released (the slave sees no
// acknowledge and stops); there, at the byte boundary, it looks at the lines
// and a STOP sends the slave back to idle. The next message goes through whole.
TEST_F(BusTest, TheBusClearFreesASlaveCutOffInTheMiddleOfAByte)
{
    auto chip = AddChip(0x88);
    chip->SetRegister(0x00, 0x01); // bits 7 to 1 are 0: the slave holds SDA low for them
    bus.WriteReg(0x88, kNoSub, 0x00, true);
    Events();
    board.SetAccessCost(1ms);
    board.Faults().StretchAfterByte(0, 3500ms);
    test.ui.AnswerErrorReport(kReportContinue);
    BYTE value = 0x77;
    EXPECT_EQ(CodeOf([&] { bus.ReadReg(0x88, kNoSub, &value, true, true); }), CI2CBus::kSclStuck);
    EXPECT_EQ(value, 0x77);
    EXPECT_EQ(Events(), "S 89a");

    test.clock.Advance(1s); // the stretch is over; the slave still sends
    board.ClearTraces();
    bus.WriteReg(0x88, 0x10, 0x42, true);
    // SCL coming free is bit 7's clock; the clear's eight clocks take bits 6
    // to 0 and the acknowledge, unread; there SDA reads high, then the STOP
    // and the message itself.
    std::string clear = "W378=00 W37A=08 R379=08 W378=00";
    for (int clock = 0; clock < 8; ++clock)
        clear += " W37A=00 W37A=08";
    clear += " R379=88 W37A=00 W378=80 W37A=08 W378=00 R379=88 W378=80";
    EXPECT_EQ(board.PortTrace().substr(0, clear.size()), clear);
    EXPECT_EQ(Events(), "01n P S 88a 10a 42a P");
    EXPECT_EQ(chip->Writes(), (std::vector<std::pair<BYTE, BYTE>>{{0x10, 0x42}}));
}

// A block read of alternating bits (0x55, 0xAA) cut off by a clock held at
// a byte boundary or inside a byte (where a master that waits for the clock
// only at a byte's first bit meets it a byte later): SDA reads high at 1 bits
// inside the byte, where a STOP would meet the next 0 bit. After Continue
// the first transaction goes through whatever byte the slave was sending.
TEST_F(BusTest, AfterATimeOutInABlockReadTheNextTransactionGoesThrough)
{
    auto chip = AddChip(0x88);
    board.SetAccessCost(1ms);
    for (const BYTE pattern : {BYTE(0x55), BYTE(0xAA)})
        for (const int clock : {0, 1, 2, 4, 5, 7, 8}) {
            SCOPED_TRACE(testing::Message() << "pattern " << int(pattern) << ", clock " << clock);
            for (BYTE reg = 0; reg < 4; ++reg)
                chip->SetRegister(reg, pattern);
            chip->ClearWrites();
            board.Faults().Clear();
            if (clock == 0)
                board.Faults().StretchAfterByte(2, 3500ms); // before the third data byte
            else
                board.Faults().StretchInByte(2, clock, 3500ms); // inside the second data byte
            test.ui.AnswerErrorReport(kReportContinue);
            BYTE bytes[4] = {};
            EXPECT_EQ(CodeOf([&] { bus.ReadBlock(0x88, 0x00, bytes, 4, true, true, true, true); }),
                      CI2CBus::kSclStuck);
            test.clock.Advance(1s); // the slave lets go of SCL
            Events();
            EXPECT_EQ(CodeOf([&] { bus.WriteReg(0x88, 0x10, 0x42, true); }), 0);
            // A START finding both lines high (the slave at a 1 bit) is a
            // repeated one to the slave, which listens for an address again.
            EXPECT_THAT(Events(), testing::EndsWith("88a 10a 42a P"));
            EXPECT_EQ(chip->Writes(), (std::vector<std::pair<BYTE, BYTE>>{{0x10, 0x42}}));
        }
}

// STOP is SDA rising while SCL is high; one whose SDA stays low never
// happened, and the message it should have ended is not a success.
TEST_F(BusTest, AStopThatSdaDoesNotFollowFailsTheTransaction)
{
    auto chip = AddChip(0x88);
    chip->SetWriteHook([&](BYTE, BYTE) { board.Faults().sdaStuckLow = true; });
    EXPECT_EQ(CodeOf([&] { bus.WriteReg(0x88, 0x1F, 0x42, true); }), CI2CBus::kBusBusy);
    EXPECT_EQ(bus.GetLastError(), CI2CBus::kBusBusy);
    EXPECT_EQ(Events(), "S 88a 1Fa 42a");

    chip->SetWriteHook({});
    board.Faults().sdaStuckLow = false; // rising with SCL high: the missing STOP
    bus.WriteReg(0x88, 0x1F, 0x43, true);
    EXPECT_EQ(Events(), "P S 88a 1Fa 43a P");
}

// The clock-stretch wait looks at SCL once more once its deadline has
// passed. Here the stretch ends one port access after the reading that
// finds the deadline reached (3 accesses after the acknowledge clock's end
// the wait starts, and it reads every access, 1 ms apart).
TEST_F(BusTest, AStretchEndingAsTheDeadlinePassesIsNoTimeOut)
{
    auto chip = AddChip(0x88);
    board.SetAccessCost(1ms);
    board.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout + 4ms);
    EXPECT_EQ(CodeOf([&] { bus.WriteReg(0x88, 0x1F, 0x42, true); }), 0);
    EXPECT_EQ(Events(), "S 88a 1Fa 42a P");
    EXPECT_EQ(chip->GetRegister(0x1F), 0x42);
}

TEST_F(BusTest, ClockStuckLowExitProgramEndsTheSystem)
{
    AddChip(0x88);
    board.SetAccessCost(1ms);
    board.Faults().StretchAfterByte(0, 1h);
    test.ui.AnswerErrorReport(kExitProgram);
    test.settings->WriteProfileInt("Settings", "Instance Count", 1);

    try {
        bus.WriteReg(0x88, 0x1F, 0x00, true);
        ADD_FAILURE() << "the program did not end";
    } catch (const CProgramExit& exit) {
        EXPECT_EQ(exit.exitCode, 0);
    }
    EXPECT_EQ(test.settings->GetProfileInt("Settings", "Instance Count", -1), 0);
}

// While the stuck-clock notice is open the bus is held: a transaction made
// from inside it (another window's timer, say) fails at once, without the
// port and without a second notice. Once it is answered the bus is used
// again.
TEST_F(BusTest, ATransactionWhileTheStuckClockNoticeIsOpenFailsAtOnce)
{
    AddChip(0x88);
    board.SetAccessCost(1ms);
    board.Faults().StretchAfterByte(0, 3500ms, CSimFaults::kForever);
    int inside = 0;
    std::string insideTrace = "not run";
    test.ui.AnswerErrorReport(kReportContinue, false, [&] {
        test.clock.Advance(1s); // the stretch is over
        board.ClearTraces();
        inside = CodeOf([&] { bus.WriteReg(0x88, 0x1F, 0x00, true); });
        bus.ReportError(true, 0x88, 0x1F, 0x00, inside);
        insideTrace = board.PortTrace();
    });
    EXPECT_EQ(CodeOf([&] { bus.WriteReg(0x88, 0x1F, 0x00, true); }), CI2CBus::kSclStuck);
    EXPECT_EQ(inside, CI2CBus::kBusBusy);
    EXPECT_EQ(insideTrace, "");
    EXPECT_EQ(test.ui.ShownSoFar().size(), 1u);

    test.clock.Advance(1s);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(CodeOf([&] { bus.WriteReg(0x88, 0x1F, 0x00, true); }), CI2CBus::kSclStuck);
    EXPECT_EQ(test.ui.ShownSoFar().size(), 2u);
}

TEST_F(BusTest, WithoutPortAccessTheClockReadsStuck)
{
    bus.SetNoHardware(true);
    test.clock.SetAutoStep(1ms);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_THROW(bus.WriteReg(0x88, 0x1F, 0x00, true), CUserException);
    EXPECT_EQ(board.PortTrace(), ""); // nothing reached the port
}

TEST_F(BusTest, PulseControlLineReachesThePortEvenWithoutPortAccess)
{
    bus.SetNoHardware(true);
    bus.PulseControlLine(0);
    bus.PulseControlLine(1);
    bus.PulseControlLine(2);
    bus.PulseControlLine(3);
    EXPECT_EQ(board.PortTrace(), "W37A=09 W37A=08 W37A=0A W37A=08 W37A=0C W37A=08 W37A=08");
}

TEST_F(BusTest, PhaseDelaysAreReplaced)
{
    EXPECT_EQ(bus.GetLowDelay(), 0u);
    EXPECT_EQ(bus.GetHighDelay(), 0u);
    bus.SetLowDelay(5);
    bus.SetHighDelay(7);
    EXPECT_EQ(bus.GetLowDelay(), 5u);
    EXPECT_EQ(bus.GetHighDelay(), 7u);
    EXPECT_DOUBLE_EQ(bus.GetLowLoopsPerUs(), kTestLoopsPerUs);
    EXPECT_DOUBLE_EQ(bus.GetHighLoopsPerUs(), kTestLoopsPerUs);
    AddChip(0x88);
    bus.WriteReg(0x88, 0x01, 0x02, true); // still a whole transaction with real waits
    EXPECT_EQ(Events(), "S 88a 01a 02a P");
}

TEST(BusConstruction, StartsWithPortAccessOffAndChecksOn)
{
    CTestContext test;
    CI2CBus bus(kTestLoopsPerUs);
    EXPECT_TRUE(bus.GetNoHardware());
    EXPECT_TRUE(bus.GetCheckAck());
    EXPECT_TRUE(bus.GetReportErrors());
    EXPECT_EQ(bus.GetLastError(), 0);
    EXPECT_EQ(bus.GetWriteChannelMask(), 1u);
    EXPECT_EQ(bus.GetReadChannelMask(), 1u);
    EXPECT_EQ(bus.GetPoller(), nullptr);
}
