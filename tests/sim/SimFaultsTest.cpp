// Faults of the simulated module, seen through real bus transactions: each
// must show on the wire exactly where it was put and only as often as asked.
#include "support/BusFixture.h"

#include "platform/UserException.h"

#include <array>
#include <functional>
#include <vector>

using namespace std::chrono_literals;

namespace {
constexpr BYTE kChip = 0x88;
using Writes = std::vector<std::pair<BYTE, BYTE>>;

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

class FaultsTest : public BusTest {
protected:
    std::shared_ptr<CSimRegisterChip> chip = AddChip(kChip);
};

TEST_F(FaultsTest, ANackHappensAsOftenAsAskedThenTheByteIsAcknowledged)
{
    const BYTE data[] = {0x01, 0x02, 0x03};
    BYTE out[2] = {};
    struct Case {
        const char* name;
        SimPhase phase;
        int dataIndex;
        std::function<void()> transaction;
        const char* failed;
        const char* passed;
    };
    const std::vector<Case> cases = {
        {"write address", SimPhase::AddressWrite, 0, [&] { bus.WriteReg(kChip, 0x10, 0x01, true); }, "S 88n P",
         "S 88a 10a 01a P"},
        {"sub-address", SimPhase::SubAddress, 0, [&] { bus.WriteReg(kChip, 0x10, 0x01, true); }, "S 88a 10n P",
         "S 88a 10a 01a P"},
        {"first data byte", SimPhase::Data, 0, [&] { bus.WriteBlock(kChip, 0x10, data, 3, true, true, true); },
         "S 88a 10a 01n P", "S 88a 10a 01a 02a 03a P"},
        {"third data byte", SimPhase::Data, 2, [&] { bus.WriteBlock(kChip, 0x10, data, 3, true, true, true); },
         "S 88a 10a 01a 02a 03n P", "S 88a 10a 01a 02a 03a P"},
        {"read address", SimPhase::AddressRead, 0, [&] { bus.ReadBlock(kChip, 0x10, out, 2, true, true, true, true); },
         "S 88a 10a Sr 89n P", "S 88a 10a Sr 89a 5Aa 5Bn P"},
        // The read address of a message without sub-address is the message's
        // first byte, still the read-address phase.
        {"read address alone", SimPhase::AddressRead, 0,
         [&] { bus.ReadBlock(kChip, CI2CBus::kNoSubAddress, out, 2, true, true, true, true); }, "S 89n P",
         "S 89a 5Aa 5Bn P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.Faults().Clear();
        chip->SetRegister(0x10, 0x5A);
        chip->SetRegister(0x11, 0x5B);
        bus.WriteReg(kChip, CI2CBus::kNoSubAddress, 0x10, true); // the pointer, for the read without one
        Events();
        board.Faults().NackAt(kChip, c.phase, c.dataIndex, 2);
        for (int time = 0; time < 2; ++time) {
            EXPECT_THROW(c.transaction(), CUserException);
            EXPECT_EQ(Events(), c.failed);
        }
        c.transaction();
        EXPECT_EQ(Events(), c.passed);
    }
}

TEST_F(FaultsTest, ANackedByteNeverReachesTheChip)
{
    board.Faults().NackAt(kChip, SimPhase::Data, 1, 1);
    const BYTE data[] = {0x01, 0x02, 0x03};
    EXPECT_THROW(bus.WriteBlock(kChip, 0x20, data, 3, true, true, true), CUserException);
    EXPECT_EQ(Events(), "S 88a 20a 01a 02n P");
    EXPECT_EQ(chip->Writes(), (Writes{{0x20, 0x01}}));
    EXPECT_EQ(chip->GetRegister(0x21), 0x00);

    // A NACKed sub-address does not move the pointer either.
    bus.WriteReg(kChip, CI2CBus::kNoSubAddress, 0x40, true);
    board.Faults().NackAt(kChip, SimPhase::SubAddress, 0, 1);
    EXPECT_THROW(bus.WriteReg(kChip, 0x50, 0x00, true), CUserException);
    EXPECT_EQ(chip->Pointer(), 0x40);
}

TEST_F(FaultsTest, ANackBelongsToOneAddressAndLastsUntilCleared)
{
    AddChip(0x8A);
    board.Faults().NackAt(0x89, SimPhase::AddressWrite); // the read address names the same chip; forever
    for (int time = 0; time < 3; ++time)
        EXPECT_THROW(bus.WriteReg(kChip, 0x00, 0x00, true), CUserException);
    bus.WriteReg(0x8A, 0x00, 0x00, true);
    EXPECT_EQ(Events(), "S 88n P S 88n P S 88n P S 8Aa 00a 00a P");

    board.Faults().Clear();
    bus.WriteReg(kChip, 0x00, 0x00, true);
    EXPECT_EQ(Events(), "S 88a 00a 00a P");
}

// A NACK tied to one sub-address lets every other register through, reads
// and writes alike, and fails only the messages that name it.
TEST_F(FaultsTest, ANackOfOneSubAddressLeavesTheOthersAlone)
{
    chip->SetRegister(0x3F, 0x82);
    board.Faults().NackSubAddress(kChip, 0x3F, 1);
    BYTE value = 0;
    bus.ReadReg(kChip, 0x3A, &value, true, false);
    EXPECT_THROW(bus.ReadReg(kChip, 0x3F, &value, true, false), CUserException);
    bus.WriteReg(kChip, 0x3E, 0x01, true);
    bus.ReadReg(kChip, 0x3F, &value, true, false);
    EXPECT_EQ(value, 0x82);
    EXPECT_EQ(Events(), "S 88a 3Aa P S 89a 00n P S 88a 3Fn P S 88a 3Ea 01a P S 88a 3Fa P S 89a 82n P");
}

// A slave may hold SCL low after any byte for less than the master's 3000 ms
// time-out: the message then completes as if nothing happened, only later by
// the length of the stretch.
TEST_F(FaultsTest, AStretchShorterThanTheTimeOutOnlyDelaysTheMessage)
{
    board.SetAccessCost(1ms); // the stretch passes in a few thousand port accesses
    chip->SetRegister(0x10, 0x5A);
    chip->SetRegister(0x11, 0x5B);
    BYTE out[3] = {};
    const std::function<void()> write = [&] { bus.WriteReg(kChip, 0x10, 0x42, true); };
    const std::function<void()> read = [&] { bus.ReadBlock(kChip, 0x10, out, 3, true, true, true, false); };
    struct Case {
        const char* name;
        int byteIndex;
        const std::function<void()>& transaction;
        const char* events;
    };
    const Case cases[] = {
        {"after the address", 0, write, "S 88a 10a 42a P"},
        {"after the sub-address", 1, write, "S 88a 10a 42a P"},
        {"after the last byte, before STOP", 2, write, "S 88a 10a 42a P"},
        {"after a byte read", 2, read, "S 88a 10a P S 89a 42a 5Ba 00n P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = test.clock.Elapsed();
        c.transaction();
        EXPECT_EQ(Events(), c.events);
        const auto plain = test.clock.Elapsed() - before;

        constexpr auto kStretch = 2500ms;
        board.Faults().StretchAfterByte(c.byteIndex, kStretch);
        before = test.clock.Elapsed();
        c.transaction();
        EXPECT_EQ(Events(), c.events);
        const auto stretched = test.clock.Elapsed() - before;
        EXPECT_GE(stretched, plain + kStretch - 5ms);
        EXPECT_LE(stretched, plain + kStretch + 1ms);

        before = test.clock.Elapsed();
        c.transaction(); // used up
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(test.clock.Elapsed() - before, plain);
    }
    EXPECT_EQ(chip->GetRegister(0x10), 0x42);
}

TEST_F(FaultsTest, AStretchForOneAddressLeavesOthersAlone)
{
    board.SetAccessCost(1ms);
    AddChip(0x8A);
    const auto timed = [&](BYTE address) {
        const auto before = test.clock.Elapsed();
        bus.WriteReg(address, 0x00, 0x00, true);
        return test.clock.Elapsed() - before;
    };
    const auto plain = timed(kChip);
    board.Faults().StretchAfterByte(0, 1s, 1, 0x8B);
    EXPECT_EQ(timed(kChip), plain);
    EXPECT_GE(timed(0x8A), plain + 1s - 5ms);
    EXPECT_EQ(Events(), "S 88a 00a 00a P S 88a 00a 00a P S 8Aa 00a 00a P");
}

TEST_F(FaultsTest, SclStuckLowLeavesNoStartOnTheWire)
{
    board.Faults().sclStuckLow = true;
    EXPECT_FALSE(board.Scl());
    EXPECT_TRUE(board.Sda());
    EXPECT_EQ(board.Read(kLptStatus), 0x80);

    // The master finds the bus held before its START and gives up at once.
    EXPECT_EQ(CodeOf([&] { bus.WriteReg(kChip, 0x10, 0x00, true); }), CI2CBus::kBusBusy);
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(chip->Writes().empty());

    board.Faults().sclStuckLow = false;
    EXPECT_TRUE(board.Scl());
    bus.WriteReg(kChip, 0x10, 0x00, true);
    EXPECT_EQ(Events(), "S 88a 10a 00a P");
}

// A hold for a while: the line comes back by itself once the time is over.
TEST_F(FaultsTest, ALineHeldForAWhileIsReleasedWhenTheTimeIsOver)
{
    board.HoldSclLow(5us);
    board.HoldSdaLow(10us);
    EXPECT_EQ(board.Read(kLptStatus), 0x00);
    test.clock.Advance(5us);
    EXPECT_EQ(board.Read(kLptStatus), 0x08);
    test.clock.Advance(5us);
    EXPECT_EQ(board.Read(kLptStatus), 0x88);
    board.HoldSdaLow(1h);
    EXPECT_FALSE(board.Sda());
    board.HoldSdaLow(0ns); // let go now
    EXPECT_TRUE(board.Sda());
}

TEST_F(FaultsTest, SdaStuckLowShowsInTheStatusRegister)
{
    board.Faults().sdaStuckLow = true;
    EXPECT_FALSE(board.Sda());
    EXPECT_EQ(board.Read(kLptStatus), 0x08);
    board.Faults().sdaStuckLow = false;
    EXPECT_TRUE(board.Sda());
    EXPECT_EQ(board.Read(kLptStatus), 0x88);
    // With SCL high, the stuck line's fall and its release read as START and STOP.
    EXPECT_EQ(Events(), "S P");
}

TEST_F(FaultsTest, AnAbsentPortReadsFFAndIgnoresWrites)
{
    board.Write(kLptData, 0x12);
    board.Faults().portAbsent = true;
    for (const WORD port : {kLptData, kLptStatus, kLptControl})
        EXPECT_EQ(board.Read(port), 0xFF) << std::hex << port;
    board.Write(kLptData, 0x34);

    // No lines move, so the master sees the address unacknowledged.
    board.ClearTraces();
    EXPECT_THROW(bus.WriteReg(kChip, 0x10, 0x00, true), CUserException);
    EXPECT_EQ(bus.GetLastError(), CI2CBus::kWrDev);
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(chip->Writes().empty());

    board.Faults().portAbsent = false;
    EXPECT_EQ(board.Read(kLptData), 0x12);
}

TEST_F(FaultsTest, AFaultPlacedOnAMessageStrikesThatMessageOnlyAndOnce)
{
    const BYTE data[] = {0x01, 0x02, 0x03};
    BYTE out[2] = {};
    // Message 0 writes, message 1 sets the pointer, message 2 reads.
    const auto transactions = [&] {
        CodeOf([&] { bus.WriteBlock(kChip, 0x10, data, 3, true, true, true); });
        CodeOf([&] { bus.ReadBlock(kChip, 0x10, out, 2, true, true, true, true); });
    };
    struct Case {
        int message;
        SimMessageFault fault;
        int dataIndex;
        const char* events;
        int messagesAfter; // begun after the struck message
    };
    const Case cases[] = {
        {0, SimMessageFault::NackAddress, 0, "S 88n P S 88a 10a Sr 89a 5Aa 5Bn P", 2},
        {0, SimMessageFault::NackSubAddress, 0, "S 88a 10n P S 88a 10a Sr 89a 5Aa 5Bn P", 2},
        {0, SimMessageFault::NackData, 2, "S 88a 10a 01a 02a 03n P S 88a 10a Sr 89a 01a 02n P", 2},
        {1, SimMessageFault::NackSubAddress, 0, "S 88a 10a 01a 02a 03a P S 88a 10n P", 0},
        {2, SimMessageFault::NackAddress, 0, "S 88a 10a 01a 02a 03a P S 88a 10a Sr 89n P", 0},
        // A message without the byte the fault names goes through.
        {1, SimMessageFault::NackData, 0, "S 88a 10a 01a 02a 03a P S 88a 10a Sr 89a 01a 02n P", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        chip->SetRegister(0x10, 0x5A);
        chip->SetRegister(0x11, 0x5B);
        board.Faults().Clear();
        board.Faults().FaultAtMessage(c.message, c.fault, c.dataIndex);
        transactions();
        EXPECT_EQ(Events(), c.events);
        const bool struck = c.message != 1 || c.fault != SimMessageFault::NackData;
        EXPECT_EQ(board.Faults().MessageFaultStruck(), struck);
        EXPECT_EQ(board.MessagesAfterFault(), c.messagesAfter);
        transactions(); // used up
        EXPECT_EQ(Events(), "S 88a 10a 01a 02a 03a P S 88a 10a Sr 89a 01a 02n P");
        EXPECT_EQ(board.MessagesAfterFault(), struck ? c.messagesAfter + 3 : 0);
    }
}

TEST_F(FaultsTest, AClockHeldInAReadMessageHoldsItAfterTheFirstByteSent)
{
    BYTE out[2] = {};
    chip->SetRegister(0x10, 0x5A);
    chip->SetRegister(0x11, 0x5B);
    test.clock.Spend(10s); // a hold counts from when it starts, not from the clock's epoch
    board.SetAccessCost(1ms);
    board.Faults().FaultAtMessage(1, SimMessageFault::HoldClock, 0, 2500ms);
    const auto before = test.clock.Elapsed();
    bus.ReadBlock(kChip, 0x10, out, 2, true, true, true, true);
    EXPECT_GE(test.clock.Elapsed() - before, 2500ms);
    EXPECT_TRUE(board.Faults().MessageFaultStruck());
    EXPECT_EQ(Events(), "S 88a 10a Sr 89a 5Aa 5Bn P");
}
