// A QMD2281 chosen in the configuration dialog at start-up: the view builds
// it on its model, and its Analog Video page switches the board's analog
// input through the GPCL pin by the input of the first decoder, a step
// the four-channel decoder skips.
#include "chips/QMD2281.h"
#include "decoder/DecoderTrace.h"
#include "decoder/VidDecMacrovisionPage.h"
#include "decoder/VidDecPage.h"
#include "device/DeviceManager.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd2281.h"
#include "support/DecoderViewFixture.h"

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <gtest/gtest.h>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_2281_view_test {

namespace {

constexpr BYTE kDev = 0xB8;

class QMD2281ViewTest : public DecoderViewTest {
protected:
    QMD2281ViewTest() : DecoderViewTest(Qmd2281Personality()) {}
};

TEST_F(QMD2281ViewTest, TheGpclFollowsTheFirstDecodersInputExceptOnTheQuadDecoder)
{
    StartWithDecoder(4); // QMD2281PBS
    CDeviceManager* manager = view.GetDeviceManager();
    auto* chip = dynamic_cast<CQMD2281*>(manager->GetDevice(0));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(manager->GetDeviceLabels()[0], "QMD2281PBS (0xB8)");
    EXPECT_FALSE(manager->GetDefaultPolling(0));

    // S-Video at the input; GPCL driven and high.
    model->Poke(0x00, 0x01);
    model->Poke(0x1A, 0x08);
    model->Poke(0x03, 0x61);
    model->Poke(0x0F, 0x0A);
    DWORD family = 0;
    DWORD chipNumber = 0;
    CMySheet* sheet = manager->GetPropSheet(0, &family, &chipNumber);
    ASSERT_NE(sheet, nullptr);
    sheet->CreateModeless();
    sheet->SetActivePage(1);
    auto& analog = *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(1));
    EXPECT_EQ(analog.GetCurSel(1033), 2);
    EXPECT_EQ(analog.GetDlgItemText(2029), "1");
    Events();
    sheet->ClickButton(IDC_SHEET_APPLY); // nothing changed: the GPCL stays as the chip holds it
    EXPECT_EQ(Events(), "");

    analog.ClickItem(2027); // the switch off: the GPCL high, as it is
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "");
    analog.ClickItem(2027); // on again: S-Video wants the GPCL low
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), Wr(kDev, 0x03, 0x21));

    chip->SetDeviceClassName("CQMD2290");
    analog.ClickItem(2027); // the switch off
    sheet->ClickButton(IDC_SHEET_APPLY); // no analog switch: the GPCL high
    EXPECT_EQ(Events(), Wr(kDev, 0x03, 0x61));
    sheet->ClickButton(IDC_SHEET_CANCEL);
}

// The Macrovision page's interrupt toggle meets the clock held 3.5 s: its
// notice is the gesture's one dialog. The window manager activates the
// sheet again as the notice closes; that activation comes of the toggle,
// whose action ended at the held clock: it reads nothing and tells nothing.
// The user's next move reads the chip again.
TEST_F(QMD2281ViewTest, AnActivationAfterAHeldClocksNoticeGoesNoFurtherOntoTheBus)
{
    StartWithDecoder(4); // QMD2281PBS
    CDeviceManager* manager = view.GetDeviceManager();
    DWORD family = 0;
    DWORD chipNumber = 0;
    CMySheet* sheet = manager->GetPropSheet(0, &family, &chipNumber);
    ASSERT_NE(sheet, nullptr);
    sheet->CreateModeless();
    sheet->SetActivePage(7);
    auto* macrovision = dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(7));
    ASSERT_NE(macrovision, nullptr);
    Events();
    const std::size_t before = test.ui.ShownSoFar().size();

    board.SetAccessCost(std::chrono::milliseconds(1));
    board.Faults().StretchAfterByte(0, std::chrono::milliseconds(3500));
    // The notice takes the activation from the sheet while it is open.
    test.ui.AnswerErrorReport(kReportContinue, false, [&] {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(sheet->Window(), &deactivate);
    });
    macrovision->ClickItem(CVidDecMacrovisionPage::kInterruptEnable);
    EXPECT_EQ(Events(), "S B8a");
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(sheet->Window(), &activate);
    EXPECT_EQ(Events(), "");
    const auto shown = test.ui.ShownSoFar();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown[before].text, CI2CBus::kClockStuckText);

    test.clock.Advance(std::chrono::seconds(1)); // the slave has let go
    macrovision->ClickItem(IDC_READ_ALL);
    EXPECT_NE(Events(), "");
    EXPECT_EQ(test.ui.ShownSoFar().size(), before + 1);
    sheet->ClickButton(IDC_SHEET_CANCEL);
}

} // namespace

} // namespace qmd_2281_view_test
