// The decoder pages as the family builds them, on a decoder of the family
// that adds nothing to them (sheet type 1): what each page shows of its
// fields, the conversions, and what its controls write.
#include "common/ScrollCodes.h"
#include "decoder/VidDecIfCompensationPage.h"
#include "decoder/VidDecSheet.h"
#include "decoder/VidDecTestChip.h"
#include "res/RegEditIds.h"
#include "res/VidDecIds.h"
#include "shell/IdleScheduler.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/UnknownIdWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class VidDecPagesTest : public BusTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        device.reset();
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    void Make(DWORD chipNumber = 1, DWORD invertCount = 0)
    {
        device = MakeVidDecTestChip(chipNumber, invertCount);
        sheet = device->GetPropSheet();
    }
    CVidDecPage& Open(int index, CMySheet* on = nullptr)
    {
        CMySheet* target = on ? on : sheet;
        target->CreateModeless();
        target->SetActivePage(index);
        Events();
        return *dynamic_cast<CVidDecPage*>(target->GetPageByIndex(static_cast<DWORD>(index)));
    }
    void Reopen() { sheet->ClickButton(IDC_SHEET_CANCEL); }
    static std::string W(BYTE sub, BYTE value) { return Wr(kTestDecoder, sub, value); }

    std::shared_ptr<CSimRegisterChip> chip = AddChip(kTestDecoder);
    CMainFrame frame;
    CLumbraView view{frame};
    CUnknownIdWatch unknownIds;
    std::unique_ptr<CVidDecTestChip> device;
    CMySheet* sheet = nullptr;
};

// The members the chip classes read and write, by the control each is
// exchanged with.
TEST_F(VidDecPagesTest, ChipClassesReachTheMembersByControlId)
{
    Make();
    const std::vector<std::vector<int>> members = {
        {1601, 1651, 1730, 1731, 1732, 1733, 1734, 2550, 1024, 1025},
        {1033, 2130, 2131, 1034, 1035, 1729, 1732, 2027, 2029, 1733},
        {2077, 2080, 2078, 2079, 2074, 2076, 2075, 2084, 1026, 2340, 2094, 2096, 2098, 2101, 2056, 2058, 2063,
         2065, 2067, 2072, 2088, 2091, 2085, 2086, 2087, 1025},
        {1042, 1987, 1988, 1059, 1045, 2311, 2312},
        {1672, 1054, 1057, 1052, 1053, 1032},
        {2133, 2144, 2132, 2134, 2135, 2131, 2140, 2141, 2143, 1047, 1061, 2137, 1734, 2348, 2349, 2277, 2278,
         1590, 1041, 1043, 1677, 1675, 1685, 1016, 1018, 1032, 1034, 1017, 1019, 1031, 1033},
        {2191, 2098, 2099, 1767, 1768, 2188, 1054, 2304, 2307, 2303, 2306, 2182, 2324, 1010, 1020, 1839, 1012, 1003,
         1017, 2183, 2184, 2185},
        {1713, 1025, 1026, 2075, 2073, 2078},
        {1022, 1026, 1025, 1024, 1703, 1704, 1709, 1711, 1713},
    };
    for (DWORD index = 0; index < members.size(); ++index) {
        auto* page = dynamic_cast<CVidDecPage*>(device->GetPropPage(index));
        ASSERT_NE(page, nullptr);
        for (int id : members[index])
            EXPECT_TRUE(page->HasMember(id)) << "page " << index << ", control " << id;
    }
}

TEST_F(VidDecPagesTest, StatusTexts)
{
    Make();
    const struct {
        BYTE sub, value;
        int id;
        const char* text;
    } cases[] = {
        {0x88, 5 << 1, 1024, "SECAM"},
        {0x88, 6 << 1, 1024, ""},
        {0x88, 7 << 1, 1024, ""},
        {0x88, 0x00, 1021, "SQUARE PIXEL"},
        {0x88, 0x01, 1021, "ITU-R BT.601"},
        {0x84, 0x80, 1023, " 180.000 deg"},
        {0x84, 0x01, 1023, "   1.406 deg"},
        {0x81, 0x01, 1009, "VCR Mode"},
        {0x81, 0x00, 1009, "TV Mode"},
        {0x82, 0x40, 1012, "Weak Signal"},
        {0x82, 0x20, 1020, "225 deg"},
        {0x8C, 0x5A, 1709, "5A"},
    };
    for (const auto& c : cases) {
        chip->SetRegister(c.sub, c.value);
        CVidDecPage& status = Open(8);
        EXPECT_EQ(status.GetDlgItemText(c.id), c.text) << c.id << " " << int(c.value);
        Reopen();
    }
}

