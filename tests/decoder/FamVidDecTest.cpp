// The video decoder family: its field table, the indirect port with the
// unlock bracket, the standard and lock decoding, the VBI, interrupt and
// encoder operations, on the simulated module.
#include "decoder/FamVidDec.h"
#include "decoder/FamilyPortChip.h"
#include "decoder/DecoderTrace.h"
#include "device/DataXfer.h"
#include "device/DeviceFixture.h"
#include "device/RegDB.h"
#include "i2c/I2CReportRun.h"
#include "regedit/MySheet.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/TraceMessages.h"
#include "sim/SimFaults.h"
#include "support/FifoReads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The 8-bit write address. Reads use the next one up, so 88 and 89 in the traces below are the
// same chip.
constexpr BYTE kDec = 0x88;
// The two halves of the unlock word 0x5AA5. Written to internal address 0x2FF they open the
// indirect port; zeros there close it again.
constexpr BYTE kUnlockHigh = 0x5A;
constexpr BYTE kUnlockLow = 0xA5;

// A decoder of the family with the default sub-address table, every direct
// register read/write, and an unlock that writes the pair to the lock word.
class CTestDecoder : public CFamVidDec {
public:
    explicit CTestDecoder(DWORD chip = 1, DWORD sheetType = 1) : CFamVidDec(0, kFamilyVidDec, chip, kDec, "QMD4402PFP")
    {
        // The sheet type has to be known before SetUpDecoder builds the property sheet, which is
        // chosen by it.
        SetSheetType(sheetType);
    }
    void BuildRegMap() override
    {
        // Every direct register becomes readable and writable, so no test is held up by access
        // rights.
        for (DWORD r = 0; r < kDirectRegCount; ++r)
            Record(r).Init(r, "", "", kRegReadable | kRegWritable, 0xFF, -1, 0, 0xFFFFFFFF);
    }
    // Off by default; the VBI capture test turns it on to get its registers in single multi-byte
    // transactions.
    bool GetMultiByteXfer() override { return multiByte; }
    void SetIndirectUnlock(bool on) override
    {
        // Each call is noted even if its bus traffic is refused later, so tests can tell an
        // attempted relock from one that was never tried.
        unlocks.push_back(on);
        // Indirect data goes low byte first, so the low half of the word leads. Both bytes are
        // zero when locking.
        const BYTE pair[2] = {on ? kUnlockLow : BYTE{0}, on ? kUnlockHigh : BYTE{0}};
        // This comes back into WriteIndirectReg, which calls SetIndirectUnlock around its writes.
        // The recursion ends because a write to the lock word, 0x200 + 0xFF, gets no bracket of
        // its own.
        static_cast<void>(WriteIndirectReg(0xFF, 2, pair, GetI2CAddress(), 0x200, true, kBothBytes));
    }
    bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE, DWORD base, bool, DWORD) override
    {
        // Stands in for the real read: it notes the full address, fills the buffer with 0x85 and
        // sends nothing on the bus. The one test that uses it decodes that value as a status.
        indirectReads.push_back(base + offset);
        for (WORD i = 0; i < count; ++i)
            data[i] = 0x85;
        return true;
    }

    bool multiByte = false;
    std::vector<bool> unlocks;
    std::vector<DWORD> indirectReads;
};

// Takes a fresh device through its whole set-up and hands it back. The tests rely on the result of
// these steps: the data transfers, the loaded family table and the property sheet. Build every
// further decoder through here as well.
std::unique_ptr<CTestDecoder> SetUpDecoder(std::unique_ptr<CTestDecoder> device)
{
    device->CreateRegMapPage(nullptr, 0);
    device->CreateDataXfers();
    device->AttachRegDBs();
    device->LoadFamilyRegDB();
    device->SetupPropSheet(device->GetChipNumber());
    return device;
}

// The four writes of an unlock or relock: high byte to 0x21, low byte to 0x22, the low address
// 0xFF to 0x23, then the command to 0x24. Command 4 is a write to page 0x200, so the word lands at
// 0x2FF.
std::string UnlockEvents(bool on)
{
    return Join({Wr(kDec, 0x21, on ? kUnlockHigh : 0), Wr(kDec, 0x22, on ? kUnlockLow : 0), Wr(kDec, 0x23, 0xFF),
                 Wr(kDec, 0x24, 0x04)});
}

class FamVidDecTest : public BusTest {
protected:
    // Members are built in this order, and it matters: the port model is laid over the chip, and
    // the device comes last, when both are in place.
    std::shared_ptr<CSimRegisterChip> chip = AddChip(kDec);
    CFamilyPortChip port{chip, kUnlockHigh, kUnlockLow};
    std::unique_ptr<CTestDecoder> device = SetUpDecoder(std::make_unique<CTestDecoder>());
};

