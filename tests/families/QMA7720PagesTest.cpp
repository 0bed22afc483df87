// The QMA7720's Input Mux, Clamp Control, PLL, Output and Status pages worked
// by control id on the simulated chip, on either board.
#include "families/DigitiserFixture.h"
#include "res/QMA7720Ids.h"
#include "res/RegEditIds.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace {

// Drives five pages by control id and compares what they show, the bytes on the bus and the
// registers of the simulated chip. A test builds a board, opens a page, works its controls and
// presses Apply where a control waits for it. Toggle buttons, up-down steps, the phase slider and
// the divider button write at once, while lists, radios and typed numbers stay pending in the
// page. Since Events() empties the log it returns, each comparison covers just the actions since
// the last one, and the order of the calls matters.
class DigitiserPagesTest : public DigitiserTest {
protected:
    // Tests that compare the bus log start here: once a page is open as well, the log is empty,
    // and the registers hold the values the expected bytes are worked out from.
    void BuildSettled(bool dvbBoard)
    {
        Build(dvbBoard);
        SettleResetValues();
    }
    std::vector<std::string> Items(CMyPage& page, int id)
    {
        std::vector<std::string> items;
        for (int i = 0; i < page.GetCount(id); ++i)
            items.push_back(page.GetItemText(id, i));
        return items;
    }
};

} // namespace

TEST_F(DigitiserPagesTest, InputMuxEntriesSetTheMuxRegistersOfTheBoard)
{
    // 0x19 packs fields 29 to 32, two bits each, so 0x55 is 1 in all four and 0xAA is 2. 0x1A is
    // 0x05 where the entry names the B sync inputs and 0x00 where it names the A ones, which is
    // why RGB3 gives 0x05 on one board and 0x00 on the other.
    const struct {
        bool dvb;
        int entry;
        BYTE mux1, mux2;
    } rows[] = {
        {true, 1, 0x55, 0x00},
        {true, 2, 0xAA, 0x05},
        {true, 0, 0x00, 0x00},
        {false, 0, 0x00, 0x05},
        {false, 1, 0xAA, 0x00},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.dvb ? "DVB" : "other") + " entry " + std::to_string(r.entry));
        BuildSettled(r.dvb);
        chip->SetRegister(0x19, 0x33); // a pattern no entry has
        CMyPage& page = Open(CQMA7720Sheet::kInputMux);
        // The four two-bit fields read 3, 0, 3, 0, so the list shows no selection rather than a
        // first entry that Apply would then write.
        EXPECT_EQ(page.GetCurSel(IDC_MUX_INPUT_LIST), -1);
        page.ChooseItem(IDC_MUX_INPUT_LIST, r.entry);
        EXPECT_EQ(Events(), ""); // the list applies with the sheet's buttons
        Sheet().ClickButton(IDC_SHEET_APPLY);
        EXPECT_EQ(chip->GetRegister(0x19), r.mux1);
        EXPECT_EQ(chip->GetRegister(0x1A), r.mux2);
        page.ClickItem(IDC_READ_ALL);
        EXPECT_EQ(page.GetCurSel(IDC_MUX_INPUT_LIST), r.entry); // read back as the same entry
    }
    Build(true);
    CMyPage& dvb = Open(CQMA7720Sheet::kInputMux);
    EXPECT_EQ(Items(dvb, IDC_MUX_INPUT_LIST),
              (std::vector<std::string>{"RGB1 (YPrPb1), HSYNC_A, VSYNC_A, SOGIN1 (BNC1-5)",
                                        "RGB2 (YPrPb2), HSYNC_A, VSYNC_A, SOGIN2 (BNC1-5)",
                                        "RGB3, HSYNC_B, VSYNC_B, SOGIN3 (VGA CONN)"}));
    Build(false);
    CMyPage& other = Open(CQMA7720Sheet::kInputMux);
    EXPECT_EQ(Items(other, IDC_MUX_INPUT_LIST),
              (std::vector<std::string>{"RGB1 (YPrPb1), HSYNC_B, VSYNC_B, SOGIN1 (BNC1-5)",
                                        "RGB3, HSYNC_A, VSYNC_A, SOGIN3 (VGA CONN)"}));
}

