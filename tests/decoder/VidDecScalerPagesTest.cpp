// The Scaler and BT.656 Controls pages of the four-channel decoder's sheet
// (type 5), on a decoder with the family's indirect port: AVID codes,
// typed values, the frame lists, and what reaches the chip, direct
// registers and the byte halves of the internal words.
#include "common/ScrollCodes.h"
#include "decoder/VidDecBT656Page.h"
#include "decoder/VidDecQuadTestChip.h"
#include "decoder/VidDecScalerPage.h"
#include "platform/UiServices.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/DecoderSheetFixture.h"

#include <gtest/gtest.h>

namespace {

class VidDecScalerPagesTest : public DecoderSheetTest<CVidDecQuadTestChip> {
protected:
    VidDecScalerPagesTest()
    {
        device = std::make_unique<CVidDecQuadTestChip>();
        device->CreateRegMapPage(nullptr, 0);
        device->CreateDataXfers();
        RunFamilySetUp(*device);
        sheet = device->GetPropSheet();
    }
    static std::string W(BYTE sub, BYTE value) { return Wr(kTestDecoder, sub, value); }
    // The unlock bracket of an indirect access.
    static std::string Unlock(bool on)
    {
        return Join({W(0x21, on ? kQuadUnlockHigh : 0), W(0x22, on ? kQuadUnlockLow : 0), W(0x23, 0xFF),
                     W(0x24, 0x04)});
    }
    // One byte half of the word at `address` (page 0x300) written: the word
    // is read, the other half kept.
    static std::string Half(DWORD address, BYTE oldHigh, BYTE oldLow, BYTE high, BYTE low)
    {
        const BYTE sub = static_cast<BYTE>(address & 0xFF);
        return Join({Unlock(true), W(0x23, sub), W(0x24, 0x05), Rd(kTestDecoder, 0x21, oldHigh),
                     Rd(kTestDecoder, 0x22, oldLow), W(0x21, high), W(0x22, low), W(0x23, sub), W(0x24, 0x06),
                     Unlock(false)});
    }

