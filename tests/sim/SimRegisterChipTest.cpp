// The register-file chip model, driven over the bus the way the program
// drives real chips: masks, read-only and self-clearing bits, scripted
// reads, a data-port register, and the sub-address pointer's life across
// messages.
#include "support/BusFixture.h"

#include <array>
#include <optional>
#include <vector>

namespace {
constexpr BYTE kChip = 0xA0;
constexpr DWORD kNoSub = CI2CBus::kNoSubAddress;
using Writes = std::vector<std::pair<BYTE, BYTE>>;
} // namespace

class RegisterChipTest : public BusTest {
protected:
    BYTE ReadOne(DWORD sub)
    {
        BYTE value = 0;
        bus.ReadReg(kChip, sub, &value, true, true);
        return value;
    }

    std::shared_ptr<CSimRegisterChip> chip = AddChip(kChip);
};

TEST_F(RegisterChipTest, WriteMasksKeepTheProtectedBits)
{
    struct Case {
        BYTE sub;
        BYTE mask;
        bool readOnly; // SetReadOnly instead of a mask
        BYTE before;
        BYTE written;
        BYTE stored;
        const char* events;
    };
    const Case cases[] = {
        {0x01, 0xFF, false, 0x00, 0xA5, 0xA5, "S A0a 01a A5a P"},
        {0x02, 0x0F, false, 0xF0, 0x3C, 0xFC, "S A0a 02a 3Ca P"},
        {0x03, 0xF0, false, 0x0F, 0xA5, 0xAF, "S A0a 03a A5a P"},
        {0x04, 0x00, false, 0x5A, 0xFF, 0x5A, "S A0a 04a FFa P"},
        {0x05, 0xFF, true, 0x5A, 0x00, 0x5A, "S A0a 05a 00a P"}, // acknowledged, not stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-address " << int(c.sub));
        chip->SetRegister(c.sub, c.before);
        if (c.readOnly)
            chip->SetReadOnly(c.sub);
        else
            chip->SetWriteMask(c.sub, c.mask);
        chip->ClearWrites();

        bus.WriteReg(kChip, c.sub, c.written, true);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(chip->GetRegister(c.sub), c.stored);
        EXPECT_EQ(chip->Writes(), (Writes{{c.sub, c.written}})); // the log has the value as sent
        EXPECT_EQ(ReadOne(c.sub), c.stored);
        Events();
    }
}

TEST_F(RegisterChipTest, SelfClearingBitsActThenReadBackAsZero)
{
    chip->SetSelfClearing(0x10, 0x81);
    chip->SetWriteMask(0x10, 0x7F); // bit 7 is not even writable: it still reads 0
    chip->SetRegister(0x10, 0x80);
    Writes hooked;
    chip->SetWriteHook([&](BYTE sub, BYTE value) { hooked.emplace_back(sub, value); });

    bus.WriteReg(kChip, 0x10, 0xFF, true);
    EXPECT_EQ(hooked, (Writes{{0x10, 0xFF}})); // the chip acts on what was written
    EXPECT_EQ(chip->GetRegister(0x10), 0x7E);
    EXPECT_EQ(ReadOne(0x10), 0x7E);
    EXPECT_EQ(Events(), "S A0a 10a FFa P S A0a 10a Sr A1a 7En P");
}

TEST_F(RegisterChipTest, ScriptedReadsComeFirstThenTheStoredValue)
{
    chip->SetRegister(0x20, 0x33);
    chip->ScriptReads(0x20, {0x01, 0x02});

    EXPECT_EQ(ReadOne(0x20), 0x01);
    bus.WriteReg(kChip, 0x20, 0x44, true); // a write neither uses nor drops the script
    EXPECT_EQ(ReadOne(0x20), 0x02);
    EXPECT_EQ(ReadOne(0x20), 0x44);
    EXPECT_EQ(ReadOne(0x20), 0x44);
    EXPECT_EQ(Events(), "S A0a 20a Sr A1a 01n P S A0a 20a 44a P S A0a 20a Sr A1a 02n P "
                        "S A0a 20a Sr A1a 44n P S A0a 20a Sr A1a 44n P");

    // Within a burst the script is used at its own register only.
    chip->ScriptReads(0x20, {0x99});
    std::array<BYTE, 3> out{};
    chip->SetRegister(0x1F, 0x1F);
    chip->SetRegister(0x21, 0x21);
    bus.ReadBlock(kChip, 0x1F, out.data(), 3, true, true, true, true);
    EXPECT_EQ(out, (std::array<BYTE, 3>{0x1F, 0x99, 0x21}));
    EXPECT_EQ(Events(), "S A0a 1Fa Sr A1a 1Fa 99a 21n P");
}

TEST_F(RegisterChipTest, AReadHookOverridesOnlyWhereItAnswers)
{
    chip->SetRegister(0x30, 0x30);
    chip->SetRegister(0x31, 0x31);
    chip->ScriptReads(0x30, {0x01});
    std::vector<BYTE> asked;
    chip->SetReadHook([&](BYTE sub) -> std::optional<BYTE> {
        asked.push_back(sub);
        if (sub == 0x30)
            return BYTE{0xEE};
        return std::nullopt;
    });

    std::array<BYTE, 2> out{};
    bus.ReadBlock(kChip, 0x30, out.data(), 2, true, true, true, true);
    EXPECT_EQ(out, (std::array<BYTE, 2>{0xEE, 0x31}));
    EXPECT_EQ(asked, (std::vector<BYTE>{0x30, 0x31}));
    EXPECT_EQ(Events(), "S A0a 30a Sr A1a EEa 31n P");

    chip->SetReadHook({});
    EXPECT_EQ(ReadOne(0x30), 0x01); // the script was not used while the hook answered
}

