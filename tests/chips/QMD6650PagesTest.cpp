// The QMD6650's page logic on its sheet (type 4), against the QMD6650
// model: sixteen tabs, the standard lists that follow the input and the
// board, the SCART delays the class hands to the page, the GPIO lists, the
// luma delay, blue screen, embedded sync offsets and output formats, and
// the controls its ROM version opens.
#include "chips/QMD6650.h"
#include "decoder/DecoderTrace.h"
#include "decoder/VidDecLumaDataPathPage.h"
#include "decoder/VidDecMacrovisionPage.h"
#include "decoder/VidDecSheet.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "res/VidDecIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoderFixture.h"
#include "sim/SimQmd6650.h"
#include "support/DecoderSheetFixture.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class QMD6650PagesTest : public DecoderSheetTest<CQMD6650, CVidDecSheet, DecoderTest> {
protected:
    QMD6650PagesTest()
    {
        board.Attach(kDecoder, decoder);
        test.config.SetRow(2, kFamilyVidDec, 11, kDecoder);
        // The analog output off (bit 7), as the page's apply sets it for
        // the output's toggle off.
        decoder->PokeMemory(0xA0005E, {0x80});
    }
    // The device as the device manager builds it, its ROM version read.
    void Build()
    {
        device = MakeDecoderChip<CQMD6650>(11, CQMD6650::kPartName);
        sheet = dynamic_cast<CVidDecSheet*>(device->GetPropSheet());
        Events();
    }
    // Opens page `index`, the device built first if it is not yet.
    CMyPage& OpenPage(int index)
    {
        if (!device)
            Build();
        return DecoderSheetTest::OpenPage(index);
    }
    CVidDecPage& Open(int index) { return dynamic_cast<CVidDecPage&>(OpenPage(index)); }
    void ChooseDvbBoard() { ChooseDvbDecoderBoard(test, view); }
    static std::string W(BYTE sub, BYTE value) { return Wr(kDecoder, sub, value); }

    std::shared_ptr<CSimDecoder> decoder = std::make_shared<CSimDecoder>(Qmd6650Personality(), test.clock);
};

TEST_F(QMD6650PagesTest, SixteenTabsOpenAndAnApplyOfNothingSendsNothing)
{
    Build();
    sheet->CreateModeless();
    auto* tabs = sheet->Window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 16);
    const char* const extra[] = {"GPIO",         "Component Gain / Offset", "AFE Gain",       "SCART",
                                 "3DYC / 3DNR", "3DYC Motion Control",     "IF Compensation"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(tabs->tabText(9 + i).toStdString(), extra[i]);
    Events();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        sheet->SetActivePage(i);
        Events();
        Apply();
        EXPECT_EQ(Events(), "");
    }
}

// With the Pr gain unknown the lock waits (a click copies Y into Pr, which
// the chip may hold already) and its box shows nothing; the lock is still
// off, so Y stays live and its drag writes Y alone, as on a page that read
// the chip.
TEST_F(QMD6650PagesTest, AGreyedLockLeavesYToItself)
{
    constexpr int kComponentPage = 10;
    constexpr int kLock = 1073;
    constexpr int kY = 1038;
    const auto hold = [this] {
        decoder->Poke(0x10, 0x86);
        decoder->Poke(0x11, 0x19);
        decoder->Poke(0x12, 0xB2);
    };
    hold();
    CVidDecPage& read = Open(kComponentPage);
    Events();
    read.DragSlider(kY, 0x1A);
    Apply();
    const std::string reference = Events();
    EXPECT_EQ(reference, W(0x11, 0x1A));
    Close();
    sheet = nullptr;
    device.reset();
    Events();

    hold();
    CVidDecPage& page = Open(kComponentPage);
    Events();
    CDataXfer* bank = device->GetDataXfer();
    bank->SetRegister(0x10, 0x86 ^ 0x5A, CHWRegs::kSetQuiet);
    bank->SetRegisterKnown(0x10, false);
    bank->MarkAllDirty();
    page.LoadAllPages();
    page.ShowShadow();
    EXPECT_EQ(Events(), "");
    EXPECT_FALSE(page.IsDlgItemEnabled(kLock));
    ASSERT_TRUE(page.IsDlgItemEnabled(kY));
    page.DragSlider(kY, 0x1A);
    Apply();
    EXPECT_EQ(Events(), reference);
}