TEST_F(FamVidDecTest, FamilyTableHasItsRowsInLoadOrder)
{
    const CRegDB& db = *device->GetRegDB1();
    // Stops the test on a wrong count, because the rows below are addressed by fixed numbers.
    ASSERT_EQ(db.GetEntryCount(), 342u);
    std::set<DWORD> fields;
    DWORD readWrite = 0;
    DWORD readOnly = 0;
    for (DWORD row = 0; row < db.GetEntryCount(); ++row) {
        const DWORD* r = db.GetRow(row);
        // The set drops repeats. Fields 41 and 111 are split over two registers and take two rows
        // each, so 342 rows give 340 different fields.
        fields.insert(r[CRegDB::kColFadr]);
        (r[CRegDB::kColRdwr] == 1 ? readWrite : readOnly)++;
    }
    EXPECT_EQ(fields.size(), 340u);
    EXPECT_EQ(readWrite, 309u);
    EXPECT_EQ(readOnly, 33u);
    // Gaps in the numbering that must stay gaps: a row added for one of these numbers fails here.
    for (DWORD missing : {74u, 75u, 76u, 77u, 78u, 79u, 80u, 117u})
        EXPECT_EQ(fields.count(missing), 0u) << missing;
    EXPECT_EQ(*fields.rbegin(), 462u);
    // The row just past the last one carries the end marker, so asking for it is allowed.
    EXPECT_EQ(db.GetRow(db.GetEntryCount())[CRegDB::kColFadr], CRegDB::kEndMarker);

    // (row, RDWR, FADR, FPOS, WIDTH, RADR, RPOS)
    struct Row {
        // FPOS is where the bits go in the field, RPOS where they come from in the register. Field
        // 41 takes 8 bits from register 0x8A at position 0 and 2 more from 0x89 at position 8.
        DWORD row, rdwr, fadr, fpos, width, radr, rpos;
    };
    const Row expected[] = {
        {0, 1, 0, 0, 1, 0x00, 1},    {41, 0, 41, 0, 8, 0x8A, 0},  {42, 0, 41, 8, 2, 0x89, 0},
        {43, 1, 42, 0, 1, 0x26, 0},  {44, 1, 59, 0, 1, 0x1B, 2},  {47, 0, 43, 0, 1, 0x81, 0},
        {66, 0, 462, 0, 1, 0x88, 0}, {98, 1, 104, 0, 1, 0xBB, 1}, {99, 1, 103, 0, 1, 0xBB, 0},
        {100, 0, 119, 0, 1, 0xC6, 7}, {113, 1, 111, 0, 8, 0xCB, 0}, {114, 1, 111, 8, 2, 0xCC, 0},
        {116, 1, 112, 0, 1, 0xCF, 0}, {117, 1, 113, 0, 1, 0xFC, 7}, {121, 1, 118, 0, 4, 0xFC, 0},
        {122, 1, 127, 0, 1, 0xD0, 7}, {341, 1, 346, 0, 4, 0xFB, 0},
    };
    for (const Row& e : expected) {
        const DWORD* r = db.GetRow(e.row);
        // The first six columns of a row are compared in one go, in the order of the struct after
        // its row number.
        EXPECT_EQ((std::vector<DWORD>(r, r + 6)), (std::vector<DWORD>{e.rdwr, e.fadr, e.fpos, e.width, e.radr, e.rpos}))
            << "row " << e.row;
    }
}

TEST_F(FamVidDecTest, FieldsFoldOutOfTheirRegisters)
{
    // Sets the shadow registers by hand and converts them once. Registers with unrelated bits set
    // check that each field takes only its own: 0x5A in 0xFB leaves 0xA for the four bits of field
    // 346.
    CDataXfer& shadow = *device->GetDataXfer();
    shadow.SetRegister(0x89, 0xFE, CHWRegs::kSetDirty); // only bits 1-0 belong to field 41
    shadow.SetRegister(0x8A, 0x34, CHWRegs::kSetDirty);
    shadow.SetRegister(0xCC, 0x01, CHWRegs::kSetDirty);
    shadow.SetRegister(0xCB, 0x80, CHWRegs::kSetDirty);
    shadow.SetRegister(0xFB, 0x5A, CHWRegs::kSetDirty);
    shadow.SetRegister(0xD0, 0x8C, CHWRegs::kSetDirty);
    shadow.SetRegister(0xFC, 0x80, CHWRegs::kSetDirty);
    shadow.RegistersToFields();
    // The two low bits of 0xFE are 2, which gives 0x200, and 0x34 from the other register
    // completes 0x234.
    EXPECT_EQ(shadow.GetField(41), 0x234u);
    // Register 0xCC gives bit 8 and 0xCB the low byte: 0x100 + 0x80.
    EXPECT_EQ(shadow.GetField(111), 0x180u);
    EXPECT_EQ(shadow.GetField(346), 0xAu);
    EXPECT_EQ(shadow.GetField(131), 0xCu);
    EXPECT_EQ(shadow.GetField(127), 1u);
    // Fields 113 and 118 share register 0xFC. With 0x80 in it the top bit is 1 and the low four
    // bits are 0.
    EXPECT_EQ(shadow.GetField(113), 1u);
    EXPECT_EQ(shadow.GetField(118), 0u);
    CRegDB& db = *device->GetRegDB1();
    EXPECT_FALSE(db.FindField(74, 0));
    EXPECT_FALSE(db.FindField(117, 0));
    EXPECT_TRUE(db.FindField(462, 0));
    EXPECT_EQ(device->GetRegDB2()->GetRow(0)[CRegDB::kColRdwr], CRegDB::kBlank); // the family leaves #2 empty
}

TEST_F(FamVidDecTest, SubAddressTableStartsAtTheFamilyDefaults)
{
    EXPECT_EQ(device->GetStatus1Addr(), 0x81);
    EXPECT_EQ(device->GetStdStatusAddr(), 0x88);
    // The low byte of the line count sits at the higher address, so the pair is not in ascending
    // order.
    EXPECT_EQ(device->GetLineCountLsbAddr(), 0x8A);
    EXPECT_EQ(device->GetLineCountMsbAddr(), 0x89);
    EXPECT_EQ(device->GetChromaCtlAddr(), 0x1A);
    EXPECT_EQ(device->GetVbiFifoResetAddr(), 0xC9);
    EXPECT_EQ(device->GetVbiFifoCountAddr(), 0xC7);
    EXPECT_EQ(device->GetVbiFifoDataAddr(), 0xB0);
    EXPECT_EQ(device->GetOutputFormatAddr(), 0x0D);
    EXPECT_EQ(device->GetAgcInvertCount(), 0u);
    EXPECT_EQ(device->GetVbiFifoSize(), 512u);
}

TEST_F(FamVidDecTest, AccessCodesByPage)
{
    struct Case {
        DWORD page;
        BYTE read;
    };
    // Reading has an odd code per page and writing the next number up. Only the page counts: 0x2FF
    // has the same code as 0x200. Page 0x100 is left out because it has no code; a later test
    // covers its refusal.
    for (const Case c : {Case{0x000, 1}, Case{0x200, 3}, Case{0x2FF, 3}, Case{0x300, 5}, Case{0x400, 7}}) {
        EXPECT_EQ(CFamVidDec::GetIndirectAccessCode(c.page, false), c.read) << std::hex << c.page;
        EXPECT_EQ(CFamVidDec::GetIndirectAccessCode(c.page, true), c.read + 1) << std::hex << c.page;
    }
    BYTE low = 0;
    // The page is returned and the low byte goes out through the pointer: 0x2345 becomes 0x2300
    // and 0x45.
    EXPECT_EQ(CFamVidDec::SplitIndirectAddress(0x2345, &low), 0x2300u);
    EXPECT_EQ(low, 0x45);
}

