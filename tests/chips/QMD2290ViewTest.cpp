// The program started with a QMD2290 at 0xB8 and a Q447 encoder module on its own
// simulated module: start-up builds the chip on the four-channel model and
// opens the selection window at (50, 600), listed in the Window menu; the
// window's toggles and radios, clicked, choose which model decoder takes
// the device's writes and answers its reads; the Analog Video page and the
// output format follow the encoder's mode select; File Exit destroys the
// window and takes it off the list.
#include "chips/QMD2290.h"
#include "chips/SelectDecoderDlg.h"
#include "decoder/DecoderTrace.h"
#include "decoder/VidDecPage.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "families/EncModule.h"
#include "platform/ExitPath.h"
#include "regedit/MySheet.h"
#include "res/ChipIds.h"
#include "res/MenuIds.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimQuadDecoder.h"
#include "support/BusFixture.h"
#include "support/ScriptedStartFixture.h"
#include "support/SheetBusWalk.h"

#include <QAbstractButton>
#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_2290_view_test {

namespace {

constexpr int kDecoderFullIndex = 10; // QMD2290 in the full list
constexpr int kEncoderFullIndex = 1;  // Q447 Encoder Module, at 0x54
constexpr BYTE kDev = 0xB8;

class QMD2290ViewTest : public BusTest {
protected:
    void SetUp() override
    {
        board.SetFollowsConfiguration(true);
        AnswerConfigWithDecoderAndEncoder(test.ui, kDecoderFullIndex, kEncoderFullIndex);
        test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
        frame.SetCommandTarget([this](int command) { view.OnCommand(command); });
        view.OnInitialUpdate();
        quad = std::dynamic_pointer_cast<CSimQuadDecoder>(board.SlaveAt(kDev));
        device = dynamic_cast<CQMD2290*>(Manager().GetDevice(0));
        select = view.GetSelectDecoderDlg();
    }
    void TearDown() override
    {
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    CDeviceManager& Manager() { return *view.GetDeviceManager(); }
    void Click(int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(select->GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    CSimDecoder& Decoder(int n) { return quad->Channel<CSimDecoder>(n); }

    CMainFrame frame;
    CLumbraView view{frame};
    std::shared_ptr<CSimQuadDecoder> quad;
    CQMD2290* device = nullptr;
    CSelectDecoderDlg* select = nullptr;
};

TEST_F(QMD2290ViewTest, StartUpOpensTheSelectionWindowWhoseClicksChooseTheDecoders)
{
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Manager().GetDeviceLabels()[0], "QMD2290 (0xB8)");
    ASSERT_TRUE(select != nullptr && select->IsCreated());
    QDialog* window = select->GetHwnd();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(50, 600));
    EXPECT_EQ(window->width(), 525);
    QAction* item = frame.FindCommand(ID_WINDOW_FIRST);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "QMD2290: Select Video Decoder");

    // Decoders 1 and 2 take the device's writes.
    Click(IDC_SELECT_WRITE_ENABLE[1]);
    Events();
    const BYTE brightness = 0x5C;
    EXPECT_EQ(device->GetDataXfer()->WriteBlock(0x09, 1, &brightness, -1), 0);
    EXPECT_EQ(Events(), "S B8a FEa 03a P S B8a 09a 5Ca P");
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Decoder(n).Peek(0x09) == brightness, n < 2) << "decoder " << n + 1;

    // Decoder 4 answers the device's reads.
    Decoder(3).Poke(0x09, 0x31);
    Click(IDC_SELECT_READ_DECODER[3]);
    BYTE value = 0;
    EXPECT_EQ(device->GetDataXfer()->ReadBlock(0x09, 1, &value, -1, true), 0);
    EXPECT_EQ(value, 0x31);
    EXPECT_EQ(Events(), "S B8a FFa 08a P S B8a 09a Sr B9a 31n P");
}

