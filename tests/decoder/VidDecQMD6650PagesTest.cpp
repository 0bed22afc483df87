// The extra pages of the QMD6650's sheet (type 4) on a decoder that carries
// their fields: the GPIO lists the chip refills, the SCART delays of 0 to
// 95, the AFE Gain page that leaves the chroma mode alone, the 3DYC / 3DNR
// switches by firmware with the noise capture, and the 3DYC Motion Control
// values and Defaults.
#include "decoder/VidDec3DYCNRPage.h"
#include "decoder/VidDecQMD6650TestChip.h"
#include "i2c/HeldAftermath.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "res/VidDecIds.h"
#include "shell/IdleScheduler.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/DecoderSheetFixture.h"
#include "support/FaultSweep.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VidDecQMD6650PagesTest : public DecoderSheetTest<CVidDecQMD6650TestChip> {
protected:
    VidDecQMD6650PagesTest()
    {
        chip->SetRegister(0x70, 3); // ROM 3.16
        chip->SetRegister(0x71, 16);
        for (BYTE sub = 0x4B; sub <= 0x51; sub += 2)
            chip->SetRegister(sub, 0x09); // fine gains at their reset code 2304
        device = std::make_unique<CVidDecQMD6650TestChip>();
        device->CreateRegMapPage(nullptr, 0);
        device->CreateDataXfers();
        RunFamilySetUp(*device);
        sheet = device->GetPropSheet();
        idle.SetStep(CIdleScheduler::Step::StatusWatch, [this] { return view.HasIdleClientWork(); },
                     [this] { view.RunIdleClient(); });
        view.SetIdleWake([this] { idle.Wake(); });
    }
    static std::string W(BYTE sub, BYTE value) { return Wr(kTestDecoder, sub, value); }

    std::shared_ptr<CSimRegisterChip> chip = AddChip(kTestDecoder);
    CIdleScheduler idle;
};

// The lists the chip refills keep their own rule: three entries are logic
// 0, logic 1 and input (code 3); four entries are the codes themselves.
TEST_F(VidDecQMD6650PagesTest, GpioListsTheChipRefilledMapByTheirEntries)
{
    chip->SetRegister(0x35, 0xC0); // FSS (384) = 3: input
    chip->SetRegister(0x38, 0x80); // C_9 (396) = 2: the FSO input
    chip->SetRegister(0x41, 0xC0); // levels: FSS (410, bit 6 on this chip) set, C_9 (416) clear
    CVidDecPage& gpio = Open(9);
    ASSERT_EQ(gpio.GetCount(1822), 3);
    ASSERT_EQ(gpio.GetCount(1843), 4);
    EXPECT_EQ(gpio.GetCurSel(1822), 2); // "Logic Input", not "Reserved"
    EXPECT_EQ(gpio.GetDlgItemText(1825), "1");
    EXPECT_EQ(gpio.GetCurSel(1843), 2); // "FSO Input", an output of the chip's own
    EXPECT_EQ(gpio.GetDlgItemText(1874), "");
    Apply();
    EXPECT_EQ(Events(), "");

    gpio.ChooseItem(1843, 3); // Logic Input: code 3
    gpio.ChooseItem(1822, 1); // Logic 1
    Apply();
    EXPECT_EQ(Events(), Join({W(0x35, 0x40), W(0x38, 0xC0)}));
    gpio.ChooseItem(1843, 2);
    Apply();
    EXPECT_EQ(Events(), W(0x38, 0x80));
}

