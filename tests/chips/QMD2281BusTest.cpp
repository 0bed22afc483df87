// The QMD2281 line on its models on the simulated module: the bytes its
// register operations, unlock bracket and C-RAM accesses send, and what
// the models make of them.
#include "chips/QMD2281.h"
#include "chips/QMD2281A.h"
#include "chips/QMD2281AM1.h"
#include "chips/QMD2281Unlock.h"
#include "common/FileBuf.h"
#include "decoder/DecoderTrace.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "platform/UiServices.h"
#include "shell/ConfigTable.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "sim/SimFaults.h"
#include "sim/SimQmd2281.h"
#include "support/DecoderChipFixture.h"
#include "support/FifoReads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_2281_bus_test {

namespace {

// The bus address as a write sends it; a read goes out with the low bit set, so traces show 0xB9.
constexpr BYTE kDev = 0xB8;

std::string W(BYTE sub, BYTE value)
{
    return Wr(kDev, sub, value);
}

std::string R(BYTE sub, BYTE value)
{
    return Rd(kDev, sub, value);
}

// Builds the chip as the device manager does.
template <typename Chip>
constexpr auto* Make = &MakeDecoderChip<Chip, CQMD2281>;

// Three chip objects stand ready in every test, and the model fitted last decides what they find
// at the address. A test drives an operation, then compares the bus trace with one built from W
// and R. Events() hands over the log and empties it, so each comparison covers what was sent since
// the one before.
class QMD2281BusTest : public DecoderChipTest {
protected:
    // Fits the model and drops the events so far.
    void Fit(const CSimDecoderPersonality& personality)
    {
        DecoderChipTest::Fit(personality);
        Events();
    }
    // The line-mode registers as the model holds them at reset: 0x00 at
    // 0xD0, 0xFF up to 0xFB and 0x7F at 0xFC.
    static std::vector<BYTE> ResetLineModes()
    {
        // 0xD0 to 0xFC is 45 registers: index 44 is 0xD0 + 0x2C = 0xFC, the one that holds 0x7F.
        std::vector<BYTE> modes(45, 0xFF);
        modes.front() = 0x00;
        modes.back() = 0x7F;
        return modes;
    }
    // Reads of the 45 line-mode registers and, when forced, their 0xFF.
    static std::string SaveAndForce(const std::vector<BYTE>& modes)
    {
        std::string events;
        // Two separate loops, because the order counts: the last line mode is read before the
        // first is overwritten, so a read that fails leaves nothing to undo.
        for (int i = 0; i < 45; ++i)
            events = Join({events, R(static_cast<BYTE>(0xD0 + i), modes[i])});
        for (int i = 0; i < 45; ++i)
            events = Join({events, W(static_cast<BYTE>(0xD0 + i), 0xFF)});
        return events;
    }
    // Puts the saved values back in the same ascending order, each register getting its own old
    // byte.
    static std::string Restore(const std::vector<BYTE>& modes)
    {
        std::string events;
        for (int i = 0; i < 45; ++i)
            events = Join({events, W(static_cast<BYTE>(0xD0 + i), modes[i])});
        return events;
    }
    void ExpectLineModes(const std::vector<BYTE>& modes)
    {
        for (int i = 0; i < 45; ++i)
            EXPECT_EQ(model->Peek(static_cast<BYTE>(0xD0 + i)), modes[i]) << std::hex << 0xD0 + i;
    }
    std::string WriteFile(const char* name, std::size_t size)
    {
        const std::string path = test.Path(name);
        std::ofstream out(path, std::ios::binary);
        // Neighbouring bytes differ by 7, so a byte lost or sent twice shifts the pattern visibly.
        // Byte 0x3C is 60 * 7 + 3 = 423, low byte 0xA7. The stream closes on return, so the caller
        // finds the file complete.
        for (std::size_t i = 0; i < size; ++i)
            out.put(static_cast<char>((i * 7 + 3) & 0xFF));
        return path;
    }

