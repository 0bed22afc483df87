// The QMD6634's property sheet as a window: its buttons and the Window
// menu, trackbars as the user drags them, and the lines-per-frame capture
// stepped through the idle loop.
#include "chips/QMD6634SheetFixture.h"
#include "res/RegEditIds.h"
#include "res/VidDecIds.h"
#include "shell/IdleScheduler.h"

#include <QSlider>
#include <cstdio>
#include <vector>
#include <gtest/gtest.h>

namespace {

class QMD6634SheetWindowTest : public QMD6634SheetTest {
protected:
    QMD6634SheetWindowTest()
    {
        idle.SetStep(CIdleScheduler::Step::StatusWatch, [this] { return view.HasIdleClientWork(); },
                     [this] { view.RunIdleClient(); });
        view.SetIdleWake([this] { idle.Wake(); });
    }
    // Idle calls until the watch has nothing more to do; how many it took.
    int RunIdle()
    {
        int calls = 0;
        while (view.HasIdleClientWork() && calls < 10)
            idle.OnIdle(++calls);
        return calls;
    }

    CIdleScheduler idle;
};

TEST_F(QMD6634SheetWindowTest, OkAppliesTheActivePageOnlyCancelNothingAndTheWindowMenuFollows)
{
    decoder->Poke(0x0B, 0x80);
    decoder->Poke(0x09, 0x80);
    CVidDecPage& chroma = Open(3);
    const int firstId = sheet->GetWindowId();
    EXPECT_EQ(frame.GetWindowList().FindWindowId(firstId), 0);
    chroma.SetPos(1046, 0x90); // saturation, not taken over yet
    CVidDecPage& luma = Open(4);
    luma.SetPos(1029, 0x33); // brightness
    sheet->ClickButton(IDC_SHEET_OK);
    EXPECT_EQ(Events(), W(0x09, 0x33));
    EXPECT_FALSE(sheet->IsOpen());
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);

    Open(4).SetPos(1029, 0x44);
    const int secondId = sheet->GetWindowId();
    EXPECT_NE(secondId, firstId);
    sheet->ClickButton(IDC_SHEET_CANCEL);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(frame.GetWindowList().GetCount(), 0);
    EXPECT_EQ(frame.GetWindowList().FindWindowId(secondId), -1);
}

TEST_F(QMD6634SheetWindowTest, ATrackbarWritesWhileItIsDragged)
{
    CVidDecPage& chroma = Open(3);
    auto* saturation = qobject_cast<QSlider*>(chroma.GetDlgItem(1046));
    saturation->setSliderDown(true);
    saturation->setSliderPosition(0x70); // the thumb moves, the button is still down
    EXPECT_EQ(Events(), W(0x0B, 0x70));
    EXPECT_EQ(chroma.GetDlgItemText(1060), "112");
    saturation->setSliderPosition(0x71);
    EXPECT_EQ(Events(), W(0x0B, 0x71));
    saturation->setSliderDown(false);
    EXPECT_EQ(Events(), ""); // the release changes nothing more
}

// The model latches the line count into 0x9A (low byte) and 0x9B (two high
// bits) when the status request is written.
TEST_F(QMD6634SheetWindowTest, CaptureMeasuresTheLinesPerFrame)
{
    decoder->SetCaptureBusyReads(2);
    const struct {
        int lines;
        BYTE low, high;
    } cases[] = {{525, 0x0D, 0x02}, {625, 0x71, 0x02}};
    for (const auto& c : cases) {
        decoder->SetSignal({.lines = c.lines});
        CVidDecPage& sync = Open(5);
        EXPECT_TRUE(sync.IsDlgItemVisible(IDC_VIDDEC_CAPTURE));
        EXPECT_TRUE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
        EXPECT_FALSE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
        sync.ClickItem(IDC_VIDDEC_CAPTURE);
        EXPECT_EQ(Events(), W(0x97, 0x01));
        EXPECT_FALSE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
        EXPECT_TRUE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
        EXPECT_EQ(sync.GetDlgItemText(1590), "");
        EXPECT_EQ(RunIdle(), 3); // busy, busy, done
        EXPECT_EQ(decoder->Peek(0x9A), c.low);
        EXPECT_EQ(decoder->Peek(0x9B), c.high);
        EXPECT_EQ(sync.GetDlgItemText(1590), std::to_string(c.lines));
        EXPECT_TRUE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
        EXPECT_FALSE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
        EXPECT_EQ(view.GetIdleClient(), nullptr);
        sheet->ClickButton(IDC_SHEET_CANCEL);
    }
}

