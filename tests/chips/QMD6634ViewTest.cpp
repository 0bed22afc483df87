// A QMD6634 chosen in the configuration at start-up: the view builds it,
// reads its ROM version and adapts it, shows the Real-Time Polling dialog
// (polling waits for an output device), and the device's commands work.
#include "chips/QMD6634.h"
#include "device/DeviceManager.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/I2CIds.h"
#include "res/MenuIds.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoderFixture.h"

#include <gtest/gtest.h>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_6634_view_test {

namespace {

constexpr BYTE kDev = 0xB8;

class QMD6634ViewTest : public DecoderTest {
protected:
    void TearDown() override
    {
        test.ExpectScriptDone();
        DecoderTest::TearDown();
    }
    void StartWithQMD6634()
    {
        test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) {
            d.ChooseItem(IDC_CONFIG_DECODER_LIST, 2); // QMD6634PFP
            d.ClickItem(IDC_CONFIG_DECODER_B8);
            d.ClickItem(IDOK);
        });
        test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
        view.OnInitialUpdate();
    }

    CMainFrame frame;
    CLumbraView view{frame};
};

TEST_F(QMD6634ViewTest, StartUpBuildsAdaptsAndAsksAboutPolling)
{
    decoder->SetSignal({.romVersion = 4});
    StartWithQMD6634();
    CDeviceManager* manager = view.GetDeviceManager();
    auto* device = dynamic_cast<CQMD6634*>(manager->GetDevice(0));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(manager->GetDeviceLabels()[0], "QMD6634PFP (0xB8)");
    EXPECT_EQ(manager->GetRomVersion(0), 4);
    EXPECT_EQ(device->GetDefinedCount(), 128u); // adapted to ROM 4
    EXPECT_EQ(view.GetConfigDlg().FindDeviceByI2CAddress(kDev), 0);
    EXPECT_NE(Events().find("S B8a 70a P S B9a 04n P"), std::string::npos);
    // The dialog ran; with no output device no feature is active, so the
    // worker waits.
    EXPECT_EQ(test.ui.ShownSoFar().back().templateId, IDD_REAL_TIME_POLLING);
    EXPECT_FALSE(manager->IsPollingRunning(kFamilyVidDec));

    test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
    view.OnCommand(ID_TOOLS_REAL_TIME_POLLING);
    EXPECT_EQ(test.ui.ShownSoFar().back().templateId, IDD_REAL_TIME_POLLING);

    // Edit, Property Sheets opens the decoder's sheet, and activates it
    // when it is open already.
    view.OnCommand(ID_PROPSHEET_DEV[0]);
    DWORD family = 0;
    DWORD chipNumber = 0;
    CMySheet* sheet = manager->GetPropSheet(0, &family, &chipNumber);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsOpen());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
    EXPECT_EQ(frame.GetWindowList().GetTitle(0), "QMD6634PFP (0xB8) Property Sheets");
    view.OnCommand(ID_PROPSHEET_DEV[0]);
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
    sheet->ClickButton(IDC_SHEET_CANCEL);
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
}

// Every writable register written and read back under its mask: the chip's
// read-only registers and strobes are left out of the test by the map.
TEST_F(QMD6634ViewTest, TheSystemI2CTestPassesOnTheChip)
{
    StartWithQMD6634();
    test.ui.AnswerModal(IDD_I2C_TEST_REPORT, IDOK);
    view.OnCommand(ID_TOOLS_RUN_SYSTEM_I2C_TEST);
    EXPECT_EQ(test.ui.ShownSoFar().back().text, "I2C Test Report\nQMD6634PFP...PASSED\nGeneric I2C...NOT TESTED");
}

// The extra pages follow the input of the first decoder of the device list:
// the AFE Gain page's channels and groups, the Component page's labels.
TEST_F(QMD6634ViewTest, ExtraPagesFollowTheSelectedInput)
{
    decoder->Poke(0x70, 5);
    decoder->Poke(0x00, 0xCD); // SCART (B, G, R and CVBS)
    decoder->Poke(0x01, 0x03); // both gains under the AGC
    StartWithQMD6634();
    view.OnCommand(ID_PROPSHEET_DEV[0]);
    DWORD family = 0;
    DWORD chipNumber = 0;
    CMySheet* sheet = view.GetDeviceManager()->GetPropSheet(0, &family, &chipNumber);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(12);
    CMyPage& afe = *sheet->GetPageByIndex(12);
    EXPECT_EQ(afe.GetDlgItemText(2020), "RGB");
    EXPECT_EQ(afe.GetDlgItemText(2021), "CVBS");
    EXPECT_EQ(afe.GetDlgItemText(2012), "B   (1B)"); // chroma forced to manual: the RGB channels show
    EXPECT_TRUE(afe.IsDlgItemVisible(1994));
    EXPECT_FALSE(afe.IsDlgItemVisible(1741)); // CVBS stays under the AGC

    sheet->SetActivePage(11);
    CMyPage& component = *sheet->GetPageByIndex(11);
    const struct {
        BYTE input;
        const char* labels[4];
    } cases[] = {
        {0xCD, {"G", "B", "R", "G"}}, // class 0x40
        {0x85, {"G", "B", "R", "G"}}, // class 0x20
        {0x95, {"Y", "Pb", "Pr", "Y"}}, // class 0x30
        {0x46, {"Y", "Pb", "Pr", "Y"}}, // class 0x10
        {0x77, {"Y", "Pb", "Pr", "Y"}}, // no input of the list
    };
    for (const auto& c : cases) {
        decoder->Poke(0x00, c.input);
        component.ClickItem(IDC_READ_ALL);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(component.GetDlgItemText(2099 + i), c.labels[i]) << std::hex << int{c.input};
    }
    sheet->ClickButton(IDC_SHEET_CANCEL);
}

} // namespace

} // namespace qmd_6634_view_test