    std::unique_ptr<CQMD2281> qmd2281 = Make<CQMD2281>(7, "QMD2281PBS");
    std::unique_ptr<CQMD2281> qmd2281a = Make<CQMD2281A>(8, "QMD2281APBS");
    std::unique_ptr<CQMD2281> qmd2281am1 = Make<CQMD2281AM1>(9, "QMD2281AM1PBS");
};

TEST_F(QMD2281BusTest, TheUnlockBracketOpensTheLockWordAroundAnIndirectWrite)
{
    Fit(Qmd2281Personality());
    // The two key bytes take the place of data, and 0x24 gets 0x04, which is the part the write
    // command 0x06 and the read command 0x05 have in common.
    const std::string unlock = Join({W(0x21, kQMD2281UnlockByte1), W(0x22, kQMD2281UnlockByte2), W(0x23, 0xFF),
                                     W(0x24, 0x04)});
    // Closing sends the same four registers with zeros for the key bytes.
    const std::string relock = Join({W(0x21, 0x00), W(0x22, 0x00), W(0x23, 0xFF), W(0x24, 0x04)});
    const BYTE word[2] = {0x2A, 0x01};
    EXPECT_TRUE(qmd2281->WriteIndirect(0x12, 2, word, kDev, 0x300, true, CFamVidDec::kBothBytes));
    // The buffer is low byte first, but the high byte travels first: 0x01 to 0x21, then 0x2A to
    // 0x22. The low half of address 0x312 goes to 0x23, and the command to 0x24 comes last, when
    // data and address are in place.
    EXPECT_EQ(Events(), Join({unlock, W(0x21, 0x01), W(0x22, 0x2A), W(0x23, 0x12), W(0x24, 0x06), relock}));
    EXPECT_EQ(model->FamilyWord(0x312), 0x012A);
    EXPECT_TRUE(model->FamilyPortLocked());
    EXPECT_EQ(model->RefusedFamilyWrites(), 0);

    // Reading is bracketed the same way.
    BYTE back[2] = {};
    EXPECT_TRUE(qmd2281->ReadIndirect(0x12, 2, back, kDev, 0x300, true, CFamVidDec::kBothBytes));
    // For a read the address and command go first, since 0x21 and 0x22 hold the word only after
    // that; the high byte is again the first one fetched.
    EXPECT_EQ(Events(), Join({unlock, W(0x23, 0x12), W(0x24, 0x05), R(0x21, 0x01), R(0x22, 0x2A), relock}));
    EXPECT_EQ(back[0], 0x2A);
    EXPECT_EQ(back[1], 0x01);

    // Without the bracket the chip refuses the write.
    for (const auto& [sub, value] : {std::pair<BYTE, BYTE>{0x21, 0x00}, {0x22, 0x55}, {0x23, 0x12}, {0x24, 0x06}})
        bus.WriteReg(kDev, sub, value, true);
    // The word keeps 0x012A; an accepted write would have left 0x0055.
    EXPECT_EQ(model->FamilyWord(0x312), 0x012A);
    // The four register writes make one refused word write, not four refusals.
    EXPECT_EQ(model->RefusedFamilyWrites(), 1);

    // One byte of a word the later chips keep at 0x36A to 0x36F: the word
    // is read and the other byte written back as it was.
    Fit(Qmd2281AM1Personality());
    model->SetFamilyWord(0x36E, 0x1234);
    const BYTE high = 0xAB;
    EXPECT_TRUE(qmd2281am1->WriteIndirect(0x6E, 1, &high, kDev, 0x300, true, CFamVidDec::kHighByte));
    // One bracket spans both the read and the write. The buffer holds a single byte, 0xAB, which
    // replaces 0x12 while 0x34 goes back unchanged.
    EXPECT_EQ(Events(), Join({unlock, W(0x23, 0x6E), W(0x24, 0x05), R(0x21, 0x12), R(0x22, 0x34), W(0x21, 0xAB),
                              W(0x22, 0x34), W(0x23, 0x6E), W(0x24, 0x06), relock}));
    EXPECT_EQ(model->FamilyWord(0x36E), 0xAB34);

    // The bracket alone: on, then off.
    Events();
    qmd2281am1->SetIndirectUnlock(true);
    EXPECT_FALSE(model->FamilyPortLocked());
    qmd2281am1->SetIndirectUnlock(false);
    EXPECT_TRUE(model->FamilyPortLocked());
    EXPECT_EQ(Events(), Join({unlock, relock}));
}

TEST_F(QMD2281BusTest, AFailedUnlockWriteIsReportedAndEndsTheBracket)
{
    Fit(Qmd2281Personality());
    // The last argument limits the fault to one data byte, so any later write would be
    // acknowledged.
    board.Faults().NackAt(kDev, SimPhase::Data, 0, 1);
    // Answers are queued before the call that raises the report; none pending afterwards proves
    // the report came up.
    test.ui.AnswerErrorReport(kReportContinue);
    qmd2281->SetIndirectUnlock(true);
    EXPECT_EQ(test.ui.PendingAnswers(), 0u);
    // The trace ends at the first key byte. As the other three writes would have succeeded, it is
    // the chip class that stops, not the bus.
    EXPECT_EQ(Events(), Join({"S B8a 21a 5An P"}));
}

TEST_F(QMD2281BusTest, SiliconChecksReadTheRomAndRamVersions)
{
    struct Case {
        CQMD2281* chip;
        const CSimDecoderPersonality& personality;
        BYTE rom, ram;
    };
    const Case cases[] = {{qmd2281.get(), Qmd2281Personality(), 0x02, 0x10},
                          {qmd2281a.get(), Qmd2281APersonality(), 0x03, 0x21},
                          {qmd2281am1.get(), Qmd2281AM1Personality(), 0x04, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip->GetDeviceClassName());
        Fit(c.personality);
        // 0 means the versions match and 1 that they do not. ROM is read before RAM.
        EXPECT_EQ(c.chip->CheckSiliconRev(), 0);
        EXPECT_EQ(Events(), Join({R(0x82, c.rom), R(0x83, c.ram)}));
        // Each chip knows only its own pair.
        for (const Case& other : cases)
            if (&other != &c) {
                model->SetSignal({.romVersion = other.rom, .ramVersion = other.ram});
                EXPECT_EQ(c.chip->CheckSiliconRev(), 1);
            }
        // The right ROM with a RAM version one too high, such as 0x02 with 0x11, must fail too:
        // both have to match. The reads made by these mismatch checks stay in the log until the
        // next Fit drops them.
        model->SetSignal({.romVersion = c.rom, .ramVersion = c.ram + 1});
        EXPECT_EQ(c.chip->CheckSiliconRev(), 1);
    }
}

TEST_F(QMD2281BusTest, InterruptAndVbiRegisterOperations)
{
    Fit(Qmd2281Personality());
    DWORD result = 0;
    model->RaiseInterrupt(0, 0x03);
    EXPECT_EQ(qmd2281->PollIntBit01(&result, 1), 0);
    // The result is the masked register value, not a plain 1: 0x03 & 0x02 = 0x02.
    EXPECT_EQ(result, 0x02u);
    // Writing a one clears that bit alone, so 0x02 leaves bit 0 raised and the next read gives
    // 0x01.
    EXPECT_EQ(qmd2281->ClearIntBit01(1), 0);
    EXPECT_EQ(qmd2281->PollIntBit01(&result, 1), 0);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(Events(), Join({R(0xC0, 0x03), W(0xC0, 0x02), R(0xC0, 0x01)}));

    EXPECT_EQ(qmd2281->WriteLineIntReg(1, 0, 21, 1), 0);
    EXPECT_EQ(qmd2281->WriteLineIntReg(1, 1, 5, 1), 0);
    // The third argument fills the low bits and the second lands in bit 6: 0x80 + 21 = 0x95, and
    // 0x80 + 0x40 + 5 = 0xC5.
    EXPECT_EQ(Events(), Join({W(0xCA, 0x95), W(0xCA, 0xC5)}));

    model->RaiseInterrupt(2, 0x80);
    EXPECT_TRUE(FifoOverflow(*qmd2281));
    EXPECT_TRUE(qmd2281->ClearInterrupts());
    EXPECT_FALSE(FifoOverflow(*qmd2281));
    EXPECT_EQ(Events(), Join({R(0xC6, 0x80), W(0xC6, 0xFF), W(0xC0, 0x07), R(0xC6, 0x00)}));
    // Bit 0, raised at the start and spared by the single-bit clear, goes with the 0x07 written to
    // 0xC0.
    EXPECT_EQ(model->RawInterrupt(0), 0x00);

    // The copy-protection interrupt: enable, raise, acknowledge.
    model->Poke(0x1D, 0x05);
    // The enable is bit 6, changed by read and write back so that the other bits survive: 0x05
    // becomes 0x45 and then 0x05 again.
    qmd2281->EnableInterrupt(true);
    qmd2281->EnableInterrupt(false);
    // The enable is off again by now, yet the raw status still takes the change; the acknowledge
    // clears it by writing 0x40 to 0x1C without a read.
    model->SetSignal({.copyProtection = 3});
    EXPECT_EQ(model->RawInterrupt(1), 0x40);
    qmd2281->AckInterrupt();
    EXPECT_EQ(model->RawInterrupt(1), 0x00);
    EXPECT_EQ(Events(), Join({R(0x1D, 0x05), W(0x1D, 0x45), R(0x1D, 0x45), W(0x1D, 0x05), W(0x1C, 0x40)}));

    EXPECT_TRUE(qmd2281->SetVbiOffset(0x33));
    EXPECT_EQ(Events(), W(0x1F, 0x33));
    EXPECT_EQ(test.ui.WaitCursorDepth(), 0);

    // A failed poll is reported and says so, with no bit.
    board.DetachAll();
    test.ui.AnswerErrorReport(kReportContinue);
    // A value no poll of this bit can give, so the zero below must have been written by the
    // failing call.
    result = 7;
    EXPECT_EQ(qmd2281->PollIntBit01(&result, 1), -1);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(test.ui.PendingAnswers(), 0u);
}

TEST_F(QMD2281BusTest, ResetWritesTheSoftwareResetAndTheStatusReadsUseTheChipsRegisters)
{
    Fit(Qmd2281Personality());
    qmd2281->ResetDevice(0);
    EXPECT_EQ(Events(), W(0x05, 0x01));

    model->SetSignal({.standard = 2, .lines = 625});
    WORD lines = 0;
    EXPECT_TRUE(qmd2281->ReadLineCount(&lines, 1));
    EXPECT_EQ(lines, 625);
    BYTE standard[3] = {};
    EXPECT_TRUE(qmd2281->GetDetectedStandard(standard, 1));
    EXPECT_EQ(standard[0], 2);
    BYTE lock[3] = {};
    EXPECT_TRUE(qmd2281->GetLockStatus(0x0107, lock, 1));
    EXPECT_EQ(lock[0], 1);
    // The line count comes high byte first: 0x02 * 256 + 0x71 = 512 + 113 = 625.
    EXPECT_EQ(Events(), Join({R(0x84, 0x02), R(0x85, 0x71), R(0x8C, 0x02), R(0x88, 0x2E)}));
}

TEST_F(QMD2281BusTest, LoadCRamSavesForcesWritesTheFileAndRestores)
{
    Fit(Qmd2281Personality());
    const std::vector<BYTE> modes = ResetLineModes();
    const std::string path = WriteFile("CRAM_IN.BIN", 512);
    CFileBuf file(4096);
    // The pattern has a 0x1A at byte 113 (113 * 7 + 3 = 794), so Ctrl-Z must count as data or the
    // load could end there.
    ASSERT_TRUE(file.Open(path, CFileBuf::modeRead | CFileBuf::modeCtrlZIsData));
    qmd2281a->LoadCRam(&file);
    // The address is set once, low byte to 0xC4 and high byte to 0xC5; the 512 writes to 0xC3 then
    // rely on the chip advancing it.
    std::string expected = Join({SaveAndForce(modes), W(0xC4, 0x00), W(0xC5, 0x00)});
    for (int i = 0; i < 512; ++i)
        expected = Join({expected, W(0xC3, static_cast<BYTE>((i * 7 + 3) & 0xFF))});
    EXPECT_EQ(Events(), Join({expected, Restore(modes)}));
    for (int i : {0, 1, 0x3C, 0x100, 511})
        EXPECT_EQ(model->CRamByte(i), static_cast<BYTE>((i * 7 + 3) & 0xFF)) << i;
    // No refusals means the line modes were forced before the first data byte and restored after
    // the last.
    EXPECT_EQ(model->RefusedCRamWrites(), 0);
    ExpectLineModes(modes);
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{});
}