TEST_F(FamVidDecTest, WordWritesAreBracketedByUnlockExceptAtTheLockWord)
{
    // Low byte first, so this is the word 0x1234.
    const BYTE word[2] = {0x34, 0x12};
    // 0x2FE is the neighbour of the lock word: one address lower, and the bracket must be there.
    EXPECT_TRUE(device->WriteIndirectReg(0xFE, 2, word, kDec, 0x200, false, CFamVidDec::kBothBytes));
    // On the bus the high byte goes first, then the low byte, the address and last the command,
    // which carries out the write. Events() hands out what was recorded since its last call, so
    // each check sees only its own traffic.
    EXPECT_EQ(Events(), Join({UnlockEvents(true), Wr(kDec, 0x21, 0x12), Wr(kDec, 0x22, 0x34), Wr(kDec, 0x23, 0xFE),
                              Wr(kDec, 0x24, 0x04), UnlockEvents(false)}));
    EXPECT_EQ(port.memory[0x2FE], 0x1234);
    EXPECT_TRUE(port.Locked());
    EXPECT_EQ(device->unlocks, (std::vector<bool>{true, false}));

    // Page 0x300 (the base takes the page, the address its low byte).
    EXPECT_TRUE(device->WriteIndirectReg(0x00, 2, word, kDec, 0x300, false, CFamVidDec::kBothBytes));
    // Page 0x300 reads with code 5, so its write command is 6.
    EXPECT_EQ(Events(), Join({UnlockEvents(true), Wr(kDec, 0x21, 0x12), Wr(kDec, 0x22, 0x34), Wr(kDec, 0x23, 0x00),
                              Wr(kDec, 0x24, 0x06), UnlockEvents(false)}));
    EXPECT_EQ(port.memory[0x300], 0x1234);

    // The lock word itself: no bracket. Unlocked, a later write lands.
    device->unlocks.clear();
    const BYTE pair[2] = {kUnlockLow, kUnlockHigh};
    EXPECT_TRUE(device->WriteIndirectReg(0xFF, 2, pair, kDec, 0x200, false, CFamVidDec::kBothBytes));
    EXPECT_EQ(Events(), UnlockEvents(true));
    // The write went straight through, without a call to SetIndirectUnlock. An unlock around it
    // would call itself without end, and a relock after it would close the port again at once.
    EXPECT_TRUE(device->unlocks.empty());
    EXPECT_FALSE(port.Locked());
}

TEST_F(FamVidDecTest, OneByteWritesKeepTheOtherByteAndCountOneClearsTheHighByte)
{
    port.memory[0x210] = 0xABCD;
    const BYTE high = 0x55;
    // The port moves whole words, so one byte can only be changed by reading the word first. Read
    // command 3 fetches 0xABCD, the high byte is replaced, and 0x55CD goes back with write command
    // 4.
    EXPECT_TRUE(device->WriteIndirectReg(0x10, 1, &high, kDec, 0x200, false, CFamVidDec::kHighByte));
    EXPECT_EQ(Events(), Join({UnlockEvents(true), Wr(kDec, 0x23, 0x10), Wr(kDec, 0x24, 0x03), Rd(kDec, 0x21, 0xAB),
                              Rd(kDec, 0x22, 0xCD), Wr(kDec, 0x21, 0x55), Wr(kDec, 0x22, 0xCD),
                              Wr(kDec, 0x23, 0x10), Wr(kDec, 0x24, 0x04), UnlockEvents(false)}));
    EXPECT_EQ(port.memory[0x210], 0x55CD);

    const BYTE low = 0x66;
    EXPECT_TRUE(device->WriteIndirectReg(0x10, 1, &low, kDec, 0x200, false, CFamVidDec::kLowByte));
    // Now the low byte changes and the 0x55 written before stays.
    EXPECT_EQ(port.memory[0x210], 0x5566);

    // With both bytes chosen but a count of 1 there is no read first: the one byte becomes the low
    // half, the high half is written as 0, and the 0x99 is not used.
    const BYTE both[2] = {0x77, 0x99};
    EXPECT_TRUE(device->WriteIndirectReg(0x10, 1, both, kDec, 0x200, false, CFamVidDec::kBothBytes));
    EXPECT_EQ(port.memory[0x210], 0x0077);
}

TEST_F(FamVidDecTest, ReadsStoreAtMostCountBytes)
{
    port.memory[0x420] = 0xBEEF;
    // The second byte is a guard: a read with count 1 must leave it alone.
    BYTE data[2] = {0x11, 0x22};
    EXPECT_TRUE(device->ReadIndirectReg(0x20, 1, data, kDec, 0x400, false, CFamVidDec::kBothBytes));
    // Even for one byte both halves are read over the bus, high half first. The count only limits
    // what is stored.
    EXPECT_EQ(Events(), Join({UnlockEvents(true), Wr(kDec, 0x23, 0x20), Wr(kDec, 0x24, 0x07), Rd(kDec, 0x21, 0xBE),
                              Rd(kDec, 0x22, 0xEF), UnlockEvents(false)}));
    EXPECT_EQ(data[0], 0xEF);
    EXPECT_EQ(data[1], 0x22); // not the caller's
    EXPECT_TRUE(device->ReadIndirectReg(0x20, 2, data, kDec, 0x400, false, CFamVidDec::kBothBytes));
    EXPECT_EQ(data[1], 0xBE);
    EXPECT_TRUE(device->ReadIndirectReg(0x20, 1, data, kDec, 0x400, false, CFamVidDec::kHighByte));
    // Choosing the high byte puts it into the first place of the buffer.
    EXPECT_EQ(data[0], 0xBE);

}

