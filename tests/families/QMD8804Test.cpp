// The QMD8804 family and chip: indirect access through the host port, the
// VBI, standard, lock and line-count operations, the comb-filter choice, the
// register maps and both bit-field catalogues.
#include "device/RegDB.h"
#include "families/QMD8804Fields.h"
#include "families/QMD8804Fixture.h"
#include "families/QMD8804Pages.h"
#include "i2c/I2CBus.h"
#include "platform/UiServices.h"
#include "sim/SimFaults.h"
#include "support/CatalogueCheck.h"
#include "support/FifoReads.h"
#include "vbi/ReadVbiFifoObserver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks CQMD8804 by the exact bus traffic it causes and by what the simulated chip holds
// afterwards. The helpers spell expected transactions as text, and a test compares them with
// Events(), which hands over the traffic since its last call; a bare Events() call therefore
// discards set-up traffic. Build() gives the device a model that behaves like the chip,
// BuildOnRegisterFile() plain registers for exact status values. Failure tests arm a bus fault and
// the answer to its error report before the call, because the report comes up inside it.
std::string Write(BYTE sub, BYTE value)
{
    char text[32];
    std::snprintf(text, sizeof text, "S B8a %02Xa %02Xa P", sub, value);
    return text;
}

// The four address writes of an internal address, low byte first.
std::string Address(DWORD address)
{
    std::string out;
    for (int k = 0; k < 4; ++k) {
        if (!out.empty())
            out += ' ';
        // For 0x80000600 the pairs are 08/00, 09/06, 0A/00 and 0B/80.
        out += Write(static_cast<BYTE>(0x08 + k), static_cast<BYTE>(address >> (8 * k)));
    }
    return out;
}

// A register read is two transactions: the sub-address is written to B8, then the byte is fetched
// from B9, the same address with the read bit set. The master answers the last byte of a read with
// "n", so Read(0x00, 0x22) is "S B8a 00a P S B9a 22n P".
std::string Read(BYTE sub, BYTE value)
{
    char text[48];
    std::snprintf(text, sizeof text, "S B8a %02Xa P S B9a %02Xn P", sub, value);
    return text;
}

// Puts one space between transactions and none at the ends, as Events() does; the comparison is
// exact, so a stray space would fail it.
std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : " ") + part;
    return out;
}

// Records what the FIFO upload tells the Read VBI FIFO window.
class CFifoWindowLog : public IReadVbiFifoObserver {
public:
    bool IsWaitingForFifo() const override { return waiting; }
    void SetWaitingForFifo(bool w) override { waiting = w; }
    bool IsStopRequested() const override { return false; }
    void ShowFifoCount(DWORD) override {}
    DWORD SetByteCount(DWORD count) override { return count; }
    BYTE* GetUploadBuffer() override { return nullptr; }
    DWORD GetUploadBufferSize() const override { return 0; }
    void SetStatusText(const std::string& text) override { log.push_back(text); }
    void EnableItem(int id, bool enable) override { log.push_back(std::to_string(id) + (enable ? " on" : " off")); }
    void OutputFifoData() override {}
    int CompareWithExpected() override { return 0; }

    bool waiting = true;
    // Status texts and item changes share one list, so a comparison also checks their order.
    std::vector<std::string> log;
};

// The chip's 44 VBI line modes, and those a user chose: 1 to 44.
constexpr DWORD kLineModeBase = 0x80000600;
constexpr DWORD kLineModes = 44;

// Each byte differs from its neighbours, from 0 and from the 0xFF that capture writes, so a lost,
// shifted or overwritten mode shows up in a comparison.
std::vector<BYTE> UserLineModes()
{
    std::vector<BYTE> modes(kLineModes);
    for (DWORD k = 0; k < kLineModes; ++k)
        modes[k] = static_cast<BYTE>(k + 1);
    return modes;
}

// Goes to the model directly and not through the device. `modes` must hold at least kLineModes
// bytes.
void SetLineModes(CSimQmd8804& chip, const std::vector<BYTE>& modes)
{
    for (DWORD k = 0; k < kLineModes; ++k)
        chip.SetMemory(kLineModeBase + k, modes[k]);
}

std::vector<BYTE> LineModes(CSimQmd8804& chip)
{
    std::vector<BYTE> modes(kLineModes);
    for (DWORD k = 0; k < kLineModes; ++k)
        modes[k] = chip.Memory(kLineModeBase + k);
    return modes;
}

} // namespace