TEST_F(QMD2281BusTest, AShortCRamFileIsToldAndTheLineModesAreStillRestored)
{
    Fit(Qmd2281Personality());
    const std::vector<BYTE> modes = ResetLineModes();
    // One byte short of the 512 a load needs.
    const std::string path = WriteFile("CRAM_IN.BIN", 511);
    CFileBuf file(4096);
    ASSERT_TRUE(file.Open(path, CFileBuf::modeRead | CFileBuf::modeCtrlZIsData));
    test.ui.AnswerMessage();
    qmd2281->LoadCRam(&file);
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{"QMD2281A: Failed to read CRAM_IN.BIN"});
    // No write to 0xC3 to 0xC5 appears: the file is found short before any of it is sent, so the
    // RAM is never half loaded.
    EXPECT_EQ(Events(), Join({SaveAndForce(modes), Restore(modes)}));
    ExpectLineModes(modes);
    EXPECT_EQ(model->CRamByte(0), 0x00);
}

TEST_F(QMD2281BusTest, AFailedSaveReadIsReportedAndNothingIsForced)
{
    Fit(Qmd2281Personality());
    const std::vector<BYTE> modes = ResetLineModes();
    board.Faults().NackAt(kDev, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_FALSE(qmd2281->WriteCRamByte(0x3C, 0x15));
    EXPECT_EQ(test.ui.PendingAnswers(), 0u);
    // The sub-address is accepted, then the read address goes unacknowledged. With nothing forced
    // yet there is nothing to restore, and no further traffic follows.
    EXPECT_EQ(Events(), "S B8a D0a P S B9n P");
    ExpectLineModes(modes);
}

TEST_F(QMD2281BusTest, AFailedForceWriteIsReportedOnceAndTheForcedLineModeIsPutBack)
{
    Fit(Qmd2281Personality());
    const std::vector<BYTE> modes = ResetLineModes();
    // Every data byte written to the decoder goes unacknowledged; the reads
    // of the line modes still come through.
    board.Faults().NackAt(kDev, SimPhase::Data, 0);
    // One answer for the force and one for the restore.
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_FALSE(qmd2281->WriteCRamByte(0x3C, 0x15));
    EXPECT_EQ(test.ui.PendingAnswers(), 0u); // two reports, not one per line mode
    std::string saved;
    for (std::size_t i = 0; i < modes.size(); ++i)
        saved = Join({saved, R(static_cast<BYTE>(0xD0 + i), modes[i])});
    // The force stops at its first failure and the restore puts back what
    // it tried, stopping at its own first failure.
    EXPECT_EQ(Events(), Join({saved, "S B8a D0a FFn P", "S B8a D0a 00n P"}));
    // The model does not store a byte it left unacknowledged, so 0xD0 still holds 0x00 although
    // 0xFF was sent.
    ExpectLineModes(modes);
}

TEST_F(QMD2281BusTest, DumpCRamReadsTheWholeRamIntoTheFile)
{
    Fit(Qmd2281Personality());
    std::vector<BYTE> ram(512);
    for (int i = 0; i < 512; ++i)
        ram[static_cast<std::size_t>(i)] = static_cast<BYTE>(255 - (i & 0xFF));
    model->SetCRam(0, ram);
    // The line modes as a program set them.
    std::vector<BYTE> modes = ResetLineModes();
    // A value unlike the reset state shows that the restore uses what was read, not fixed
    // defaults. This entry and the poke of 0xD3 must agree.
    modes[3] = 0x42;
    model->Poke(0xD3, 0x42);
    const std::string path = test.Path("CRAM_OUT.BIN");
    {
        // The inner scope closes the file, so its buffered bytes are on disk before they are read
        // back below.
        CFileBuf file(4096);
        ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeNoReport));
        EXPECT_TRUE(qmd2281->DumpCRam(&file));
    }
    std::string expected = Join({SaveAndForce(modes), W(0xC4, 0x00), W(0xC5, 0x00)});
    for (int i = 0; i < 512; ++i)
        expected = Join({expected, R(0xC3, ram[static_cast<std::size_t>(i)])});
    EXPECT_EQ(Events(), Join({expected, Restore(modes)}));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses matter: without them this line would declare a function.
    const std::vector<BYTE> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, ram);
    ExpectLineModes(modes);
}

