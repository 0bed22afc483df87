// The QMD6634's AFE Gain and SCART pages over a register the shadow does
// not know: a number box is tried with a number its page takes (one inside
// the box's range, one its up-down shows), so a box and its slider or
// up-down wait only for the registers their move writes; Capture writes the
// status request and arms the idle watch, whose reads are the chip's own, so
// it waits for none of the gains. Live, each sends exactly what it sends on
// a page that read the chip, telling nobody.
#include "chips/QMD6634MovesFixture.h"
#include "i2c/DryRunScope.h"
#include "platform/ScriptedUiServices.h"
#include "res/VidDecIds.h"
#include "support/ControlMoves.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qmd6634_typed_moves {

constexpr int kScartPage = 9;
constexpr int kAfeGainPage = 12;
constexpr BYTE kGainControl = 0x01;
constexpr BYTE kCoarseGain1 = 0x46;
constexpr BYTE kCoarseGain4 = 0x49;
constexpr BYTE kFineGainLsb = 0x4A;
constexpr BYTE kCvbsFineGainLsb = 0x50;
constexpr BYTE kCvbsFineGainMsb = 0x51;
constexpr BYTE kCti = 0x2E;
constexpr BYTE kScartDelay = 0x2C;
constexpr int kCoarseSlider1 = 1994;
constexpr int kCoarseBox1 = 1998;
constexpr int kCvbsFineSlider = 1741;
constexpr int kCvbsFineBox = 1742;
constexpr int kCoringBox = 1020;
constexpr int kCoringSpin = 1021;

class QMD6634TypedMovesTest : public QMD6634MovesTest {
protected:
    // Manual gains, the fine gains mid-range, CTI gain 5 with coring 8.
    void HoldChip()
    {
        decoder->Poke(kGainControl, 0x00);
        for (BYTE sub = kCoarseGain1; sub <= kCoarseGain4; ++sub)
            decoder->Poke(sub, 0x20);
        for (BYTE sub = kFineGainLsb; sub <= kCvbsFineGainMsb; sub += 2) {
            decoder->Poke(sub, 0x00);
            decoder->Poke(static_cast<BYTE>(sub + 1), 0x09);
        }
        decoder->Poke(kCti, 0x25);
    }
    CMyPage& OpenAt(int index)
    {
        Open(kScartPage);
        sheet->SetActivePage(index);
        Events();
        return *sheet->GetPageByIndex(static_cast<DWORD>(index));
    }

    struct CCase {
        int page;
        BYTE unknown;
        int control;
        const char* typed;
        bool live;
    };
    void Expect(const CCase& c)
    {
        const std::string what = "page " + std::to_string(c.page) + ", register " + std::to_string(c.unknown)
                                 + ", control " + std::to_string(c.control);
        HoldChip();
        CMyPage& read = OpenAt(c.page);
        const std::string reference = Move(read, c.control, c.typed);
        EXPECT_NE(reference, "") << what;
        EXPECT_TRUE(test.ui.ShownSoFar().empty()) << what;
        Close();
        Events();

        HoldChip();
        CMyPage& page = OpenAt(c.page);
        MakeUnknown(page, c.unknown);
        EXPECT_EQ(Events(), "") << what;
        EXPECT_EQ(page.IsDlgItemEnabled(c.control), c.live) << what;
        EXPECT_TRUE(c.live || page.ShowsGreyedNote()) << what;
        if (c.live) {
            EXPECT_EQ(Move(page, c.control, c.typed), reference) << what;
        }
        EXPECT_TRUE(test.ui.ShownSoFar().empty()) << what;
        Close();
        Events();
    }
};

// The fine gain box shows 1.125 and takes 0.5 to 2: one below or above the
// whole number shown is out of its range, a number inside it is what a user
// types. The CVBS channel's slider and box write its own two registers only,
// the first channel's the coarse gain: each waits for its own.
TEST_F(QMD6634TypedMovesTest, AGainBoxAndItsSliderWaitOnlyForTheirOwnGain)
{
    const CCase cases[] = {
        {kAfeGainPage, kCoarseGain1, kCvbsFineSlider, "", true},
        {kAfeGainPage, kCoarseGain1, kCvbsFineBox, "2", true},
        {kAfeGainPage, kFineGainLsb, kCvbsFineSlider, "", true},
        {kAfeGainPage, kCvbsFineGainLsb, kCoarseSlider1, "", true},
        {kAfeGainPage, kCvbsFineGainMsb, kCoarseBox1, "1.5", true},
        {kAfeGainPage, kCvbsFineGainLsb, kCvbsFineSlider, "", false},
        {kAfeGainPage, kCvbsFineGainMsb, kCvbsFineBox, "2", false},
        {kAfeGainPage, kCoarseGain1, kCoarseSlider1, "", false},
    };
    for (const CCase& c : cases)
        Expect(c);
}

// Coring shows four to each of its up-down's steps: a number the up-down
// cannot show is refused naming the box, and what a user types is one it
// shows. The pair waits for the CTI register alone.
TEST_F(QMD6634TypedMovesTest, TheCoringPairWaitsOnlyForTheCtiRegister)
{
    const CCase cases[] = {
        {kScartPage, kScartDelay, kCoringSpin, "", true},
        {kScartPage, kScartDelay, kCoringBox, "12", true},
        {kScartPage, kCoarseGain1, kCoringSpin, "", true},
        {kScartPage, kCti, kCoringSpin, "", false},
        {kScartPage, kCti, kCoringBox, "12", false},
    };
    for (const CCase& c : cases)
        Expect(c);
}

// Capture writes the status request and arms the idle watch, whose steps
// read the status and the latched gains from the chip and show what they
// read: tried over the shadow the watch is noted and left unarmed, so
// Capture waits for none of the gains. Live, it sends the request and the
// watch's first step reads the chip, as on a page that read it.
TEST_F(QMD6634TypedMovesTest, CaptureWaitsForNoGainAndArmsTheWatchOnlyWhenClicked)
{
    constexpr BYTE kAutomatic = 0x03;
    const auto capture = [&](CMyPage& page) {
        page.ClickItem(IDC_VIDDEC_CAPTURE);
        std::string sent = Events();
        const bool armed = view.GetIdleClient() != nullptr;
        view.RunIdleClient();
        return sent + (armed ? "armed " : "not armed ") + Events();
    };
    decoder->Poke(kGainControl, kAutomatic);
    CMyPage& read = OpenAt(kAfeGainPage);
    ASSERT_TRUE(read.IsDlgItemVisible(IDC_VIDDEC_CAPTURE));
    const std::string reference = capture(read);
    ASSERT_NE(reference.find("S B8a 97a 01a P"), std::string::npos) << reference;
    Close();
    Events();

    for (const BYTE unknown : {kCoarseGain1, kCoarseGain4, kFineGainLsb, kCvbsFineGainMsb}) {
        const std::string what = "register " + std::to_string(unknown);
        decoder->Poke(kGainControl, kAutomatic);
        CMyPage& page = OpenAt(kAfeGainPage);
        MakeUnknown(page, unknown);
        EXPECT_EQ(Events(), "") << what;
        EXPECT_EQ(view.GetIdleClient(), nullptr) << what;
        EXPECT_TRUE(page.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE)) << what;
        EXPECT_EQ(capture(page), reference) << what;
        EXPECT_TRUE(test.ui.ShownSoFar().empty()) << what;
        Close();
        Events();
    }
}

} // namespace qmd6634_typed_moves