TEST_F(VidDecPagesTest, ModeSelectionAndCopyProtection)
{
    Make();
    chip->SetRegister(0x07, 0x40);
    chip->SetRegister(0x04, 0x00);
    chip->SetRegister(0x88, 0x80 | (1 << 1));
    CVidDecPage& mode = Open(0);
    EXPECT_EQ(mode.IsDlgButtonChecked(1041), 0); // field 67 = 1: no pedestal
    EXPECT_EQ(mode.GetDlgItemText(1025), "Enabled");
    EXPECT_EQ(mode.GetDlgItemText(1024), "(B,D,G,H,I)PAL");
    EXPECT_EQ(mode.GetItemText(1601, 6), "(M) PAL, ITU-R BT.601l");
    mode.ClickItem(1041);
    mode.ClickItem(1724); // (M) NTSC excluded from auto-switch
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), Join({W(0x04, 0x01), W(0x07, 0x00)}));
    Reopen();

    chip->SetRegister(0x82, 0x02);
    EXPECT_EQ(Open(7).GetDlgItemText(1025), "AGC Process and Colorstripe Process Type 2 present");
}

TEST_F(VidDecPagesTest, FrontEndGainInDecibelsAndReferenceBoxes)
{
    Make(1, 2);
    for (auto [code, text] : std::vector<std::pair<BYTE, const char*>>{
             {0, "  -6.000 dB"}, {128, "   0.000 dB"}, {255, "   5.953 dB"}}) {
        chip->SetRegister(0x83, code);
        EXPECT_EQ(Open(2).GetDlgItemText(2340), text);
        Reopen();
    }
    CVidDecPage& agc = Open(2);
    agc.Value(2080) = 1; // front-end "Composite Peak", inverted from a count of 2
    agc.Value(2074) = 1; // back-end "Luma Peak", inverted only from 7
    agc.ExchangeData(false);
    EXPECT_EQ(agc.IsDlgButtonChecked(2080), 0);
    EXPECT_EQ(agc.IsDlgButtonChecked(2074), 1);
    agc.ExchangeData(true);
    EXPECT_EQ(agc.Value(2080), 1);

    // The decrement speed defaults to 4, its increment twin to 6.
    agc.ShowControl(1, 2067);
    agc.ShowControl(1, 2071);
    agc.ShowControl(1, 2072);
    agc.ClickItem(2071);
    EXPECT_EQ(agc.GetPos(2067), 4);
    EXPECT_EQ(agc.GetDlgItemText(2072), "4");
    agc.ClickItem(2057);
    EXPECT_EQ(agc.GetPos(2056), 6);
    EXPECT_EQ(agc.GetDlgItemText(2058), "6");
    // Without an AFE Gain page there is no capture.
    EXPECT_FALSE(agc.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    EXPECT_EQ(Events(), "");
}

TEST_F(VidDecPagesTest, SyncOffsetsAndLinesPerFrame)
{
    Make();
    const struct {
        BYTE sub, value;
        int spin, edit, position;
        const char* text;
    } cases[] = {
        {0x18, 0xFF, 1016, 1017, 127, "-1"},
        {0x18, 0x00, 1016, 1017, 128, "0"},
        {0x19, 0x7F, 1018, 1019, 255, "127"},
        {0x16, 0x80, 1029, 1030, 127, "0"},
    };
    for (const auto& c : cases) {
        chip->SetRegister(c.sub, c.value);
        CVidDecPage& sync = Open(5);
        EXPECT_EQ(sync.GetPos(c.spin), c.position) << c.spin;
        EXPECT_EQ(sync.GetDlgItemText(c.edit), c.text) << c.spin;
        Reopen();
    }
    chip->SetRegister(0x8A, 0x0D);
    chip->SetRegister(0x89, 0x02);
    CVidDecPage& sync = Open(5);
    EXPECT_EQ(sync.GetDlgItemText(1590), "525"); // no measuring here: the line count field
    // A thumb on the move changes nothing until it comes to rest.
    sync.SetPos(1016, 130);
    sync.OnVScroll(SB_THUMBTRACK, 130, 1016);
    EXPECT_EQ(sync.GetDlgItemText(1017), "0");
    EXPECT_EQ(Events(), "");
    sync.OnVScroll(SB_THUMBPOSITION, 130, 1016);
    EXPECT_EQ(Events(), W(0x18, 0x02));
    EXPECT_EQ(sync.GetDlgItemText(1017), "2"); // read back as a signed byte
    // A typed value moves the up-down without writing.
    sync.TypeText(1030, "5");
    EXPECT_EQ(sync.GetPos(1029), 5);
    EXPECT_EQ(Events(), "");
}

TEST_F(VidDecPagesTest, AnalogVideoResetAndEncoderOutputType)
{
    Make();
    CVidDecPage& analog = Open(1);
    analog.ClickItem(1384);
    EXPECT_EQ(Events(), W(0x05, 0x01));
    analog.ShowControl(1, 1987);
    analog.ShowControl(1, 1734);
    analog.ClickItem(1734); // no encoder configured: only the radio changes
    EXPECT_EQ(analog.IsDlgButtonChecked(1734), 1);
    EXPECT_EQ(analog.Value(1733), 1);
    EXPECT_EQ(Events(), "");
}

TEST_F(VidDecPagesTest, OutputControlValuesOffsetsAndFormat)
{
    Make();
    chip->SetRegister(0x0D, 0x07);
    CVidDecPage& output = Open(6);
    EXPECT_EQ(output.GetCurSel(1054), 7);
    output.ChooseItem(1054, 4);
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), W(0x0D, 0x04));

    // "Default values" fills the three boxes while they are hidden.
    output.ShowControl(1, 2102);
    output.ShowControl(1, 2153);
    output.ClickItem(2153);
    EXPECT_FALSE(output.IsDlgItemVisible(1767));
    EXPECT_EQ(output.GetDlgItemText(2188), "0");
    EXPECT_EQ(output.GetDlgItemText(1767), "512");
    EXPECT_EQ(output.GetDlgItemText(1768), "512");

    output.SetPos(2304, 99);
    output.StepUpDown(2304, 1);
    EXPECT_EQ(output.GetDlgItemText(2303), "-28");
    EXPECT_EQ(output.Value(2303), -28);
    output.TypeText(2303, "5");
    EXPECT_EQ(output.GetPos(2304), 133);
    EXPECT_EQ(output.Value(2303), -28); // typed, not taken over
    EXPECT_EQ(Events(), "");

    output.ChooseItem(1002, 2);
    EXPECT_EQ(output.GetItemText(1003, 0), "F=Toggle if Odd LPF, V=Switch");
    output.ChooseItem(1002, 0);
    EXPECT_EQ(output.GetItemText(1003, 0), "Reserved");
}

