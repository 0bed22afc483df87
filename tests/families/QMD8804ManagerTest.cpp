// The QMD8804 as the configuration builds it, on its model: the poller's
// line-count correction with a QME1205 as the output (the QMD8804's Status
// 5 decides the line count the encoder gets), and WR_IND records.
#include "cmdfile/CmdFile.h"
#include "device/DeviceManager.h"
#include "sim/SimQmd8804.h"
#include "sim/SimQme1205.h"
#include "support/BusFixture.h"
#include "vbi/VbiFifoData.h"

#include <gtest/gtest.h>

#include <fstream>

// Builds a CDeviceManager from configuration rows and checks what reaches the simulated chips.
// Each test clears the table, sets its rows and attaches a model at each row's address before it
// constructs the manager. One test advances the simulated clock until the decoder has settled,
// then has the poller carry the detected line count to the encoder; the other runs a command-file
// dataset and compares the bus traffic.
class QMD8804PollingTest : public BusTest {};

TEST_F(QMD8804PollingTest, TheLineCountFollowsTheDetectedStandard)
{
    CConfigTable& config = test.ClearConfigRows();
    config.SetRow(CConfigTable::kQmd8804, kFamilyQMD8804, 1, 0xB8);
    config.SetRow(CConfigTable::kVidEnc, kFamilyVidEnc, 3, 0x40);
    auto decoder = std::make_shared<CSimQmd8804>(test.clock);
    auto encoder = std::make_shared<CSimQme1205>(test.clock);
    board.Attach(0xB8, decoder);
    board.Attach(0x40, encoder);
    CDeviceManager manager(test.config);
    CDatasetPoller& poller = *manager.GetVbiFifoData();

    // 524 is 0x20C and 624 is 0x270, so the values expected below in 0x7A, 0x0C and 0x70, are
    // their low bytes.
    test.clock.Advance(CSimQmd8804::kSettling);
    poller.ReapplyLineCount(true);
    EXPECT_EQ(encoder->GetRegister(0x7A), 0x0C); // 525 lines, written as 524
    EXPECT_EQ(poller.GetOutputLineCount(), 525);

    decoder->SetStandard(CSimQmd8804::kPal);
    test.clock.Advance(CSimQmd8804::kSettling);
    poller.ReapplyLineCount(true);
    EXPECT_EQ(encoder->GetRegister(0x7A), 0x70); // 625 lines, written as 624
    EXPECT_EQ(poller.GetOutputLineCount(), 625);
}

TEST_F(QMD8804PollingTest, WrIndRecordsTakeTheBlockFormOnlyAtTheMemoryBase)
{
    CConfigTable& config = test.ClearConfigRows();
    config.SetRow(CConfigTable::kQmd8804, kFamilyQMD8804, 1, 0xB8);
    auto chip = std::make_shared<CSimQmd8804>(test.clock);
    board.Attach(0xB8, chip);
    CDeviceManager manager(test.config);
    // The lambda refers to the local manager, while test.config belongs to the fixture; the last
    // line therefore puts an empty lookup back. A family that is not found gives -1.
    test.config.SetFamilySlotLookup([&manager](int family) {
        DWORD slot = 0;
        return manager.FindFamily(static_cast<DWORD>(family), &slot) ? static_cast<int>(slot) : -1;
    });
    const std::string path = test.Path("ind.cmd");
    std::ofstream(path) << "BEGIN_DATASET\nWR_IND,QMD8804,2,0x40000010,0xA1,0xA2\n"
                           "WR_IND,QMD8804,1,0x40000100,0xB1\n";
    CCmdFile cmd;
    cmd.Open(path);
    cmd.Recount();
    // Drops the traffic up to here, so that the string below holds the dataset's writes alone.
    Events();
    ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
    cmd.RunDataset(0, &manager);
    EXPECT_EQ(Events(), "S B8a 08a 10a P S B8a 09a 00a P S B8a 0Aa 00a P S B8a 0Ba 40a P S B8a 01a A1a A2a P "
                        "S B8a 08a 00a P S B8a 09a 01a P S B8a 0Aa 00a P S B8a 0Ba 40a P S B8a 00a B1a P");
    EXPECT_EQ(chip->Memory(0x40000011), 0xA2);
    EXPECT_EQ(chip->Memory(0x40000100), 0xB1);
    test.config.SetFamilySlotLookup({});
}