TEST_F(QMD8804Test, IndirectWritesSendTheAddressBeforeEveryByte)
{
    Build();
    const BYTE data[] = {0x11, 0x22, 0x33};
    // A count of zero succeeds without touching the bus; not even the address goes out.
    EXPECT_TRUE(device->WriteIndirect(0, 0, data, kAddress, 0x80000600, true, 0));
    EXPECT_EQ(Events(), "");

    EXPECT_TRUE(device->WriteIndirect(0, 3, data, kAddress, 0x80000600, true, 0));
    EXPECT_EQ(Events(), Join({Address(0x80000600), Write(0x00, 0x11), Address(0x80000601), Write(0x00, 0x22),
                              Address(0x80000602), Write(0x00, 0x33)}));
    EXPECT_EQ(chip->Memory(0x80000601), 0x22);

    BYTE back[3] = {};
    // The offset is added to the base, so reading starts at 0x80000601, and back[1] gets the byte
    // from 0x80000602.
    EXPECT_TRUE(device->ReadIndirect(1, 2, back, kAddress, 0x80000600, true, 0));
    EXPECT_EQ(Events(), Join({Address(0x80000601), Read(0x00, 0x22), Address(0x80000602), Read(0x00, 0x33)}));
    EXPECT_EQ(back[1], 0x33);
}

TEST_F(QMD8804Test, OnlyTheInternalMemoryBaseTakesTheBlockForm)
{
    Build();
    const BYTE data[] = {0xA1, 0xA2, 0xA3};
    BYTE offset = 0;
    // The split keeps the low part of the address as the offset: 0x40000010 becomes base
    // 0x40000000 and offset 0x10. The transfer adds the two again for the address it sends.
    const DWORD base = CFamQMD8804::SplitIndirectAddress(0x40000010, &offset);
    EXPECT_EQ(base, 0x40000000u);
    EXPECT_EQ(offset, 0x10);
    EXPECT_TRUE(device->WriteIndirect(offset, 3, data, kAddress, base, false, 0));
    // One address serves all three bytes, sent in a single transaction to port 0x01. The chip
    // moves on by itself, so 0xA3 ends up at 0x40000012.
    EXPECT_EQ(Events(), Address(0x40000010) + " S B8a 01a A1a A2a A3a P");
    EXPECT_EQ(chip->Memory(0x40000012), 0xA3);

    BYTE back[3] = {};
    EXPECT_TRUE(device->ReadIndirect(offset, 3, back, kAddress, base, false, 0));
    // The block read acknowledges every byte but the last, whose "n" ends the transfer.
    EXPECT_EQ(Events(), Address(0x40000010) + " S B8a 01a P S B9a A1a A2a A3n P");
    EXPECT_EQ(std::vector<BYTE>(back, back + 3), std::vector<BYTE>(data, data + 3));

    // 0x40000100 is a base of its own: a byte at a time.
    EXPECT_EQ(CFamQMD8804::SplitIndirectAddress(0x40000100, &offset), 0x40000100u);
    // The traffic must name 0x40000100 itself, so the split has to have reset `offset` to 0; the
    // 0x10 left from before would give 0x40000110.
    EXPECT_TRUE(device->WriteIndirect(offset, 1, data, kAddress, 0x40000100, false, 0));
    EXPECT_EQ(Events(), Join({Address(0x40000100), Write(0x00, 0xA1)}));
}