TEST_F(QMD2281BusTest, WriteCRamByteKeepsTheTopBitsAndTheSliceLevelGoesThroughIt)
{
    Fit(Qmd2281Personality());
    const std::vector<BYTE> modes = ResetLineModes();
    model->SetCRam(0x13C, {0xC7});
    EXPECT_TRUE(qmd2281->WriteCRamByte(0x13C, 0x95));
    // The address is sent twice because reading 0xC3 moves it on; without the second pair the
    // write would land at 0x13D. The byte written joins the old top two bits to the new low six:
    // 0xC7 & 0xC0 = 0xC0, 0x95 & 0x3F = 0x15, together 0xD5.
    EXPECT_EQ(Events(), Join({SaveAndForce(modes), W(0xC4, 0x3C), W(0xC5, 0x01), R(0xC3, 0xC7), W(0xC4, 0x3C),
                              W(0xC5, 0x01), W(0xC3, 0xD5), Restore(modes)}));
    EXPECT_EQ(model->CRamByte(0x13C), 0xD5);
    ExpectLineModes(modes);

    model->SetCRam(0x3C, {0x40});
    EXPECT_TRUE(qmd2281am1->SetVbiSliceLevel(0x2A));
    // The slice level sits at 0x3C and keeps the top bits likewise: 0x40 + 0x2A = 0x6A.
    EXPECT_EQ(model->CRamByte(0x3C), 0x6A);
}