TEST_F(DigitiserPagesTest, WithNoSelectionTheMuxIsLeftAlone)
{
    BuildSettled(false);
    chip->SetRegister(0x19, 0x55); // fields 29 to 32 = 1: no entry of this board
    chip->SetRegister(0x1A, 0x05);
    CMyPage& page = Open(CQMA7720Sheet::kInputMux);
    EXPECT_EQ(page.GetCurSel(IDC_MUX_INPUT_LIST), -1);
    page.ClickItem(IDC_MUX_HSYNC_SEL_SOG);
    Sheet().ClickButton(IDC_SHEET_APPLY);
    // 0x18 is the SOG source bit and its override bit together; the mux fields, still without a
    // selection, are not sent.
    EXPECT_EQ(Events(), "S B8a 0Ea 18a P"); // the HSYNC source, and not the mux
    EXPECT_EQ(chip->GetRegister(0x19), 0x55);
}

TEST_F(DigitiserPagesTest, ThreeWayRadiosSetTheValueAndOverrideBits)
{
    BuildSettled(true);
    CMyPage& page = Open(CQMA7720Sheet::kInputMux);
    EXPECT_TRUE(page.IsDlgButtonChecked(IDC_MUX_HSYNC_POL_AUTO));
    // The rows build on one another, as the register is not reset between them: bits 7 and 6 are
    // the HSYNC polarity's override and value, bits 1 and 0 those of the VSYNC source. 0xC0
    // therefore becomes 0xC3 when the separator is chosen, 0x03 when the HSYNC polarity goes back
    // to auto, and 0x02 when the VSYNC source is forced to value 0.
    const struct {
        int radio;
        BYTE syncControl;
    } rows[] = {
        {IDC_MUX_HSYNC_POL_LOW, 0x80},  // value 0, override 1
        {IDC_MUX_HSYNC_POL_HIGH, 0xC0}, // value 1, override 1
        {IDC_MUX_VSYNC_SEL_SYNC_SEP, 0xC3},
        {IDC_MUX_HSYNC_POL_AUTO, 0x03}, // value 0, override 0
        {IDC_MUX_VSYNC_SEL_VSYNC, 0x02},
    };
    for (const auto& r : rows) {
        page.ClickItem(r.radio);
        Sheet().ClickButton(IDC_SHEET_APPLY);
        EXPECT_EQ(chip->GetRegister(0x0E), r.syncControl) << r.radio;
    }
    chip->SetRegister(0x0E, 0x18); // HSYNC from SOG, overridden
    page.ClickItem(IDC_READ_ALL);
    EXPECT_TRUE(page.IsDlgButtonChecked(IDC_MUX_HSYNC_SEL_SOG));
    EXPECT_TRUE(page.IsDlgButtonChecked(IDC_MUX_VSYNC_SEL_AUTO));
}

TEST_F(DigitiserPagesTest, NumberBoxesFollowTheirUpDownAndApplyOnAStep)
{
    BuildSettled(true);
    CMyPage& mux = Open(CQMA7720Sheet::kInputMux);
    EXPECT_EQ(mux.GetDlgItemText(IDC_MUX_SOG_THRESHOLD), "23"); // 0x10 = 0xB8: bits 7:3
    mux.TypeText(IDC_MUX_SOG_THRESHOLD, "30");
    EXPECT_EQ(mux.GetPos(IDC_MUX_SOG_THRESHOLD_SPIN), 30);
    EXPECT_EQ(Events(), "");
    mux.StepUpDown(IDC_MUX_SOG_THRESHOLD_SPIN, 1);
    EXPECT_EQ(mux.GetDlgItemText(IDC_MUX_SOG_THRESHOLD), "31");
    // 31 goes into bits 7:3 as 31 << 3 = 0xF8. Typing 30 moved the up-down but sent nothing; the
    // step is what writes.
    EXPECT_EQ(Events(), "S B8a 10a F8a P");
    mux.StepUpDown(IDC_MUX_SOG_THRESHOLD_SPIN, 1); // at the top: nothing
    EXPECT_EQ(Events(), "");

    CMyPage& clamp = Open(CQMA7720Sheet::kClamp);
    clamp.StepUpDown(IDC_CLAMP_WIDTH_SPIN, -1);
    EXPECT_EQ(clamp.GetDlgItemText(IDC_CLAMP_WIDTH), "127");
    EXPECT_EQ(Events(), "S B8a 06a 7Fa P");
}