    std::shared_ptr<CSimRegisterChip> chip = AddChip(kTestDecoder);
    CFamilyPortChip port{chip, kQuadUnlockHigh, kQuadUnlockLow};
};

TEST_F(VidDecScalerPagesTest, AvidCodesAndTypedValues)
{
    EXPECT_EQ(CVidDecScalerPage::CodeToPosition(0x3FF), 511); // shown -1
    EXPECT_EQ(CVidDecScalerPage::CodeToPosition(0x200), 0);   // shown -512
    EXPECT_EQ(CVidDecScalerPage::PositionToCode(1023), 0x1FFu); // shown 511
    EXPECT_EQ(CVidDecScalerPage::PositionToCode(512), 0u);

    chip->SetRegister(0x25, 0xFF); // start code 0x3FF
    chip->SetRegister(0x26, 0x03);
    chip->SetRegister(0x29, 0x80); // stop code 0x200
    CVidDecPage& scaler = Open(9);
    EXPECT_EQ(scaler.GetDlgItemText(2537), "-1");
    EXPECT_EQ(scaler.GetPos(2538), 511);
    EXPECT_EQ(scaler.GetDlgItemText(2539), "-512");

    scaler.TypeText(2537, "-");
    EXPECT_EQ(scaler.GetPos(2538), 511); // a lone minus is not a number yet
    scaler.TypeText(2537, "511");
    EXPECT_EQ(scaler.GetPos(2538), 1023);
    EXPECT_EQ(Events(), "");
    Apply();
    EXPECT_EQ(Events(), W(0x25, 0x7F)); // 0x1FF: bits 9-2 in 0x25, bits 1-0 (3) stay in 0x26

    // Beyond the range the value stays as typed and is refused naming the
    // box: neither folded into another code nor held to the range's end.
    scaler.TypeText(2539, "600");
    EXPECT_EQ(scaler.GetDlgItemText(2539), "600");
    test.ui.AnswerMessage();
    Apply();
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Scaled AVID Stop: Please enter an integer between -512 and 511.");
    EXPECT_EQ(Events(), "");
    scaler.TypeText(2539, "511");
    Apply();
    EXPECT_EQ(Events(), Join({W(0x29, 0x7F), W(0x2A, 0x03)}));

    // The up-down writes when it comes to rest.
    scaler.SetPos(2538, 600);
    scaler.OnVScroll(SB_THUMBPOSITION, 600, 2538);
    EXPECT_EQ(scaler.GetDlgItemText(2537), "88");
    EXPECT_EQ(Events(), Join({W(0x25, 0x16), W(0x26, 0x00)}));
}

// The low bits of the stop code (0x2A) refused on every read: the stop box is
// blank and its up-down, greyed, holds no place a reading gave it (its
// next step would start from a guess); the start code, read whole, is
// shown. Once the chip answers, Read All gives both their readings back.
TEST_F(VidDecScalerPagesTest, AnUnknownAvidByteLeavesItsUpDownWithoutAPlace)
{
    chip->SetRegister(0x25, 0x16); // start code 0x058 (88)
    chip->SetRegister(0x26, 0x00);
    chip->SetRegister(0x29, 0x5C); // stop code 0x171 (369)
    chip->SetRegister(0x2A, 0x01);
    board.Faults().NackSubAddress(kTestDecoder, 0x2A);
    test.ui.AnswerErrorReport(kReportContinue);
    CVidDecPage& scaler = Open(9);
    const auto placeless = [&scaler](int id) { return scaler.GetDlgItem(id)->property(CMyPage::kNoPlaceProperty).toBool(); };
    EXPECT_EQ(scaler.GetDlgItemText(CVidDecScalerPage::kAvidStopEdit), "");
    EXPECT_FALSE(scaler.IsDlgItemEnabled(CVidDecScalerPage::kAvidStopSpin));
    EXPECT_TRUE(placeless(CVidDecScalerPage::kAvidStopSpin));
    EXPECT_EQ(scaler.GetDlgItemText(CVidDecScalerPage::kAvidStartEdit), "88");
    EXPECT_EQ(scaler.GetPos(CVidDecScalerPage::kAvidStartSpin), 600);
    EXPECT_FALSE(placeless(CVidDecScalerPage::kAvidStartSpin));

    board.Faults().Clear();
    scaler.ClickItem(IDC_READ_ALL);
    Events();
    EXPECT_EQ(scaler.GetDlgItemText(CVidDecScalerPage::kAvidStopEdit), "369");
    EXPECT_EQ(scaler.GetPos(CVidDecScalerPage::kAvidStopSpin), 881);
    EXPECT_TRUE(scaler.IsDlgItemEnabled(CVidDecScalerPage::kAvidStopSpin));
    EXPECT_FALSE(placeless(CVidDecScalerPage::kAvidStopSpin));
}

TEST_F(VidDecScalerPagesTest, FramesAndIdentifiersReachTheWordsAsByteHalves)
{
    port.memory[0x36E] = 0x24FF; // F0-F3 hold 3; F4 to F7 Unscaled, Null, Scaled, Unscaled
    port.memory[0x36A] = 0x9C07; // scaled DIDs 0xC (F1) and 0x9 (F2), unscaled 7 (F1)
    CVidDecPage& scaler = Open(9);
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_EQ(scaler.GetCurSel(CVidDecScalerPage::kFrames[frame]), -1) << frame;
    EXPECT_EQ(scaler.GetCurSel(CVidDecScalerPage::kFrames[4]), 0);
    EXPECT_EQ(scaler.GetCurSel(CVidDecScalerPage::kFrames[5]), 1);
    EXPECT_EQ(scaler.GetCurSel(CVidDecScalerPage::kFrames[6]), 2);
    EXPECT_EQ(scaler.GetDlgItemText(2529), "12");
    EXPECT_EQ(scaler.GetDlgItemText(2530), "9");
    EXPECT_EQ(scaler.GetDlgItemText(2527), "7");
    Apply();
    EXPECT_EQ(Events(), ""); // the empty lists write their 3 back

    // "All Scaled" changes the lists only; Cancel leaves the chip as it was.
    scaler.ClickItem(2525);
    EXPECT_EQ(scaler.GetCurSel(CVidDecScalerPage::kFrames[15]), 2);
    EXPECT_EQ(Events(), "");
    sheet->ClickButton(IDC_SHEET_CANCEL);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(port.memory[0x36E], 0x24FF);

    CVidDecPage& again = Open(9);
    again.ClickItem(2525);
    again.TypeText(2528, "3"); // unscaled DID of field 2: high nibble of the low byte
    Apply();
    EXPECT_EQ(Events(), Join({Half(0x36E, 0x24, 0xFF, 0x24, 0xAA), Half(0x36E, 0x24, 0xAA, 0xAA, 0xAA),
                              Half(0x36F, 0x00, 0x00, 0x00, 0xAA), Half(0x36F, 0x00, 0xAA, 0xAA, 0xAA),
                              Half(0x36A, 0x9C, 0x07, 0x9C, 0x37)}));
    EXPECT_EQ(port.memory[0x36E], 0xAAAA);
    EXPECT_EQ(port.memory[0x36F], 0xAAAA);
    EXPECT_EQ(port.memory[0x36A], 0x9C37);
}

TEST_F(VidDecScalerPagesTest, BT656ToggleWritesAtOnceTheRestOnApply)
{
    chip->SetRegister(0x1F, 0x07); // an output mode no entry stands for
    CVidDecPage& bt656 = Open(10);
    EXPECT_EQ(bt656.GetDlgItemText(CVidDecBT656Page::kAncillary), "DISABLED");
    EXPECT_EQ(bt656.GetCurSel(CVidDecBT656Page::kOutputMode), -1);
    bt656.ClickItem(CVidDecBT656Page::kAncillary);
    EXPECT_EQ(bt656.GetDlgItemText(CVidDecBT656Page::kAncillary), "ENABLED");
    EXPECT_EQ(Events(), W(0x1F, 0x27));
    bt656.ChooseItem(CVidDecBT656Page::kOutputMode, 3);
    bt656.ClickItem(2544);
    EXPECT_EQ(Events(), "");
    Apply();
    EXPECT_EQ(Events(), W(0x1F, 0x63));
}

} // namespace