// Every message of a one-byte write (unlock, read of the word, write,
// relock) and of a read refused in turn: one report whatever the message.
// A refused unlock ends the access there (nothing goes to a port the chip
// did not unlock); a refused message of the access is followed by the
// relock all the same, so the port is locked again; a refused relock ends
// it. What the chip took is what the access that went through sent up to
// the refusal.
TEST_F(FamVidDecTest, TheUnlockRelockPairCompletesAroundARefusedAccessWithOneReport)
{
    const BYTE high = 0x55;
    BYTE data[2] = {};
    const struct {
        const char* what;
        // Kept as a callable because the same access runs once cleanly and then once for every
        // message in it.
        std::function<bool()> access;
        WORD wordAfter;
    } ways[] = {
        {"one-byte write",
         [&] { return device->WriteIndirectReg(0x10, 1, &high, kDec, 0x200, false, CFamVidDec::kHighByte); }, 0x55CD},
        {"read", [&] { return device->ReadIndirectReg(0x10, 2, data, kDec, 0x200, false, CFamVidDec::kBothBytes); },
         0xABCD},
    };
    // The unlock takes four messages, and so does the relock at the end. What lies between them is
    // the access itself.
    const std::size_t unlock = 4;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        port.memory[0x210] = 0xABCD;
        Events();
        // A clean run first, to learn the list of messages. Its length sets how many refusals are
        // tried, so the loop adapts if the sequence changes.
        ASSERT_TRUE(way.access());
        const std::vector<std::string> messages = TraceMessages(Events());
        const std::size_t relock = messages.size() - 4;
        for (std::size_t k = 0; k < messages.size(); ++k) {
            SCOPED_TRACE(messages[k]);
            // Every round starts from the same state. The lock word is cleared directly in memory
            // because a refused relock in the round before leaves the port open.
            port.memory[0x210] = 0xABCD;
            port.memory[0x2FF] = 0;
            data[0] = data[1] = 0x33;
            device->unlocks.clear();
            const std::size_t reports = test.ui.TextsSoFar().size();
            board.Faults().Clear();
            board.Faults().FaultAtMessage(static_cast<int>(k), SimMessageFault::NackAddress);
            test.ui.AnswerErrorReport(kReportContinue);
            EXPECT_FALSE(way.access());
            std::string sent;
            for (std::size_t m = 0; m < k; ++m)
                sent += messages[m] + " ";
            // The first four characters are START and the address, such as "S 88". The refused
            // message ends there with a NACK and a STOP.
            sent += messages[k].substr(0, 4) + "n P";
            // Only a refusal inside the access is followed by the relock. Before it the port was
            // never opened; after it the relock itself has failed.
            const bool inAccess = k >= unlock && k < relock;
            if (inAccess)
                sent += " " + UnlockEvents(false);
            EXPECT_EQ(Events(), sent);
            EXPECT_EQ(test.ui.TextsSoFar().size(), reports + 1);
            // A refused unlock leaves a single entry. In the other rounds the relock was at least
            // begun.
            EXPECT_EQ(device->unlocks, (k < unlock ? std::vector<bool>{true} : std::vector<bool>{true, false}));
            // The write command is the last message of the access, so a refusal anywhere before
            // the relock leaves the old word. Once the relock has begun, the new word is already
            // stored.
            EXPECT_EQ(port.memory[0x210], k < relock ? 0xABCD : way.wordAfter);
            EXPECT_EQ(port.Locked(), k < unlock || inAccess) << "the pair completes once the port was unlocked";
            EXPECT_EQ(data[0], 0x33) << "a failed read stores nothing";
        }
    }
}