// Keys typed into the box of an up-down stay as typed while the up-down
// follows; Apply writes the number typed, or refuses it naming the box and
// writes nothing: never the up-down's end in its place.
TEST_F(DigitiserPagesTest, AKeyedNumberIsWrittenAsTypedOrRefusedNamingItsBox)
{
    BuildSettled(true);
    CMyPage& clamp = Open(CQMA7720Sheet::kClamp);
    auto* width = qobject_cast<QLineEdit*>(clamp.GetDlgItem(IDC_CLAMP_WIDTH));
    ASSERT_NE(width, nullptr);
    // Select all, then type, so the new text replaces the old. An empty string has no keys to
    // send, so Delete clears the box instead.
    const auto key = [&](const char* text) {
        width->setFocus();
        QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
        if (*text == '\0')
            QTest::keyClick(width, Qt::Key_Delete);
        else
            QTest::keyClicks(width, text);
    };
    // One number above the range and three entries that are no integer; each stays in the box as
    // typed, and neither typing nor Apply sends a byte.
    for (const char* refused : {"300", "1,5", "abc", ""}) {
        SCOPED_TRACE(refused);
        key(refused);
        EXPECT_EQ(width->text().toStdString(), refused);
        EXPECT_EQ(Events(), "");
        // The count is taken first and the answer queued before the click, since the message comes
        // up during it. The assertion on exactly one new text also guards the back() below.
        const size_t told = test.ui.TextsSoFar().size();
        test.ui.AnswerMessage();
        Sheet().ClickButton(IDC_SHEET_APPLY);
        ASSERT_EQ(test.ui.TextsSoFar().size(), told + 1);
        EXPECT_EQ(test.ui.TextsSoFar().back(), "CLAMP Width: Please enter an integer between 0 and 255.");
        EXPECT_EQ(Events(), "");
    }
    key("200");
    EXPECT_EQ(clamp.GetPos(IDC_CLAMP_WIDTH_SPIN), 200);
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "S B8a 06a C8a P");
    EXPECT_EQ(width->text().toStdString(), "200");
}

