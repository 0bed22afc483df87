// The digitiser in the running program: configured at BAh beside a decoder at
// B8h on the device verification board with the extended lists, its maps
// follow the configuration, the simulated module carries both chips, and
// Property Sheets opens its six pages, whose Status page shows the sync
// activity the chip reports.
#include "device/ChipClasses.h"
#include "device/DeviceManager.h"
#include "families/QMA7720Sheet.h"
#include "res/MenuIds.h"
#include "res/QMA7720Ids.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimQma7720.h"
#include "support/BusFixture.h"
#include "support/UnknownIdWatch.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

constexpr int kQmd6634FullIndex = 6 - 1; // "QMD6634PFP" in the full decoder list
constexpr DWORD kDigitiserSlot = 1;        // after the decoder's row

class DigitiserViewTest : public BusTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        BusTest::TearDown();
    }
    CUnknownIdWatch unknownIds;
};

} // namespace

TEST_F(DigitiserViewTest, ConfiguredBesideADecoderItsSheetShowsTheChipsSyncActivity)
{
    board.SetFollowsConfiguration(true);
    CMainFrame frame;
    CLumbraView view(frame);
    test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [&view](CDialog& d) {
        view.GetConfigDlg().ToggleExtendedMode(); // Alt+D
        d.ChooseItem(IDC_CONFIG_DECODER_LIST, kQmd6634FullIndex);
        d.ChooseItem(IDC_CONFIG_QMA7720_LIST, 1);
        d.ClickItem(IDC_CONFIG_QMA7720_BA);
        d.ClickItem(IDC_CONFIG_QMA7720_DVB);
        d.ClickItem(IDOK);
    });
    const CChipClass* decoder = FindChipClass(kFamilyVidDec, 5);
    ASSERT_NE(decoder, nullptr);
    if (decoder->construct == nullptr)
        test.ui.AnswerMessage(); // a build without the decoder's class says so
    else
        test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK); // start-up with a decoder asks for polling features
    frame.SetCommandTarget([&](int command) { view.OnCommand(command); });
    view.OnInitialUpdate();

    EXPECT_EQ(board.Addresses(), (std::vector<BYTE>{0x86, 0xB8, 0xBA, 0xC6, 0xFC}));
    EXPECT_NE(std::dynamic_pointer_cast<CSimDecoder>(board.SlaveAt(0xB8)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CSimQma7720>(board.SlaveAt(0xBA)), nullptr);

    // The board box and the extended lists shaped the map.
    CDeviceManager& devices = *view.GetDeviceManager();
    CDevice* digitiser = devices.GetDevice(kDigitiserSlot);
    ASSERT_NE(digitiser, nullptr);
    EXPECT_EQ(digitiser->GetI2CAddress(), 0xBA);
    EXPECT_EQ(digitiser->GetDefinedCount(), 50u);
    EXPECT_EQ(devices.GetRegName(kDigitiserSlot, 0x0A, kBankDirect), "BLU(2) FINE GAIN            ");

    frame.FindCommand(ID_PROPSHEET_DEV[kDigitiserSlot])->trigger();
    DWORD family = 0, chip = 0;
    auto* sheet = dynamic_cast<CQMA7720Sheet*>(devices.GetPropSheet(kDigitiserSlot, &family, &chip));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->IsOpen());
    EXPECT_EQ(frame.GetWindowList().GetTitle(0), "QMA7720 (0xBA) Property Sheets");
    auto* tabs = sheet->Window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    EXPECT_EQ(captions,
              (QStringList{"Input Mux", "Clamp Control", "PLL", "Gain and Offset", "Output", "Status"}));

    CQMA7720StatusPage& status = sheet->StatusPage();
    sheet->SetActivePage(CQMA7720Sheet::kStatus);
    status.ClickItem(IDC_READ_ALL);
    for (int id : {IDC_STATUS_HSYNC_DETECTED, IDC_STATUS_VSYNC_DETECTED, IDC_STATUS_SOG_DETECTED})
        EXPECT_EQ(status.GetDlgItemText(id), "DETECTED") << id;

    // Another input, applied: nothing comes in there.
    sheet->SetActivePage(CQMA7720Sheet::kInputMux);
    sheet->InputMuxPage().ChooseItem(IDC_MUX_INPUT_LIST, 1);
    sheet->ClickButton(IDC_SHEET_APPLY);
    sheet->SetActivePage(CQMA7720Sheet::kStatus);
    status.ClickItem(IDC_READ_ALL);
    for (int id : {IDC_STATUS_HSYNC_DETECTED, IDC_STATUS_VSYNC_DETECTED, IDC_STATUS_SOG_DETECTED})
        EXPECT_EQ(status.GetDlgItemText(id), "NOT DETECTED") << id;

    sheet->ClickButton(IDC_SHEET_OK);
    EXPECT_FALSE(sheet->IsOpen());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
}
