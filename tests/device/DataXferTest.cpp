// Block register transfers on the simulated module: which runs each
// operation takes, one block per stretch, dirty-only writes and whole
// groups, failures reported once, and the indirect bank through the
// device's own indirect access.
#include "device/DeviceFixture.h"
#include "common/LongTask.h"
#include "device/RegDB.h"
#include "i2c/I2CReportRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr BYTE kDev = 0x88;

// Runs (0x00, 4, read/write), (0x04, 2, read-only), (0x08, 8, read/write),
// (0x10, 2, write-only).
void MixedMap(CTestDevice& d)
{
    d.Define(0x00, 0x03, 3);
    d.Define(0x04, 0x05, 2);
    d.Define(0x08, 0x0F, 3);
    d.Define(0x10, 0x11, 1);
}

class DataXferTest : public BusTest {
protected:
    DataXferTest()
    {
        chip = AddChip(kDev);
        for (int r = 0; r < 0x20; ++r)
            chip->SetRegister(static_cast<BYTE>(r), static_cast<BYTE>(0xA0 + r));
    }
    CDataXfer& Direct() { return *device->GetDataXfer(); }

    std::shared_ptr<CSimRegisterChip> chip;
    std::unique_ptr<CTestDevice> device = BuildDevice<CTestDevice>(kFamilyVidEnc, kDev, MixedMap);
};

TEST_F(DataXferTest, EveryOperationTakesItsRunsOneBlockEach)
{
    const std::string rd00 = "S 88a 00a P S 89a A0a A1a A2a A3n P";
    const std::string rd04 = "S 88a 04a P S 89a A4a A5n P";
    const std::string rd08 = "S 88a 08a P S 89a A8a A9a AAa ABa ACa ADa AEa AFn P";
    const std::string wr00 = "S 88a 00a 00a 01a 02a 03a P";
    const std::string wr08 = "S 88a 08a 08a 09a 0Aa 0Ba 0Ca 0Da 0Ea 0Fa P";
    const std::string wr10 = "S 88a 10a 10a 11a P";
    const struct {
        DWORD op;
        bool read;
        std::string events;
    } cases[] = {
        {CDataXfer::kOpReadable, true, rd00 + " " + rd04 + " " + rd08},
        {CDataXfer::kOpReadOnly, true, rd04},
        {CDataXfer::kOpReadWrite, true, rd00 + " " + rd08},
        {CDataXfer::kOpWritable, false, wr00 + " " + wr08 + " " + wr10},
        {CDataXfer::kOpReadWrite, false, wr00 + " " + wr08},
        {CDataXfer::kOpWriteOnly, false, wr10},
        {77, false, wr10}, // any other code takes the write-only runs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << (c.read ? " read" : " write"));
        // Shadow byte r holds r, so a write shows which registers went.
        for (DWORD r = 0; r < 0x20; ++r)
            Direct().SetRegister(r, static_cast<BYTE>(r), CHWRegs::kSetDirty);
        Events();
        const int result = c.read ? Direct().ReadRegisters(kBankDirect, c.op, 0, false)
                                  : Direct().WriteRegisters(kBankDirect, c.op, 0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Events(), c.events);
    }
}

TEST_F(DataXferTest, ReadBytesLandInTheShadowAndLeaveTheDirtyFlags)
{
    Direct().SetRegisterDirty(0x09, 1);
    EXPECT_EQ(Direct().ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, false), 0);
    for (DWORD r : {0x00u, 0x03u, 0x05u, 0x0Fu})
        EXPECT_EQ(Direct().GetRegister(r), 0xA0 + r) << r;
    EXPECT_EQ(Direct().GetRegister(0x10), 0x00); // write-only: not read
    EXPECT_TRUE(Direct().IsRegisterDirty(0x09));
    EXPECT_FALSE(Direct().IsRegisterDirty(0x00));

    // The repeated-start flag reaches the bus.
    Events();
    EXPECT_EQ(Direct().ReadRegisters(kBankDirect, CDataXfer::kOpReadOnly, 0, true), 0);
    EXPECT_EQ(Events(), "S 88a 04a Sr 89a A4a A5n P");

    // The buffer form copies the whole bank.
    std::vector<BYTE> out(256, 0xEE);
    Direct().ReadRegsToBuffer(kBankDirect, out.data(), CDataXfer::kOpReadWrite, false);
    EXPECT_EQ(out[0x08], 0xA8);
    EXPECT_EQ(out[0x04], 0xA4);
    EXPECT_EQ(out[0xFF], 0x00);
}