TEST_F(DigitiserPagesTest, ClampControlsPerChannelFollowTheBoard)
{
    for (bool dvb : {true, false}) {
        SCOPED_TRACE(dvb ? "DVB" : "other");
        BuildSettled(dvb);
        CMyPage& page = Open(CQMA7720Sheet::kClamp);
        EXPECT_EQ(page.GetDlgItemText(IDC_CLAMP_LEVEL_R), "BOTTOM");
        page.ClickItem(IDC_CLAMP_LEVEL_R); // a toggle applies at once
        EXPECT_EQ(page.GetDlgItemText(IDC_CLAMP_LEVEL_R), "MIDDLE");
        // 0x10 starts at 0xB8 and red's level bit is added: bit 2 gives 0xBC on the DVB board, bit
        // 0 gives 0xB9 on the other.
        EXPECT_EQ(Events(), dvb ? "S B8a 10a BCa P" : "S B8a 10a B9a P");
        page.ClickItem(IDC_CLAMP_COARSE_R);
        page.ClickItem(IDC_CLAMP_FINE_B);
        page.ChooseItem(IDC_CLAMP_CHARGE_PUMP, 3);
        page.ClickItem(IDC_CLAMP_POL_LOW);
        page.ClickItem(IDC_CLAMP_PLACE_LEADING);
        EXPECT_EQ(Events(), "");
        Sheet().ClickButton(IDC_SHEET_APPLY);
        // Red's coarse bit moves with the board in the same way, 0x04 or 0x01 below the 0xC0 both
        // share. The fine clamp was clicked for blue, at the far end of the three, so in 0x2A the
        // two values are the other way round.
        EXPECT_EQ(chip->GetRegister(0x2D), dvb ? 0xC4 : 0xC1);
        EXPECT_EQ(chip->GetRegister(0x2A), dvb ? 0x01 : 0x04);
        EXPECT_EQ(chip->GetRegister(0x0F), 0x46);
        EXPECT_EQ(chip->GetRegister(0x15), 0x08);
        page.ClickItem(IDC_CLAMP_SOURCE);
        EXPECT_EQ(page.GetDlgItemText(IDC_CLAMP_SOURCE), "EXTERNAL");
        EXPECT_EQ(chip->GetRegister(0x0F), 0xC6);
        Events();
    }
}

TEST_F(DigitiserPagesTest, ProgramFeedbackDividerFromTheFrequencies)
{
    BuildSettled(true);
    CMyPage& page = Open(CQMA7720Sheet::kPll);
    EXPECT_EQ(page.GetDlgItemText(IDC_PLL_DIVIDER), "1693"); // 0x69D
    // The divider is clock over line frequency with the fraction dropped: 65 MHz / 48.363 kHz is
    // 1344.00, or 0x540, sent as 0x54 and 0x00. 25.175 MHz / 31.469 kHz gives 799, or 0x31F, sent
    // as 0x31 and 0xF0.
    const struct {
        const char* mhz;
        const char* khz;
        const char* events;
        const char* box;
    } rows[] = {
        {"65", "48.363", "S B8a 01a 54a P S B8a 02a 00a P", "1344"},
        {"25.175", "31.469", "S B8a 01a 31a P S B8a 02a F0a P", "799"}, // 799.99 truncated
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.box);
        page.TypeText(IDC_PLL_ADC_CLOCK, r.mhz);
        page.TypeText(IDC_PLL_HSYNC_FREQ, r.khz);
        page.ClickItem(IDC_PLL_PROGRAM_DIVIDER);
        EXPECT_EQ(Events(), r.events);
        EXPECT_EQ(page.GetDlgItemText(IDC_PLL_DIVIDER), r.box);
    }
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{});
}

// 255 MHz over 1 kHz is 255000 clocks a line: the user is told the divider's
// range, and the divider gets the most it holds.
TEST_F(DigitiserPagesTest, ADividerAboveItsRangeIsReportedAndCutTo4095)
{
    BuildSettled(true);
    CMyPage& page = Open(CQMA7720Sheet::kPll);
    page.TypeText(IDC_PLL_ADC_CLOCK, "255");
    page.TypeText(IDC_PLL_HSYNC_FREQ, "1");
    test.ui.AnswerMessage();
    page.ClickItem(IDC_PLL_PROGRAM_DIVIDER);
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{"Feedback Divider: Please enter an integer between 0 and 4095."});
    // The message does not stop the write: 4095 is 0xFFF, split into 0xFF and 0xF0.
    EXPECT_EQ(Events(), "S B8a 01a FFa P S B8a 02a F0a P");
    EXPECT_EQ(page.GetDlgItemText(IDC_PLL_DIVIDER), "4095");
}

