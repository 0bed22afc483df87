// The simulated module following the configuration: the model of each
// configured chip at its address, the generic device at 0xFC, the tuner
// module at 0xC6 and 0x86, nothing else.
#include "platform/UserException.h"
#include "shell/ConfigTable.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "sim/SimTunerModule.h"
#include "support/BusFixture.h"

namespace {
constexpr int kDecoderRow = CConfigTable::kVidDec;
constexpr int kEncoderRow = CConfigTable::kVidEnc;
constexpr int kQmd6634 = 5;
constexpr int kNoModel = 12; // a chip number no decoder has
constexpr int kQme1205 = 3;
} // namespace

using ChipModelsTest = BusTest;

TEST_F(ChipModelsTest, TheBoardCarriesTheConfiguredChipsAndNothingElse)
{
    AddChip(0x88); // left from before
    CConfigTable config;
    config.SetRow(kDecoderRow, CConfigTable::kVidDec, kQmd6634, 0xBA);
    config.SetRow(kEncoderRow, CConfigTable::kVidEnc, kQme1205, 0x40);
    FollowConfiguration(board, config);
    EXPECT_EQ(board.Addresses(), (std::vector<BYTE>{0x40, 0x86, 0xBA, 0xC6, 0xFC}));
    EXPECT_NE(CSimTunerModule::OnBoard(board), nullptr);

    auto decoder = std::dynamic_pointer_cast<CSimDecoder>(board.SlaveAt(0xBA));
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->Personality().name, "QMD6634");
    EXPECT_NE(decoder->VbiSource(), nullptr); // it receives a broadcast
    BYTE id[2] = {};
    bus.ReadBlock(0xBA, 0x80, id, 2, true, true, true, true);
    EXPECT_EQ(id[0], 0x66);
    EXPECT_EQ(id[1], 0x34);
    bus.WriteReg(0xFC, 0x00, 0x5A, true);
    BYTE encoderId = 0;
    bus.ReadReg(0x40, 0x00, &encoderId, true, false);
    bus.SetReportErrors(false);
    EXPECT_THROW(bus.WriteReg(0x88, 0x00, 0x00, true), CUserException);
    EXPECT_EQ(Events(), "S BAa 80a Sr BBa 66a 34n P S FCa 00a 5Aa P S 40a 00a P S 41a 05n P S 88n P");

    // Another configuration replaces the chips; the generic device is there
    // even when no row names it.
    test.ClearConfigRows().SetRow(kDecoderRow, CConfigTable::kVidDec, kNoModel, 0xB8);
    FollowConfiguration(board, test.config);
    EXPECT_EQ(board.Addresses(), (std::vector<BYTE>{0x86, 0xC6, 0xFC}));
    EXPECT_EQ(FindSimChipModel(CConfigTable::kVidDec, kNoModel), nullptr);
    ASSERT_NE(FindSimChipModel(CConfigTable::kVidDec, kQmd6634), nullptr);
}

TEST_F(ChipModelsTest, OnlyTheProgramsOwnModuleFollowsThePort)
{
    AddChip(0x88);
    CConfigTable config;
    FollowConfigurationOnPort(board, config); // a test's board keeps its chips
    EXPECT_EQ(board.Addresses(), (std::vector<BYTE>{0x88}));
    board.SetFollowsConfiguration(true);
    FollowConfigurationOnPort(board, config);
    EXPECT_EQ(board.Addresses(), (std::vector<BYTE>{0x86, 0xC6, 0xFC}));
}
