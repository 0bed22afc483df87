// The QMD6634's decoder pages on the simulated module: what each page shows
// of the chip's registers, and the register bytes an apply sends.
#include "chips/QMD6634SheetFixture.h"
#include "common/ScrollCodes.h"
#include "decoder/VidDecStatusTexts.h"
#include "res/RegEditIds.h"
#include "res/VidDecIds.h"

#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_6634_pages_test {

namespace {

using QMD6634PagesTest = QMD6634SheetTest;

// One row of a page table: registers as the chip has them, what the page
// then shows, what the user does, and the bytes that go to the chip.
struct CPageCase {
    // Shown through SCOPED_TRACE, so a failure inside a shared lambda names the row it came from.
    const char* what;
    // Pairs of sub-address and value, poked before the page opens. An empty list leaves the chip
    // as the test or the row before it left it.
    std::vector<std::pair<BYTE, BYTE>> registers;
    // May be empty when the row is about the action alone; Run tests it before the call, because
    // calling an empty std::function throws.
    std::function<void(CVidDecPage&)> shows;
    std::function<void(CVidDecPage&)> act;
    // The exact bus text expected from act. It is compared only when act is set, so the "" in a
    // row without an action checks nothing.
    std::string sent;
};

// Runs table rows one after another against the same simulated decoder. Registers are not reset
// between rows, so a row must poke each register it depends on, and a row that leaves a lasting
// effect belongs at the end of its table.
class QMD6634PageTableTest : public QMD6634SheetTest {
protected:
    // For each row: poke the registers, open the page so that it fills from them, check what it
    // shows, act, compare the bus text, then close the sheet. The pokes must come before Open,
    // since the page would otherwise show the values of the row before.
    void Run(int pageIndex, const std::vector<CPageCase>& cases)
    {
        for (const CPageCase& c : cases) {
            SCOPED_TRACE(c.what);
            for (auto [sub, value] : c.registers)
                decoder->Poke(sub, value);
            CVidDecPage& page = Open(pageIndex);
            if (c.shows)
                c.shows(page);
            if (c.act) {
                c.act(page);
                // An exact comparison: an extra read, a second write or a different order fails
                // the row as surely as a wrong byte.
                EXPECT_EQ(Events(), c.sent);
            }
            // Closes the sheet so that the next row opens its page on the newly poked registers,
            // with no edits carried over from this row.
            sheet->ClickButton(IDC_SHEET_CANCEL);
        }
    }
};

TEST_F(QMD6634PagesTest, ThirteenTabsInOrderAndAnApplyOfNothingSendsNothingOnAnyPage)
{
    sheet->CreateModeless();
    auto* tabs = sheet->Window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    const char* const titles[] = {"Mode Selection", "Analog Video",   "Automatic Gain Control",
                                  "Chroma Data Path", "Luma Data Path", "Synchronization",
                                  "Output Control", "Macrovision Detection", "Video Decoder Status",
                                  "SCART", "GPIO", "Component Gain / Offset", "AFE Gain"};
    ASSERT_EQ(tabs->count(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(tabs->tabText(i).toStdString(), titles[i]);
    // The indices count from 0 in tab order, so they must move with the titles above: "AFE Gain"
    // is entry 12 and "SCART" entry 9.
    EXPECT_EQ(sheet->GetAfeGainPageIndex(), 12);
    EXPECT_EQ(sheet->GetScartPageIndex(), 9);
    // Every page opens (the fixture insists that no control id is missing)
    // and takes back exactly what it showed.
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        sheet->SetActivePage(i);
        // Takes away the bus traffic of showing the page, so that the check after the Apply sees
        // what the Apply itself sent.
        Events();
        sheet->ClickButton(IDC_SHEET_APPLY);
        EXPECT_EQ(Events(), "");
    }
}

TEST_F(QMD6634PageTableTest, ModeSelection)
{
    // The first two rows each change one bit. Ticking 1041 clears bit 6, so 0x40 becomes 0x00;
    // ticking 1726 sets bit 2, so 0x23 becomes 0x27 and the other bits stay.
    Run(0, {
        {"the pedestal box shows the inverse of its bit",
         {{0x06, 0x40}},
         [](CVidDecPage& p) { EXPECT_EQ(p.IsDlgButtonChecked(1041), 0); },
         [&](CVidDecPage& p) { p.ClickItem(1041); Apply(); },
         W(0x06, 0x00)},
        {"a ticked exclusion box excludes its standard",
         {{0x04, 0x23}},
         [](CVidDecPage& p) { EXPECT_EQ(p.IsDlgButtonChecked(1726), 0); },
         [&](CVidDecPage& p) { p.ClickItem(1726); Apply(); },
         W(0x04, 0x27)},
        {"composite input: eight standards, and the one chosen is written",
         {{0x00, 0x01}, {0x02, 0x01}},
         [](CVidDecPage& p) {
             EXPECT_EQ(p.GetCount(1601), 8);
             EXPECT_EQ(p.GetItemText(1601, 7), "PAL 60");
             // For this input the list index is the register value: a stored 1 selects entry 1,
             // and choosing entry 6 writes 0x06.
             EXPECT_EQ(p.GetCurSel(1601), 1);
             EXPECT_EQ(p.GetDlgItemText(1024), "(M,J)NTSC");
             EXPECT_EQ(p.GetDlgItemText(2025), "Check all video standards to be INCLUDED in auto-switch processing.");
             EXPECT_TRUE(p.IsDlgItemVisible(1730)); // ROM 5
         },
         [&](CVidDecPage& p) { p.ChooseItem(1601, 6); Apply(); },
         W(0x02, 0x06)},
        {"the SCART input lists the eight SCART standards",
         {{0x00, 0xCD}, {0x02, 0x06}},
         [](CVidDecPage& p) {
             EXPECT_EQ(p.GetCount(1601), 8);
             EXPECT_EQ(p.GetItemText(1601, 1), "SCART: Component 525 + (M,J) NTSC");
             EXPECT_EQ(p.GetCurSel(1601), 6);
             // This text spells "525i" where list entry 1 spells "525", so the two strings have to
             // be checked separately.
             EXPECT_EQ(p.GetDlgItemText(1024), "SCART: Component 525i + (M,J) NTSC");
         },
         {},
         ""},
        {"a component input lists three, and a stored 5 shows entry 0",
         {{0x00, 0x95}, {0x02, 0x05}},
         [](CVidDecPage& p) {
             EXPECT_EQ(p.GetCount(1601), 3);
             EXPECT_EQ(p.GetItemText(1601, 2), "625-line");
             // A 5 lies outside a list of three entries, so the page falls back to entry 0 instead
             // of showing no selection. This differs from the input list on the Analog Video page,
             // which shows -1 for a code it lacks.
             EXPECT_EQ(p.GetCurSel(1601), 0);
             EXPECT_EQ(p.GetDlgItemText(1024), "Component 525 (480i)");
         },
         [&](CVidDecPage& p) { p.ChooseItem(1601, 2); Apply(); },
         W(0x02, 0x02)},
    });
}

TEST_F(QMD6634PageTableTest, AnalogVideo)
{
    Run(1, {
        {"input position 4 writes 0x46 to 0x00",
         {{0x00, 0x01}},
         [](CVidDecPage& p) {
             // The list index is not the register code here: 0x01 shows as entry 0, and entry 4
             // writes 0x46. A code without an entry, such as 0x02, gives selection -1, and an
             // Apply then must leave the register alone.
             EXPECT_EQ(p.GetCount(1033), 8);
             EXPECT_EQ(p.GetCurSel(1033), 0);
             EXPECT_FALSE(p.IsDlgItemVisible(1384));
         },
         [&](CVidDecPage& p) { p.ChooseItem(1033, 4); Apply(); },
         W(0x00, 0x46)},
        {"an input code the list lacks shows no input and is kept",
         {{0x00, 0x02}},
         [](CVidDecPage& p) { EXPECT_EQ(p.GetCurSel(1033), -1); },
         [&](CVidDecPage&) { Apply(); },
         ""},
    });
}

TEST_F(QMD6634PageTableTest, AutomaticGainControl)
{
    // Clicking 2074 and 2076 adds bits 7 and 5 to the 0x08 already there, which gives 0xA8. In the
    // last row those two bits are set beforehand (0xA0), so the click on 2075 brings in bit 4 and,
    // with it, bit 6: 0xF0.
    Run(2, {
        {"the references show the inverse of their bits",
         {{0x74, 0x08}},
         [](CVidDecPage& p) {
             EXPECT_EQ(p.IsDlgButtonChecked(2080), 0); // field 438 set
             EXPECT_EQ(p.IsDlgButtonChecked(2077), 1);
             EXPECT_EQ(p.IsDlgButtonChecked(2074), 1);
         },
         [&](CVidDecPage& p) { p.ClickItem(2074); p.ClickItem(2076); Apply(); },
         W(0x74, 0xA8)},
        {"a speed slider writes as it moves and shows its value",
         {{0x78, 0x00}},
         [](CVidDecPage& p) { EXPECT_TRUE(p.IsDlgItemVisible(2094)); },
         [](CVidDecPage& p) {
             // There is no Apply in this action, so the expected write shows that the slider sends
             // its value by itself. The same holds for other rows whose action has no Apply but
             // expects bytes.
             p.DragSlider(2056, 5);
             EXPECT_EQ(p.GetDlgItemText(2058), "5");
         },
         W(0x78, 0x05)},
        {"the VDP gain default is the chip's",
         {{0xAC, 0x00}},
         {},
         [](CVidDecPage& p) { p.ClickItem(2095); },
         W(0xAC, 153)},
        // Bit 6 of 0x74 does not hold on this chip: the page writes it again
        // at every later apply, so this case comes last.
        {"the white-peak bit needs all three back-end references",
         {{0x74, 0xA0}},
         {},
         [&](CVidDecPage& p) { p.ClickItem(2075); Apply(); },
         W(0x74, 0xF0)},
    });
}

TEST_F(QMD6634PageTableTest, AgcReadOutsConvertedByTheAfeGainPage)
{
    // Coarse code 15 and fine code 0xC00 (3072) as the chip latched them.
    decoder->SetSignal({.agcGain = 0xC00, .agcCoarse = 15, .agcBackEnd = 64});
    decoder->SetCaptureBusyReads(0);
    WriteOne(0x97, 0x01); // a status request latches the gains
    // The gains must be set and latched before this call opens the page. The row has no action, so
    // the bus traffic of the status request above is not compared with anything.
    Run(2, {{"back-end gain; the front-end gain as coarse / fine factors; capture offered",
             {},
             [](CVidDecPage& p) {
                 // The back-end gain of 64 reads as 0.500, which is 64 / 128.
                 EXPECT_EQ(p.GetDlgItemText(1025), "0.500");
                 // A chip that captures shows the gain only when captured; the
                 // refresh converts what the chip holds.
                 EXPECT_EQ(p.GetDlgItemText(2340), "");
                 // Must follow the check for an empty box, since this read brings the converted
                 // value. The second factor is the fine code: 3072 / 2048 = 1.500.
                 EXPECT_EQ(p.Text(2340), "2.000 / 1.500");
                 EXPECT_TRUE(p.IsDlgItemVisible(IDC_VIDDEC_CAPTURE));
                 EXPECT_TRUE(p.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE));
                 EXPECT_FALSE(p.IsDlgItemEnabled(IDC_VIDDEC_CAPTURE_CANCEL));
             },
             {},
             ""}});
}

TEST_F(QMD6634PageTableTest, ChromaDataPath)
{
    // Hue is a signed byte: 0x80 is -128, the lowest slider position and -180 degrees, while 0x00
    // is 0 degrees. The rows here have no Apply, so each expected byte is written by the control
    // itself.
    Run(3, {
        {"hue 0x80 is position 0, -180 degrees; its Default writes 0",
         {{0x0C, 0x80}},
         [](CVidDecPage& p) {
             EXPECT_EQ(p.GetPos(1047), 0);
             EXPECT_EQ(p.GetDlgItemText(1061), "-180");
         },
         [](CVidDecPage& p) {
             p.ClickItem(1386);
             EXPECT_EQ(p.GetDlgItemText(1061), "0");
         },
         W(0x0C, 0x00)},
        {"the colour-killer threshold is a plain number",
         {{0x05, 0x10}},
         [](CVidDecPage& p) {
             EXPECT_EQ(p.GetDlgItemText(1045), "16");
             EXPECT_EQ(p.GetPos(1059), 16);
         },
         [](CVidDecPage& p) {
             p.StepUpDown(1059, 1);
             EXPECT_EQ(p.GetDlgItemText(1045), "17");
         },
         W(0x05, 0x11)},
        {"saturation writes on every notification",
         {{0x0B, 0x80}},
         [](CVidDecPage& p) { EXPECT_EQ(p.GetDlgItemText(1060), "128"); },
         [](CVidDecPage& p) { p.DragSlider(1046, 0x90); },
         W(0x0B, 0x90)},
        {"the colour PLL speed", {{0x83, 0x03}},
         [](CVidDecPage& p) {
             EXPECT_TRUE(p.IsDlgItemVisible(2312));
             EXPECT_EQ(p.GetDlgItemText(2311), "3");
         },
         [](CVidDecPage& p) { p.StepUpDown(2312, 1); },
         W(0x83, 0x04)},
    });
}

TEST_F(QMD6634PagesTest, ResetColorSubCarrierDtoPulsesBitFourForHalfASecond)
{
    decoder->Poke(0x0D, 0x02);
    CVidDecPage& chroma = Open(3);
    // Taken after the page is open, so that time spent opening it does not count towards the
    // pulse.
    const auto before = test.clock.Elapsed();
    chroma.ClickItem(1384);
    // The register is read first so that its other bits survive: 0x02 becomes 0x12 with bit 4 set,
    // and 0x02 is written back to end the pulse.
    EXPECT_EQ(Events(), Join({Rd(kDecoder, 0x0D, 0x02), W(0x0D, 0x12), W(0x0D, 0x02)}));
    EXPECT_GE(test.clock.Elapsed() - before, std::chrono::milliseconds(500));
    // The upper bound leaves less than a millisecond over, so an additional wait on the simulated
    // clock would fail here.
    EXPECT_LT(test.clock.Elapsed() - before, std::chrono::milliseconds(501));
}

TEST_F(QMD6634PageTableTest, LumaDataPath)
{
    // The delay is a signed four-bit field: -1 is stored as 15 and 15 is shown as -1. The up-down
    // position is the value plus 8, so -1 sits at 7 and position 9 means 1.
    Run(4, {
        {"-1 writes 15 and reads back as -1",
         {{0x06, 0x00}},
         [](CVidDecPage& p) {
             EXPECT_EQ(p.GetDlgItemText(1052), "0");
             EXPECT_EQ(p.GetDlgItemText(1053), "Raw VBI Data Mode");
         },
         [&](CVidDecPage& p) {
             p.TypeText(1052, "-1");
             Apply();
             EXPECT_EQ(p.GetDlgItemText(1052), "-1");
         },
         W(0x06, 0x0F)},
        {"15 shows -1; the up-down writes on every scroll message",
         {{0x06, 0x0F}},
         [](CVidDecPage& p) {
             EXPECT_EQ(p.GetDlgItemText(1052), "-1");
             EXPECT_EQ(p.GetPos(1057), 7);
         },
         [](CVidDecPage& p) {
             // Setting the position sends no scroll message, so the test delivers one by hand; it
             // is the message that updates the text and writes the register.
             p.SetPos(1057, 9); // moved, no message yet
             p.OnVScroll(SB_ENDSCROLL, 9, 1057);
             EXPECT_EQ(p.GetDlgItemText(1052), "1");
         },
         W(0x06, 0x01)},
        {"the value range is -8 to 6 on this chip",
         {{0x06, 0x00}},
         {},
         [&](CVidDecPage& p) {
             // The answer has to be queued before the Apply, because the message box comes up
             // while the Apply is running.
             test.ui.AnswerMessage();
             p.TypeText(1052, "7");
             Apply();
             EXPECT_EQ(test.ui.TextsSoFar().back(), "Luminance Delay: Please enter an integer between -8 and 6.");
         },
         ""}, // a refused value stops the apply: nothing reaches the chip
        {"bypass: the three-way mode writes both bits",
         {{0x07, 0x00}},
         [](CVidDecPage& p) {
             // The radio group is checked as the id range 1672 to 1675, with the first button
             // standing for both bits clear. The last one writes 0x80.
             EXPECT_EQ(p.GetCheckedRadioButton(1672, 1675), 1672);
             EXPECT_TRUE(p.IsDlgItemVisible(1675));
         },
         [&](CVidDecPage& p) { p.ClickItem(1675); Apply(); },
         W(0x07, 0x80)},
    });
}

TEST_F(QMD6634PageTableTest, Synchronization)
{
    Run(5, {
        {"an up-down writes its 10-bit field when the thumb comes to rest",
         {{0x1A, 0x00}, {0x1B, 0x00}},
         [](CVidDecPage& p) {
             EXPECT_EQ(p.GetDlgItemText(1991), "HSYNC Start\n(Abs. Pixels)");
             EXPECT_EQ(p.GetDlgItemText(1030), "0");
             EXPECT_TRUE(p.IsDlgItemVisible(1036));
         },
         [](CVidDecPage& p) {
             p.OnVScroll(SB_THUMBTRACK, 300, 1029); // a thumb moving changes nothing
             EXPECT_EQ(p.GetDlgItemText(1030), "0");
             // The control must hold the new position before the final message arrives. 300 is
             // 0x12C: the low byte 0x2C goes to 0x1A first, then the upper bits, 0x01, to 0x1B.
             p.SetPos(1029, 300);
             p.OnVScroll(SB_THUMBPOSITION, 300, 1029);
             EXPECT_EQ(p.GetDlgItemText(1030), "300");
         },
         Join({W(0x1A, 0x2C), W(0x1B, 0x01)})},
        {"GLCO / RTC: 5 shows RTC 1, and RTC 0 writes 1",
         {{0x31, 0x05}},
         [](CVidDecPage& p) { EXPECT_EQ(p.IsDlgButtonChecked(1688), 1); },
         [&](CVidDecPage& p) { p.ClickItem(1679); Apply(); },
         W(0x31, 0x01)},
        {"a GLCO code the page cannot show is kept",
         {{0x31, 0x03}},
         [](CVidDecPage& p) {
             // With none of the three buttons ticked the page has no code to write, so the Apply
             // must leave the 3 in the register.
             for (int id : {1675, 1679, 1688})
                 EXPECT_EQ(p.IsDlgButtonChecked(id), 0) << id;
         },
         [&](CVidDecPage&) { Apply(); },
         ""},
        {"an RTC polarity toggle flips its caption and applies",
         {{0x31, 0x05}},
         [](CVidDecPage& p) { EXPECT_EQ(p.GetDlgItemText(2348), "Normal"); },
         [](CVidDecPage& p) {
             // The toggle changes bit 4 alone, 0x05 to 0x15, so the code in the low bits stays as
             // it was.
             p.ClickItem(2348);
             EXPECT_EQ(p.GetDlgItemText(2348), "Inverted");
         },
         W(0x31, 0x15)},
    });
}

TEST_F(QMD6634PageTableTest, OutputControl)
{
    Run(6, {
        {"the chip's three output formats; the third writes 3",
         {{0x33, 0x40}},
         [](CVidDecPage& p) {
             // The three entries do not cover code 2: entry 2 writes code 3, and a stored 2
             // selects nothing. Bit 6 of 0x33 must survive the write, hence 0x43 and not 0x03.
             EXPECT_EQ(p.GetCount(1054), 3);
             EXPECT_EQ(p.GetCurSel(1054), 0);
         },
         [&](CVidDecPage& p) { p.ChooseItem(1054, 2); Apply(); },
         W(0x33, 0x43)},
        {"a format code the list lacks is kept",
         {{0x33, 0x42}},
         [](CVidDecPage& p) { EXPECT_EQ(p.GetCurSel(1054), -1); },
         [&](CVidDecPage&) { Apply(); },
         ""},
        {"F and V scheme 2 is kept; the third entry writes 3",
         {{0x69, 0x02}},
         [](CVidDecPage& p) {
             EXPECT_EQ(p.GetCurSel(1003), -1);
             EXPECT_EQ(p.GetItemText(1003, 0), "Reserved");
         },
         [&](CVidDecPage& p) {
             // Two applies in one row: the first, with no entry selected, must send nothing.
             // Reading the events in between keeps the two apart, so the row's expected bytes
             // belong to the second.
             Apply();
             EXPECT_EQ(Events(), "");
             p.ChooseItem(1003, 2);
             Apply();
         },
         W(0x69, 0x03)},
        {"the line-count detection method renames the first scheme",
         {{0x69, 0x00}, {0x75, 0x00}},
         {},
         [](CVidDecPage& p) {
             p.ChooseItem(1002, 2);
             EXPECT_EQ(p.GetItemText(1003, 0), "F=Toggle if Odd LPF, V=Switch");
             // Renaming the entry must not lose the selection. Nothing is applied in this row, so
             // the choices stay on the page and no byte is expected.
             EXPECT_EQ(p.GetCurSel(1003), 0);
             p.ChooseItem(1002, 1);
             EXPECT_EQ(p.GetItemText(1003, 0), "Reserved");
         },
         ""},
    });
}

TEST_F(QMD6634PageTableTest, MacrovisionInterrupt)
{
    // Raised before the sheet opens, so the page finds the change on its first read. The same
    // mask, 0x04, is the bit the toggle then sets in the enable register 0xF5.
    decoder->RaiseInterrupt(1, 0x04);
    Run(7, {{"the change bit shows; the toggle enables the interrupt and applies",
             {{0xF5, 0x00}},
             [](CVidDecPage& p) {
                 EXPECT_EQ(p.GetDlgItemText(1026), "CHANGED");
                 EXPECT_EQ(p.GetDlgItemText(1713), "Disabled");
             },
             [](CVidDecPage& p) {
                 p.ClickItem(1713);
                 EXPECT_EQ(p.GetDlgItemText(1713), "Enabled");
             },
             // The interrupt is enabled at once; the shadow holds what the
             // chip took, so the apply has nothing more to send.
             Join({Rd(kDecoder, 0xF5, 0x00), W(0xF5, 0x04)})}});
}

TEST_F(QMD6634PagesTest, ReadingTheChipRefillsTheStandardListWhileModeSelectionIsShown)
{
    decoder->Poke(0x00, 0x01);
    CVidDecPage& mode = Open(0);
    EXPECT_EQ(mode.GetCount(1601), 8);
    decoder->Poke(0x00, 0x85); // the input became component RGB
    // The poke changed the chip without the page knowing. Reading the chip must rebuild the list
    // in the page already open, from eight entries to the three of a component input.
    mode.ClickItem(IDC_READ_ALL);
    EXPECT_EQ(mode.GetCount(1601), 3);
    EXPECT_EQ(mode.GetItemText(1601, 1), "525-line");
}

// Code shared with the chips built on the QMD6634 tells them apart by the
// class name: input and standard, the SCART and GPIO lists and the RTC
// polarity are the QMD6634's (the input and standard also the QMD6637's).
TEST_F(QMD6634PagesTest, ClassNameGating)
{
    // The simulated chip stays the same throughout this test; the name alone changes. It is set
    // before Open so that the page is built under it.
    device->SetDeviceClassName("CQMD6650");
    CVidDecPage& analog = Open(1);
    analog.ChooseItem(1033, 4);
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "");
    sheet->SetActivePage(5);
    EXPECT_FALSE(dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(5))->IsDlgItemVisible(2350));
    // Drops the traffic of switching pages, which is of no interest here.
    Events();

    // The sheet made under the first name is closed before the name changes. The same choice of
    // entry 4 that sent nothing then writes 0x46.
    sheet->ClickButton(IDC_SHEET_CANCEL);
    device->SetDeviceClassName("CQMD6637");
    Open(1).ChooseItem(1033, 4);
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), W(0x00, 0x46));
}

