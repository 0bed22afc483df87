// Every window as it opens under the offscreen platform: each shown control
// lies inside its window (or on a page that scrolls), no shown text is cut,
// the caption fits, and the window fits a 1366 x 768 laptop screen or can be
// made as small. Property sheets open at the size of their largest page, or
// of the screen with their pages scrolling, and keep it while their pages
// are shown.
#include "cmdfile/CmdFile.h"
#include "cmdfile/PatchCodeCRC.h"
#include "cmdfile/ProgressDlg.h"
#include "cmdfile/SaveDatasetDlg.h"
#include "cmdfile/SaveSettings.h"
#include "common/I2CErrorDlg.h"
#include "common/MessageDlg.h"
#include "common/ScreenRoom.h"
#include "device/DeviceManager.h"
#include "regedit/LoopProgressDlg.h"
#include "regedit/MySheet.h"
#include "regedit/RegMapPropPage.h"
#include "regedit/SheetTabs.h"
#include "res/CommonIds.h"
#include "res/I2CIds.h"
#include "res/MenuIds.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/ConfiguredChips.h"
#include "support/ChipStartFixture.h"
#include "support/WindowFit.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WindowsFitTest : public ChipStartTest {
public:
    // The window as it opens, once its layouts have settled as they do in
    // the event loop: nothing in it is cut or out of view.
    static void ExpectFits(QWidget* window)
    {
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->windowTitle().toStdString());
        if (!window->isVisible())
            window->show();
        QApplication::processEvents();
        EXPECT_EQ(WindowFitFaults(window), std::vector<std::string>{});
        EXPECT_EQ(ShrinkFault(window), "");
    }
    auto& Ui() { return test.ui; }
    // The window the window list gained last.
    QWidget* NewestToolWindow()
    {
        const int count = frame.GetWindowList().GetCount();
        return count > 0 ? frame.GetWindowList().GetWindow(count - 1) : nullptr;
    }

};

const ConfiguredChip kQmd6634 = {"QMD6634", IDC_CONFIG_DECODER_LIST, 5};
const ConfiguredChip kQmd2281 = {"QMD2281", IDC_CONFIG_DECODER_LIST, 7};

// A tool window and how the user opens it: a menu command; for a modal
// dialog its template; for a window of the register map, the button there;
// for a window that a longer task opens, that opening. The chip configured
// is one whose register map offers the window.
struct ToolWindow {
    const char* name;
    ConfiguredChip chip = kQmd6634;
    int command = 0;
    int modalTemplate = 0;
    int regMapButton = 0;
    void (*open)(WindowsFitTest&) = nullptr;
};

void PrintTo(const ToolWindow& window, std::ostream* os)
{
    *os << window.name;
}

const ToolWindow kToolWindows[] = {
    {.name = "About", .command = ID_APP_ABOUT, .modalTemplate = IDD_ABOUTBOX},
    {.name = "SetI2CBitRate", .command = ID_TOOLS_SET_I2C_BIT_RATE, .modalTemplate = IDD_I2C_BIT_RATE},
    {.name = "RealTimePolling", .command = ID_TOOLS_REAL_TIME_POLLING, .modalTemplate = IDD_REAL_TIME_POLLING},
    {.name = "RegisterMap", .command = ID_REGMAP_DEV[0]},
    {.name = "EditIndirect", .chip = kQmd2281, .command = ID_REGMAP_DEV[0],
     .regMapButton = IDC_REGMAP_EDIT_INDIRECT},
    {.name = "SaveIndirect", .command = ID_REGMAP_DEV[0], .regMapButton = IDC_REGMAP_SAVE_INDIRECT},
    {.name = "MemoryEditor", .command = ID_REGMAP_DEV[0], .regMapButton = IDC_REGMAP_EDIT_MEMORY},
    {.name = "VbiCapture", .command = ID_TOOLS_CAPTURE_LIVE_VBI},
    {.name = "SystemInitialization", .command = ID_TOOLS_SYSTEM_INIT},
    {.name = "ContinuousI2CTest", .command = ID_CONT_I2C_TEST_DEV[0]},
    {.name = "ReadVbiFifo", .command = ID_TOOLS_READ_VBI_FIFO},
    {.name = "TunerNtsc", .command = ID_TOOLS_TUNER_NTSC_CATV},
    {.name = "TunerPal", .command = ID_TOOLS_TUNER_PAL_CATV},
    {.name = "Progress",
     .open = [](WindowsFitTest& t) {
         ASSERT_TRUE(t.view.GetProgressDlg()->Create());
         WindowsFitTest::ExpectFits(t.view.GetProgressDlg()->Window());
     }},
    {.name = "SystemI2CTestReport", .command = ID_TOOLS_RUN_SYSTEM_I2C_TEST, .modalTemplate = IDD_I2C_TEST_REPORT},
    {.name = "LoopProgress",
     .open = [](WindowsFitTest&) {
         CLoopProgressDlg progress(999, "Register Map: Generic I2C (0xFC)");
         progress.Create();
         ASSERT_TRUE(progress.IsCreated());
         WindowsFitTest::ExpectFits(progress.Window());
     }},
    {.name = "I2CErrorReport",
     .open = [](WindowsFitTest&) {
         CI2CErrorDlg report(true);
         report.SetMessage("Write, Dev=0x88, Addr=0x10, Data=0x01\t - NO ACKN: WR-DEV");
         report.Create();
         ASSERT_TRUE(report.IsCreated());
         WindowsFitTest::ExpectFits(report.Window());
     }},
    {.name = "Message",
     .open = [](WindowsFitTest& t) {
         t.Ui().AnswerModal(IDD_MESSAGE, IDOK, [](CDialog& d) { WindowsFitTest::ExpectFits(d.Window()); });
         ReportMessage(std::string(60, 'x') + " " + std::string(3000, 'y'));
     }},
    {.name = "SaveDataset",
     .open = [](WindowsFitTest& t) {
         t.frame.OnCommand(ID_TOOLS_SYSTEM_INIT);
         CCmdFile file;
         CSaveDatasetDlg save(file);
         save.Create();
         ASSERT_TRUE(save.IsCreated());
         WindowsFitTest::ExpectFits(save.Window());
     }},
    {.name = "PatchCodeVerification",
     .open = [](WindowsFitTest& t) {
         t.frame.OnCommand(ID_TOOLS_SYSTEM_INIT);
         CPatchCodeCRC* verification = t.view.GetSaveSettings()->GetPatchCodeCRCDlg();
         ASSERT_TRUE(verification->Create());
         WindowsFitTest::ExpectFits(verification->Window());
     }},
};