TEST_F(QMD2281BusTest, TheCRamAnswersOnlyWhileTheLineModesHoldFF)
{
    Fit(Qmd2281Personality());
    model->SetCRam(0, {0x11, 0x22});
    // Line modes at reset: the data processor is busy with the RAM.
    bus.WriteReg(kDev, 0xC4, 0x00, true);
    bus.WriteReg(kDev, 0xC5, 0x00, true);
    bus.WriteReg(kDev, 0xC3, 0x99, true);
    EXPECT_EQ(model->CRamByte(0), 0x11);
    EXPECT_EQ(model->RefusedCRamWrites(), 1);
    bus.WriteReg(kDev, 0xC4, 0x00, true);
    BYTE value = 0;
    bus.ReadReg(kDev, 0xC3, &value, true, false);
    // Two reads from address 0, because a RAM that answered would give 0x22 on the second; the
    // check below that the value is something else depends on this.
    bus.ReadReg(kDev, 0xC3, &value, true, false);
    const BYTE garbage = value;
    for (int i = 0; i < 45; ++i)
        bus.WriteReg(kDev, static_cast<BYTE>(0xD0 + i), 0xFF, true);
    bus.WriteReg(kDev, 0xC4, 0x01, true);
    bus.ReadReg(kDev, 0xC3, &value, true, false);
    EXPECT_EQ(value, 0x22);
    EXPECT_NE(garbage, 0x22);
    // Set to 1 and moved on by the one read.
    EXPECT_EQ(model->CRamAddress(), 2);
}