// A chip that stops answering in the middle of the access (every message
// that names the data register from the access on is refused): the relock
// is tried, refused too, and the two failures are one report. A clock held
// past its time-out in the access ends it: nothing more goes on the bus,
// the relock either, and the stuck-clock notice is the one report.
TEST_F(FamVidDecTest, APersistentRefusalIsOneReportAndAHeldClockSendsNoRelock)
{
    BYTE data[2] = {0x33, 0x33};
    port.memory[0x210] = 0xABCD;
    Events();
    // The unlock itself names register 0x21 once and has to get through, so the first match is let
    // pass. After that both the read and the first message of the relock are refused.
    board.Faults().NackSubAddress(kDec, 0x21, CSimFaults::kForever, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    const std::size_t reports = test.ui.TextsSoFar().size();
    EXPECT_FALSE(device->ReadIndirectReg(0x10, 2, data, kDec, 0x200, false, CFamVidDec::kBothBytes));
    EXPECT_EQ(Events(), Join({UnlockEvents(true), Wr(kDec, 0x23, 0x10), Wr(kDec, 0x24, 0x03), "S 88a 21n P",
                              "S 88a 21n P"}));
    // Two messages failed, the read and the relock, but the user gets one report for the whole
    // access.
    EXPECT_EQ(test.ui.TextsSoFar().size(), reports + 1);
    EXPECT_EQ(device->unlocks, (std::vector<bool>{true, false}));

    board.Faults().Clear();
    // The relock never reached the chip, so the port is still open. It is closed by hand for the
    // second half.
    port.memory[0x2FF] = 0;
    device->unlocks.clear();
    board.SetAccessCost(std::chrono::milliseconds(1));
    // Messages 0-3 unlock, 4 and 5 set the address and the read command, 6
    // points at the high byte and 7 reads it.
    board.Faults().FaultAtMessage(7, SimMessageFault::HoldClock, 0,
                                  CI2CBus::kClockStretchTimeout + std::chrono::milliseconds(500));
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_FALSE(device->ReadIndirectReg(0x10, 2, data, kDec, 0x200, false, CFamVidDec::kBothBytes));
    EXPECT_TRUE(board.Faults().MessageFaultStruck());
    // The trace stops after the data byte without a STOP, because the clock is held. No relock may
    // follow on a bus that is stuck.
    EXPECT_EQ(Events(), Join({UnlockEvents(true), Wr(kDec, 0x23, 0x10), Wr(kDec, 0x24, 0x03), "S 88a 21a P S 89a ABn"}));
    // Counted from before the first half, so each of the two accesses added one report.
    EXPECT_EQ(test.ui.TextsSoFar().size(), reports + 2);
    EXPECT_NE(test.ui.TextsSoFar().back().find(CI2CBus::kClockStuckText), std::string::npos);
    // Here the relock was not even tried, unlike after the refusals above.
    EXPECT_EQ(device->unlocks, (std::vector<bool>{true}));
    EXPECT_EQ(data[0], 0x33);
    test.clock.Advance(std::chrono::seconds(1)); // the slave lets the clock go
}

TEST_F(FamVidDecTest, AnInvalidPageIsShownAndSendsNothing)
{
    Events();
    const BYTE word[2] = {1, 2};
    BYTE data[2] = {9, 9};
    // Page 0x100 has no access code in either direction, so both calls have to be turned away
    // before any traffic.
    for (bool write : {true, false}) {
        test.ui.AnswerMessage();
        if (write)
            EXPECT_FALSE(device->WriteIndirectReg(0x00, 2, word, kDec, 0x100, false, CFamVidDec::kBothBytes));
        else
            EXPECT_FALSE(device->ReadIndirectReg(0x00, 2, data, kDec, 0x100, false, CFamVidDec::kBothBytes));
        // Not even the unlock is sent: the page is checked first.
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(test.ui.TextsSoFar().back(), "Write to indirect register: Invalid indirect address ( 0x100 )");
    }
    EXPECT_TRUE(device->unlocks.empty());
    EXPECT_EQ(data[0], 9);
}

TEST_F(FamVidDecTest, AByteWriteWhoseWordCannotBeReadChangesNothing)
{
    port.memory[0x210] = 0xABCD;
    Events();
    // Refuses the first read of the access, which fetches the high half of the old word.
    board.Faults().NackAt(kDec, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    const BYTE high = 0x55;
    // Without the old word the other half is unknown, and writing would destroy it. So no data
    // write follows, but the relock does, since the port was already open.
    EXPECT_FALSE(device->WriteIndirectReg(0x10, 1, &high, kDec, 0x200, false, CFamVidDec::kHighByte));
    EXPECT_EQ(port.memory[0x210], 0xABCD);
    EXPECT_EQ(Events(), Join({UnlockEvents(true), Wr(kDec, 0x23, 0x10), Wr(kDec, 0x24, 0x03), "S 88a 21a P S 89n P",
                              UnlockEvents(false)}));
    EXPECT_EQ(device->unlocks, (std::vector<bool>{true, false}));
    EXPECT_TRUE(port.Locked());
}

TEST_F(FamVidDecTest, DecodeStandardStatusByNibble)
{
    struct Case {
        BYTE code, standard, sampling, flag;
    };
    // Bits 3-1 choose the standard and count up from 1, bit 0 gives sampling 1 when set and 2 when
    // clear, and bit 7 is the flag. For 0x8D the upper three bits of the nibble are 6, so the
    // standard is 7, with sampling 1 and flag 1.
    const Case cases[] = {{0x00, 1, 2, 0}, {0x01, 1, 1, 0}, {0x02, 2, 2, 0}, {0x05, 3, 1, 0},
                          {0x06, 4, 2, 0}, {0x09, 5, 1, 0}, {0x8A, 6, 2, 1}, {0x8D, 7, 1, 1}};
    for (const Case& c : cases) {
        // A fill value no row expects, so each of the three results must really be written.
        BYTE result[3] = {0xEE, 0xEE, 0xEE};
        EXPECT_TRUE(device->DecodeStandardStatus(c.code, result));
        EXPECT_EQ((std::vector<int>{result[0], result[1], result[2]}),
                  (std::vector<int>{c.standard, c.sampling, c.flag}))
            << std::hex << int{c.code};
    }
    // 14 and 15 leave the standard as it was.
    BYTE result[3] = {4, 0, 0};
    // The 4 set before is still there, while sampling and flag are decoded as usual.
    EXPECT_TRUE(device->DecodeStandardStatus(0x0E, result));
    EXPECT_EQ((std::vector<int>{result[0], result[1], result[2]}), (std::vector<int>{4, 2, 0}));
    EXPECT_TRUE(device->DecodeStandardStatus(0x8F, result));
    EXPECT_EQ((std::vector<int>{result[0], result[1], result[2]}), (std::vector<int>{4, 1, 1}));
}

TEST_F(FamVidDecTest, DetectedStandardReadsTheStatusRegisterOrTheIndirectStatus)
{
    chip->SetRegister(0x88, 0x85);
    Events();
    BYTE result[3] = {};
    EXPECT_TRUE(device->GetDetectedStandard(result, 0));
    EXPECT_EQ(Events(), Rd(kDec, 0x88, 0x85));
    // 0x85 decodes as in the table above: bits 3-1 are 2, so standard 3, then sampling 1 and flag
    // 1.
    EXPECT_EQ((std::vector<int>{result[0], result[1], result[2]}), (std::vector<int>{3, 1, 1}));

    // Chip 11 with "Indirect Access" chosen reads internal address 0x407D70.
    CMainFrame frame;
    CLumbraView view(frame);
    auto indirect = SetUpDecoder(std::make_unique<CTestDecoder>(11));
    // Chip 11 alone is not enough: until the mode is switched, the indirect read is not used.
    EXPECT_TRUE(indirect->GetDetectedStandard(result, 0));
    EXPECT_TRUE(indirect->indirectReads.empty());
    Events();
    view.SetPollAccessMode(1);
    EXPECT_TRUE(indirect->GetDetectedStandard(result, 0));
    EXPECT_EQ(indirect->indirectReads, std::vector<DWORD>{0x407D70});
    // The replaced ReadIndirect sends nothing, so any event here would mean the status register
    // was read as well.
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(result[0], 3);
}

TEST_F(FamVidDecTest, LockStatusNeedsTheStatusBitOfEveryConditionBit)
{
    // Status 1: bit 1 H lock, bit 2 V lock, bit 3 colour lock.
    struct Case {
        BYTE status;
        DWORD condition; // first byte low
        BYTE locked;
    };
    // Bit n of the low condition byte asks for bit n+1 of the status, so 0x03 needs both 0x02 and
    // 0x04. With 0x01 in the second byte the answer is 1 when all of them are set; with 0x00 it is
    // turned round. A condition without bits counts as met.
    const Case cases[] = {
        {0x02, 0x0101, 1}, {0x00, 0x0101, 0}, {0x02, 0x0103, 0}, {0x06, 0x0103, 1},
        {0x00, 0x0102, 0}, {0x04, 0x0102, 1}, {0x0E, 0x0107, 1}, {0x06, 0x0107, 0},
        {0x00, 0x0100, 1}, {0x02, 0x0001, 0}, {0x00, 0x0001, 1},
    };
    for (const Case& c : cases) {
        chip->SetRegister(0x81, c.status);
        // Starts at a value that is neither 0 nor 1, so an answer that was not written is noticed.
        BYTE result[3] = {9, 9, 9};
        EXPECT_TRUE(device->GetLockStatus(c.condition, result, 0));
        EXPECT_EQ(result[0], c.locked) << std::hex << int{c.status} << " " << c.condition;
    }
}

TEST_F(FamVidDecTest, SmallOperationsOnTheirRegisters)
{
    chip->SetRegister(0xC7, 0x80);
    chip->SetRegister(0x89, 0x02);
    chip->SetRegister(0x8A, 0x71);
    chip->SetRegister(0xF0, 0x51);
    chip->SetRegister(0xC6, 0x80);
    Events();
    // The register counts in pairs: 0x80 is 128, which makes 256.
    EXPECT_EQ(FifoCount(*device), 256u);
    EXPECT_EQ(Events(), Rd(kDec, 0xC7, 0x80));
    WORD lines = 0;
    EXPECT_TRUE(device->ReadLineCount(&lines, 0));
    // The high part 0x02 and the low part 0x71 make 0x271, which is 625.
    EXPECT_EQ(lines, 625);
    EXPECT_EQ(Events(), Join({Rd(kDec, 0x89, 0x02), Rd(kDec, 0x8A, 0x71)}));
    DWORD bit = 0;
    // 0x51 has the bits 0x40, 0x10 and 0x01 all set. Each poll must return its own bit alone, and
    // its return value 0 means success.
    EXPECT_EQ(device->PollIntBit40(&bit, 0), 0);
    EXPECT_EQ(bit, 0x40u);
    EXPECT_EQ(device->PollIntBit10(&bit, 0), 0);
    EXPECT_EQ(bit, 0x10u);
    EXPECT_EQ(device->PollIntBit01(&bit, 0), 0);
    EXPECT_EQ(bit, 0x01u);
    EXPECT_TRUE(FifoOverflow(*device));
    Events();
    EXPECT_EQ(device->ClearIntBit40(0), 0);
    EXPECT_TRUE(device->ClearInterrupts());
    EXPECT_TRUE(device->ResetVbiFifo());
    // The three calls write one register each and read nothing first.
    EXPECT_EQ(Events(), Join({Wr(kDec, 0xF6, 0x40), Wr(kDec, 0xC6, 0xFF), Wr(kDec, 0xC9, 0x00)}));

    struct Line {
        DWORD a, b, line;
        BYTE value;
    };
    // Without flags the line goes out as it is, so 21 becomes 0x15. The second flag adds 0x40,
    // which turns 5 into 0x45, and with both flags 0x3F fills the byte.
    for (const Line l : {Line{1, 1, 0x3F, 0xFF}, Line{1, 0, 0x90, 0x10}, Line{0, 1, 5, 0x45}, Line{0, 0, 21, 0x15}}) {
        EXPECT_EQ(device->WriteLineIntReg(l.a, l.b, l.line, 0), 0);
        EXPECT_EQ(Events(), Wr(kDec, 0xCA, l.value));
    }
}

TEST_F(FamVidDecTest, ControlPulseSetsAndClearsBitFourButNeverWritesAnUnreadRegister)
{
    chip->SetRegister(0x1A, 0x83);
    Events();
    device->PulseControlBit(0);
    // The value read is used for both writes: 0x83 with bit 4 set is 0x93, and then 0x83 goes
    // back. The other bits keep their state throughout.
    EXPECT_EQ(Events(), Join({Rd(kDec, 0x1A, 0x83), Wr(kDec, 0x1A, 0x93), Wr(kDec, 0x1A, 0x83)}));
    // Measured on the test clock, so the half second of the pulse is not really waited for.
    EXPECT_GE(test.clock.Elapsed(), std::chrono::milliseconds(500));

    board.Faults().NackAt(kDec, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    device->PulseControlBit(0);
    // With the read refused, the other bits of the register are unknown. Writing a guess would
    // change them, so the pulse is left out.
    EXPECT_EQ(Events(), "S 88a 1Aa P S 89n P");
    EXPECT_EQ(chip->GetRegister(0x1A), 0x83);
}

// The set write refused at each of its bytes. Where the chip took no byte
// of it the bit is as it was: no clear follows. Where it took the set byte
// and the message's STOP then failed, the bit stands and the clear is owed:
// it follows once the bus is free again, but inside a gesture the held bus
// has ended the action and nothing more goes onto the wire. One report each.
TEST_F(FamVidDecTest, AfterARefusedSetTheClearFollowsOnlyWhereTheChipTookTheSetByte)
{
    const std::string read = Rd(kDec, 0x1A, 0x83);
    const std::string clear = Wr(kDec, 0x1A, 0x83);
    const struct {
        const char* name;
        SimMessageFault fault; // on the set write; NackData with stopFails: the STOP fails instead
        bool stopFails;
        bool inGesture;
        std::string set;
        bool cleared;
        BYTE left;
    } cases[] = {
        {"address refused", SimMessageFault::NackAddress, false, false, "S 88n P", false, 0x83},
        {"sub-address refused", SimMessageFault::NackSubAddress, false, false, "S 88a 1An P", false, 0x83},
        {"set byte refused", SimMessageFault::NackData, false, false, "S 88a 1Aa 93n P", false, 0x83},
        {"set byte refused in a gesture", SimMessageFault::NackData, false, true, "S 88a 1Aa 93n P", false, 0x83},
        {"set byte taken, STOP failed", SimMessageFault::NackData, true, false, "S 88a 1Aa 93a", true, 0x83},
        {"set byte taken, STOP failed in a gesture", SimMessageFault::NackData, true, true, "S 88a 1Aa 93a",
         false, 0x93},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chip->SetRegister(0x1A, 0x83);
        Events();
        const std::size_t shownBefore = test.ui.ShownSoFar().size();
        // The STOP is made to fail by holding the data line low from the moment the chip takes
        // 0x93. That way the chip has the byte, yet the sender sees an error.
        if (c.stopFails)
            chip->SetWriteHook([&](BYTE sub, BYTE value) {
                if (sub == 0x1A && value == 0x93) // the board is busy here: its fault set directly
                    board.Faults().sdaLowUntil = test.clock.Now() + std::chrono::milliseconds(100);
            });
        else
            board.Faults().FaultAtMessage(2, c.fault);
        test.ui.AnswerErrorReport(kReportContinue);
        {
            // The gesture lasts to the end of this block. It has to cover the whole pulse and be
            // over before the results are checked.
            std::optional<CI2CReportRun> gesture;
            if (c.inGesture)
                gesture.emplace(CI2CReportRun::Gesture{});
            device->PulseControlBit(0);
        }
        // Without this the hook would also hold the line in the next case, when that one writes
        // 0x93.
        chip->SetWriteHook({});
        board.Faults().Clear();
        const std::string events = Events();
        EXPECT_EQ(events.rfind(read + " " + c.set, 0), 0u) << events;
        // True only if something follows the set write and the trace ends with the clear. The 1 is
        // the blank between the parts, and the 2 leaves room for a closing " P".
        EXPECT_EQ(events.size() > read.size() + 1 + c.set.size() + 2 && events.ends_with(clear), c.cleared) << events;
        // 0x93 stays only in the gesture case, where the chip took the set byte and the clear
        // could no longer be sent.
        EXPECT_EQ(chip->GetRegister(0x1A), c.left);
        EXPECT_EQ(test.ui.ShownSoFar().size(), shownBefore + 1) << "one report";
    }
}

TEST_F(FamVidDecTest, VbiFifoCaptureSavesOnceForcesAndRestores)
{
    // Every register gets a different value, so a restore in the wrong order or place would be
    // seen.
    for (DWORD r = 0; r < CFamVidDec::kVbiRegCount; ++r)
        chip->SetRegister(static_cast<BYTE>(0xD0 + r), static_cast<BYTE>(r * 3));
    // Lets the save, the forcing and the restore each go as one transaction over all the
    // registers.
    device->multiByte = true;
    Events();
    std::string save = "S 88a D0a P S 89a";
    std::string force = "S 88a D0a";
    std::string restore = "S 88a D0a";
    for (DWORD r = 0; r < CFamVidDec::kVbiRegCount; ++r) {
        char byte[8];
        // The reader ends a transfer by refusing the last byte, so only that one is marked 'n'.
        // Written bytes are all acknowledged.
        std::snprintf(byte, sizeof byte, " %02X%c", r * 3, r + 1 == CFamVidDec::kVbiRegCount ? 'n' : 'a');
        save += byte;
        force += " FFa";
        std::snprintf(byte, sizeof byte, " %02Xa", r * 3);
        restore += byte;
    }
    device->EnableVbiFifo(true);
    EXPECT_EQ(Events(), save + " P " + force + " P");
    // The registers now hold 0xFF. Saving again would overwrite the original values with that, so
    // only the forcing is repeated.
    device->EnableVbiFifo(true); // keeps the first save
    EXPECT_EQ(Events(), force + " P");
    device->EnableVbiFifo(false);
    EXPECT_EQ(Events(), restore + " P");
    // Register 0xD5 has index 5, and 5 * 3 = 15.
    EXPECT_EQ(chip->GetRegister(0xD5), 15);
    device->EnableVbiFifo(false); // nothing saved any more
    EXPECT_EQ(Events(), "");

    // A save that fails leaves the registers alone; "off" then restores nothing.
    board.Faults().NackAt(kDec, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    device->EnableVbiFifo(true);
    // The read for the save was refused, so nothing was forced: there would be no values to go
    // back to.
    EXPECT_EQ(Events(), "S 88a D0a P S 89n P");
    device->EnableVbiFifo(false);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(chip->GetRegister(0xD5), 15);
}

TEST_F(FamVidDecTest, OutputSequenceByFlags)
{
    struct Case {
        DWORD a, b, c, d;
        std::vector<BYTE> bytes;
    };
    // The last flag overrides the other three and gives zeros. Without it and with only the second
    // and perhaps the first set, the first makes no difference.
    const Case cases[] = {
        {0, 0, 0, 0, {0x1F, 0x7C, 0xF0, 0x21}}, {0, 1, 0, 0, {0xCB, 0x8A, 0x09, 0x2A}},
        {1, 1, 0, 0, {0xCB, 0x8A, 0x09, 0x2A}}, {0, 0, 1, 0, {0x55, 0x55, 0x55, 0x25}},
        {0, 1, 1, 0, {0x0C, 0x8C, 0x79, 0x26}}, {1, 0, 0, 0, {0x0C, 0x8C, 0x79, 0x26}},
        {0, 0, 0, 1, {0x00, 0x00, 0x00, 0x00}}, {1, 1, 1, 1, {0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        BYTE out[4] = {};
        CFamVidDec::BuildOutputSequence(out, c.a, c.b, c.c, c.d);
        EXPECT_EQ(std::vector<BYTE>(out, out + 4), c.bytes) << c.a << c.b << c.c << c.d;
    }
}

TEST_F(FamVidDecTest, OutputFormatSetsUpTheEncoderOfRowFour)
{
    constexpr BYTE kEnc = 0x54;
    test.config.SetRow(4, kFamilyVidEnc, 1, kEnc);
    auto encoder = AddChip(kEnc);
    // All bits start set, so the ones the call clears can be seen in the results.
    encoder->SetRegister(0x00, 0xFF);
    encoder->SetRegister(0x02, 0xFF);
    encoder->SetRegister(0x04, 0xFF);
    struct Case {
        DWORD b, c, d;
        BYTE r00, r02, r04;
    };
    // The third row separates the flags: register 0x00 follows b alone, while 0x02 and 0x04 go
    // back to their first values once c and d are 0.
    for (const Case& k : {Case{0, 0, 0, 0xFC, 0xEF, 0xF9}, Case{1, 1, 1, 0xFD, 0xFF, 0xFF}, Case{1, 0, 0, 0xFD, 0xEF, 0xF9}}) {
        device->SetOutputFormat(7, 0, k.b, k.c, k.d);
        EXPECT_EQ(encoder->GetRegister(0x00), k.r00);
        EXPECT_EQ(encoder->GetRegister(0x02), k.r02);
        EXPECT_EQ(encoder->GetRegister(0x04), k.r04);
    }
    Events();
    device->SetOutputFormat(0, 0, 1, 0, 0);
    // Each of the three control registers is read with a repeated START and written back even if
    // its value does not change. Then the four bytes of BuildOutputSequence for flags 0, 1, 0, 0
    // go to 0x0C through 0x0F.
    EXPECT_EQ(Events(), "S 54a 00a Sr 55a FDn P S 54a 00a FDa P S 54a 02a Sr 55a EFn P S 54a 02a EFa P "
                        "S 54a 04a Sr 55a F9n P S 54a 04a F9a P S 54a 0Ca CBa P S 54a 0Da 8Aa P S 54a 0Ea 09a P "
                        "S 54a 0Fa 2Aa P");

    // The extended call uses the same three registers 0x40 higher, plus 0x01 and 0x10. These are
    // filled again so that cleared bits show.
    for (BYTE r : {0x01, 0x10, 0x40, 0x42, 0x44})
        encoder->SetRegister(r, 0xFF);
    device->SetOutputFormatEx(0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(encoder->GetRegister(0x01), 0xDF);
    EXPECT_EQ(encoder->GetRegister(0x10), 0xEF);
    EXPECT_EQ(encoder->GetRegister(0x40), 0xFC);
    EXPECT_EQ(encoder->GetRegister(0x42), 0xEF);
    EXPECT_EQ(encoder->GetRegister(0x44), 0xF9);
    // The output sequence is shifted by 0x40 too: 0x1F and 0x21 are the first and last byte for
    // all flags at 0.
    EXPECT_EQ(encoder->GetRegister(0x4C), 0x1F);
    EXPECT_EQ(encoder->GetRegister(0x4F), 0x21);
    EXPECT_EQ(encoder->GetRegister(0x7C), 0x02);
    // Nothing is refilled before this call, so the bits cleared by the last one must be set again
    // by the call itself.
    device->SetOutputFormatEx(0, 0, 1, 1, 1, 0, 1);
    EXPECT_EQ(encoder->GetRegister(0x01), 0xFF);
    EXPECT_EQ(encoder->GetRegister(0x10), 0xFF);
    EXPECT_EQ(encoder->GetRegister(0x40), 0xFD);
    EXPECT_EQ(encoder->GetRegister(0x42), 0xFF);
    EXPECT_EQ(encoder->GetRegister(0x44), 0xFF);
    EXPECT_EQ(encoder->GetRegister(0x4C), 0x00);
}

TEST_F(FamVidDecTest, HandshakeReadGoesToTheConfiguredDecoderRow)
{
    // Differs from the address of the device under test, so the trace shows which chip was really
    // addressed.
    constexpr BYTE kRow2 = 0x8A;
    test.config.SetRow(2, kFamilyVidDec, 1, kRow2);
    auto other = AddChip(kRow2);
    // The three bytes are all read from 0x8E, so the register pointer must not move on between
    // them.
    other->SetHoldsPointer(0x8E, true);
    other->ScriptReads(0x8E, {1, 2, 3});
    BYTE data[3] = {};
    EXPECT_EQ(device->ReadIndirectHandshake(3, data, 0x400000), 3);
    // Points at 0x8E, reads the bytes in one message, and ends the handshake by writing 0 to 0x7F.
    EXPECT_EQ(Events(), "S 8Aa 8Ea P S 8Ba 01a 02a 03n P S 8Aa 7Fa 00a P");
    EXPECT_EQ(std::vector<BYTE>(data, data + 3), (std::vector<BYTE>{1, 2, 3}));

    // A read the chip refuses is reported and tells the caller: no bytes.
    // The handshake still ends.
    board.Faults().NackAt(kRow2, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(device->ReadIndirectHandshake(3, data, 0x400000), 0);
    EXPECT_EQ(Events(), "S 8Aa 8Ea P S 8Bn P S 8Aa 7Fa 00a P");
    // So does an end of the handshake the chip refuses.
    other->ScriptReads(0x8E, {1, 2, 3});
    // The only data byte written in the handshake is the 0 for 0x7F, so this refusal hits its end
    // and not the read.
    board.Faults().NackAt(kRow2, SimPhase::Data, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    // All three bytes did arrive, but the call still returns 0: a count is returned only when the
    // whole handshake went through.
    EXPECT_EQ(device->ReadIndirectHandshake(3, data, 0x400000), 0);
    EXPECT_EQ(Events(), "S 8Aa 8Ea P S 8Ba 01a 02a 03n P S 8Aa 7Fa 00n P");
    // One report for each of the two refused calls, and none for the first, which went well.
    EXPECT_EQ(test.ui.TextsSoFar().size(), 2u);
}

TEST_F(FamVidDecTest, SheetByTypeOrWhyThereIsNone)
{
    // Every type has a sheet with at least the nine common pages (the
    // variants are in VidDecSheetVariantsTest); a type without one says so.
    for (DWORD type = 1; type <= 3; ++type) {
        auto decoder = SetUpDecoder(std::make_unique<CTestDecoder>(1, type));
        // Has to stop the test on failure, because the next lines use the pointer.
        ASSERT_NE(decoder->GetPropSheet(), nullptr) << type;
        EXPECT_EQ(decoder->GetPropSheet()->GetCaption(), "QMD4402PFP (0x88) Property Sheets");
        EXPECT_GE(decoder->GetPropSheet()->GetPageCount(), 9u);
        // Pages count from 0, so this is the ninth.
        EXPECT_NE(decoder->GetPropPage(8), nullptr);
        EXPECT_EQ(decoder->GetSheetMissingText(), "");
    }
    // A type outside 1 to 3 must still give a usable device. It has no sheet, and the text names
    // the chip and its address for the user.
    auto odd = SetUpDecoder(std::make_unique<CTestDecoder>(1, 9));
    EXPECT_EQ(odd->GetPropSheet(), nullptr);
    EXPECT_EQ(odd->GetSheetMissingText(), "The QMD4402PFP (0x88) has no property sheets.");
}

} // namespace