// The class hands the SCART delay over whole, its upper six bits as the
// up-down's position and bit 0 as the page's half step.
TEST_F(QMD6650PagesTest, ScartDelaysCountFromZeroWithAHalfStep)
{
    decoder->Poke(0x2C, 95);
    decoder->Poke(0x29, 31);
    CVidDecPage& scart = Open(12);
    EXPECT_EQ(scart.GetDlgItemText(1840), "95");
    EXPECT_EQ(scart.GetPos(1841), 47);
    EXPECT_EQ(scart.GetDlgItemText(1838), "31");
    EXPECT_FALSE(scart.IsDlgItemVisible(1830)); // FSS sampling edge
    EXPECT_TRUE(scart.IsDlgItemVisible(1832));  // the fast-switch mode stays
    scart.TypeText(1840, "94");
    Apply();
    EXPECT_EQ(Events(), W(0x2C, 94));
    scart.SetPos(1841, 10);
    scart.OnVScroll(4 /* SB_THUMBPOSITION */, 10, 1841);
    EXPECT_EQ(scart.GetDlgItemText(1840), "20");
    EXPECT_EQ(Events(), W(0x2C, 20));
    scart.TypeText(1838, "7");
    Apply();
    EXPECT_EQ(Events(), W(0x29, 7));
}

// With a register the shadow does not know (as a read refused for good
// leaves it), controls that do not write it stay live and send what they
// send on a page that read the chip: the SCART coring pair over the
// fast-switch control (its box is tried with a number its up-down shows),
// the noise Capture over the chroma processing register (its idle watch is
// noted, not armed), the access choice over the standard and the
// auto-switch registers (what it hands the polling worker is the page's
// own choice), and the motion page's coring Defaults over the output
// format, which they read and have no use for.
TEST_F(QMD6650PagesTest, ControlsStayLiveOverRegistersTheyDoNotWrite)
{
    constexpr int kModePage = 0;
    constexpr int kScartPage = 12;
    constexpr int kNoisePage = 13;
    constexpr int kMotionPage = 14;
    constexpr int kCoringSpin = 1021;
    enum class How { Step, Click, ClickAndApply };
    const auto move = [&](CMyPage& page, int id, How how) {
        if (how == How::Step)
            page.StepUpDown(id, 1);
        else
            page.ClickItem(id);
        if (how != How::Click)
            Apply();
        std::string sent = Events();
        view.RunIdleClient();
        return sent + "| " + Events() + "| access " + std::to_string(view.GetPollAccessMode());
    };
    const struct {
        int page;
        BYTE unknown;
        int control;
        How how;
    } cases[] = {
        {kScartPage, 0x28, kCoringSpin, How::Step},       {kNoisePage, 0x0D, IDC_VIDDEC_CAPTURE, How::Click},
        {kModePage, 0x02, 2551, How::ClickAndApply},      {kModePage, 0x06, 2551, How::ClickAndApply},
        {kMotionPage, 0x33, 2162, How::Click},            {kMotionPage, 0x33, 2237, How::Click},
    };
    // The bytes the moves set, as every opening finds them: coring 2, CTI
    // gain 5, and the motion page's corings.
    std::vector<std::pair<BYTE, BYTE>> held{{0x2E, 0x25}};
    for (const BYTE sub : {0x84, 0x85, 0x86, 0x8A, 0x8B})
        held.emplace_back(sub, decoder->Peek(sub));
    const auto hold = [&] {
        for (const auto& [sub, value] : held)
            decoder->Poke(sub, value);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        SCOPED_TRACE(c.unknown);
        hold();
        view.SetPollAccessMode(0);
        CMyPage& read = OpenPage(c.page);
        ASSERT_TRUE(read.IsDlgItemVisible(c.control));
        const std::string reference = move(read, c.control, c.how);
        ASSERT_NE(reference, "| | access 0");
        Close();
        Events();

        hold();
        view.SetPollAccessMode(0);
        CMyPage& page = OpenPage(c.page);
        CDataXfer* bank = device->GetDataXfer();
        bank->SetRegister(c.unknown, static_cast<BYTE>(bank->GetRegister(c.unknown) ^ 0x5A), CHWRegs::kSetQuiet);
        bank->SetRegisterKnown(c.unknown, false);
        bank->MarkAllDirty();
        page.LoadAllPages();
        page.ShowShadow();
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(view.GetIdleClient(), nullptr);
        EXPECT_EQ(view.GetPollAccessMode(), 0);
        EXPECT_TRUE(page.IsDlgItemEnabled(c.control));
        EXPECT_EQ(move(page, c.control, c.how), reference);
        EXPECT_TRUE(test.ui.ShownSoFar().empty());
        Close();
        Events();
    }
}

