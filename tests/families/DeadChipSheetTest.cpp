// Every family's sheet on a chip that has stopped answering: opening it is
// one I2C error report and leaves the status and read-back boxes, and the
// controls that pages set up from the chip's values, empty, as nobody read
// them; showing the other pages reads nothing more until the user reads
// again; a Read All that fails leaves them as the last read that succeeded
// showed them.
#include "device/DeviceManager.h"
#include "families/QMD8804Sheet.h"
#include "platform/UiServices.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "sim/SimChipModels.h"
#include "sim/SimFaults.h"
#include "support/BusFixture.h"
#include "support/FamilyReadBacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DeadChipSheetTest : public BusTest, public ::testing::WithParamInterface<FamilyReadBackPage> {
protected:
    void SetUp() override
    {
        const FamilyReadBackPage& row = GetParam();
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
    const FamilyReadBackPage& row = GetParam();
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

// A Read All that fails leaves nothing known: the boxes show nothing, not
// what the chip showed before, and the page says why.
TEST_P(DeadChipSheetTest, AFailedReadAllLeavesTheBoxesEmpty)
{
    const FamilyReadBackPage& row = GetParam();
    ASSERT_TRUE(sheet->CreateModeless());
    sheet->SetActivePage(static_cast<int>(row.page));
    EXPECT_NE(Boxes(), std::vector<std::string>(row.boxes.size()));

    ChipGone();
    test.ui.AnswerErrorReport(kReportContinue);
    CMyPage& page = *sheet->GetPageByIndex(row.page);
    page.ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>(row.boxes.size()));
    EXPECT_TRUE(page.ShowsGreyedNote());
}

std::string RowName(const ::testing::TestParamInfo<FamilyReadBackPage>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Families, DeadChipSheetTest, ::testing::ValuesIn(kFamilyReadBackPages), RowName);

} // namespace