TEST_F(VidDecQMD6650PagesTest, ScartDelaysCountFromZeroAndTheScartDelayHasAHalfStep)
{
    chip->SetRegister(0x2C, 95);
    chip->SetRegister(0x29, 31);
    CVidDecPage& scart = Open(12);
    EXPECT_EQ(scart.GetDlgItemText(1840), "95");
    EXPECT_EQ(scart.GetPos(1841), 47);
    EXPECT_EQ(scart.GetDlgItemText(1838), "31");
    EXPECT_FALSE(scart.IsDlgItemVisible(1830));

    scart.TypeText(1840, "94");
    EXPECT_EQ(scart.GetPos(1841), 47);
    Apply();
    EXPECT_EQ(Events(), W(0x2C, 94));
    scart.TypeText(1840, "95");
    Apply();
    EXPECT_EQ(Events(), W(0x2C, 95));
    // Past the range a value stays as typed and is refused naming the box.
    const struct {
        int box;
        const char* typed;
        const char* told;
    } refused[] = {
        {1840, "99", "SCART Delay (Between YPbPr and CVBS[4A]): Please enter an integer between -16 and 95."},
        {1838, "-3",
         "Fast-Switch Overlay Delay (Between FSO and Digital RGB): Please enter an integer between 0 and 31."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        scart.TypeText(r.box, r.typed);
        EXPECT_EQ(scart.GetDlgItemText(r.box), r.typed);
        test.ui.AnswerMessage();
        Apply();
        EXPECT_EQ(test.ui.TextsSoFar().back(), r.told);
        EXPECT_EQ(Events(), "");
        scart.TypeText(r.box, r.box == 1840 ? "95" : "31"); // as the chip holds it
    }

    // The up-down moves in whole steps and keeps the half.
    scart.SetPos(1841, 10);
    scart.OnVScroll(4 /* SB_THUMBPOSITION */, 10, 1841);
    EXPECT_EQ(scart.GetDlgItemText(1840), "21");
    EXPECT_EQ(Events(), W(0x2C, 21));
}

TEST_F(VidDecQMD6650PagesTest, AfeGainNeverWritesTheChromaMode)
{
    chip->SetRegister(0x01, 0x03);
    Open(0);
    sheet->SetActivePage(11);
    Events();
    CMyPage& afe = *sheet->GetPageByIndex(11);
    EXPECT_FALSE(afe.IsDlgItemVisible(2020));
    EXPECT_EQ(afe.GetDlgItemText(2021), "Auto Gain Control");
    afe.ClickItem(1798); // luma gains manual
    const std::string sent = Events();
    EXPECT_EQ(sent.substr(0, W(0x01, 0x02).size()), W(0x01, 0x02)); // bit 1 (field 348) stays
    EXPECT_EQ(chip->GetRegister(0x01), 0x02);
}

TEST_F(VidDecQMD6650PagesTest, NoiseReductionSwitchesFollowTheFirmware)
{
    const struct {
        BYTE minor;
        BYTE bits; // register 0x0D
        const char* nr;
        int tbc;
        int chooseTbc;
        std::string sent;
    } cases[] = {
        // 2.15: the switch is bit 6 (497), the list only bit 5 (498): Auto writes 0.
        {15, 0x60, "ENABLED", 1, 2, W(0x0D, 0x40)},
        {15, 0x40, "ENABLED", 0, 1, W(0x0D, 0x60)},
        // 2.16: the switch is bit 2 (499); 497 = 498 = 1 shows Auto, and Auto
        // chosen again is no change: the chip keeps both bits.
        {16, 0x60, "DISABLED", 2, 2, ""},
        {16, 0x60, "DISABLED", 2, 0, W(0x0D, 0x00)},
        {16, 0x04, "ENABLED", 0, 1, W(0x0D, 0x24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "2." << int(c.minor) << " " << std::hex << int(c.bits));
        chip->SetRegister(0x70, 2);
        chip->SetRegister(0x71, c.minor);
        chip->SetRegister(0x0D, c.bits);
        CVidDecPage& nr = Open(13);
        EXPECT_EQ(nr.GetDlgItemText(CVidDec3DYCNRPage::k3DNR), c.nr);
        EXPECT_EQ(nr.GetCurSel(CVidDec3DYCNRPage::kTbc), c.tbc);
        nr.ChooseItem(CVidDec3DYCNRPage::kTbc, c.chooseTbc);
        Apply();
        EXPECT_EQ(Events(), c.sent);
        Close();
    }
    // The toggle writes at once; ROM 2 shows no VCR thresholds.
    chip->SetRegister(0x71, 16);
    chip->SetRegister(0x0D, 0x00);
    CVidDecPage& nr = Open(13);
    EXPECT_FALSE(nr.IsDlgItemVisible(2314));
    nr.ClickItem(CVidDec3DYCNRPage::k3DNR);
    EXPECT_EQ(nr.GetDlgItemText(CVidDec3DYCNRPage::k3DNR), "ENABLED");
    EXPECT_EQ(Events(), W(0x0D, 0x04));
}

TEST_F(VidDecQMD6650PagesTest, NoiseSlidersCoresThresholdsAndCapture)
{
    chip->SetRegister(0x66, 0x0A);
    chip->SetRegister(0x98, 200);
    chip->SetRegister(0x5E, 10);
    CVidDecPage& nr = Open(13);
    EXPECT_EQ(nr.GetDlgItemText(2192), "0A");
    EXPECT_EQ(nr.GetDlgItemText(2314), "200");
    EXPECT_EQ(nr.GetDlgItemText(2149), "10");
    nr.ClickItem(2148); // Low Noise Limit default 64
    EXPECT_EQ(nr.GetDlgItemText(2149), "64");
    EXPECT_EQ(Events(), W(0x5E, 64));
    nr.ClickItem(2152); // Y sensitivity default 128
    EXPECT_EQ(nr.GetDlgItemText(2153), "128");
    EXPECT_EQ(Events(), W(0x5A, 128));
    nr.TypeText(2318, "9");
    EXPECT_EQ(nr.GetPos(2319), 9);
    Apply();
    EXPECT_EQ(Events(), W(0x59, 0x48));

    chip->SetRegister(0x64, 0x34);
    chip->SetRegister(0x65, 0x12);
    ASSERT_TRUE(nr.IsDlgItemVisible(IDC_VIDDEC_CAPTURE));
    nr.ClickItem(IDC_VIDDEC_CAPTURE);
    EXPECT_EQ(Events(), W(0x97, 0x01));
    EXPECT_EQ(nr.GetDlgItemText(CVidDec3DYCNRPage::kNoise), "");
    idle.OnIdle(1); // the request bit is still set
    EXPECT_EQ(nr.GetDlgItemText(CVidDec3DYCNRPage::kNoise), "");
    chip->SetRegister(0x97, 0x00); // the chip is done
    idle.OnIdle(2);
    EXPECT_EQ(nr.GetDlgItemText(CVidDec3DYCNRPage::kNoise), "1234");
    EXPECT_TRUE(nr.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    EXPECT_FALSE(nr.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
    EXPECT_EQ(view.GetIdleClient(), nullptr);
}

// A noise measurement whose latched bytes cannot be read shows no number
// (not "0000" or "0034"): the box stays empty and the read is reported.
TEST_F(VidDecQMD6650PagesTest, ANoiseMeasurementWhoseReadFailsShowsNoNumber)
{
    chip->SetRegister(0x64, 0x34);
    chip->SetRegister(0x65, 0x12);
    CVidDecPage& nr = Open(13);
    const struct {
        BYTE refused;
        const char* events;
    } cases[] = {
        {0x64, "S 88a 97a Sr 89a 00n P S 88a 64n P"},
        {0x65, "S 88a 97a Sr 89a 00n P S 88a 64a P S 89a 34n P S 88a 65n P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        nr.ClickItem(IDC_VIDDEC_CAPTURE);
        EXPECT_EQ(Events(), W(0x97, 0x01));
        chip->SetRegister(0x97, 0x00); // the chip is done
        board.Faults().NackSubAddress(kTestDecoder, c.refused, 1);
        test.ui.AnswerErrorReport(kReportContinue);
        idle.OnIdle(1);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(nr.GetDlgItemText(CVidDec3DYCNRPage::kNoise), "");
        EXPECT_TRUE(nr.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
        EXPECT_FALSE(nr.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
        EXPECT_EQ(view.GetIdleClient(), nullptr);
    }
    EXPECT_EQ(test.ui.TextsSoFar().size(), 2u);
}

TEST_F(VidDecQMD6650PagesTest, MotionCoringGainsAndDefaultsByStandard)
{
    chip->SetRegister(0x84, 0xA5); // luma coring 0x2A5: bits 9-6 = 0xA, bits 5-0 = 37
    chip->SetRegister(0x86, 0x02);
    chip->SetRegister(0x88, 255);
    CVidDecPage& motion = Open(14);
    EXPECT_EQ(motion.GetItemText(2229, motion.GetCurSel(2229)), "A");
    EXPECT_EQ(motion.GetPos(2232), 37);
    EXPECT_EQ(motion.GetDlgItemText(2234), "37");
    EXPECT_EQ(motion.GetDlgItemText(2241), "31.875");
    motion.DragSlider(2238, 12);
    EXPECT_EQ(motion.GetDlgItemText(2240), " 1.500");
    EXPECT_EQ(Events(), W(0x87, 12));
    motion.ClickItem(2236);
    EXPECT_EQ(Events(), Join({W(0x84, 32), W(0x86, 0x00)}));
    Close();

    const struct {
        BYTE status;
        BYTE chromaCoring;
        BYTE qualityLow, qualityHigh;
    } cases[] = {
        {2, 42, 0x80, 0x03}, {4, 42, 0x80, 0x03}, {6, 42, 0x80, 0x03}, {7, 42, 0x80, 0x03}, {10, 42, 0x80, 0x03},
        {1, 32, 0x28, 0x03}, {3, 32, 0x28, 0x03}, {8, 32, 0x28, 0x03}, {9, 32, 0x28, 0x03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.status});
        chip->SetRegister(0x3F, c.status);
        chip->SetRegister(0x85, 0);
        chip->SetRegister(0x8A, 0);
        chip->SetRegister(0x8B, 0);
        CVidDecPage& page = Open(14);
        page.ClickItem(2237);
        EXPECT_EQ(Events(), W(0x85, c.chromaCoring));
        page.ClickItem(2162);
        EXPECT_EQ(Events(), Join({W(0x8A, c.qualityLow), W(0x8B, c.qualityHigh)}));
        Close();
    }
}

// A Default button of 3DYC Motion Control on a decoder that stops
// answering once the page has read it: each message of the button's clean
// run refused at its address, and the clock held past its time-out in the
// first. Each fault brings one dialog (the report, or the time-out's
// notice), and nothing goes onto the wire after the message it struck.
TEST_F(VidDecQMD6650PagesTest, A3DYCDefaultOnAFailingDecoderIsOneDialog)
{
    chip->SetRegister(0x3F, 2);
    board.SetAccessCost(std::chrono::milliseconds(1)); // a held clock's time-out passes in virtual time
    test.ui.AnswerTheRestByDefault();                  // a report: Continue
    // Away from the defaults, so that each click writes them.
    const auto awayFromDefaults = [this] {
        for (const BYTE sub : {0x85, 0x8A, 0x8B})
            chip->SetRegister(sub, 0);
    };
    for (const int button : {2237, 2162}) {
        awayFromDefaults();
        // The user's click that opens the page again ends what the held
        // clock of the row before left behind.
        EndHeldAftermath();
        CVidDecPage& cleanPage = Open(14);
        Events();
        cleanPage.ClickItem(button);
        const int clean = MessagesIn(Events());
        Close();
        Events();
        ASSERT_GT(clean, 0);
        // Each message refused at its address; then the clock held past its
        // time-out in the first (the button only writes: the page read
        // what it needs when it opened).
        for (int message = 0; message <= clean; ++message) {
            const bool held = message == clean;
            SCOPED_TRACE(std::to_string(button) + (held ? ", the clock held in message 0"
                                                        : ", message " + std::to_string(message) + " refused"));
            awayFromDefaults();
            CVidDecPage& page = Open(14);
            Events();
            const std::size_t shownBefore = test.ui.ShownSoFar().size();
            board.Faults().Clear(); // messages count from here
            if (held)
                board.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout + std::chrono::milliseconds(50));
            else
                board.Faults().FaultAtMessage(message, SimMessageFault::NackAddress);
            page.ClickItem(button);
            const std::string events = Events();
            EXPECT_TRUE(held || board.Faults().MessageFaultStruck());
            const auto shown = test.ui.ShownSoFar();
            ASSERT_EQ(shown.size(), shownBefore + 1) << events;
            EXPECT_EQ(shown.back().kind, CScriptedUiServices::Kind::ErrorReport);
            if (held) {
                EXPECT_NE(shown.back().text.find(CI2CBus::kClockStuckText), std::string::npos) << shown.back().text;
            }
            EXPECT_EQ(MessagesIn(events), (held ? 0 : message) + 1) << "a message after the failed one: " << events;
            board.Faults().Clear();
            test.clock.Advance(std::chrono::seconds(1)); // the slave lets the clock go
            Close();
            Events();
        }
    }
}

} // namespace