TEST_F(VidDecPagesTest, ChromaThresholdInDecibels)
{
    Make();
    for (auto [code, position, text] : std::vector<std::tuple<BYTE, int, const char*>>{
             {0, 31, "-18.000"}, {31, 0, "-30.000"}}) {
        chip->SetRegister(0x06, code);
        CVidDecPage& chroma = Open(3);
        EXPECT_EQ(chroma.GetPos(1059), position);
        EXPECT_EQ(chroma.GetDlgItemText(1045), text);
        Reopen();
    }
    chip->SetRegister(0x06, 0);
    CVidDecPage& chroma = Open(3);
    // The box takes two typed characters; a change of its text of any
    // length moves the up-down: n = RoundHalfUp(15.5) = 16.
    chroma.SetDlgItemText(1045, "-24");
    EXPECT_EQ(chroma.GetPos(1059), 15);
    EXPECT_EQ(Events(), "");
    // The up-down writes once per step, when its thumb comes to rest.
    chroma.StepUpDown(1059, 1);
    EXPECT_EQ(chroma.GetDlgItemText(1045), "-23.806");
    EXPECT_EQ(Events(), W(0x06, 0x0F));
    chroma.SetPos(1059, 20);
    chroma.OnVScroll(SB_ENDSCROLL, 20, 1059);
    EXPECT_EQ(Events(), "");
    // Hue: 0x00 is the middle position.
    EXPECT_EQ(chroma.GetPos(1047), 128);
    EXPECT_EQ(chroma.GetDlgItemText(1061), "0");
    chroma.DragSlider(1047, 255);
    EXPECT_EQ(chroma.GetDlgItemText(1061), "180");
    // The up-down moved above without a message goes with this apply.
    EXPECT_EQ(Events(), Join({W(0x06, 0x0B), W(0x0B, 0x7F)}));
}

TEST_F(VidDecPagesTest, LumaDelayCodes)
{
    Make();
    chip->SetRegister(0x07, 0x0F);
    CVidDecPage& luma = Open(4);
    EXPECT_EQ(luma.GetDlgItemText(1052), "-8");
    for (auto [typed, code] : std::vector<std::pair<const char*, BYTE>>{{"-1", 0x08}, {"7", 0x07}}) {
        luma.TypeText(1052, typed);
        sheet->ClickButton(IDC_SHEET_APPLY);
        EXPECT_EQ(Events(), W(0x07, code)) << typed;
    }
    Reopen();

    Make(11); // this chip's delay runs from -3
    CVidDecPage& short11 = Open(4);
    short11.TypeText(1052, "3");
    EXPECT_EQ(short11.GetPos(1057), 6);
    EXPECT_EQ(Events(), "");
}

// A sheet with the IF Compensation page behind the nine.
class CIfSheet : public CVidDecSheet {
public:
    explicit CIfSheet(CFamVidDec* device)
        : CVidDecSheet(device, "IF", device->GetRegDB1(), 1), ifPage(device, 9, this)
    {
        AddPage(&ifPage);
    }
    ~CIfSheet() override { DestroyWindow(); }
    CVidDecIfCompensationPage ifPage;
};

