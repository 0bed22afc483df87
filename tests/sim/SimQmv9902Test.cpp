// The simulated QMV9902: carried where the configuration puts it, its
// revision, the bits its registers have, and counters that follow the
// timing its DTG registers hold.
#include "shell/ConfigTable.h"
#include "sim/SimChipModels.h"
#include "sim/SimQmv9902.h"
#include "support/BusFixture.h"

namespace {

using SimQmv9902Test = BusTest;

TEST_F(SimQmv9902Test, FollowsTheConfigurationAndTheTimingItHolds)
{
    CConfigTable config;
    config.SetRow(CConfigTable::kQmv9902, CConfigTable::kQmv9902, 1, 0x42);
    FollowConfiguration(board, config);
    EXPECT_EQ(board.Addresses(), (std::vector<BYTE>{0x42, 0x86, 0xC6, 0xFC}));
    auto chip = std::dynamic_pointer_cast<CSimQmv9902>(board.SlaveAt(0x42));
    ASSERT_NE(chip, nullptr);

    // Read-only registers keep their value; masked ones keep their bits.
    const BYTE writes[] = {0x07, 0xFF};
    bus.WriteBlock(0x42, 0x02, writes, 2, true, true, true);
    bus.WriteReg(0x42, 0x38, 0xFF, true);
    EXPECT_EQ(chip->GetRegister(0x02), 4);
    EXPECT_EQ(chip->GetRegister(0x03), 0xFF);
    EXPECT_EQ(chip->GetRegister(0x38), 0x9F);

    // 1080I: 2200 pixels per line (0x898), 1125 lines (0x465), interlaced.
    bus.WriteReg(0x42, 0x38, 0x01, true);
    const BYTE timing[] = {0x08, 0x98};
    bus.WriteBlock(0x42, 0x34, timing, 2, true, true, true);
    const BYTE frame[] = {0x40, 0x65};
    bus.WriteBlock(0x42, 0x39, frame, 2, true, true, true);
    BYTE counts[4] = {};
    bus.ReadBlock(0x42, 0x7D, counts, 4, true, true, true, false);
    EXPECT_EQ(counts[0], 0x08);
    EXPECT_EQ(counts[1], 0x98);
    EXPECT_EQ(counts[2], 0x80 | 0x40 | 0x20 | 0x04); // interlaced, HS and VS positive, lines 10:8
    EXPECT_EQ(counts[3], 0x65);
    BYTE high[4] = {};
    bus.ReadBlock(0x42, 0x86, high, 4, true, true, true, false);
    EXPECT_EQ(std::vector<BYTE>(high, high + 4), (std::vector<BYTE>{0x58, 0x00, 0x05, 0x00}));
}

} // namespace
