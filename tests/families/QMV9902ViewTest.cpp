// The video DAC in the running program: configured on the program's own
// simulated module, it tells its revision (no dialog), and Edit, Property
// Sheets opens its sheet or raises the open one.
#include "device/DeviceManager.h"
#include "families/QMV9902.h"
#include "families/QMV9902Sheet.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/BusFixture.h"

#include <QApplication>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class QMV9902ViewTest : public BusTest {
protected:
    void TearDown() override
    {
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    CMainFrame frame;
};

TEST_F(QMV9902ViewTest, AConfiguredDacTellsItsRevisionAndOpensItsSheet)
{
    board.SetFollowsConfiguration(true);
    test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) {
        d.ChooseItem(IDC_CONFIG_QMV9902_LIST, 1);
        d.ClickItem(IDC_CONFIG_QMV9902_42);
        d.ClickItem(IDOK);
    });
    CLumbraView view(frame);
    view.OnInitialUpdate(); // no revision dialog: nothing unscripted
    CDeviceManager* manager = view.GetDeviceManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetFamily(0), kFamilyQMV9902);
    EXPECT_EQ(manager->GetDeviceLabels()[0], "QMV9902 (0x42)");
    EXPECT_EQ(manager->GetRomVersion(0), 4);
    EXPECT_EQ(manager->GetDevice(0)->GetDefinedCount(), 135u);

    view.OnCommand(ID_PROPSHEET_DEV[0]);
    DWORD family = 0, chip = 0;
    CMySheet* sheet = manager->GetPropSheet(0, &family, &chip);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(std::make_pair(family, chip), std::make_pair(DWORD{8}, DWORD{1}));
    ASSERT_TRUE(sheet->IsOpen());
    auto* tabs = sheet->Window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    EXPECT_EQ(texts, (QStringList{"Input Controls", "DTG", "CSC", "CSM", "Output Controls"}));
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_EQ(frame.GetWindowList().GetTitle(0), "QMV9902 (0x42) Property Sheets");
    // The page shows what the chip at 0x42 holds: its revision-4 read-outs.
    EXPECT_EQ(static_cast<CQMV9902Sheet*>(sheet)->InputPage().GetDlgItemText(1596), "88");

    // A second command raises the open sheet instead of opening another.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);
    view.OnCommand(ID_PROPSHEET_DEV[0]);
    QApplication::processEvents();
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_EQ(QApplication::activeWindow(), sheet->Window());
    sheet->ClickButton(2346); // Cancel
    EXPECT_FALSE(sheet->IsOpen());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
}

} // namespace