// Lists map by their entries: the C_9 list's "FSO Input" is function 2,
// "Logic Input" 3.
TEST_F(QMD6650PagesTest, GpioListsWriteTheFunctionOfTheirEntry)
{
    CVidDecPage& gpio = Open(9);
    ASSERT_EQ(gpio.GetCount(1822), 3);
    ASSERT_EQ(gpio.GetCount(1843), 4);
    EXPECT_EQ(gpio.GetItemText(1843, 2), "FSO Input");
    EXPECT_EQ(gpio.GetDlgItemText(2125), "GPIO Terminal");
    EXPECT_EQ(gpio.GetDlgItemText(2126), "C_9/FSO/GPIO Terminal");
    CDataXfer& shadow = *device->GetDataXfer();
    for (const auto& [index, code] : {std::pair{2, 2u}, {3, 3u}, {1, 1u}}) {
        gpio.ChooseItem(1843, index);
        Apply();
        EXPECT_EQ(shadow.GetField(396), code) << index;
    }
    gpio.ChooseItem(1822, 2);
    Apply();
    EXPECT_EQ(shadow.GetField(384), 3u);
    Events();
}

// A component input lists five standards: the field's 9 and 10 are the
// progressive entries 3 and 4.
TEST_F(QMD6650PagesTest, StandardListFollowsTheInput)
{
    decoder->Poke(0x00, 0x95); // component YPbPr on the standard board
    decoder->Poke(0x02, 0x09);
    decoder->SetSignal({.standard = 9});
    CVidDecPage& mode = Open(0);
    ASSERT_EQ(mode.GetCount(1601), 5);
    EXPECT_EQ(mode.GetCurSel(1601), 3);
    EXPECT_EQ(mode.GetItemText(1601, 3), "Progressive 525 (480p)");
    EXPECT_EQ(mode.GetDlgItemText(1024), "NTSC Progressive 525 (480p)");
    EXPECT_TRUE(mode.IsDlgItemVisible(1733)); // 480p
    EXPECT_FALSE(mode.IsDlgItemVisible(1651));
    mode.ChooseItem(1601, 4);
    Apply();
    EXPECT_EQ(Events(), W(0x02, 0x0A));
    Close();

    // 0xC0 is the VBI decoder's RGB input: SCART standards.
    decoder->Poke(0x00, 0xC0);
    decoder->Poke(0x02, 0x07);
    CVidDecPage& scart = Open(0);
    ASSERT_EQ(scart.GetCount(1601), 8);
    EXPECT_EQ(scart.GetCurSel(1601), 7);
    EXPECT_EQ(scart.GetItemText(1601, 7), "SCART: Component 625i + PAL 60");

    // An input changed elsewhere while the page stands open: Read All
    // brings the list of the new input.
    decoder->Poke(0x00, 0x95);
    decoder->Poke(0x02, 0x0A);
    scart.ClickItem(IDC_READ_ALL);
    Events();
    ASSERT_EQ(scart.GetCount(1601), 5);
    EXPECT_EQ(scart.GetCurSel(1601), 4);
    Close();
}

// "Indirect Access" takes the detected standard from the internal register
// and the polling worker reads it there too.
// The access choice is the polling worker's: the sheet's loads, displays
// and records leave what the polling dialog chose while the sheet stood
// open, and so does an apply that did not move the choice; the user's own
// choice on the page goes to the worker with its apply.
TEST_F(QMD6650PagesTest, TheAccessChoiceReachesThePollerOnlyWithTheUsersApply)
{
    view.SetPollAccessMode(0);
    Open(0);
    view.SetPollAccessMode(1); // the polling dialog, meanwhile
    sheet->SetActivePage(1);
    sheet->SetActivePage(0);
    EXPECT_EQ(view.GetPollAccessMode(), 1);
    Apply();
    EXPECT_EQ(view.GetPollAccessMode(), 1);
    view.SetPollAccessMode(0);
    auto& mode = dynamic_cast<CVidDecPage&>(*sheet->GetPageByIndex(0));
    mode.ClickItem(2551); // Indirect Access
    Apply();
    EXPECT_EQ(view.GetPollAccessMode(), 1);
    Events();
}

TEST_F(QMD6650PagesTest, DetectedStandardFollowsTheAccessChoice)
{
    decoder->SetSignal({.standard = 2});
    CVidDecPage& mode = Open(0);
    EXPECT_EQ(mode.GetDlgItemText(1024), "(B,D,G,H,I)PAL");
    mode.ClickItem(2551); // Indirect Access
    Apply();
    Events();
    EXPECT_EQ(view.GetPollAccessMode(), 1);
    decoder->PokeMemory(0x407D70, {0x06}); // not read: the chip fills it
    decoder->SetSignal({.standard = 6});
    mode.ClickItem(1028); // Read All
    Events();
    EXPECT_EQ(mode.GetDlgItemText(1024), "SECAM");
    EXPECT_EQ(dynamic_cast<CVidDecPage&>(*sheet->GetPageByIndex(8)).Text(1024), "SECAM");
}