TEST_F(DigitiserPagesTest, ProgramFeedbackDividerRefusesFrequenciesOutsideTheirRange)
{
    BuildSettled(true);
    CMyPage& page = Open(CQMA7720Sheet::kPll);
    // Each row has one bad entry, so the expected message tells which box was blamed. Zero, empty,
    // half-numeric and too large are tried for HSYNC; 255 MHz and 1 kHz, which the test above
    // uses, still pass.
    const struct {
        const char* mhz;
        const char* khz;
        const char* message;
    } rows[] = {
        {"65", "0", CQMA7720PLLPage::kHsyncFreqText},
        {"65", "", CQMA7720PLLPage::kHsyncFreqText},
        {"65", "4x", CQMA7720PLLPage::kHsyncFreqText},
        {"65", "255.5", CQMA7720PLLPage::kHsyncFreqText},
        {"0.5", "48", CQMA7720PLLPage::kAdcClockText},
        {"", "48", CQMA7720PLLPage::kAdcClockText},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.mhz) + " / " + r.khz);
        page.TypeText(IDC_PLL_ADC_CLOCK, r.mhz);
        page.TypeText(IDC_PLL_HSYNC_FREQ, r.khz);
        test.ui.AnswerMessage();
        page.ClickItem(IDC_PLL_PROGRAM_DIVIDER);
        EXPECT_EQ(test.ui.TextsSoFar().back(), r.message);
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(page.GetDlgItemText(IDC_PLL_DIVIDER), "1693");
    }
}

TEST_F(DigitiserPagesTest, PhaseSliderDegreesAndSweep)
{
    BuildSettled(true);
    CMyPage& page = Open(CQMA7720Sheet::kPll);
    EXPECT_EQ(page.GetPos(IDC_PLL_PHASE_SLIDER), 16);
    EXPECT_EQ(page.GetDlgItemText(IDC_PLL_PHASE_DEGREES), "180.00");
    page.DragSlider(IDC_PLL_PHASE_SLIDER, 3);
    // The phase has 32 steps of 360 / 32 = 11.25 degrees: position 3 is 33.75, padded to six
    // characters, and goes to the chip as 3 << 3 = 0x18.
    EXPECT_EQ(page.GetDlgItemText(IDC_PLL_PHASE_DEGREES), " 33.75");
    EXPECT_EQ(Events(), "S B8a 04a 18a P");
    page.TypeText(IDC_PLL_PHASE_DEGREES, "100");
    EXPECT_EQ(page.GetPos(IDC_PLL_PHASE_SLIDER), 8); // trunc(100 / 11.25)
    EXPECT_EQ(Events(), "");
    page.ClickItem(IDC_READ_ALL);
    Events();

    // Each step is written and held 100 ms on the clock; the last is not held.
    // (The bus itself takes a little of the manual clock's time too.)
    std::vector<std::pair<BYTE, std::chrono::microseconds>> writes;
    const auto start = test.clock.Elapsed();
    // The filter keeps only writes to the phase register, each stamped with the time since just
    // before the sweep.
    chip->SetWriteHook([&](BYTE sub, BYTE value) {
        if (sub == 0x04)
            writes.emplace_back(value, std::chrono::duration_cast<std::chrono::microseconds>(
                                           test.clock.Elapsed() - start));
    });
    page.ClickItem(IDC_PLL_SWEEP);
    ASSERT_EQ(writes.size(), 32u);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].first, static_cast<BYTE>(i << 3)) << i;
        if (i > 0) {
            const auto gap = writes[i].second - writes[i - 1].second;
            EXPECT_GE(gap, std::chrono::milliseconds(100)) << i;
            EXPECT_LT(gap, std::chrono::milliseconds(101)) << i;
        }
    }
    const auto total = std::chrono::duration_cast<std::chrono::milliseconds>(test.clock.Elapsed() - start).count();
    // 32 writes have 31 holds between them, 3100 ms; a hold after the last one would reach 3200
    // and fail the upper bound.
    EXPECT_GE(total, 3100);
    EXPECT_LT(total, 3200);
    EXPECT_EQ(page.GetPos(IDC_PLL_PHASE_SLIDER), 31);
    EXPECT_EQ(page.GetDlgItemText(IDC_PLL_PHASE_DEGREES), "348.75");

    // A phase the chip refuses ends the sweep there, unheld.
    writes.clear();
    board.Faults().NackSubAddress(kAddress, 0x04);
    test.ui.AnswerTheRestByDefault();
    const auto refused = test.clock.Elapsed();
    page.ClickItem(IDC_PLL_SWEEP);
    // Less than a single hold has passed: the sweep neither waits after the refused first write
    // nor goes on through the timed steps.
    EXPECT_LT(test.clock.Elapsed() - refused, std::chrono::milliseconds(100));
    board.Faults().Clear();
    Events();
}

