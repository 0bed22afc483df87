// The video DAC's Input Controls, CSM and Output Controls pages: controls
// bound to fields, toggles and up-downs that apply at once, the multiply
// factors, the ranges, and the read-outs of the chip's format detection.
#include "families/QMV9902Fixture.h"
#include "res/DacIds.h"
#include "res/RegEditIds.h"

#include <QPushButton>
#include <functional>
#include <QTest>

namespace {

using TablePagesTest = QMV9902Test;

TEST_F(TablePagesTest, InputControlsAreBoundToTheirFields)
{
    Poke({{0x1C, 0x63}, {0x82, 0xA1}, {0x03, 0x52}, {0x79, 0x12}, {0x7A, 0x34}});
    Open(0);
    CQMV9902InputPage& page = Sheet().InputPage();
    EXPECT_EQ(page.GetCurSel(IDC_IN_FORMAT), 3);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_IN_SYNC_EMBEDDED), 1); // pol_cntl bit 5
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_IN_FID_INT), 1);       // bit 7
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_HS_POL), "+");          // bit 0
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_VS_POL), "-");
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_IN_MASTER), 1);        // chip_ctl bit 1
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_IN_DLL_LOW), 1);       // bit 4
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_IN_DLL_2X), 1);        // bit 6
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_IN_FSADJ2), 1);        // dman_cntl bit 6
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_IN_BYPASS_FIR12), 1);  // bit 5
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_HS_DELAY), std::to_string(0x1234));

    // A click on a polarity toggle shows its other state and writes at once.
    QTest::mouseClick(qobject_cast<QPushButton*>(page.GetDlgItem(IDC_IN_HS_POL)), Qt::LeftButton);
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_HS_POL), "-");
    EXPECT_EQ(Events(), "S 40a 82a A0a P");
    page.StepUpDown(IDC_IN_HS_DELAY_SPIN, 1);
    EXPECT_EQ(Events(), "S 40a 7Aa 35a P");
    page.TypeText(IDC_IN_VS_DELAY, "2048"); // 0 to 2047
    test.ui.AnswerMessage();
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "");
}

// A write the chip refuses leaves the page greyed, never showing the
// polarity that did not arrive, with one report; the Read All
// that brings it back shows what the chip holds, and the click then goes.
TEST_F(TablePagesTest, ARefusedWriteShowsWhatTheChipHolds)
{
    Poke({{0x82, 0x01}});
    Open(0);
    CQMV9902InputPage& page = Sheet().InputPage();
    page.ClickItem(IDC_READ_ALL);
    ASSERT_NE(Events().find("S 40a 82a P S 41a 01n P"), std::string::npos);
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_HS_POL), "+");

    board.Faults().NackAt(kDac, SimPhase::Data, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    page.ClickItem(IDC_IN_HS_POL);
    EXPECT_EQ(Events(), "S 40a 82a 00n P");
    EXPECT_EQ(chip->GetRegister(0x82), 0x01);
    EXPECT_NE(page.GetDlgItemText(IDC_IN_HS_POL), "-");
    EXPECT_FALSE(page.IsDlgItemEnabled(IDC_IN_HS_POL));
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);

    page.ClickItem(IDC_READ_ALL);
    Events();
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_HS_POL), "+");
    page.ClickItem(IDC_IN_HS_POL);
    EXPECT_EQ(Events(), "S 40a 82a 00a P");
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_HS_POL), "-");
}

// A typed value the page refuses stops every write, the apply of a toggle's
// click too; the text stays for the user to put right, and OK keeps the
// sheet open. Put right, one apply writes it all.
TEST_F(TablePagesTest, ARefusedValueStopsTheApplyAndStays)
{
    Open(0);
    CQMV9902InputPage& page = Sheet().InputPage();
    page.TypeText(IDC_IN_HS_DELAY, "5");
    page.TypeText(IDC_IN_VS_DELAY, "2048"); // 0 to 2047
    const struct {
        const char* what;
        std::function<void()> act;
    } refused[] = {
        {"Apply", [&] { Sheet().ClickButton(IDC_SHEET_APPLY); }},
        {"toggle", [&] { page.ClickItem(IDC_IN_HS_POL); }},
        {"OK", [&] { Sheet().ClickButton(IDC_SHEET_OK); }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        test.ui.AnswerMessage();
        r.act();
        EXPECT_EQ(test.ui.TextsSoFar().back(), "VS_IN Delay: Please enter an integer between 0 and 2047.");
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(page.GetDlgItemText(IDC_IN_VS_DELAY), "2048");
        EXPECT_EQ(page.GetDlgItemText(IDC_IN_HS_DELAY), "5");
        ASSERT_TRUE(Sheet().IsOpen());
    }
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_HS_POL), "+"); // the click still shows

    page.TypeText(IDC_IN_VS_DELAY, "2047");
    Sheet().ClickButton(IDC_SHEET_OK);
    EXPECT_EQ(Events(), "S 40a 7Aa 05a P S 40a 7Ba 07a P S 40a 7Ca FFa P S 40a 82a 01a P");
    EXPECT_FALSE(Sheet().IsOpen());
}