TEST_F(DataXferTest, AWriteSendsOnlyDirtyWritableRegistersAndCleansThem)
{
    Direct().SetRegister(0x02, 0x12, CHWRegs::kSetDirty);
    Direct().SetRegister(0x03, 0x13, CHWRegs::kSetDirty);
    Direct().SetRegister(0x0A, 0x1A, CHWRegs::kSetDirty);
    Direct().SetRegister(0x05, 0x15, CHWRegs::kSetDirty); // read-only: never written
    Events();
    EXPECT_EQ(Direct().WriteRegisters(kBankDirect, CDataXfer::kOpWritable, 1), 0);
    EXPECT_EQ(Events(), "S 88a 02a 12a 13a P S 88a 0Aa 1Aa P");
    for (DWORD r = 0; r < 256; ++r)
        ASSERT_FALSE(Direct().IsRegisterDirty(r)) << r;
    EXPECT_EQ(Direct().WriteRegisters(kBankDirect, CDataXfer::kOpWritable, 1), 0);
    EXPECT_EQ(Events(), "");
}

TEST_F(DataXferTest, WithoutMultiByteOptionEveryRegisterIsATransactionOfItsOwn)
{
    device->multiByte = false;
    for (DWORD r = 0; r < 4; ++r)
        Direct().SetRegister(r, static_cast<BYTE>(0x50 + r), CHWRegs::kSetDirty);
    Events();
    EXPECT_EQ(Direct().WriteRegisters(kBankDirect, CDataXfer::kOpReadWrite, 1), 0);
    EXPECT_EQ(Events(), "S 88a 00a 50a P S 88a 01a 51a P S 88a 02a 52a P S 88a 03a 53a P");
    EXPECT_EQ(Direct().ReadRegisters(kBankDirect, CDataXfer::kOpReadOnly, 0, false), 0);
    EXPECT_EQ(Events(), "S 88a 04a P S 89a A4n P S 88a 05a P S 89a A5n P");
}