TEST_F(DigitiserPagesTest, PllRegisterControls)
{
    BuildSettled(false);
    CMyPage& page = Open(CQMA7720Sheet::kPll);
    EXPECT_EQ(page.GetCurSel(IDC_PLL_VCO_RANGE), 1); // 0x03 = 0x48
    EXPECT_EQ(page.GetCurSel(IDC_PLL_CHARGE_PUMP), 0);
    EXPECT_EQ(page.GetDlgItemText(IDC_PLL_COAST_SOURCE), "EXTERNAL");
    EXPECT_TRUE(page.IsDlgButtonChecked(IDC_PLL_COAST_POL_AUTO));
    page.ChooseItem(IDC_PLL_VCO_RANGE, 3);
    page.ChooseItem(IDC_PLL_CHARGE_PUMP, 2);
    page.ClickItem(IDC_PLL_COAST_POL_HIGH);
    page.ClickItem(IDC_PLL_FREE_RUN);
    page.TypeText(IDC_PLL_PRE_COAST, "12");
    page.TypeText(IDC_PLL_POST_COAST, "34");
    Sheet().ClickButton(IDC_SHEET_APPLY);
    // One Apply sends the changed registers in ascending order. In 0x03 the range 3 fills bits 7:6
    // and the pump 2 bits 5:4, while bit 3 of the old 0x48 is kept: 0xC0 + 0x20 + 0x08 = 0xE8. The
    // coast counts 12 and 34 go out as 0x0C and 0x22.
    EXPECT_EQ(Events(), "S B8a 03a E8a P S B8a 0Fa 5Fa P S B8a 12a 0Ca P S B8a 13a 22a P");
    page.ClickItem(IDC_PLL_COAST_SOURCE);
    EXPECT_EQ(page.GetDlgItemText(IDC_PLL_COAST_SOURCE), "INTERNAL");
    EXPECT_EQ(Events(), "S B8a 0Fa 7Fa P");
}

TEST_F(DigitiserPagesTest, OutputFollowsTheBoard)
{
    // Bit 2 of 0x15 is the order bit: set means CrCb on the DVB board and CbCr on the other. The
    // 4:2:2 choice is open only on the other board, whichever way that bit stands.
    const struct {
        bool dvb;
        BYTE formatter;
        int checkedOrder;
        bool format422Enabled;
    } rows[] = {
        {true, 0x04, IDC_OUT_ORDER_CRCB, false}, // the DVB board's order bit runs the other way
        {true, 0x00, IDC_OUT_ORDER_CBCR, false},
        {false, 0x04, IDC_OUT_ORDER_CBCR, true},
        {false, 0x00, IDC_OUT_ORDER_CRCB, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.dvb ? "DVB " : "other ") + std::to_string(r.formatter));
        BuildSettled(r.dvb);
        chip->SetRegister(0x15, r.formatter);
        CMyPage& page = Open(CQMA7720Sheet::kOutput);
        EXPECT_TRUE(page.IsDlgButtonChecked(r.checkedOrder));
        EXPECT_EQ(page.IsDlgItemEnabled(IDC_OUT_FORMAT_422), r.format422Enabled);
        // Choosing the other order writes the bit back the board's way.
        page.ClickItem(r.checkedOrder == IDC_OUT_ORDER_CRCB ? IDC_OUT_ORDER_CBCR : IDC_OUT_ORDER_CRCB);
        Sheet().ClickButton(IDC_SHEET_APPLY);
        // Flipping with ^ 0x04 expects the order bit alone to change and the rest of the register
        // to stay.
        EXPECT_EQ(chip->GetRegister(0x15), r.formatter ^ 0x04);
    }
}