// A preset applied on the DTG page shows on the Input page after Read All:
// the chip counts the pixels and lines of the timing it was given.
TEST_F(TablePagesTest, TheReadOutsFollowTheTimingApplied)
{
    Open(1);
    Sheet().DTGPage().ChooseItem(IDC_DTG_MODE, 2); // 720P
    Sheet().ClickButton(IDC_SHEET_APPLY);
    Sheet().SetActivePage(0);
    CQMV9902InputPage& page = Sheet().InputPage();
    page.ClickItem(IDC_READ_ALL);
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_PIXEL_COUNT), "1650");
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_LINE_COUNT), "750");
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_FORMAT_OUT), "Progressive");
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_HS_HIGH), "88");
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_VS_HIGH), "5");

    Sheet().SetActivePage(1);
    Sheet().DTGPage().ChooseItem(IDC_DTG_MODE, 4); // 525I
    Sheet().ClickButton(IDC_SHEET_APPLY);
    Sheet().SetActivePage(0); // a later visit reads again
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_PIXEL_COUNT), "858");
    EXPECT_EQ(page.GetDlgItemText(IDC_IN_FORMAT_OUT), "Interlaced");
    EXPECT_EQ(Bank().GetField(159), 858u);
}

TEST_F(TablePagesTest, MultiplyFactorsAndTheirUpDowns)
{
    Open(3);
    CQMV9902CSMPage& page = Sheet().CSMPage();
    const int edit = IDC_CSM_EDIT[3][0], spin = IDC_CSM_SPIN[3][0];
    const struct {
        const char* typed;
        int position;
    } typed[] = {{"1.000", 1024}, {"2.000", 2047}, {"0.5", 512}, {"x", 512}, {"1,5", 512}, {"99", 512}};
    // A text that is no factor from 0 to 2 leaves the up-down where it is.
    for (const auto& t : typed) {
        page.TypeText(edit, t.typed);
        EXPECT_EQ(page.GetPos(spin), t.position) << t.typed;
    }
    EXPECT_EQ(Events(), ""); // typing applies nothing
    // The apply refuses it by the box's name, and writes nothing.
    test.ui.AnswerMessage();
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Multiply G / Y: Please enter a number between 0 and 2.");
    EXPECT_EQ(Events(), "");

    // 1022 to 1023: the factor shown turns to 1.000, and the up-down stays
    // at 1023, which is what the chip gets.
    page.SetPos(spin, 1022);
    page.StepUpDown(spin, 1);
    EXPECT_EQ(page.GetDlgItemText(edit), "  1.000");
    EXPECT_EQ(page.GetPos(spin), 1023);
    EXPECT_EQ(Events(), "S 40a 4Aa 03a P S 40a 4Ca FFa P"); // applied at once
    page.StepUpDown(spin, 1);
    EXPECT_EQ(page.GetPos(spin), 1024);
    EXPECT_EQ(page.GetDlgItemText(edit), "  1.000"); // 1.0005
    EXPECT_EQ(Events(), "S 40a 4Aa 04a P S 40a 4Ca 00a P");
    EXPECT_EQ(CQMV9902CSMPage::MultiplyToText(2047), "  2.000");

    // Clip and shift values are the positions of their up-downs.
    page.StepUpDown(IDC_CSM_SPIN[0][1], 1);
    EXPECT_EQ(page.GetDlgItemText(IDC_CSM_EDIT[0][1]), "1");
    EXPECT_EQ(Events(), "S 40a 42a 01a P");
    page.ClickItem(IDC_CSM_ENABLE[1][2]);
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "S 40a 4Fa 08a P"); // field 149: csm_mode bit 3
}

TEST_F(TablePagesTest, OutputRangesFollowTheFieldWidths)
{
    Open(4);
    CQMV9902OutputPage& page = Sheet().OutputPage();
    const struct {
        int spin;
        int max;
    } ranges[] = {{IDC_OUT_SYNC_SPIN[1], 1023}, {IDC_OUT_SYNC_SPIN[5], 2047}, {IDC_OUT_SYNC_SPIN[3], 8191},
                  {IDC_OUT_AMP_SPIN[2][1], 1023}};
    for (const auto& r : ranges) {
        page.SetPos(r.spin, 9999);
        EXPECT_EQ(page.GetPos(r.spin), r.max) << r.spin;
    }
    Sheet().ClickButton(IDC_SHEET_APPLY); // the clamped positions are written; nothing stays pending
    const struct {
        int edit;
        const char* text;
        const char* message; // null: taken
        const char* events;
    } typed[] = {
        {IDC_OUT_CGMS_HEADER, "64", "CGMS Header: Please enter an integer between 0 and 63.", ""},
        {IDC_OUT_CGMS_HEADER, "63", nullptr, "S 40a 83a 3Fa P"},
        {IDC_OUT_CGMS_PAYLOAD, "16384", "CGMS Payload: Please enter an integer between 0 and 16383.", ""},
        {IDC_OUT_CGMS_PAYLOAD, "16383", nullptr, "S 40a 84a 3Fa P S 40a 85a FFa P"},
        {IDC_OUT_SYNC_EDIT[1], "1024", "VS_OUT Length (Field 1): Please enter an integer between 0 and 1023.", ""},
    };
    Events();
    for (const auto& t : typed) {
        SCOPED_TRACE(t.text);
        const std::string before = page.GetDlgItemText(t.edit);
        page.TypeText(t.edit, t.text);
        if (t.message)
            test.ui.AnswerMessage();
        Sheet().ClickButton(IDC_SHEET_APPLY);
        if (t.message) {
            EXPECT_EQ(test.ui.TextsSoFar().back(), t.message);
        }
        EXPECT_EQ(Events(), t.events);
        if (t.message)
            page.TypeText(t.edit, before); // a refused value stays for the user to put right
    }
    page.ClickItem(IDC_OUT_VS_POL);
    EXPECT_EQ(page.GetDlgItemText(IDC_OUT_VS_POL), "+");
    EXPECT_EQ(Events(), "S 40a 82a 10a P");
}

} // namespace
