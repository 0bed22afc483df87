// Every family's sheet on a chip that has stopped answering: opening it is
// one I2C error report and leaves the status and read-back boxes, and the
// controls that pages set up from the chip's values, empty, as nobody read
// them; showing the other pages reads nothing more until the user reads
// again; a Read All that fails leaves them as the last read that succeeded
// showed them.
#include "device/DeviceManager.h"
#include "families/QMD8804Sheet.h"
#include "families/VidEncProgIOPage.h"
#include "families/VidEncStatusPage.h"
#include "platform/UiServices.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/EncoderIds.h"
#include "res/DacIds.h"
#include "res/QMA7720Ids.h"
#include "res/QMD8804Ids.h"
#include "res/RegEditIds.h"
#include "sim/SimChipModels.h"
#include "sim/SimFaults.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DeadChipRow {
    const char* name;
    int configRow;
    int chip;
    BYTE address;
    DWORD page;
    std::vector<int> boxes;
};

const DeadChipRow kRows[] = {
    {"QMA7720 Status", CConfigTable::kQma7720, 1, 0xB8, 5,
     {IDC_STATUS_HSYNC_DETECTED, IDC_STATUS_HSYNC_POLARITY, IDC_STATUS_HSYNC_SOURCE, IDC_STATUS_VSYNC_DETECTED,
      IDC_STATUS_VSYNC_POLARITY, IDC_STATUS_VSYNC_SOURCE, IDC_STATUS_SOG_DETECTED, IDC_STATUS_COAST_POLARITY,
      IDC_STATUS_REVISION}},
    {"QMV9902 Input Controls", CConfigTable::kQmv9902, 1, 0x40, 0,
     {IDC_IN_PIXEL_COUNT, IDC_IN_LINE_COUNT, IDC_IN_HS_HIGH, IDC_IN_VS_HIGH, IDC_IN_FORMAT_OUT}},
    {"QMV9902 DTG", CConfigTable::kQmv9902, 1, 0x40, 1, {IDC_DTG_MODE}},
    {"QME1205 Programmable I/O", CConfigTable::kVidEnc, 3, 0x40, CVidEncProgIOPage::kPageIndex,
     {IDC_PIO_RCV1_DIRECTION, IDC_PIO_RCV2_DIRECTION, IDC_PIO_RCM2_DIRECTION, IDC_PIO_RCM1_SIGNAL}},
    {"QME1205 Status", CConfigTable::kVidEnc, 3, 0x40, CVidEncStatusPage::kPageIndex,
     {IDC_ST_DEVICE_ID, IDC_ST_REVISION_ID, IDC_ST_FIELD_SEQUENCE, IDC_ST_SVIDEO, IDC_ST_COMPOSITE, IDC_ST_CC_EVEN,
      IDC_ST_CC_ODD}},
    {"QMD8804 Video Decoder Status", CConfigTable::kQmd8804, 1, 0xB8, CQMD8804Sheet::kStatus,
     {1014, 1015, 1016, 1009, 1012, 1019, 1017, 1018, 1013, 1023, 1020, 1704, 1703, 1709, 1021}},
    {"QMD8804 Synchronization", CConfigTable::kQmd8804, 1, 0xB8, CQMD8804Sheet::kSync,
     {IDC_QS_HS_ACTIVITY, IDC_QS_HS_SOURCE, IDC_QS_VS_ACTIVITY, IDC_QS_VS_SOURCE, IDC_QS_HS_COUNT,
      IDC_QS_HS_FREQUENCY, IDC_QS_VS_COUNT, IDC_QS_VS_FREQUENCY, IDC_QS_LINES}},
};

class DeadChipSheetTest : public BusTest, public ::testing::WithParamInterface<DeadChipRow> {
protected:
    void SetUp() override
    {
        const DeadChipRow& row = GetParam();
        test.ClearConfigRows().SetRow(row.configRow, row.configRow, row.chip, row.address);
        FollowConfiguration(board, test.config);
        manager = std::make_unique<CDeviceManager>(test.config);
        DWORD family = 0, chip = 0;
        sheet = manager->GetPropSheet(0, &family, &chip);
        ASSERT_NE(sheet, nullptr);
        Events();
    }
    void TearDown() override
    {
        if (sheet)
            sheet->DestroyWindow();
        manager.reset();
        test.ExpectScriptDone();
        BusTest::TearDown();
    }

    int Reports() const
    {
        int reports = 0;
        for (const auto& shown : test.ui.ShownSoFar())
            reports += shown.kind == CScriptedUiServices::Kind::ErrorReport ? 1 : 0;
        return reports;
    }
    std::vector<std::string> Boxes() const
    {
        CMyPage* page = sheet->GetPageByIndex(GetParam().page);
        std::vector<std::string> texts;
        for (int id : GetParam().boxes)
            texts.push_back(page->GetDlgItemText(id));
        return texts;
    }
    void ChipGone() { board.Faults().NackAt(GetParam().address, SimPhase::AddressWrite); }

    std::unique_ptr<CDeviceManager> manager;
    CMySheet* sheet = nullptr;
};

TEST_P(DeadChipSheetTest, OpeningIsOneReportAndShowsNothingNobodyRead)
{
    const DeadChipRow& row = GetParam();
    ChipGone();
    test.ui.AnswerErrorReport(kReportContinue);
    ASSERT_TRUE(sheet->CreateModeless());
    EXPECT_EQ(Reports(), 1);
    Events();

    // Every page shown once more, the status page last: nothing is read.
    for (DWORD page = 0; page < sheet->GetPageCount(); ++page)
        sheet->SetActivePage(static_cast<int>(page));
    sheet->SetActivePage(static_cast<int>(row.page));
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>(row.boxes.size()));

    // Read All is the user's asking: it reads, and fails once.
    test.ui.AnswerErrorReport(kReportContinue);
    sheet->GetPageByIndex(row.page)->ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Reports(), 2);
    EXPECT_EQ(Boxes(), std::vector<std::string>(row.boxes.size()));
}

TEST_P(DeadChipSheetTest, AFailedReadAllLeavesTheBoxesAsTheChipLastShowedThem)
{
    const DeadChipRow& row = GetParam();
    ASSERT_TRUE(sheet->CreateModeless());
    sheet->SetActivePage(static_cast<int>(row.page));
    const std::vector<std::string> shown = Boxes();
    EXPECT_NE(shown, std::vector<std::string>(row.boxes.size()));

    ChipGone();
    test.ui.AnswerErrorReport(kReportContinue);
    sheet->GetPageByIndex(row.page)->ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(Boxes(), shown);
}

std::string RowName(const ::testing::TestParamInfo<DeadChipRow>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Families, DeadChipSheetTest, ::testing::ValuesIn(kRows), RowName);

} // namespace
