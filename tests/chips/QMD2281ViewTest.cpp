// A QMD2281 chosen in the configuration dialog at start-up: the view builds
// it on its model, and its Analog Video page switches the board's analog
// input through the GPCL pin by the input of the first decoder, a step
// the four-channel decoder skips.
#include "chips/QMD2281.h"
#include "decoder/DecoderTrace.h"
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

} // namespace

} // namespace qmd_2281_view_test