TEST_F(QMD6650PagesTest, AnalogInputsFollowTheBoard)
{
    decoder->Poke(0x00, 0xC0);
    CVidDecPage& analog = Open(1);
    EXPECT_EQ(analog.GetCount(1033), 9);
    EXPECT_EQ(analog.GetCurSel(1033), 8);
    analog.ChooseItem(1033, 5); // S-Video
    Apply();
    EXPECT_EQ(Events(), W(0x00, 0x42));
    Close();

    ChooseDvbBoard();
    decoder->Poke(0x00, 0xC0);
    CVidDecPage& dvb = Open(1);
    EXPECT_EQ(dvb.GetCount(1033), 8);
    EXPECT_EQ(dvb.GetCurSel(1033), 7);
    EXPECT_EQ(dvb.GetItemText(1033, 7), "SCART RGB + CVBS  (BNC1-4)");
    dvb.ChooseItem(1033, 4); // S-Video on this board
    Apply();
    EXPECT_EQ(Events(), W(0x00, 0x45));
}

// The delay runs -3 to 3; the code 4 shows as 0 and stays on the chip until
// the user moves the delay.
TEST_F(QMD6650PagesTest, LumaDelayTakesThreeBits)
{
    decoder->Poke(0x06, 0x04);
    CVidDecPage& luma = Open(4);
    EXPECT_EQ(luma.GetPos(CVidDecLumaDataPathPage::kDelayPosition), 3);
    EXPECT_EQ(luma.GetDlgItemText(CVidDecLumaDataPathPage::kDelayValue), "0");
    Apply();
    EXPECT_EQ(Events(), "");
    const struct {
        int position;
        BYTE code;
    } cases[] = {{0, 5}, {2, 7}, {6, 3}, {3, 0}};
    for (const auto& c : cases) {
        luma.SetPos(CVidDecLumaDataPathPage::kDelayPosition, c.position);
        luma.OnVScroll(4, c.position, CVidDecLumaDataPathPage::kDelayPosition);
        EXPECT_EQ(luma.GetDlgItemText(CVidDecLumaDataPathPage::kDelayValue), std::to_string(c.position - 3));
        EXPECT_EQ(decoder->Peek(0x06) & 0x07, c.code) << c.position;
    }
    Events();
}

TEST_F(QMD6650PagesTest, OutputControlOffsetsFormatsAndBlueScreen)
{
    decoder->Poke(0x26, 0x00);
    decoder->Poke(0x27, 0x80);
    decoder->Poke(0x33, 0x42); // format 2: no entry
    decoder->Poke(0x5F, 0x80); // Y = 0x80 << 2
    decoder->Poke(0x62, 0x10); // + 1
    CVidDecPage& output = Open(6);
    EXPECT_EQ(output.GetPos(2304), 128);
    EXPECT_EQ(output.GetDlgItemText(2303), "0");
    EXPECT_EQ(output.GetPos(2307), 0);
    EXPECT_EQ(output.GetDlgItemText(2306), "-128");
    EXPECT_EQ(output.GetCount(1054), 4);
    EXPECT_EQ(output.GetCurSel(1054), -1);
    EXPECT_EQ(output.GetDlgItemText(2188), "513");
    EXPECT_TRUE(output.IsDlgItemVisible(2188));
    Apply();
    EXPECT_EQ(Events(), ""); // no selection keeps the format bits
    output.ChooseItem(1054, 3);
    output.TypeText(2303, "-1");
    Apply();
    EXPECT_EQ(Events(), Join({W(0x26, 0xFF), W(0x33, 0x44)}));

    // A Y value its ten bits cannot hold, or no integer, is refused by
    // the box's name, nothing written; 1023 sets all ten bits.
    for (const char* typed : {"4294967297", "1024", "1,5", ""}) {
        SCOPED_TRACE(typed);
        output.TypeText(2188, typed);
        test.ui.AnswerMessage();
        Apply();
        EXPECT_EQ(test.ui.TextsSoFar().back().rfind("Y Value: Please enter an integer", 0), 0u)
            << test.ui.TextsSoFar().back();
        EXPECT_EQ(Events(), "");
    }
    output.TypeText(2188, "1023");
    Apply();
    EXPECT_EQ(Events(), Join({W(0x5F, 0xFF), W(0x62, 0x30)}));

    // The F and V scheme list follows the detection method.
    ASSERT_TRUE(output.IsDlgItemVisible(1002));
    output.ChooseItem(1002, 2);
    EXPECT_EQ(output.GetItemText(1003, 0), "F=Toggle if Odd LPF, V=Switch");
    output.ChooseItem(1002, 0);
    EXPECT_EQ(output.GetItemText(1003, 0), "Reserved");
    EXPECT_EQ(output.GetCount(1003), 3);
    Events();
}