TEST_F(DigitiserPagesTest, OutputPowerDownPolaritiesAndHsync)
{
    BuildSettled(false);
    CMyPage& page = Open(CQMA7720Sheet::kOutput);
    EXPECT_FALSE(page.IsDlgButtonChecked(IDC_OUT_POWER_DOWN)); // 0x0F bit 1 set: powered up
    page.ClickItem(IDC_OUT_POWER_DOWN);
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "S B8a 0Fa 44a P");
    page.ClickItem(IDC_OUT_HSYNC_POLARITY);
    EXPECT_EQ(page.GetDlgItemText(IDC_OUT_HSYNC_POLARITY), "ACTIVE HIGH");
    page.ClickItem(IDC_OUT_VSYNC_POLARITY);
    EXPECT_EQ(page.GetDlgItemText(IDC_OUT_VSYNC_POLARITY), "INVERTED");
    // Each toggle sends its own write, and the second keeps the first one's bit: 0x20, then 0x20 +
    // 0x04 = 0x24.
    EXPECT_EQ(Events(), "S B8a 0Ea 20a P S B8a 0Ea 24a P");
    page.ClickItem(IDC_OUT_FORMAT_422);
    page.StepUpDown(IDC_OUT_HSYNC_START_SPIN, 1);
    EXPECT_EQ(page.GetDlgItemText(IDC_OUT_HSYNC_START), "10");
    // No Apply was pressed, yet both changes are out by now, the format as 0x02 and the stepped
    // start as 10, or 0x0A.
    EXPECT_EQ(Events(), "S B8a 15a 02a P S B8a 21a 0Aa P");
}

TEST_F(DigitiserPagesTest, StatusShowsWhatTheChipReports)
{
    BuildSettled(true);
    chip->SetRegister(0x00, 0x0A);
    CMyPage& page = Open(CQMA7720Sheet::kStatus);
    const struct {
        int id;
        const char* text;
    } texts[] = {
        {IDC_STATUS_HSYNC_DETECTED, "DETECTED"},  {IDC_STATUS_HSYNC_POLARITY, "ACTIVE LOW"},
        {IDC_STATUS_HSYNC_SOURCE, "FROM HSYNC"},  {IDC_STATUS_VSYNC_DETECTED, "DETECTED"},
        {IDC_STATUS_VSYNC_POLARITY, "ACTIVE LOW"}, {IDC_STATUS_VSYNC_SOURCE, "FROM VSYNC"},
        {IDC_STATUS_SOG_DETECTED, "DETECTED"},    {IDC_STATUS_COAST_POLARITY, "ACTIVE LOW"},
        {IDC_STATUS_REVISION, "0A"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(page.GetDlgItemText(t.id), t.text) << t.id;

    // Every status bit set shows the first text of each box.
    chip->SetReadHook([](BYTE sub) -> std::optional<BYTE> {
        // Only 0x14 is replaced; an empty optional leaves the other registers to the chip's own
        // values.
        return sub == 0x14 ? std::optional<BYTE>(0xFF) : std::nullopt;
    });
    page.ClickItem(IDC_READ_ALL);
    EXPECT_EQ(page.GetDlgItemText(IDC_STATUS_HSYNC_SOURCE), "FROM SOG");
    EXPECT_EQ(page.GetDlgItemText(IDC_STATUS_VSYNC_SOURCE), "FROM SYNC SEP");
    EXPECT_EQ(page.GetDlgItemText(IDC_STATUS_COAST_POLARITY), "ACTIVE HIGH");
    EXPECT_EQ(page.GetDlgItemText(IDC_STATUS_VSYNC_POLARITY), "ACTIVE HIGH");
    Events();
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), ""); // the status page writes nothing
}