TEST_F(QMD6634SheetWindowTest, CancelEndsTheWaitWithoutReading)
{
    decoder->SetCaptureBusyReads(5);
    CVidDecPage& sync = Open(5);
    sync.ClickItem(IDC_VIDDEC_CAPTURE);
    idle.OnIdle(1);
    Events();
    sync.ClickItem(IDC_VIDDEC_CAPTURE_CANCEL);
    EXPECT_TRUE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    EXPECT_FALSE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
    EXPECT_EQ(RunIdle(), 1);
    EXPECT_EQ(Events(), ""); // held: not read again
    EXPECT_EQ(sync.GetDlgItemText(1590), "");
}

TEST_F(QMD6634SheetWindowTest, ClosingWhileArmedEndsTheWatch)
{
    decoder->SetCaptureBusyReads(5);
    CVidDecPage& sync = Open(5);
    sync.ClickItem(IDC_VIDDEC_CAPTURE);
    sheet->ClickButton(IDC_SHEET_CANCEL);
    EXPECT_EQ(view.GetIdleClient(), nullptr);
    Events();
    EXPECT_EQ(RunIdle(), 0);
    EXPECT_EQ(Events(), "");
    // Opened again, the page is as new.
    CVidDecPage& again = Open(5);
    EXPECT_TRUE(again.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    EXPECT_FALSE(again.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
}

TEST_F(QMD6634SheetWindowTest, ACaptureThatFailsOnTheBusEndsAsCancelDoes)
{
    decoder->SetCaptureBusyReads(5);
    CVidDecPage& sync = Open(5);
    // The watch's read of 0x97 is refused.
    sync.ClickItem(IDC_VIDDEC_CAPTURE);
    Events();
    board.Faults().NackAt(kDecoder, SimPhase::SubAddress, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(RunIdle(), 1);
    EXPECT_TRUE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    EXPECT_FALSE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
    EXPECT_EQ(view.GetIdleClient(), nullptr);
    EXPECT_EQ(sync.GetDlgItemText(1590), "");

    // The request itself is refused: nothing to wait for.
    Events();
    board.Faults().NackAt(kDecoder, SimPhase::SubAddress, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    sync.ClickItem(IDC_VIDDEC_CAPTURE);
    EXPECT_EQ(Events(), "S B8a 97n P");
    EXPECT_TRUE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    EXPECT_FALSE(sync.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
    EXPECT_EQ(view.GetIdleClient(), nullptr);
    EXPECT_EQ(test.ui.TextsSoFar().size(), 2u);
}

// The AFE Gain page's capture latches the AGC loop's gains into 0x3C and
// 0x3D and shows them as gain factors.
TEST_F(QMD6634SheetWindowTest, AfeGainCaptureShowsTheLatchedGains)
{
    decoder->SetCaptureBusyReads(1);
    decoder->SetSignal({.agcGain = 0xC00, .agcCoarse = 15});
    CVidDecPage& any = Open(0);
    (void)any;
    sheet->SetActivePage(12);
    Events();
    CMyPage& afe = *sheet->GetPageByIndex(12);
    ASSERT_TRUE(afe.IsDlgItemVisible(IDC_VIDDEC_CAPTURE)); // luma gain under the AGC, firmware that captures
    afe.ClickItem(IDC_VIDDEC_CAPTURE);
    EXPECT_EQ(Events(), W(0x97, 0x01));
    EXPECT_EQ(afe.GetDlgItemText(2032), "");
    EXPECT_FALSE(afe.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    EXPECT_EQ(RunIdle(), 2); // busy, done
    // The watch polls 0x97 with a repeated start; then the two latched bytes.
    EXPECT_EQ(Events(), Join({"S B8a 97a Sr B9a 01n P S B8a 97a Sr B9a 00n P", Rd(kDecoder, 0x3C, 0x00),
                              Rd(kDecoder, 0x3D, 0xFC)}));
    EXPECT_EQ(afe.GetDlgItemText(2032), "2.000");
    EXPECT_EQ(afe.GetDlgItemText(2033), "1.500");
    EXPECT_TRUE(afe.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    EXPECT_FALSE(afe.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
    EXPECT_EQ(view.GetIdleClient(), nullptr);
}

// The Automatic Gain Control page captures the same gains and converts them
// through the AFE Gain page.
TEST_F(QMD6634SheetWindowTest, AgcPageCaptureConvertsThroughTheAfeGainPage)
{
    decoder->SetCaptureBusyReads(0);
    decoder->SetSignal({.agcGain = 0x800, .agcCoarse = 2});
    CVidDecPage& agc = Open(2);
    ASSERT_TRUE(agc.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    agc.ClickItem(IDC_VIDDEC_CAPTURE);
    EXPECT_EQ(Events(), W(0x97, 0x01));
    EXPECT_EQ(RunIdle(), 1);
    EXPECT_EQ(agc.GetDlgItemText(2340), "0.700 / 1.000");
}


// A measurement whose latched bytes cannot be read shows no number: the
// result boxes stay empty (not "0", "0.500" or "0.700 / 0.500"), the read
// is reported once, and the page is ready for the next capture.
TEST_F(QMD6634SheetWindowTest, ACaptureWhoseReadFailsShowsNoNumber)
{
    decoder->SetCaptureBusyReads(0);
    decoder->SetSignal({.lines = 625, .agcGain = 0xC00, .agcCoarse = 15});
    const struct {
        const char* name;
        int page;
        BYTE low, high;
        std::vector<int> boxes;
    } cases[] = {
        {"lines per frame", 5, 0x9A, 0x9B, {1590}},
        {"AGC front-end gain", 2, 0x3C, 0x3D, {2340}},
        {"AFE Gain status", 12, 0x3C, 0x3D, {2032, 2033}},
    };
    const std::string watch = "S B8a 97a Sr B9a 00n P";
    const auto Refused = [](BYTE sub) {
        char text[16];
        std::snprintf(text, sizeof text, "S B8a %02Xn P", sub);
        return std::string(text);
    };
    for (const auto& c : cases) {
        for (const bool lowFails : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (lowFails ? ", low byte" : ", high byte"));
            Open(0);
            sheet->SetActivePage(c.page);
            Events();
            CMyPage& page = *sheet->GetPageByIndex(c.page);
            ASSERT_TRUE(page.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
            page.ClickItem(IDC_VIDDEC_CAPTURE);
            EXPECT_EQ(Events(), W(0x97, 0x01));
            const std::size_t reports = test.ui.TextsSoFar().size();
            board.Faults().NackSubAddress(kDecoder, lowFails ? c.low : c.high, 1);
            test.ui.AnswerErrorReport(kReportContinue);
            EXPECT_EQ(RunIdle(), 1);
            const std::string refused = Refused(lowFails ? c.low : c.high);
            EXPECT_EQ(Events(), lowFails ? Join({watch, refused})
                                         : Join({watch, Rd(kDecoder, c.low, decoder->Peek(c.low)), refused}));
            for (int box : c.boxes)
                EXPECT_EQ(page.GetDlgItemText(box), "") << box;
            EXPECT_EQ(test.ui.TextsSoFar().size(), reports + 1);
            EXPECT_TRUE(page.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
            EXPECT_FALSE(page.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
            EXPECT_EQ(view.GetIdleClient(), nullptr);
            sheet->ClickButton(IDC_SHEET_CANCEL);
        }
    }
}

// A list moved and not applied yet, then the activation a report's closing
// brings (the polling worker's, say; "Auto-Update from Device" is on): the
// choice stays, and Apply sends it as it does without the activation.
TEST_F(QMD6634SheetWindowTest, AnActivationBetweenAMoveAndItsApplyKeepsTheChoice)
{
    constexpr int kChromaPage = 3;
    constexpr int kNotchList = 1048;
    std::vector<std::pair<BYTE, BYTE>> reference;
    std::vector<BYTE> before;
    for (int sub = 0; sub < 256; ++sub)
        before.push_back(decoder->Peek(static_cast<BYTE>(sub)));
    for (const bool activated : {false, true}) {
        SCOPED_TRACE(activated ? "activated between" : "not activated");
        CVidDecPage& page = Open(kChromaPage);
        const int chosen = (page.GetCurSel(kNotchList) + 1) % 4;
        page.ChooseItem(kNotchList, chosen);
        if (activated) {
            sheet->OnActivate(WA_INACTIVE);
            sheet->OnActivate(WA_ACTIVE);
        }
        Apply();
        EXPECT_EQ(page.GetCurSel(kNotchList), chosen);
        const auto writes = decoder->Writes();
        if (!activated) {
            ASSERT_FALSE(writes.empty());
            reference = writes;
        } else {
            EXPECT_EQ(writes, reference);
        }
        Close();
        // The chip back as it was, for the same move again.
        for (const auto& write : writes)
            decoder->Poke(write.first, before[write.first]);
        Events();
    }
}

} // namespace