TEST_F(QMD2290ViewTest, TheEncoderModeSelectFollowsThePageAndShapesTheOutputFormat)
{
    ASSERT_NE(device, nullptr);
    DWORD encoder = 0;
    ASSERT_TRUE(Manager().FindFamily(kFamilyVidEnc, &encoder));
    Manager().SetModeSelect(encoder, 1);
    view.StartEditPropSheet(0);
    CMySheet* sheet = device->GetPropSheet();
    sheet->SetActivePage(1);
    auto& analog = *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(1));
    EXPECT_EQ(analog.Value(1733), 1) << "Component YPbPr, from the encoder";
    // An apply that did not move the choice leaves the encoder alone,
    // whatever set it since; the page then shows what the encoder holds.
    Manager().SetModeSelect(encoder, 0);
    Events();
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events().find("S 54a"), std::string::npos);
    EXPECT_EQ(Manager().GetModeSelect(encoder), 0u);
    EXPECT_EQ(analog.Value(1733), 0);
    // The user's choice goes to the encoder as the radio is clicked, and
    // the apply that follows hands it over again, before the chip's own
    // writes; the next apply, which moves nothing, does not.
    analog.ClickItem(1734);
    EXPECT_EQ(Events(), Wr(0x54, 0x02, CEncModule::kModeOn));
    sheet->ClickButton(IDC_SHEET_APPLY);
    const std::string apply = Events();
    EXPECT_EQ(apply.rfind(Wr(0x54, 0x02, CEncModule::kModeOn), 0), 0u) << apply;
    EXPECT_EQ(apply.find("S 54a", 1), std::string::npos) << apply;
    EXPECT_EQ(Manager().GetModeSelect(encoder), 1u);
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events().find("S 54a"), std::string::npos);

    // The extended output format marks the component output in 0x42.
    Events();
    device->SetOutputFormatEx(0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Events(), Join({Wr(0x54, 0x01, 0x08), Wr(0x54, 0x10, 0x00), Wr(0x54, 0x40, 0x10), Wr(0x54, 0x42, 0x43),
                              Wr(0x54, 0x44, 0x00), Wr(0x54, 0x4C, 0x1F), Wr(0x54, 0x4D, 0x7C), Wr(0x54, 0x4E, 0xF0),
                              Wr(0x54, 0x4F, 0x21), Wr(0x54, 0x7C, 0x02)}));
}

// With the encoder module beside it, the QMD2290's sheet opens, shows every
// page, and shows them greyed after a refused read, sending nothing but its
// own reads: its loads and records never set the encoder's mode select.
TEST_F(QMD2290ViewTest, TheSheetsLoadsAndDisplaysSendNothingToTheEncoder)
{
    ASSERT_NE(device, nullptr);
    CMySheet* sheet = device->GetPropSheet();
    ASSERT_NE(sheet, nullptr);
    const CSheetBusWalk walk = WalkSheetBus(board, test.ui, *sheet, [&] { frame.OnCommand(ID_PROPSHEET_DEV[0]); });
    EXPECT_GT(walk.ownReads, 0);
    std::string examples;
    for (const std::string& example : walk.examples)
        examples += "\n  " + example;
    EXPECT_EQ(walk.beyondOwnReads, 0) << examples;
}

TEST_F(QMD2290ViewTest, FileExitDestroysTheSelectionWindowAndItsEntry)
{
    ASSERT_TRUE(select != nullptr && select->IsCreated());
    ASSERT_EQ(frame.GetWindowList().GetCount(), 1);
    bool destroyedBeforeTheWindowsClose = false;
    Ctx().Exit().SetCloseWindows([&] {
        destroyedBeforeTheWindowsClose = !select->IsCreated() && frame.GetWindowList().GetCount() == 0;
        frame.CloseToolWindows();
    });
    EXPECT_THROW(frame.OnCommand(ID_APP_EXIT), CProgramExit);
    EXPECT_TRUE(destroyedBeforeTheWindowsClose);
    EXPECT_FALSE(select->IsCreated());
    EXPECT_EQ(frame.FindCommand(ID_WINDOW_FIRST), nullptr);
}

} // namespace

} // namespace qmd_2290_view_test