TEST_F(RegisterChipTest, AHeldReadShowsItsByteOverTheHookAndStillActs)
{
    chip->SetRegister(0x41, 0x41);
    std::vector<BYTE> asked;
    chip->SetReadHook([&](BYTE sub) -> std::optional<BYTE> {
        asked.push_back(sub);
        return sub == 0x40 ? std::optional<BYTE>(0xEE) : std::nullopt;
    });
    chip->HoldRead(0x40, 0x5A);
    chip->HoldRead(0x41, 0xA5);

    std::array<BYTE, 3> out{};
    bus.ReadBlock(kChip, 0x40, out.data(), 3, true, true, true, true);
    EXPECT_EQ(out, (std::array<BYTE, 3>{0x5A, 0xA5, 0x00}));
    EXPECT_EQ(asked, (std::vector<BYTE>{0x40, 0x41, 0x42})); // the hook still saw every read

    chip->HoldRead(0x40, std::nullopt);
    chip->HoldRead(0x41, std::nullopt);
    EXPECT_EQ(ReadOne(0x40), 0xEE);
    EXPECT_EQ(ReadOne(0x41), 0x41);
}

TEST_F(RegisterChipTest, ARegisterThatHoldsThePointerIsADataPort)
{
    chip->SetHoldsPointer(0x40, true);

    // A burst that reaches the port stays on it.
    const BYTE data[] = {0xA1, 0xA2, 0xA3};
    bus.WriteBlock(kChip, 0x3F, data, 3, true, true, true);
    EXPECT_EQ(Events(), "S A0a 3Fa A1a A2a A3a P");
    EXPECT_EQ(chip->Writes(), (Writes{{0x3F, 0xA1}, {0x40, 0xA2}, {0x40, 0xA3}}));
    EXPECT_EQ(chip->GetRegister(0x40), 0xA3);
    EXPECT_EQ(chip->GetRegister(0x41), 0x00);
    EXPECT_EQ(chip->Pointer(), 0x40);

    // Reads drain it like a FIFO.
    chip->ScriptReads(0x40, {0x01, 0x02, 0x03});
    std::array<BYTE, 3> out{};
    bus.ReadBlock(kChip, 0x40, out.data(), 3, true, true, true, true);
    EXPECT_EQ(Events(), "S A0a 40a Sr A1a 01a 02a 03n P");
    EXPECT_EQ(out, (std::array<BYTE, 3>{0x01, 0x02, 0x03}));
    EXPECT_EQ(chip->Pointer(), 0x40);

    chip->SetHoldsPointer(0x40, false);
    bus.WriteBlock(kChip, 0x40, data, 2, true, true, true);
    EXPECT_EQ(chip->GetRegister(0x41), 0xA2);
    EXPECT_EQ(chip->Pointer(), 0x42);
}

TEST_F(RegisterChipTest, ThePointerSurvivesStop)
{
    chip->SetRegister(0x50, 0x11);
    chip->SetRegister(0x51, 0x22);
    chip->SetRegister(0x62, 0x33);

    // A message of the sub-address alone only moves the pointer.
    bus.WriteReg(kChip, kNoSub, 0x50, true);
    EXPECT_EQ(Events(), "S A0a 50a P");
    EXPECT_TRUE(chip->Writes().empty());

    // Reads without a sub-address continue where the pointer stands.
    EXPECT_EQ(ReadOne(kNoSub), 0x11);
    EXPECT_EQ(ReadOne(kNoSub), 0x22);
    EXPECT_EQ(Events(), "S A1a 11n P S A1a 22n P");

    // After a write the pointer stands behind the last byte written.
    bus.WriteReg(kChip, 0x61, 0x00, true);
    EXPECT_EQ(ReadOne(kNoSub), 0x33);
    EXPECT_EQ(Events(), "S A0a 61a 00a P S A1a 33n P");
}

TEST_F(RegisterChipTest, ThePointerWrapsFromFFTo00)
{
    const BYTE data[] = {0x0E, 0x0F, 0x10};
    bus.WriteBlock(kChip, 0xFE, data, 3, true, true, true);
    EXPECT_EQ(Events(), "S A0a FEa 0Ea 0Fa 10a P");
    EXPECT_EQ(chip->Writes(), (Writes{{0xFE, 0x0E}, {0xFF, 0x0F}, {0x00, 0x10}}));
    EXPECT_EQ(chip->Pointer(), 0x01);

    std::array<BYTE, 2> out{};
    bus.ReadBlock(kChip, 0xFF, out.data(), 2, true, true, true, true);
    EXPECT_EQ(out, (std::array<BYTE, 2>{0x0F, 0x10}));
    EXPECT_EQ(Events(), "S A0a FFa Sr A1a 0Fa 10n P");
}

TEST_F(RegisterChipTest, TheWriteLogHoldsBusWritesOnly)
{
    chip->SetRegister(0x70, 0x55); // direct access is not a bus write
    EXPECT_EQ(ReadOne(0x70), 0x55); // nor is a read
    bus.WriteReg(kChip, 0x71, 0x01, true);
    const BYTE data[] = {0x02, 0x03};
    bus.WriteBlock(kChip, 0x10, data, 2, false, true, false);
    EXPECT_EQ(chip->Writes(), (Writes{{0x71, 0x01}, {0x10, 0x02}, {0x10, 0x03}}));

    chip->ClearWrites();
    EXPECT_TRUE(chip->Writes().empty());
    EXPECT_EQ(chip->GetRegister(0x10), 0x03);
}