TEST_F(QMD8804Test, AMissingAcknowledgeEndsAnIndirectTransferWithOneReport)
{
    Build();
    chip->SetMemory(0x80000600, 0x5A);
    board.Faults().NackAt(kAddress, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    BYTE back[3] = {};
    EXPECT_FALSE(device->ReadIndirect(0, 3, back, kAddress, 0x80000600, true, 0));
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    // The address of the first byte went out and its read failed; nothing followed.
    EXPECT_EQ(Events().find(Address(0x80000601)), std::string::npos);

    // The data phase also covers the address writes, so the transfer is refused before any data
    // byte goes out.
    board.Faults().NackAt(kAddress, SimPhase::Data, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    const BYTE data[] = {1, 2, 3};
    EXPECT_FALSE(device->WriteIndirect(0, 3, data, kAddress, 0x80000600, true, 0));
    EXPECT_EQ(test.ui.TextsSoFar().size(), 2u);
    // Had the loop gone on after the refusal, this byte would be 2.
    EXPECT_EQ(chip->Memory(0x80000601), 0x00);
}

TEST_F(QMD8804Test, TheFifoIsReadOneTransactionPerByte)
{
    Build();
    CFifoWindowLog window;
    device->SetReadVbiFifoObserver(&window);
    EXPECT_EQ(device->GetVbiFifoSize(), 512u);
    const DWORD count = FifoCount(*device);
    EXPECT_GT(count, 0u);
    // The count register counts pairs, so an odd last byte is left out: 53 bytes would be reported
    // as 52.
    EXPECT_EQ(count, chip->Fifo().size() / 2 * 2);
    Events();

    BYTE buffer[4] = {};
    // Copied before the upload, so the expected bytes do not depend on what reading leaves in the
    // model's FIFO.
    const std::deque<BYTE> script = chip->Fifo();
    EXPECT_EQ(device->ReadVbiFifo(buffer, 3), 3);
    EXPECT_EQ(Events(), Join({Read(0x03, script[0]), Read(0x03, script[1]), Read(0x03, script[2])}));
    EXPECT_EQ(window.log, (std::vector<std::string>{"Uploading...", "Ready", "3 on", "4 off"}));
    EXPECT_FALSE(FifoOverflow(*device));

    // A failure stops the upload; the window is left ready all the same.
    // Before the first byte came, the failure's code says why.
    window.log.clear();
    board.Faults().NackAt(kAddress, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    // With no byte read the result is the bus error code instead of a count.
    EXPECT_EQ(device->ReadVbiFifo(buffer, 3), CI2CBus::kRd2Dev);
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(window.log, (std::vector<std::string>{"Uploading...", "Ready", "3 on", "4 off"}));

    // Field after field the FIFO fills; once a record no longer fits it is
    // full and raises its overflow flag, which the Read VBI FIFO window
    // waits for. The reset empties it and lowers the flag.
    int fields = 0;
    // Each step is one field at about 59.94 Hz. The limit of 100 fields ends the loop should the
    // flag never rise.
    while (!FifoOverflow(*device) && fields < 100) {
        test.clock.Advance(std::chrono::nanoseconds(16'683'350));
        ++fields;
    }
    EXPECT_TRUE(FifoOverflow(*device));
    EXPECT_GT(fields, 1);
    // The flag rises when the next record does not fit. With records of up to 52 bytes, fewer than
    // 52 of the 510 can then be free, so the count is above 458.
    EXPECT_GT(FifoCount(*device), 510u - 52u);
    EXPECT_LE(FifoCount(*device), 510u);
    Events();
    EXPECT_TRUE(device->ResetVbiFifo());
    EXPECT_EQ(Events(), Write(0xF8, 0x00));
    EXPECT_FALSE(FifoOverflow(*device));
    EXPECT_GT(FifoCount(*device), 0u); // the field that begins now
    Events();
    EXPECT_TRUE(device->ClearInterrupts());
    EXPECT_EQ(Events(), Write(0x26, 0x01));
}

TEST_F(QMD8804Test, RegisterOperationsReadTheirStatusRegisters)
{
    BuildOnRegisterFile();
    regs->SetRegister(0xF6, 0x10);
    // 0x10 pairs are 32 bytes.
    EXPECT_EQ(FifoCount(*device), 32u);
    regs->SetRegister(0xE9, 0x7A);
    regs->SetRegister(0xE8, 0x71);
    Events();
    WORD lines = 0;
    EXPECT_TRUE(device->ReadLineCount(&lines, 1));
    // Only the low four bits of 0xE9 belong to the count: 0x7A gives 0xA, and 0x71 from 0xE8
    // completes 0xA71. The high byte is read first.
    EXPECT_EQ(lines, 0xA71);
    EXPECT_EQ(Events(), Read(0xE9, 0x7A) + " " + Read(0xE8, 0x71));

    // Bit 7 alone decides: 0x80 gives 2, and 0x7F, with every other bit set, gives 1.
    regs->SetRegister(0xD0, 0x80);
    BYTE flag = 0;
    EXPECT_EQ(*device->ReadOutputFormatFlag(&flag, true), 2);
    regs->SetRegister(0xD0, 0x7F);
    EXPECT_EQ(*device->ReadOutputFormatFlag(&flag, true), 1);
}

TEST_F(QMD8804Test, StandardCodesDecodeToStandardAndFieldRate)
{
    BuildOnRegisterFile();
    struct Row {
        BYTE code, standard, rate, flag;
    };
    // Codes 1 to 14 come in pairs: the standard is (code + 1) / 2, and the rate is 2 for an odd
    // code and 1 for an even one. Code 5 thus gives standard 3, rate 2. Codes 0, 0x0F and 0xFF
    // give 0 and 0; the third byte is 1 throughout.
    const Row rows[] = {{0x00, 0, 0, 1}, {0x01, 1, 2, 1}, {0x02, 1, 1, 1}, {0x03, 2, 2, 1}, {0x04, 2, 1, 1},
                        {0x05, 3, 2, 1}, {0x06, 3, 1, 1}, {0x07, 4, 2, 1}, {0x08, 4, 1, 1}, {0x09, 5, 2, 1},
                        {0x0A, 5, 1, 1}, {0x0B, 6, 2, 1}, {0x0C, 6, 1, 1}, {0x0D, 7, 2, 1}, {0x0E, 7, 1, 1},
                        {0x0F, 0, 0, 1}, {0xFF, 0, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // The nines are no valid result, so a byte the call left unwritten would show.
        BYTE result[3] = {9, 9, 9};
        EXPECT_TRUE(device->DecodeStandardStatus(row.code, result));
        EXPECT_EQ(std::vector<BYTE>(result, result + 3), (std::vector<BYTE>{row.standard, row.rate, row.flag}));
        // The same code read from the chip must decode exactly as it does when passed in directly.
        regs->SetRegister(0xE7, row.code);
        BYTE read[3] = {9, 9, 9};
        EXPECT_TRUE(device->GetDetectedStandard(read, 1));
        EXPECT_EQ(std::vector<BYTE>(read, read + 3), std::vector<BYTE>(result, result + 3));
    }
}

TEST_F(QMD8804Test, LockStatusComparesTheAskedLocksWithTheWish)
{
    BuildOnRegisterFile();
    struct Row {
        BYTE want0, want1, status, result;
    };
    // The asked bits 0 to 2 match status bits 1 to 3, and the result is 1 when "all asked locks
    // are present" agrees with the wish. Asking 0x07 with status 0x0A lacks bit 2, so wish 1 gives
    // 0 and wish 0 gives 1. Any wish other than 0 counts as 1.
    const Row rows[] = {
        {0x00, 0, 0x00, 0}, {0x00, 1, 0x00, 1}, {0x00, 5, 0xFF, 1},  // nothing asked: the wish alone
        {0x01, 1, 0x02, 1}, {0x01, 1, 0x0C, 0}, {0x01, 0, 0x0C, 1},  // horizontal lock, bit 1
        {0x02, 1, 0x04, 1}, {0x04, 1, 0x08, 1}, {0x04, 1, 0x06, 0},  // vertical bit 2, colour bit 3
        {0x07, 1, 0x0E, 1}, {0x07, 1, 0x0A, 0}, {0x07, 0, 0x0A, 1},  // all three
        {0x08, 1, 0x00, 1},                                          // bits beyond the three ignored
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.want0) << "/" << int(row.want1) << "/" << int(row.status));
        regs->SetRegister(0xE3, row.status);
        BYTE result[3] = {9, 0, 0};
        // The locks asked for travel in the low byte and the wish in the next: 0x07 with wish 1 is
        // 0x0107.
        EXPECT_TRUE(device->GetLockStatus(row.want0 | (DWORD{row.want1} << 8), result, 1));
        EXPECT_EQ(result[0], row.result);
    }
}

TEST_F(QMD8804Test, SwitchingCaptureOnTwiceStillRestoresTheFirstLineModes)
{
    Build();
    SetLineModes(*chip, UserLineModes());
    device->EnableVbiFifo(true);
    // This is the last of the 44 line modes, so the fill has reached the end of the table.
    EXPECT_EQ(chip->Memory(0x8000062B), 0xFF);
    // The chip now holds 0xFF throughout. A second save would replace the user's modes with those
    // bytes, and switching off would restore the wrong ones.
    device->EnableVbiFifo(true);
    device->EnableVbiFifo(false);
    EXPECT_EQ(LineModes(*chip), UserLineModes());

    // Switching off again, or without having switched on, writes nothing.
    Events();
    device->EnableVbiFifo(false);
    EXPECT_EQ(Events(), "");

    // A save that cannot be read writes no 0xFF and restores nothing.
    board.Faults().NackAt(kAddress, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    device->EnableVbiFifo(true);
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    // The second user mode is still there: without a saved copy, capture must not overwrite the
    // table.
    EXPECT_EQ(chip->Memory(0x80000601), 2);
    Events();
    device->EnableVbiFifo(false);
    EXPECT_EQ(Events(), "");
}

TEST_F(QMD8804Test, ARefusedRestoreKeepsTheSavedLineModesUntilTheChipTakesThem)
{
    Build();
    SetLineModes(*chip, UserLineModes());
    device->EnableVbiFifo(true);

    // The restore's first address byte is refused: one report, and the
    // line modes stay as capture left them.
    board.Faults().NackAt(kAddress, SimPhase::Data, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    device->EnableVbiFifo(false);
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(chip->Memory(0x80000600), 0xFF);

    // Capture is still on: switching it on saves nothing of the chip's
    // 0xFF bytes, and the next switch-off restores the first line modes.
    Events();
    device->EnableVbiFifo(true);
    // No read transaction means that nothing was saved again.
    EXPECT_EQ(Events().find("S B9a"), std::string::npos);
    device->EnableVbiFifo(false);
    EXPECT_EQ(LineModes(*chip), UserLineModes());
    Events();
    // The successful restore used up the saved copy, so a further switch-off has nothing to write.
    device->EnableVbiFifo(false);
    EXPECT_EQ(Events(), "");
    test.ExpectScriptDone();
}

TEST_F(QMD8804Test, ALineCountWhoseHighByteFailedReadsNoMore)
{
    BuildOnRegisterFile();
    regs->SetRegister(0xE9, 0x02);
    regs->SetRegister(0xE8, 0x71);
    board.Faults().NackSubAddress(kAddress, 0xE9, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    Events();
    // A value the registers would not give (they hold 0x271), so the check below shows that the
    // caller's variable was left alone.
    WORD lines = 7;
    EXPECT_FALSE(device->ReadLineCount(&lines, 1));
    EXPECT_EQ(lines, 7);
    // The refused sub-address ends the call; 0xE8 is not read, as a low byte alone is no line
    // count.
    EXPECT_EQ(Events(), "S B8a E9n P");
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    test.ExpectScriptDone();
}

TEST_F(QMD8804Test, PulseSetsAndClearsBit4OfChromaControl)
{
    BuildOnRegisterFile();
    regs->SetRegister(0xCE, 0x0D);
    Events();
    const auto before = test.clock.Now();
    device->PulseControlBit(1);
    // The pulse reads the register first and changes bit 4 only: 0x0D becomes 0x1D and then 0x0D
    // again, so the comb bits in the low nibble survive.
    EXPECT_EQ(Events(), Join({Read(0xCE, 0x0D), Write(0xCE, 0x1D), Write(0xCE, 0x0D)}));
    // The wait runs on the simulated clock, so the test itself does not take half a second.
    EXPECT_GE(test.clock.Now() - before, std::chrono::milliseconds(500));

    // Without the register's value nothing is written over the comb bits.
    board.Faults().NackAt(kAddress, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    device->PulseControlBit(1);
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(Events().find("S B8a CEa 1Da"), std::string::npos);
    EXPECT_EQ(regs->GetRegister(0xCE), 0x0D);
}

TEST_F(QMD8804Test, CombChoicesRoundTripAndReadBackQuirks)
{
    BuildOnRegisterFile();
    // The loop leaves the shadow at the last choice, 13, which is what the out-of-range call below
    // must find unchanged.
    for (int choice = 0; choice < CQMD8804::kCombChoices; ++choice) {
        CQMD8804::CombChoiceToFields(Shadow(), choice);
        EXPECT_EQ(CQMD8804::CombChoiceFromFields(Shadow()), choice);
    }
    CQMD8804::CombChoiceToFields(Shadow(), 14); // out of range: nothing changes
    EXPECT_EQ(CQMD8804::CombChoiceFromFields(Shadow()), 13);

    struct Row {
        DWORD adaptive, fixed, filter;
        int choice;
    };
    // Several field settings read back as one choice: with only the fixed bit set, filters 8, 9
    // and 15 are all choice 1. Reading is therefore no strict inverse of writing. With both bits
    // clear, filter 6 gives choice 0.
    const Row rows[] = {{0, 1, 9, 1}, {0, 1, 8, 1}, {0, 1, 15, 1}, {0, 1, 1, 3}, {0, 1, 3, 2},
                        {1, 1, 11, 6}, {1, 0, 8, 11}, {0, 0, 6, 0}};
    for (const Row& row : rows) {
        Shadow().SetField(QMD8804Field::kCombAdaptive, row.adaptive);
        Shadow().SetField(QMD8804Field::kCombFixed, row.fixed);
        Shadow().SetField(QMD8804Field::kCombFilter, row.filter);
        EXPECT_EQ(CQMD8804::CombChoiceFromFields(Shadow()), row.choice)
            << row.adaptive << row.fixed << " " << row.filter;
    }
}

TEST_F(QMD8804Test, ServiceDataSizes)
{
    BuildOnRegisterFile();
    // Codes 1, 4 and 5 have sizes of their own; the others tested, including 6, give 12.
    const std::pair<DWORD, DWORD> rows[] = {{0, 12}, {1, 16}, {2, 12}, {3, 12}, {4, 44}, {5, 52}, {6, 12}};
    for (const auto& [code, size] : rows)
        EXPECT_EQ(device->GetServiceDataSize(code), size) << code;
}

TEST_F(QMD8804Test, TheMapsHoldTheNamedRegisters)
{
    BuildOnRegisterFile();
    EXPECT_EQ(device->GetRegMapTitle(), "QMD8804T (0xB8) Register Map");
    EXPECT_EQ(device->GetAddrMode(), 4u);
    EXPECT_TRUE(device->HasIndirect());
    EXPECT_EQ(device->GetDefinedCount(kBankDirect), 113u);
    EXPECT_EQ(device->GetDefinedCount(kBankIndirect), 77u);

    std::string name;
    device->GetRegName(&name, 0x89, kBankDirect);
    EXPECT_EQ(name, "Analog Y/G  Gain");
    EXPECT_EQ(device->GetRegMask(0x8E, kBankDirect), 0x47);
    EXPECT_EQ(device->GetRegAccess(0x24, kBankDirect), 0x83);

    struct Row {
        DWORD index;
        const char* name;
        DWORD address;
        BYTE access, mask;
    };
    // The names are compared with their trailing blanks. Indices are consecutive where addresses
    // are not: 22 is at 0x80000508 and 23 at 0x8000050C, so an address cannot be had by adding the
    // index to a base.
    const Row rows[] = {
        {0, "CSC_BL1                  ", 0x80000304, 3, 0xFF},
        {17, "CSC_RH3                  ", 0x80000315, 3, 0xFF},
        {22, "VDP_TTX_FILTER1_4         ", 0x80000508, 3, 0xFF},
        {23, "VDP_TTX_FILTER2_0         ", 0x8000050C, 3, 0xFF},
        {47, "VDP_LINE_MODE_L06_F1      ", 0x80000600, 3, 0xFF},
        {50, "VDP_LINE_MODE_L07_F2      ", 0x80000603, 3, 0xFF},
        {90, "VDP_LINE_MODE_L27_F2      ", 0x8000062B, 3, 0xFF},
        {104, "DATA RE-SYNC CLOCK        ", 0xA0000014, 3, 0x40},
        {108, "CHIP ID BYTE 3            ", 0xA0000037, 2, 0x00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        device->GetRegName(&name, row.index, kBankIndirect);
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(device->GetIndRegAddr(row.index), row.address);
        EXPECT_EQ(device->GetRegAccess(row.index, kBankIndirect), row.access);
        EXPECT_EQ(device->GetRegMask(row.index, kBankIndirect), row.mask);
    }
    // Addressed but unnamed: not in the map.
    for (DWORD index : {28u, 46u, 91u, 97u, 103u}) {
        EXPECT_FALSE(device->Record(index, kBankIndirect).IsDefined()) << index;
        // The address table must still give an address here, although the map has no entry for the
        // index.
        EXPECT_NE(device->GetIndRegAddr(index), 0u) << index;
    }
    EXPECT_EQ(device->GetIndRegAddr(97), 0x80000704u);
    EXPECT_EQ(device->GetIndRegAddr(98), 0x80000707u);
}

TEST_F(QMD8804Test, BothCataloguesPassTheCheck)
{
    BuildOnRegisterFile();
    const CCatalogueReport direct = CheckCatalogue(*device->GetRegDB(), *device, QMD8804PageFields());
    EXPECT_EQ(direct.rows, 201u);
    EXPECT_EQ(direct.faults, std::vector<std::string>{});
    // Every bit the pages write is inside its register's mask.
    EXPECT_EQ(direct.maskedOut, std::vector<CMaskedOutBits>{});

    // The indirect bank has its own catalogue and its own list of fields to check against the
    // masks; 0 to 8 are the CSC coefficients.
    const CCatalogueReport indirect =
        CheckCatalogue(*device->GetRegDB2(), *device, {0, 1, 2, 3, 4, 5, 6, 7, 8, 239, 240}, kBankIndirect);
    EXPECT_EQ(indirect.rows, 33u);
    EXPECT_EQ(indirect.faults, std::vector<std::string>{});
    EXPECT_EQ(indirect.maskedOut, std::vector<CMaskedOutBits>{});
}

TEST_F(QMD8804Test, WideFieldsSpanTheirRegisters)
{
    Build();
    // The HPLL terminal count carries its high bits in 0x81.
    Shadow().SetField(106, 0xABC);
    // SetField changes the field alone; this call spreads it over the register bytes. Of 0xABC the
    // upper eight bits go to 0x81 and the last four to the high nibble of 0x82.
    Shadow().FieldsToRegisters();
    EXPECT_EQ(Shadow().GetRegister(0x81), 0xAB);
    EXPECT_EQ(Shadow().GetRegister(0x82) >> 4, 0x0C);
    // The chip id: bits 7:2 of its first byte, then three whole bytes.
    for (DWORD n = 0; n < 4; ++n)
        IndShadow().SetRegister(105 + n, static_cast<BYTE>(0x12345 >> (8 * n)), 0);
    // The four records hold 45, 23, 01 and 00, low byte first. Dropping the two lowest bits of
    // 0x12345 leaves 0x48D1.
    IndShadow().RegistersToFields();
    EXPECT_EQ(IndShadow().GetField(QMD8804Field::kChipId), 0x12345u >> 2);
}

TEST_F(QMD8804Test, TheModelLocksAfterSettlingAndReportsItsStandard)
{
    Build();
    BYTE result[3] = {};
    // Asks for all three locks with wish 1. Before the settling time has passed, the call succeeds
    // but answers 0, and the standard is 0 too.
    EXPECT_TRUE(device->GetLockStatus(0x0107, result, 1));
    EXPECT_EQ(result[0], 0);
    EXPECT_TRUE(device->GetDetectedStandard(result, 1));
    EXPECT_EQ(result[0], 0);

    test.clock.Advance(CSimQmd8804::kSettling * 2);
    EXPECT_TRUE(device->GetLockStatus(0x0107, result, 1));
    EXPECT_EQ(result[0], 1);
    EXPECT_TRUE(device->GetDetectedStandard(result, 1));
    EXPECT_EQ(result[0], 1);
    WORD lines = 0;
    EXPECT_TRUE(device->ReadLineCount(&lines, 1));
    EXPECT_EQ(lines, 525);

    chip->SetStandard(CSimQmd8804::kPal);
    test.clock.Advance(CSimQmd8804::kSettling);
    EXPECT_TRUE(device->ReadLineCount(&lines, 1));
    EXPECT_EQ(lines, 625);
    // The chip id cannot be written.
    const BYTE zero[] = {0};
    EXPECT_TRUE(device->WriteIndirect(0x34, 1, zero, kAddress, 0xA0000000, true, 0));
    BYTE id = 0;
    EXPECT_TRUE(device->ReadIndirect(0x34, 1, &id, kAddress, 0xA0000000, true, 0));
    // The write above returned true because the chip acknowledged it, which does not mean that the
    // byte was stored. The id starts at bit 2 of this byte, hence the shift.
    EXPECT_EQ(id, static_cast<BYTE>(CSimQmd8804::kChipId << 2));
}