TEST_F(QMD6650PagesTest, RomVersionOpensItsControls)
{
    const struct {
        int rom;
        int page;
        int id;
        bool shown;
    } cases[] = {
        {2, 2, IDC_VIDDEC_CAPTURE, false}, {2, 2, 2073, false}, {2, 13, 2314, false}, {2, 6, 2182, false},
        {3, 2, IDC_VIDDEC_CAPTURE, true},  {3, 2, 2073, true},  {3, 2, 2089, false},  {3, 13, 2314, true},
        {3, 13, IDC_VIDDEC_CAPTURE, true}, {3, 6, 2182, true},  {3, 3, 2312, true},   {4, 2, 2089, true},
        {4, 2, 2086, true},                {4, 3, 1384, false}, {4, 11, 2020, false}, {4, 0, 1651, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ROM " << c.rom << " page " << c.page << " id " << c.id);
        decoder->SetSignal({.romVersion = c.rom});
        CMyPage& page = OpenPage(c.page);
        EXPECT_EQ(page.IsDlgItemVisible(c.id), c.shown);
        Close();
    }
    Events();
}

// ROM 2 already shows and sets the copy-protection interrupt of set 1.
TEST_F(QMD6650PagesTest, RomGatesOfTheStatusSyncAndMacrovisionPages)
{
    decoder->SetSignal({.copyProtection = 1, .romVersion = 2});
    decoder->Poke(0x95, 0x61);
    CVidDecPage& status = Open(8);
    EXPECT_TRUE(status.IsDlgItemVisible(1026));
    EXPECT_TRUE(status.IsDlgItemVisible(2563)); // its label
    EXPECT_FALSE(status.IsDlgItemVisible(1025));
    EXPECT_FALSE(status.IsDlgItemVisible(2560));
    EXPECT_FALSE(status.IsDlgItemVisible(1023));
    EXPECT_FALSE(status.IsDlgItemVisible(2562));
    EXPECT_EQ(status.GetDlgItemText(1026), "COLOR NOT KILLED");
    EXPECT_TRUE(status.IsDlgItemVisible(1022)); // signal present, shown with its label
    EXPECT_TRUE(status.IsDlgItemVisible(2564));
    EXPECT_EQ(status.GetDlgItemText(2564), "Signal Present Status");
    Close();
    CVidDecPage& sync = Open(5);
    EXPECT_FALSE(sync.IsDlgItemVisible(1043));
    EXPECT_FALSE(sync.IsDlgItemVisible(2141));
    EXPECT_EQ(sync.GetDlgItemText(1043), "97");
    Close();
    CVidDecPage& macrovision = Open(7);
    EXPECT_EQ(macrovision.GetDlgItemText(1026), CVidDecMacrovisionPage::GetStatusText(1026, 1));
    macrovision.ClickItem(CVidDecMacrovisionPage::kInterruptEnable);
    Apply();
    Events();
    EXPECT_EQ(decoder->PeekMemory(0xB00065) & 0x04, 0x04);
    Close();

    decoder->SetSignal({.romVersion = 4});
    CVidDecPage& rom4 = Open(5);
    EXPECT_TRUE(rom4.IsDlgItemVisible(1043));
    EXPECT_TRUE(rom4.IsDlgItemVisible(2566)); // its label
    EXPECT_TRUE(rom4.IsDlgItemVisible(IDC_VIDDEC_CAPTURE));
    Close();
    CVidDecPage& status4 = Open(8);
    EXPECT_TRUE(status4.IsDlgItemVisible(1025));
    EXPECT_TRUE(status4.IsDlgItemVisible(2560));
    EXPECT_EQ(status4.GetDlgItemText(1025), "INTERLACED");
    // A progressive input, its colour killed without a locked subcarrier.
    decoder->Poke(0xDB, 0x01);
    decoder->SetSignal({.colorLock = false});
    status4.ClickItem(IDC_READ_ALL);
    Events();
    EXPECT_EQ(status4.GetDlgItemText(1025), "PROGRESSIVE");
    EXPECT_EQ(status4.GetDlgItemText(1026), "COLOR KILLED");
    Close();
}

} // namespace
