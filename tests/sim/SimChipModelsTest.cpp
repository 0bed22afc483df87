// The simulated module following the configuration: the model of each
// configured chip at its address, the generic device at 0xFC, the tuner
// module at 0xC6 and 0x86, nothing else.
#include "platform/UserException.h"
#include "shell/ConfigTable.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "sim/SimQuadDecoder.h"
#include "sim/SimTunerModule.h"
#include "support/BusFixture.h"

namespace {
constexpr int kDecoderRow = CConfigTable::kVidDec;
constexpr int kEncoderRow = CConfigTable::kVidEnc;
constexpr int kQmd6634 = 5;
constexpr int kNoModel = 12; // a chip number no decoder has
constexpr int kQme1205 = 3;
constexpr int kQmd2290 = 10;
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

// A configured QMD2290 finds the four-channel chip at whichever of its four
// addresses it is set to, holding four QMD2290 decoders: a write reaches
// the decoders of the write mask, a read comes from the read select, and
// each decoder's versions pass the QMD2290's silicon check.
TEST_F(ChipModelsTest, TheQMD2290IsTheFourChannelChipAtItsAddress)
{
    for (const BYTE address : {0xB8, 0xBA, 0xBC, 0xBE}) {
        SCOPED_TRACE(testing::Message() << std::hex << int(address));
        test.ClearConfigRows().SetRow(kDecoderRow, CConfigTable::kVidDec, kQmd2290, address);
        FollowConfiguration(board, test.config);
        auto quad = std::dynamic_pointer_cast<CSimQuadDecoder>(board.SlaveAt(address));
        ASSERT_NE(quad, nullptr);
        for (int channel = 0; channel < CSimQuadDecoder::kChannels; ++channel)
            EXPECT_EQ(quad->Channel<CSimDecoder>(channel).Personality().name, "QMD2290");
    }
    auto quad = std::dynamic_pointer_cast<CSimQuadDecoder>(board.SlaveAt(0xBE));
    Events();
    bus.SetWriteChannelMask(0x06);
    bus.WriteReg(0xBE, 0x05, 0x0B, true); // 0x05: the clock control, which keeps its bits
    EXPECT_EQ(Events(), "S BEa FEa 06a P S BEa 05a 0Ba P");
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(quad->Channel<CSimDecoder>(channel).Peek(0x05), channel == 1 || channel == 2 ? 0x0B : 0x08)
            << "decoder " << channel + 1;
    bus.SetReadChannelMask(0x04);
    BYTE versions[2] = {};
    bus.ReadBlock(0xBE, 0x82, versions, 2, true, true, true, true);
    EXPECT_EQ(Events(), "S BEa FFa 04a P S BEa 82a Sr BFa 04a 00n P");
    BYTE clock = 0;
    bus.ReadReg(0xBE, 0x05, &clock, true, true);
    EXPECT_EQ(clock, 0x0B);
}