TEST_F(QMD6634PagesTest, CopyProtectionTableByDeviceIdRomAndRam)
{
    // The code alone does not decide the text: code 1 means Colorstripe on ROM 1 with RAM 0x1A,
    // but the AGC process on ROM 5 with RAM 1.
    const struct {
        WORD id;
        int rom, ram, code;
        const char* text;
    } cases[] = {
        {0x6637, 5, 1, 2, "Colorstripe Process Type 2 present"},
        {0x6634, 1, 0x10, 6, "AGC Process and Colorstripe Process Type 2 present"},
        {0x6634, 1, 0x1A, 1, "Colorstripe Process Type 2 present"},
        {0x6634, 5, 1, 1, "AGC Process present"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CSimDecoderPersonality personality = Qmd6634Personality();
        personality.powerOn.deviceId = c.id;
        personality.powerOn.romVersion = c.rom;
        personality.powerOn.ramVersion = c.ram;
        personality.powerOn.copyProtection = c.code;
        // Puts a new chip at the decoder's address for each row, since the power-on values go in
        // at construction. The fixture's own decoder pointer still refers to the earlier model, so
        // poking it would not reach this one.
        board.Attach(kDecoder, std::make_shared<CSimDecoder>(personality, test.clock));
        CVidDecPage& page = Open(7);
        EXPECT_EQ(page.GetDlgItemText(1025), c.text);
        sheet->ClickButton(IDC_SHEET_CANCEL);
    }
}

TEST_F(QMD6634PagesTest, StatusPage)
{
    decoder->Poke(0x3E, 0x80);
    CVidDecPage& status = Open(8);
    // Kept as a table because it is checked twice: once after opening, and again after the refused
    // clear to show that the page did not change.
    const std::pair<int, const char*> shown[] = {
        {1023, " 180.000 deg"}, {1024, "(M,J)NTSC"}, {1021, "ITU-R BT.601"}, {1703, "05"},
        {1704, "01"},           {1713, "00"},        {1709, "6634"},         {1013, "Locked"},
        {1707, "Device ID"},
    };
    for (const auto& [id, text] : shown)
        EXPECT_EQ(status.GetDlgItemText(id), text) << id;
    EXPECT_TRUE(status.IsDlgItemVisible(1703));
    EXPECT_FALSE(status.IsDlgItemVisible(1711));
    status.ClickItem(1708);
    // rfind with position 0 tests for a prefix: the clear must come first and another transaction
    // must follow, while the reads after it are left open.
    EXPECT_EQ(Events().rfind(W(0x39, 0x01) + " S", 0), 0u); // then the page reads the chip again

    // A clear the chip refused is reported once and leaves the page as it
    // was: nothing is read again for it.
    board.Faults().NackAt(kDecoder, SimPhase::Data, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    // Counted just before the click, so that before + 1 proves exactly one report.
    const std::size_t before = test.ui.ShownSoFar().size();
    status.ClickItem(1708);
    // The address and sub-address are acknowledged and the data byte 01 is refused. The stop ends
    // the traffic, so no read follows, unlike after the clear that succeeded.
    EXPECT_EQ(Events(), "S B8a 39a 01n P");
    EXPECT_EQ(test.ui.ShownSoFar().size(), before + 1);
    for (const auto& [id, text] : shown)
        EXPECT_EQ(status.GetDlgItemText(id), text) << id;
}

} // namespace

} // namespace qmd_6634_pages_test
