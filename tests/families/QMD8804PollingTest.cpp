// The poller's line-count correction with a QMD8804 as the decoder and a
// QME1205 as the output, both as the configuration builds them, each on its
// model: the QMD8804's Status 5 decides the line count the encoder gets.
#include "device/DeviceManager.h"
#include "sim/SimQmd8804.h"
#include "sim/SimQme1205.h"
#include "support/BusFixture.h"
#include "vbi/VbiFifoData.h"

#include <gtest/gtest.h>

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
