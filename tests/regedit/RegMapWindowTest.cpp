// The register-map window as the program opens it: Edit / Register Map /
// DevN through the view, once, in the window list; and real mouse clicks on
// each kind of its controls.
#include "common/UpDownCtrl.h"
#include "device/DeviceManager.h"
#include "regedit/RegMapPropPage.h"
#include "res/MenuIds.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/BusFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class RegMapWindowTest : public BusTest {
protected:
    RegMapWindowTest()
    {
        // Registered before the view is built, so an IDD_CONFIG dialog raised during start-up is
        // closed through its OK button instead of waiting for a user.
        test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) { d.ClickItem(IDOK); });
        view = std::make_unique<CLumbraView>(frame);
        view->OnInitialUpdate();
        page = dynamic_cast<CRegMapPropPage*>(view->GetDeviceManager()->GetRegMapPage(0));
    }
    void TearDown() override
    {
        // The view goes first, while the base fixture is still set up; page must not be used after
        // this.
        view.reset();
        BusTest::TearDown();
    }

    // Declared before view, which is constructed with it, so the frame is also destroyed after the
    // view.
    CMainFrame frame;
    std::unique_ptr<CLumbraView> view;
    // Not owned here: it is fetched from the view's device manager, and stays null if slot 0 holds
    // no page of this type.
    CRegMapPropPage* page = nullptr;
};

TEST_F(RegMapWindowTest, EditRegisterMapOpensOnceAndClosingLeavesTheWindowList)
{
    ASSERT_NE(page, nullptr);
    CWindowList& windows = frame.GetWindowList();
    view->OnCommand(ID_REGMAP_DEV[0]);
    ASSERT_TRUE(page->IsOpen());
    EXPECT_EQ(page->GetWindowText(), "Generic I2C Register Map");
    ASSERT_EQ(windows.GetCount(), 1);
    EXPECT_EQ(windows.GetTitle(0), "Generic I2C Register Map"); // the Window menu names it by its caption
    EXPECT_EQ(windows.FindWindowId(page->GetWindowId()), 0);
    EXPECT_EQ(qobject_cast<QTreeWidget*>(page->GetDlgItem(IDC_REGMAP_LIST))->topLevelItemCount(), 256);

    view->OnCommand(ID_REGMAP_DEV[0]); // open already: brought to the front
    EXPECT_EQ(windows.GetCount(), 1);
    view->OnCommand(ID_REGMAP_DEV[1]); // an empty slot
    EXPECT_EQ(windows.GetCount(), 1);

    // Closing leaves the page object alive, so the same pointer serves for the check below and the
    // window can be opened again.
    page->ClickItem(IDCANCEL);
    EXPECT_FALSE(page->IsOpen());
    EXPECT_EQ(windows.GetCount(), 0);
    view->OnCommand(ID_REGMAP_DEV[0]);
    EXPECT_EQ(windows.GetCount(), 1);
    EXPECT_EQ(Events(), ""); // the generic device is not read on opening
}

TEST_F(RegMapWindowTest, MouseClicksReachTheHandlers)
{
    auto slave = AddChip(0x30);
    view->OnCommand(ID_REGMAP_DEV[0]);
    page->TypeText(IDC_REGMAP_SLAVE, "30");
    page->TypeText(IDC_REGMAP_ADDRESS, "04");
    page->TypeText(IDC_REGMAP_DATA, "7E");

    QTest::mouseClick(qobject_cast<QPushButton*>(page->GetDlgItem(IDC_REGMAP_WRITE)), Qt::LeftButton);
    // 30 is the address byte with its read/write bit clear, followed by the register and the data,
    // each acknowledged.
    EXPECT_EQ(Events(), "S 30a 04a 7Ea P");

    auto* upDown = dynamic_cast<CUpDownCtrl*>(page->GetDlgItem(IDC_REGMAP_DATA_SPIN));
    QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "7F");

    QTest::mouseClick(qobject_cast<QRadioButton*>(page->GetDlgItem(IDC_REGMAP_DEC)), Qt::LeftButton);
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "004");

    // Differs from the 7E written above, so the read has to fetch the chip's present value.
    slave->SetRegister(0x04, 0x2B);
    QTest::mouseClick(qobject_cast<QCheckBox*>(page->GetDlgItem(IDC_REGMAP_REPEATED_START)), Qt::LeftButton);
    QTest::mouseClick(qobject_cast<QPushButton*>(page->GetDlgItem(IDC_REGMAP_READ)), Qt::LeftButton);
    // The earlier write is absent because Events() reports only what came after the previous call.
    // Sr replaces a stop and new start, 31 is 30 with the read bit set, and the final n is the
    // master ending the read.
    EXPECT_EQ(Events(), "S 30a 04a Sr 31a 2Bn P");

    auto* list = qobject_cast<QTreeWidget*>(page->GetDlgItem(IDC_REGMAP_LIST));
    // Row 4 would leave the address at 004 and prove nothing; row 5 must change it to 005, still
    // in decimal.
    QTreeWidgetItem* row = list->topLevelItem(5); // the list shows rows from 4 on
    // Item views take mouse events on their viewport, and visualItemRect gives viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "005");
}

} // namespace
