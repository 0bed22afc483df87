// The encoder's sheet as the program opens it: Edit / Property Sheets /
// DevN through the view, once, in the window list until OK or Cancel; the
// encoder modules have none.
#include "device/DeviceManager.h"
#include "families/VidEncSheet.h"
#include "res/MenuIds.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimQme1205.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

namespace {

// Starts the program through its view with one encoder chosen in the configuration dialog, then
// sends the Property Sheets command for the first device. Start scripts the dialog's answer before
// it builds the view, so a test attaches its chip before calling Start. An encoder with a sheet
// gets one entry in the frame's window list while the sheet is open; the others bring a message
// and no sheet.
class VidEncSheetViewTest : public BusTest {
protected:
    // Starts the program with the encoder of this index in the full list.
    void Start(int encoderIndex)
    {
        test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [encoderIndex](CDialog& d) {
            auto& config = static_cast<CConfigDlg&>(d);
            // The index counts entries of the full list, so the list is switched before the choice
            // is made.
            config.ToggleExtendedMode();
            config.ChooseItem(IDC_CONFIG_ENCODER_LIST, encoderIndex);
            config.CheckDlgButton(IDC_CONFIG_SYSTEM_TEST, 0);
            d.ClickItem(IDOK);
        });
        view = std::make_unique<CLumbraView>(frame);
        view->OnInitialUpdate();
        Events();
    }
    void TearDown() override
    {
        view.reset();
        test.ExpectScriptDone();
        BusTest::TearDown();
    }

    CMainFrame frame;
    // Declared after the frame it is built on, so it is also destroyed first.
    std::unique_ptr<CLumbraView> view;
};

TEST_F(VidEncSheetViewTest, TheSheetOpensOnceAndLeavesTheWindowListOnOkOrCancel)
{
    board.Attach(0x40, std::make_shared<CSimQme1205>(test.clock));
    Start(3); // QME1205
    DWORD family = 0, chip = 0;
    // The sheet is there before its window opens, and this one pointer serves through both
    // openings and closings below.
    auto* sheet = dynamic_cast<CVidEncSheet*>(view->GetDeviceManager()->GetPropSheet(0, &family, &chip));
    ASSERT_NE(sheet, nullptr);
    CWindowList& windows = frame.GetWindowList();

    view->OnCommand(ID_PROPSHEET_DEV[0]);
    ASSERT_TRUE(sheet->IsOpen());
    ASSERT_EQ(windows.GetCount(), 1);
    EXPECT_EQ(windows.GetTitle(0), "QME1205 (0x40) Property Sheets");
    EXPECT_EQ(sheet->Window()->windowTitle().toStdString(), "QME1205 (0x40) Property Sheets");
    // Kept to prove that the second command leaves the same window in place, not a new one under
    // an unchanged count.
    QWidget* window = sheet->Window();
    view->OnCommand(ID_PROPSHEET_DEV[0]); // open already: brought to the front
    EXPECT_EQ(windows.GetCount(), 1);
    EXPECT_EQ(sheet->Window(), window);

    sheet->ClickButton(IDC_SHEET_OK);
    EXPECT_FALSE(sheet->IsOpen());
    EXPECT_EQ(windows.GetCount(), 0);
    view->OnCommand(ID_PROPSHEET_DEV[0]);
    sheet->ClickButton(IDC_SHEET_CANCEL);
    EXPECT_EQ(windows.GetCount(), 0);
}

TEST_F(VidEncSheetViewTest, TheQ447ModuleHasNoSheet)
{
    Start(1);
    // Queued first, because the message comes up while OnCommand is still running.
    test.ui.AnswerMessage();
    view->OnCommand(ID_PROPSHEET_DEV[0]);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Property Sheets are not supported for this device.");
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
}

TEST_F(VidEncSheetViewTest, TheQ449ModuleHasNoSheet)
{
    Start(2);
    test.ui.AnswerMessage();
    view->OnCommand(ID_PROPSHEET_DEV[0]);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Property Sheets are not supported for this device.");
}

} // namespace