TEST_F(QMD2281BusTest, ModelsFollowTheConfigurationAndKeepToTheMaps)
{
    struct Case {
        int chip;
        const char* name;
    };
    // A fatal failure inside the helper would otherwise only leave the helper; the macro ends the
    // test.
    for (const Case& c : {Case{7, "QMD2281"}, Case{8, "QMD2281A"}, Case{9, "QMD2281AM1"}})
        ASSERT_NO_FATAL_FAILURE(ExpectModelFollowsConfiguration(c.chip, c.name));
    Fit(Qmd2281AM1Personality());
    model->SetSignal({.testVersion = 3});
    EXPECT_EQ(model->Peek(0x33), 3);
    EXPECT_EQ(model->Peek(0x04), 0xDC);
    EXPECT_EQ(model->Peek(0xCB), 0x4E);
    // Registers 0x80 and 0x81 together spell the part number, 2281.
    EXPECT_EQ(model->Peek(0x80), 0x22);
    EXPECT_EQ(model->Peek(0x81), 0x81);
    EXPECT_EQ(model->FamilyWord(0x312), 0x0020);
    bus.WriteReg(kDev, 0x30, 0xFF, true); // BT.656 revision: one bit
    bus.WriteReg(kDev, 0x82, 0x55, true); // read only
    // Of the 0xFF written only bit 0 is kept, while 0x82 keeps the ROM version 0x04.
    EXPECT_EQ(model->Peek(0x30), 0x01);
    EXPECT_EQ(model->Peek(0x82), 0x04);
    Fit(Qmd2281Personality());
    // Registers 0x04 and 0xCB start out differently on this model than on the QMD2281AM1's, which
    // held 0xDC and 0x4E above.
    EXPECT_EQ(model->Peek(0x04), 0x00);
    EXPECT_EQ(model->Peek(0xCB), 0x59);
}

} // namespace

} // namespace qmd_2281_bus_test