// Byte by byte, each register is a transaction of its own: the report names
// the one whose transaction failed, whatever byte of it the chip refused.
TEST_F(DataXferTest, AByteByByteWriteReportsTheRegisterWhoseTransactionFailed)
{
    const struct {
        SimMessageFault fault;
        const char* events;
        const char* report;
    } cases[] = {
        {SimMessageFault::NackData, "S 88a 00a 30a P S 88a 01a 31a P S 88a 02a 32n P",
         "Write, Dev=0x88, Addr=0x02, Data=0x32 - NO ACKN: WR-DATA"},
        {SimMessageFault::NackAddress, "S 88a 00a 30a P S 88a 01a 31a P S 88n P",
         "Write, Dev=0x88, Addr=0x02, Data=0x32 - NO ACKN: WR-DEV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        device = BuildDevice<CTestDevice>(kFamilyVidEnc, kDev, MixedMap);
        device->multiByte = false;
        for (DWORD r = 0; r < 4; ++r)
            Direct().SetRegister(r, static_cast<BYTE>(0x30 + r), CHWRegs::kSetDirty);
        Events();
        board.Faults().FaultAtMessage(2, c.fault);
        test.ui.AnswerErrorReport(kReportContinue);
        EXPECT_LT(Direct().WriteRegisters(kBankDirect, CDataXfer::kOpReadWrite, 1), 0);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(test.ui.TextsSoFar().back(), c.report);
    }
}

// One failure, one report: the walk ends at the failed transfer. What it
// did not read or write is not known, and a failed read leaves the shadow's
// bytes as they were.
TEST_F(DataXferTest, ANackMidRunIsReportedOnceReturnsItsCodeAndTheWalkStops)
{
    for (DWORD r = 0; r < 0x10; ++r)
        Direct().SetRegister(r, static_cast<BYTE>(0x30 + r), CHWRegs::kSetDirty);
    board.Faults().NackAt(kDev, SimPhase::Data, 2, 1); // the third data byte of the first block
    test.ui.AnswerErrorReport(kReportContinue);
    Events();
    EXPECT_EQ(Direct().WriteRegisters(kBankDirect, CDataXfer::kOpReadWrite, 1), CI2CBus::kWrData);
    EXPECT_EQ(Events(), "S 88a 00a 30a 31a 32n P");
    EXPECT_EQ(test.ui.TextsSoFar(),
              std::vector<std::string>{"Write, Dev=0x88, Addr=0x02, Data=0x32 - NO ACKN: WR-DATA"})
        << "the report names the register whose byte was refused";
    EXPECT_FALSE(Direct().IsRegisterKnown(0x00)); // the chip may have taken part of it
    EXPECT_TRUE(Direct().IsRegisterKnown(0x08));

    // A read whose second phase finds no slave: the block is not known, and
    // the read goes on with the next one.
    board.Faults().NackAt(kDev, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(Direct().ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, false), CI2CBus::kRd2Dev);
    EXPECT_EQ(Events(), "S 88a 00a P S 89n P S 88a 04a P S 89a A4a A5n P S 88a 08a P S 89a A8a A9a AAa ABa ACa ADa "
                        "AEa AFn P");
    EXPECT_EQ(test.ui.TextsSoFar().size(), 2u);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Read,  Dev=0x88, Addr=0x00, Data=??\t - NO ACKN: RD2-DEV");
    EXPECT_FALSE(Direct().IsRegisterKnown(0x00));
    EXPECT_EQ(Direct().GetRegister(0x00), 0x30);
    EXPECT_TRUE(Direct().IsRegisterKnown(0x04) && Direct().IsRegisterKnown(0x08));

    // Nothing unknown is written: the write sends nothing at all.
    Direct().SetRegisterDirty(0x08, 1);
    Direct().SetRegisterDirty(0x00, 1);
    EXPECT_EQ(Direct().WriteRegisters(kBankDirect, CDataXfer::kOpReadWrite, 1), CDataXfer::kUnknownBytes);
    EXPECT_EQ(Events(), "");

    // A read again of what is unknown among the wanted registers, stretch by
    // stretch; then they are known.
    CHWRegs::RegisterMarks wanted;
    wanted.set(0x01).set(0x02).set(0x05).set(0x10);
    CHWRegs::RegisterMarks unreadable;
    EXPECT_EQ(Direct().ReadUnknown(wanted, false, &unreadable), 0);
    // (0x01 holds what the refused block left there.)
    EXPECT_EQ(Events(), "S 88a 01a P S 89a 31a A2n P");
    EXPECT_TRUE(Direct().IsRegisterKnown(0x01) && Direct().IsRegisterKnown(0x05));
    EXPECT_EQ(Direct().GetRegister(0x02), 0xA2);
    // 0x10 is write-only: no read brings it.
    EXPECT_EQ(unreadable.count(), 1u);
    EXPECT_TRUE(unreadable[0x10]);
}

// A register that never answers costs only itself: the read goes on with
// the next register (each a transaction of its own without the multi-byte
// option, and always in the indirect bank), or with the next stretch of a
// multi-byte device; the run's one report stands for the read. A clock held
// past its time-out ends the read: nothing more goes onto the bus, and what
// it did not read is not known.
TEST_F(DataXferTest, AReadGoesOnPastARefusedRegisterAndEndsAtAHeldClock)
{
    std::map<BYTE, BYTE> space{{0x45, 0x11}, {0x46, 0x22}, {0x47, 0x33}};
    AddIndirectSpace(*chip, space);
    auto dev = BuildDevice<CTestDevice>(kFamilyVidEnc, kDev, MixedMap,
                                        [](CTestDevice& d) { d.Define(5, 7, 3, kBankIndirect); });
    const auto single = [](BYTE sub, BYTE value) {
        char text[48];
        std::snprintf(text, sizeof text, "S 88a %02Xa P S 89a %02Xn P", sub, value);
        return std::string(text);
    };
    const auto indirect = [](BYTE port, BYTE value) {
        char text[64];
        std::snprintf(text, sizeof text, "S 88a 21a %02Xa P S 88a 22a P S 89a %02Xn P", port, value);
        return std::string(text);
    };
    const auto singles = [&](std::initializer_list<BYTE> subs) {
        std::string text;
        for (BYTE sub : subs)
            text += (text.empty() ? "" : " ") + single(sub, static_cast<BYTE>(0xA0 + sub));
        return text;
    };
    const struct {
        const char* name;
        DWORD bank;
        bool multiByte;
        std::function<void()> fault;
        int result;
        std::string events;
        std::vector<DWORD> unknown;
    } cases[] = {
        {"a register refused", kBankDirect, false, [&] { board.Faults().NackSubAddress(kDev, 0x05); },
         CI2CBus::kRd1Sub,
         singles({0x00, 0x01, 0x02, 0x03, 0x04}) + " S 88a 05n P " + singles({0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}),
         {0x05}},
        {"two refused, each at its read address", kBankDirect, false,
         [&] { board.Faults().NackAt(kDev, SimPhase::AddressRead, 0, 2); }, CI2CBus::kRd2Dev,
         "S 88a 00a P S 89n P S 88a 01a P S 89n P " + singles({0x02, 0x03, 0x04, 0x05, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                                                                0x0D, 0x0E, 0x0F}),
         {0x00, 0x01}},
        {"a multi-byte stretch refused", kBankDirect, true, [&] { board.Faults().NackSubAddress(kDev, 0x04); },
         CI2CBus::kRd1Sub,
         "S 88a 00a P S 89a A0a A1a A2a A3n P S 88a 04n P S 88a 08a P S 89a A8a A9a AAa ABa ACa ADa AEa AFn P",
         {0x04, 0x05}},
        {"an indirect register refused", kBankIndirect, true, [&] { board.Faults().NackAt(kDev, SimPhase::Data, 0, 1); },
         -1, "S 88a 21a 45n P " + indirect(0x46, 0x22) + " " + indirect(0x47, 0x33), {5}},
        {"the clock held", kBankDirect, false,
         [&] {
             board.SetAccessCost(std::chrono::milliseconds(1));
             // The third message: the read phase of register 0x01.
             board.Faults().FaultAtMessage(3, SimMessageFault::HoldClock, 0,
                                           CI2CBus::kClockStretchTimeout + std::chrono::milliseconds(500));
         },
         CI2CBus::kSclStuck, single(0x00, 0xA0) + " S 88a 01a P S 89a A1",
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dev->multiByte = c.multiByte;
        CDataXfer& bank = c.bank == kBankDirect ? *dev->GetDataXfer() : *dev->GetIndDataXfer();
        for (DWORD reg = 0; reg < bank.GetRegisterCount(); ++reg)
            bank.SetRegisterKnown(reg, true);
        Events();
        c.fault();
        test.ui.AnswerErrorReport(kReportContinue);
        const size_t told = test.ui.TextsSoFar().size();
        {
            const CI2CReportRun reports{CI2CReportRun::Gesture{}};
            EXPECT_EQ(bank.ReadRegisters(c.bank, CDataXfer::kOpReadable, 0, false), c.result);
        }
        const std::string events = Events();
        EXPECT_EQ(events.substr(0, c.events.size()), c.events);
        EXPECT_EQ(events.find(" S ", c.events.size()), std::string::npos) << events;
        EXPECT_EQ(test.ui.TextsSoFar().size(), told + 1);
        std::vector<DWORD> unknown;
        for (DWORD reg = 0; reg < bank.GetRegisterCount(); ++reg)
            if (bank.IsRegisterAccessible(reg, kRegReadable) && !bank.IsRegisterKnown(reg))
                unknown.push_back(reg);
        EXPECT_EQ(unknown, c.unknown);
        board.Faults().Clear();
        board.SetAccessCost(std::chrono::nanoseconds(0));
    }
}

// The user's Stop of the running long task ends a read between two
// registers, never inside one: what it did not read is not known, nothing
// is reported, and the result says the read was stopped.
TEST_F(DataXferTest, AStopEndsAReadBetweenTwoRegisters)
{
    class CStopAfter : public ILongTaskProgress {
    public:
        explicit CStopAfter(int pulses) : m_left(pulses) {}
        void Pulse() override { m_stop = m_stop || --m_left < 0; }
        bool StopAsked() const override { return m_stop; }
        bool PassDone(int, bool) override { return !m_stop; }

    private:
        int m_left;
        bool m_stop = false;
    };
    std::map<BYTE, BYTE> space{{0x45, 0x11}, {0x46, 0x22}, {0x47, 0x33}};
    AddIndirectSpace(*chip, space);
    auto dev = BuildDevice<CTestDevice>(kFamilyVidEnc, kDev, MixedMap,
                                        [](CTestDevice& d) { d.Define(5, 7, 3, kBankIndirect); });
    dev->multiByte = false;
    const struct {
        DWORD bank;
        std::string events;
        std::vector<DWORD> known;
    } cases[] = {
        {kBankDirect, "S 88a 00a P S 89a A0n P S 88a 01a P S 89a A1n P", {0x00, 0x01}},
        {kBankIndirect, "S 88a 21a 45a P S 88a 22a P S 89a 11n P S 88a 21a 46a P S 88a 22a P S 89a 22n P", {5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        CDataXfer& bank = c.bank == kBankDirect ? *dev->GetDataXfer() : *dev->GetIndDataXfer();
        for (DWORD reg = 0; reg < bank.GetRegisterCount(); ++reg)
            bank.SetRegisterKnown(reg, true); // known from an earlier read
        Events();
        CStopAfter stop(2);
        {
            const CLongTaskScope running(&stop);
            EXPECT_EQ(bank.ReadRegisters(c.bank, CDataXfer::kOpReadable, 0, false), CDataXfer::kStopped);
        }
        EXPECT_EQ(Events(), c.events);
        std::vector<DWORD> known;
        for (DWORD reg = 0; reg < bank.GetRegisterCount(); ++reg)
            if (bank.IsRegisterAccessible(reg, kRegReadable) && bank.IsRegisterKnown(reg))
                known.push_back(reg);
        EXPECT_EQ(known, c.known);
    }
    EXPECT_TRUE(test.ui.TextsSoFar().empty());
}

// Saving settings must know when a bank holds bytes the chip never sent: a
// failed block of the direct bank, or an indirect register whose read the
// device's own access reported. The read marks tell which registers came.
TEST_F(DataXferTest, TheBufferReadTellsWhetherEveryRegisterCameFromTheChip)
{
    std::map<BYTE, BYTE> space{{0x45, 0x11}, {0x46, 0x22}};
    AddIndirectSpace(*chip, space);
    auto dev = BuildDevice<CTestDevice>(kFamilyVidEnc, kDev, MixedMap,
                                        [](CTestDevice& d) { d.Define(5, 6, 3, kBankIndirect); });
    const std::string direct08 = " S 88a 08a P S 89a A8a A9a AAa ABa ACa ADa AEa AFn P";
    const std::string indirect46 = " S 88a 21a 46a P S 88a 22a P S 89a 22n P";
    const struct {
        const char* name;
        DWORD bank;
        bool nack;
        bool whole;
        std::string events;
        std::vector<DWORD> marked;
    } cases[] = {
        {"direct", kBankDirect, false, true, "S 88a 00a P S 89a A0a A1a A2a A3n P" + direct08,
         {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"direct, one block fails", kBankDirect, true, false, "S 88a 00a P S 89n P" + direct08,
         {8, 9, 10, 11, 12, 13, 14, 15}},
        {"indirect", kBankIndirect, false, true, "S 88a 21a 45a P S 88a 22a P S 89a 11n P" + indirect46, {5, 6}},
        {"indirect, one register fails", kBankIndirect, true, false,
         "S 88a 21a 45a P S 88a 22a P S 89n P" + indirect46, {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDataXfer& xfer = c.bank == kBankDirect ? *dev->GetDataXfer() : *dev->GetIndDataXfer();
        if (c.nack) {
            board.Faults().NackAt(kDev, SimPhase::AddressRead, 0, 1);
            test.ui.AnswerErrorReport(kReportContinue);
        }
        Events();
        std::vector<BYTE> out(1024);
        CDataXfer::ReadMarks read;
        EXPECT_EQ(xfer.ReadRegsToBuffer(c.bank, out.data(), CDataXfer::kOpReadWrite, false, &read), c.whole);
        EXPECT_EQ(Events(), c.events);
        std::vector<DWORD> marked;
        for (DWORD reg = 0; reg < read.size(); ++reg)
            if (read[reg])
                marked.push_back(reg);
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(out[c.bank == kBankDirect ? 0x08 : 6], c.bank == kBankDirect ? 0xA8 : 0x22);
    }
}

TEST_F(DataXferTest, WithReportsOffAFailureStillReturnsItsCode)
{
    bus.SetReportErrors(false);
    board.Faults().NackAt(kDev, SimPhase::AddressWrite, 0, 1);
    Direct().SetRegister(0x00, 0x01, CHWRegs::kSetDirty);
    EXPECT_EQ(Direct().WriteRegisters(kBankDirect, CDataXfer::kOpWritable, 1), CI2CBus::kWrDev);
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
}

TEST_F(DataXferTest, BlocksGoToAnotherAddressWhenAsked)
{
    auto other = AddChip(0x40);
    const BYTE data[] = {0x01, 0x02};
    EXPECT_EQ(Direct().WriteBlock(0x30, 2, data, 0x40), 0);
    EXPECT_EQ(Events(), "S 40a 30a 01a 02a P");
    EXPECT_EQ(other->GetRegister(0x31), 0x02);
    EXPECT_EQ(test.ui.WaitCursorDepth(), 0);
}

// The apply cycle of a page: fields fold into registers, groups become
// whole, and only what changed goes over the bus.
TEST_F(DataXferTest, AChangedFieldWritesItsWholeGroupAndNothingElse)
{
    auto dev = BuildDevice<CTestDevice>(kFamilyVidDec, kDev, [](CTestDevice& d) {
        d.Define(0x20, 0x2F, 3);
        d.Define(0x30, 0x33, 3, kBankDirect, 0xFF, 5); // one group
        d.Define(0x34, 0x3F, 3);
    });
    CRegDB db;
    db.SetField(1, 1, 0, 4, 0x31, 4, "IN_GROUP");
    db.SetField(1, 2, 0, 8, 0x24, 0, "ALONE");
    db.SetEndMarker();
    CDataXfer& regs = *dev->GetDataXfer();
    regs.SetFieldMap(db.GetFieldTable());

    // Read, spread into the fields, start clean: what a page does first.
    EXPECT_EQ(regs.ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, false), 0);
    regs.MarkAllDirty();
    regs.RegistersToFields();
    regs.ClearFieldDirtyFlags();
    Events();

    auto apply = [&] {
        regs.FieldsToRegisters();
        regs.MarkRegisterGroupsDirty();
        EXPECT_EQ(regs.WriteRegisters(kBankDirect, CDataXfer::kOpWritable, 1), 0);
        return Events();
    };
    regs.SetField(1, 0); // the value it already has
    regs.SetField(2, 0);
    EXPECT_EQ(apply(), "");

    regs.SetField(1, 0xA);
    EXPECT_EQ(apply(), "S 88a 30a 00a A0a 00a 00a P");
    regs.SetField(2, 0x77);
    EXPECT_EQ(apply(), "S 88a 24a 77a P");
    EXPECT_EQ(chip->GetRegister(0x31), 0xA0);
}

TEST_F(DataXferTest, TheIndirectBankGoesThroughTheDevicesIndirectAccess)
{
    std::map<BYTE, BYTE> space{{0x45, 0x11}, {0x46, 0x22}, {0x47, 0x33}};
    AddIndirectSpace(*chip, space);
    const struct {
        DWORD family;
        bool wide;
        DWORD extra;
    } cases[] = {
        {kFamilyVidDec, false, 0x0C}, // a decoder without wide addresses hands on the extra byte
        {kFamilyVidDec, true, 0xFFFFFFFF},
        {kFamilyVidEnc, false, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        auto dev = BuildDevice<CTestDevice>(c.family, kDev, MixedMap, [](CTestDevice& d) {
            d.Define(5, 7, 3, kBankIndirect);
            d.Record(5, kBankIndirect).SetExtra(0x1234560C);
            d.Record(6, kBankIndirect).SetExtra(0x1234560C);
            d.Record(7, kBankIndirect).SetExtra(0x1234560C);
        });
        dev->wideIndirect = c.wide;
        CDataXfer& ind = *dev->GetIndDataXfer();
        Events();
        EXPECT_EQ(ind.ReadRegisters(kBankIndirect, CDataXfer::kOpReadable, 0, false), 0);
        EXPECT_EQ(Events(), "S 88a 21a 45a P S 88a 22a P S 89a 11n P "
                            "S 88a 21a 46a P S 88a 22a P S 89a 22n P "
                            "S 88a 21a 47a P S 88a 22a P S 89a 33n P");
        EXPECT_EQ(ind.GetRegister(5), 0x11);
        EXPECT_EQ(ind.GetRegister(7), 0x33);
        EXPECT_EQ(dev->indirectCalls,
                  (std::vector<CTestDevice::IndirectCall>{
                      {false, 0x45, c.extra}, {false, 0x46, c.extra}, {false, 0x47, c.extra}}));

        // Only the dirty register is written.
        ind.SetRegister(6, 0x99, CHWRegs::kSetDirty);
        EXPECT_EQ(ind.WriteRegisters(kBankIndirect, CDataXfer::kOpWritable, 1), 0);
        EXPECT_EQ(Events(), "S 88a 21a 46a P S 88a 22a 99a P");
        EXPECT_EQ(space[0x46], 0x99);
        EXPECT_FALSE(ind.IsRegisterDirty(6));
        space[0x46] = 0x22;
    }
}

TEST_F(DataXferTest, CountsAndListsCoverEveryRunOrTheTestRegisters)
{
    auto dev = BuildDevice<CTestDevice>(kFamilyVidEnc, kDev, [](CTestDevice& d) {
        MixedMap(d);
        d.Define(0x02, 0x03, 0x83);
        d.Define(0x09, 0x09, 0x83);
        d.Define(0x11, 0x11, 0x81);
    });
    CDataXfer& xfer = *dev->GetDataXfer();
    EXPECT_EQ(xfer.CountRegs(CDataXfer::kOpReadable, 0, 0), 14u);
    EXPECT_EQ(xfer.CountRegs(CDataXfer::kOpWritable, 0, 0), 14u);
    EXPECT_EQ(xfer.CountRegs(CDataXfer::kOpReadOnly, 2, 0), 16u); // mode 2: every run
    EXPECT_EQ(xfer.CountRegs(0, 2, 1), 4u);
    EXPECT_EQ(dev->CountXferRegs(0, 2, 1), 4u);
    std::vector<DWORD> listed(4);
    dev->ListXferRegs(0, 1, listed.data());
    EXPECT_EQ(listed, (std::vector<DWORD>{0x02, 0x03, 0x09, 0x11}));

    // MarkAllDirty marks every register of every run and nothing beside them.
    xfer.MarkAllDirty();
    for (DWORD r = 0; r < 256; ++r)
        ASSERT_EQ(xfer.IsRegisterDirty(r), r < 0x06 || (r >= 0x08 && r < 0x12)) << r;
}

// The continuous I2C test hears of every register of a pass.
TEST_F(DataXferTest, TestPassesRecordEachRegistersResult)
{
    auto dev = BuildDevice<CTestDevice>(kFamilyVidEnc, kDev, [](CTestDevice& d) {
        d.Define(0x00, 0x03, 0x83);
        d.Define(0x04, 0x05, 0x03);
    });
    CDataXfer& xfer = *dev->GetDataXfer();
    for (DWORD r = 0; r < 6; ++r)
        xfer.SetRegister(r, static_cast<BYTE>(0x60 + r), CHWRegs::kSetQuiet);
    struct Entry {
        BYTE sub;
        bool read;
        DWORD code;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> seen;
    auto record = [&](BYTE sub, bool isRead, const DWORD* code) { seen.push_back({sub, isRead, *code}); };
    const DWORD wrData = static_cast<DWORD>(CI2CBus::kWrData);

    // One counted block; the third byte is refused.
    board.Faults().NackAt(kDev, SimPhase::Data, 2, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    Events();
    EXPECT_EQ(xfer.WriteRegisters(0, 1, record), CI2CBus::kWrData);
    EXPECT_EQ(Events(), "S 88a 00a 60a 61a 62n P");
    EXPECT_EQ(seen, (std::vector<Entry>{{0, false, 0}, {1, false, 0}, {2, false, wrData}, {3, false, 1}}));

    // Register by register without the option; the reads land in the shadow.
    dev->multiByte = false;
    seen.clear();
    board.Faults().NackAt(kDev, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(xfer.ReadRegisters(0, 1, false, record), CI2CBus::kRd2Dev);
    const DWORD rd2Dev = static_cast<DWORD>(CI2CBus::kRd2Dev);
    EXPECT_EQ(seen, (std::vector<Entry>{{0, true, rd2Dev}, {1, true, 0}, {2, true, 0}, {3, true, 0}}));
    EXPECT_EQ(xfer.GetRegister(0x01), 0x61);
    EXPECT_EQ(test.ui.TextsSoFar().size(), 2u);
}

TEST_F(DataXferTest, ACountedReadMarksItsFirstByteBeforeTheRead)
{
    BYTE buffer[2] = {0, 0};
    WORD read = 0;
    board.Faults().NackAt(kDev, SimPhase::AddressWrite, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(Direct().ReadBlockCounted(0x08, 2, buffer, &read, -1, false), CI2CBus::kRd1Dev);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(Direct().GetRegister(0x08), 0x5A);
    EXPECT_FALSE(Direct().IsRegisterDirty(0x08));
}

// A device that defines nothing moves nothing.
TEST_F(BusTest, ADeviceWithoutRegistersTransfersNothing)
{
    auto device = BuildDevice<CDevice>(0, kFamilyVidEnc, 1, 0x88, "EMPTY");
    EXPECT_EQ(device->GetDefinedCount(), 0u);
    EXPECT_EQ(device->GetRunCount(), 0u);
    CDataXfer& direct = *device->GetDataXfer();
    direct.SetAllRegistersDirty();
    EXPECT_EQ(direct.ReadRegisters(kBankDirect, CDataXfer::kOpReadable, 0, false), 0);
    EXPECT_EQ(direct.WriteRegisters(kBankDirect, CDataXfer::kOpWritable, 0), 0);
    EXPECT_EQ(device->GetIndDataXfer()->ReadRegisters(kBankIndirect, CDataXfer::kOpReadable, 0, false), 0);
    EXPECT_EQ(Events(), "");
}

} // namespace