class ToolWindowFitTest : public WindowsFitTest, public ::testing::WithParamInterface<ToolWindow> {};

TEST_P(ToolWindowFitTest, FitsAsItOpens)
{
    const ToolWindow& tool = GetParam();
    StartWith(tool.chip);
    if (tool.open) {
        tool.open(*this);
    } else if (tool.modalTemplate) {
        test.ui.AnswerModal(tool.modalTemplate, IDCANCEL, [](CDialog& d) { ExpectFits(d.Window()); });
        frame.OnCommand(tool.command);
    } else {
        frame.OnCommand(tool.command);
        if (tool.regMapButton) {
            auto* regMap = dynamic_cast<CRegMapPropPage*>(view.GetDeviceManager()->GetRegMapPage(0));
            ASSERT_NE(regMap, nullptr);
            ASSERT_TRUE(regMap->IsDlgItemVisible(tool.regMapButton));
            regMap->ClickItem(tool.regMapButton);
        }
        ExpectFits(NewestToolWindow());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryToolWindow, ToolWindowFitTest, ::testing::ValuesIn(kToolWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// The configuration dialog at start-up, and the four-channel decoder's
// selection window that its configuration opens.
TEST_F(WindowsFitTest, ConfigurationAndDecoderSelectionFit)
{
    AnswerConfig([](CDialog& d) {
        static_cast<CConfigDlg&>(d).ToggleExtendedMode();
        d.ChooseItem(IDC_CONFIG_DECODER_LIST, 10); // QMD2290
        d.ClickItem(IDC_CONFIG_DECODER_B8);
        d.ClickItem(IDC_CONFIG_SYSTEM_TEST);
        ExpectFits(d.Window());
    });
    test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
    board.SetFollowsConfiguration(true);
    view.OnInitialUpdate();
    ASSERT_EQ(frame.GetWindowList().GetCount(), 1);
    ExpectFits(NewestToolWindow());
}

std::string SizeText(QSize size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

class SheetFitTest : public WindowsFitTest, public ::testing::WithParamInterface<ConfiguredChip> {};

// The sheet opens at its largest page where the screen has room for it,
// every tab in view; each page shown the first time by a click on its tab
// neither grows the window nor cuts anything on the page, and with it
// selected every tab of every row shows whole, none drawn over another. So
// it is at the size it takes on a laptop's screen, and on a screen as
// narrow as the offscreen platform's, its pages scrolling where they must,
// the OK, Cancel and Apply buttons in view.
TEST_P(SheetFitTest, EveryPageFitsTheSheetAsItOpens)
{
    StartWith(GetParam());
    CMySheet* sheet = OpenChipSheet();
    ASSERT_NE(sheet, nullptr);
    QWidget* window = sheet->Window();
    QApplication::processEvents(); // the layouts settle as they do in the event loop
    EXPECT_EQ(ShrinkFault(window), "");
    EXPECT_EQ(SizeText(window->size()), SizeText(WindowOpeningSize(window, ScreenRoom(window))));
    auto* tabs = window->findChild<QTabWidget*>();
    auto* rows = window->findChild<CSheetTabs*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(rows, nullptr);
    const QSize onLaptop = WindowOpeningSize(window, kSmallestScreenRoom);
    // The offscreen platform's screen is narrower than a laptop's, but
    // taller.
    for (const QSize screenRoom : {ScreenRoom(window).boundedTo(kSmallestScreenRoom), kSmallestScreenRoom}) {
        SCOPED_TRACE("room " + SizeText(screenRoom));
        const QSize opened = WindowOpeningSize(window, screenRoom);
        EXPECT_EQ(SizeText(opened), SizeText(opened.boundedTo(screenRoom)));
        window->resize(opened);
        for (int page = 0; page < tabs->count(); ++page) {
            SCOPED_TRACE(tabs->tabText(page).toStdString());
            QTest::mouseClick(rows, Qt::LeftButton, {}, rows->TabRect(page).center());
            QApplication::processEvents();
            ASSERT_EQ(sheet->GetActiveIndex(), page);
            EXPECT_EQ(SizeText(window->size()), SizeText(opened));
            EXPECT_EQ(WindowFitFaults(window), std::vector<std::string>{});
        }
    }
    // The pages, all built now, ask for no more room than when it opened.
    const QSize afterPages = WindowOpeningSize(window, kSmallestScreenRoom);
    EXPECT_EQ(SizeText(afterPages.boundedTo(onLaptop)), SizeText(afterPages));
    sheet->ClickButton(2346);
}

INSTANTIATE_TEST_SUITE_P(EveryChip, SheetFitTest, ::testing::ValuesIn(kChipsWithSheets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