TEST_F(VidDecPagesTest, IfCompensationGainsInQuarters)
{
    Make();
    CIfSheet ifSheet(device.get());
    chip->SetRegister(0x91, 0x0C); // field 513 = 12
    CVidDecPage& page = Open(9, &ifSheet);
    EXPECT_EQ(page.GetPos(2284), 8);
    EXPECT_EQ(page.GetDlgItemText(2301), "2.00");
    EXPECT_EQ(page.GetDlgItemText(2302), "0.00");
    ifSheet.ClickButton(IDC_SHEET_APPLY); // 12 stays until the slider moves
    EXPECT_EQ(Events(), "");
    page.DragSlider(2284, 3);
    EXPECT_EQ(page.GetDlgItemText(2301), "0.75");
    EXPECT_EQ(Events(), W(0x91, 0x03));
    page.ClickItem(2287); // V low frequency gain to 0.50
    EXPECT_EQ(page.GetDlgItemText(2306), "0.50");
    EXPECT_EQ(Events(), W(0x91, 0x23));
    page.ClickItem(2281);
    EXPECT_EQ(page.GetDlgItemText(2281), "Enabled");
    EXPECT_EQ(Events(), W(0x90, 0x01));
    page.ClickItem(2283);
    ifSheet.ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), W(0x90, 0x03));

    // A gain typed on one of the slider's steps moves it and is written; one
    // past the ends or between two steps is refused naming the box.
    page.TypeText(2301, "0.5");
    EXPECT_EQ(page.GetPos(2284), 2);
    EXPECT_EQ(Events(), "");
    ifSheet.ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), W(0x91, 0x22));
    for (const char* refused : {"99999", "0.3", "-0.25"}) {
        SCOPED_TRACE(refused);
        page.TypeText(2301, refused);
        test.ui.AnswerMessage();
        ifSheet.ClickButton(IDC_SHEET_APPLY);
        EXPECT_EQ(test.ui.TextsSoFar().back(), "U Low Freq Gain: Please enter a number between 0.00 and 2.00.");
        EXPECT_EQ(Events(), "");
    }
}

// A page that converts AGC codes as an AFE Gain page does: the value is
// 1000 times the channel plus the code.
const CDialogTemplate kAfeTemplate = {9100, "AFE Gain", {{.id = IDC_READ_ALL, .kind = CtlKind::PushButton}}};
class CFakeAfePage : public CMyPage {
public:
    CFakeAfePage(CDevice* device, CMySheet* sheet) : CMyPage(kAfeTemplate, device, 9, sheet) {}
    int CodeToValue(int channel, int code, double* value) override
    {
        *value = channel * 1000.0 + code;
        return 0;
    }
};
class CAfeSheet : public CVidDecSheet {
public:
    explicit CAfeSheet(CFamVidDec* device) : CVidDecSheet(device, "AFE", device->GetRegDB1(), 1), afe(device, this)
    {
        AddPage(&afe);
        afe.SetAfeGainPage(1);
        SetAfeGainPageIndex(9);
    }
    ~CAfeSheet() override { DestroyWindow(); }
    CFakeAfePage afe;
};

TEST_F(VidDecPagesTest, AgcCaptureConvertsThroughTheAfeGainPage)
{
    Make(11);
    CAfeSheet afeSheet(device.get());
    CIdleScheduler idle;
    idle.SetStep(CIdleScheduler::Step::StatusWatch, [this] { return view.HasIdleClientWork(); },
                 [this] { view.RunIdleClient(); });
    chip->SetRegister(0x3C, 0x34);
    chip->SetRegister(0x3D, 0x52);
    CVidDecPage& agc = Open(2, &afeSheet);
    EXPECT_TRUE(agc.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    agc.SetControlText("old", 2340);
    agc.ShowControl(1, IDC_VIDDEC_CAPTURE);
    agc.ClickItem(IDC_VIDDEC_CAPTURE);
    EXPECT_EQ(agc.GetDlgItemText(2340), "");
    EXPECT_EQ(Events(), W(0x97, 0x01));
    idle.OnIdle(1); // the chip still measures
    EXPECT_EQ(agc.GetDlgItemText(2340), "");
    chip->SetRegister(0x97, 0x00);
    idle.OnIdle(2);
    // Coarse code 5 on channel 0, fine code 0x234 on channel 7.
    EXPECT_EQ(agc.GetDlgItemText(2340), "5.000 / 7564.000");
    EXPECT_TRUE(agc.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
    EXPECT_FALSE(agc.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
    EXPECT_EQ(view.GetIdleClient(), nullptr);
    Events();
}

} // namespace
