// The video DAC's CSC page: the number conversions in both directions, the
// cells only the user changed reaching the chip, values the fields cannot
// hold refused, the presets and the labels.
#include "families/QMV9902Fixture.h"
#include "res/DacIds.h"
#include "res/RegEditIds.h"

namespace {

class CscPageTest : public QMV9902Test {
protected:
    CFamQMV9902CSCPage& Page() { return Sheet().CSCPage(); }
    void Type(int cell, const std::string& text) { Page().TypeText(IDC_CSC_CELL[cell], text); }
    std::string Shown(int cell) { return Page().GetDlgItemText(IDC_CSC_CELL[cell]); }
    void Apply() { Sheet().ClickButton(IDC_SHEET_APPLY); }
};

TEST_F(CscPageTest, NumberConversions)
{
    const CFamQMV9902CSCPage& page = Page();
    EXPECT_DOUBLE_EQ(CFamQMV9902CSCPage::FractionToValue(512, 10), 0.5);
    EXPECT_DOUBLE_EQ(CFamQMV9902CSCPage::FractionToValue(0x3FF, 10), 1023.0 / 1024);
    EXPECT_EQ(CFamQMV9902CSCPage::ValueToFraction(0.7152, 10), 732u);
    EXPECT_EQ(CFamQMV9902CSCPage::ValueToFraction(0.9999, 10), 1024u); // rounds up to a whole
    EXPECT_EQ(CFamQMV9902CSCPage::ValueToFraction(1.164 - 1, 13), 1343u);
    EXPECT_DOUBLE_EQ(page.CoefficientToValue(1, 1, 512), -1.5);
    int sign = 0;
    DWORD integer = 0, fraction = 0;
    page.EncodeCoefficient(-0.9999, &sign, &integer, &fraction);
    EXPECT_EQ(std::make_tuple(sign, integer, fraction), std::make_tuple(1, 1u, 0u)); // the carry
}

// A cell typed and applied: the fields it gives and the text it shows
// back; values the fields cannot hold are refused, keep the fields and
// stay in the cell to be put right.
TEST_F(CscPageTest, TypedCellsReachTheFieldsAndShowBack)
{
    const struct {
        int cell;
        const char* text;
        DWORD intField, intValue;
        int fracField;
        DWORD fracValue;
        const char* shown;
        const char* message;
    } cases[] = {
        {0, "-1.5", 22, 0x21, 23, 512, "-1.500", nullptr},
        {0, "0.7152", 22, 0, 23, 732, " 0.715", nullptr},
        {0, "0.9999", 22, 1, 23, 0, " 1.000", nullptr},
        // No number: refused by the cell's name, nothing written.
        {2, "abc", 16, 0, 17, 0, "abc", "CSC row 1, coefficient 3: Please enter a number."},
        {0, "1,5", 22, 1, 23, 0, "1,5",
         "CSC row 1, coefficient 1: Please enter a number. The decimal mark is a point: 1.5, not 1,5."},
        {1, "", 28, 0, 29, 0, "", "CSC row 1, coefficient 2: Please enter a number."},
        {3, "-929", 34, 0x2E8, -1, 0, "-928", nullptr},
        {3, "12.5", 34, 0x2E8, -1, 0, "12.5", "CSC row 1, offset: Please enter an integer."},
        {7, "-2047", 35, 0x3FF, -1, 0, "-2044", nullptr},
        {0, "32", 22, 0x21, 23, 512, "32",
         "CSC row 1, coefficient 1: \"32\" is out of range; coefficients lie between -31.999 and 31.999."},
        {0, "-31.9999", 22, 0x21, 23, 512, "-31.9999",
         "CSC row 1, coefficient 1: \"-31.9999\" is out of range; coefficients lie between -31.999 and 31.999."},
        {11, "2048", 36, 0, -1, 0, "2048",
         "CSC row 3, offset: \"2048\" is out of range; offsets lie between -2047 and 2047."},
        {7, "-000000000000000000000000000000002048", 35, 0x3FF, -1, 0, "-000000000000000000000000000000002048",
         "CSC row 2, offset: \"-000000000000000000000000000000002048\" is out of range; offsets lie between -2047 "
         "and 2047."},
    };
    Open(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (std::string(c.text) == "32") {
            Type(0, "-1.5"); // the value the refusals must keep
            Apply();
        }
        const std::string before = Shown(c.cell);
        Type(c.cell, c.text);
        if (c.message)
            test.ui.AnswerMessage();
        Apply();
        if (c.message) {
            EXPECT_EQ(test.ui.TextsSoFar().back(), c.message);
        }
        EXPECT_EQ(Bank().GetField(c.intField), c.intValue);
        if (c.fracField >= 0) {
            EXPECT_EQ(Bank().GetField(static_cast<DWORD>(c.fracField)), c.fracValue);
        }
        EXPECT_EQ(Shown(c.cell), c.shown);
        if (c.message)
            Type(c.cell, before); // put right: the chip's value as shown
    }
    // -1.5 in cell 0 on the wire: integer bits 7:2 and fraction bits 9:8 in
    // 0x0A, fraction bits 7:0 in 0x0B.
    EXPECT_EQ(chip->GetRegister(0x0A), 0x86);
    EXPECT_EQ(chip->GetRegister(0x0B), 0x00);
}

// A refused cell stops the whole apply: no other cell and no other field is
// written, and OK keeps the sheet open. Put right, one apply writes it all.
TEST_F(CscPageTest, ARefusedCellStopsTheApply)
{
    Open(2);
    Type(1, "0.5");
    Type(0, "-40");
    Page().ClickItem(IDC_CSC_BYPASS);
    for (int id : {IDC_SHEET_APPLY, IDC_SHEET_OK}) {
        SCOPED_TRACE(id);
        test.ui.AnswerMessage();
        Sheet().ClickButton(id);
        EXPECT_EQ(test.ui.TextsSoFar().back(),
                  "CSC row 1, coefficient 1: \"-40\" is out of range; coefficients lie between -31.999 and 31.999.");
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(Shown(0), "-40");
        EXPECT_EQ(Shown(1), "0.5");
        ASSERT_TRUE(Sheet().IsOpen());
    }
    Type(0, "-1.5");
    Sheet().ClickButton(IDC_SHEET_OK);
    EXPECT_EQ(Events(), "S 40a 0Aa 86a P S 40a 10a 02a P S 40a 19a 02a P");
    EXPECT_FALSE(Sheet().IsOpen());
}

TEST_F(CscPageTest, ALongTextEndsTheUpdate)
{
    Open(2);
    Type(0, "1");
    Type(1, std::string(32, '1'));
    Type(2, "1");
    test.ui.AnswerMessage();
    Apply();
    EXPECT_EQ(test.ui.TextsSoFar().back(), CFamQMV9902CSCPage::kTooLongText);
    EXPECT_EQ(Bank().GetField(22), 1u); // before it: written
    EXPECT_EQ(Bank().GetField(16), 0u); // after it: not
}

// Coefficients the page shows rounded to three decimals come back unchanged
// from an apply that did not touch them, on this page or another.
TEST_F(CscPageTest, UntouchedCellsKeepTheirFields)
{
    Poke({{0x04, 0x00}, {0x05, 21}, {0x16, 0xBA}, {0x17, 0x00}});
    Open(2);
    EXPECT_EQ(Shown(2), " 0.021"); // 21/1024, which would come back as 22
    EXPECT_EQ(Shown(3), "-928");
    Apply();
    EXPECT_EQ(Events(), "");

    Sheet().SetActivePage(4);
    Events();
    Sheet().OutputPage().StepUpDown(IDC_OUT_SYNC_SPIN[0], 1);
    EXPECT_EQ(Events(), "S 40a 70a 01a P"); // HS_OUT Length only; 0x04 to 0x19 untouched
    EXPECT_EQ(Bank().GetField(17), 21u);

    // Typing a cell's text again as it stands is no change either.
    Sheet().SetActivePage(2);
    Events();
    Type(2, " 0.021");
    Apply();
    EXPECT_EQ(Events(), "");
    Type(2, "0.021");
    Apply();
    EXPECT_EQ(Events(), "S 40a 05a 16a P");
}

// The key of code range, system and direction picks the preset; "YCbCr to
// RGB" with the full code range has none. Loading shows the preset and
// writes nothing until the page is applied.
TEST_F(CscPageTest, PresetsByTheirKey)
{
    const struct {
        int codeRange, system, direction; // radio ids
        const char* first;                // cell 0 of the preset; null: none
        const char* offset;               // cell 3
        bool rgbOutput;
    } cases[] = {
        {IDC_CSC_SMPTE, IDC_CSC_SDTV, IDC_CSC_YCBCR_TO_RGB, "1", "529", true},            // key 0
        {IDC_CSC_FULL_RANGE, IDC_CSC_SDTV, IDC_CSC_YCBCR_TO_RGB, nullptr, nullptr, false}, // key 1
        {IDC_CSC_SMPTE, IDC_CSC_HDTV, IDC_CSC_YCBCR_TO_RGB, "1", "328", true},            // key 2
        {IDC_CSC_FULL_RANGE, IDC_CSC_HDTV, IDC_CSC_YCBCR_TO_RGB, nullptr, nullptr, false}, // key 3
        {IDC_CSC_SMPTE, IDC_CSC_SDTV, IDC_CSC_RGB_TO_YCBCR, "0.587", "0", false},          // key 4
        {IDC_CSC_FULL_RANGE, IDC_CSC_SDTV, IDC_CSC_RGB_TO_YCBCR, "0.504", "64", false},    // key 5
        {IDC_CSC_SMPTE, IDC_CSC_HDTV, IDC_CSC_RGB_TO_YCBCR, "0.7152", "0", false},         // key 6
        {IDC_CSC_FULL_RANGE, IDC_CSC_HDTV, IDC_CSC_RGB_TO_YCBCR, "0.6142", "64", false},   // key 7
    };
    Open(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codeRange * 10000 + c.system * 100 + c.direction);
        for (int id : {c.codeRange, c.system, c.direction})
            Page().ClickItem(id);
        const std::string before = Shown(0);
        if (!c.first)
            test.ui.AnswerMessage();
        Page().ClickItem(IDC_CSC_LOAD_PRESET);
        if (!c.first) {
            EXPECT_EQ(test.ui.TextsSoFar().back(), CFamQMV9902CSCPage::kNoPresetText);
            EXPECT_EQ(Shown(0), before);
            continue;
        }
        EXPECT_EQ(Shown(0), c.first);
        EXPECT_EQ(Shown(3), c.offset);
        EXPECT_EQ(Page().IsDlgButtonChecked(IDC_CSC_RGB_OUTPUT), c.rgbOutput ? 1 : 0);
        EXPECT_EQ(Page().GetDlgItemText(IDC_CSC_ROW1_LABEL), c.rgbOutput ? "Gd  = " : "Yd  = ");
        EXPECT_EQ(Events(), "");
    }
    // The last preset applied: HDTV, RGB to YCbCr, 0 - 1023.
    Apply();
    EXPECT_EQ(Shown(0), " 0.614");
    EXPECT_EQ(Shown(11), "512");
    EXPECT_EQ(chip->GetRegister(0x0B), 629 & 0xFF); // 0.6142 x 1024 = 628.9
}

// The preset sets the coefficient registers whole, and an apply writes a
// register only where its byte changes: with one of them unknown, what the
// preset's Apply sends there follows the chip's byte (a chip that holds the
// preset's byte already takes nothing there, as from a page that read it),
// so the preset waits for the register, also where the chip holds that
// byte. The cells it fills wait too; the rest of the page stays live.
TEST_F(CscPageTest, ThePresetWaitsForACoefficientRegisterNobodyRead)
{
    constexpr BYTE kFirstCoefficient = 0x04;
    Open(2);
    for (const BYTE chipHolds : {BYTE{0x00}, BYTE{0x37}}) {
        SCOPED_TRACE(chipHolds);
        chip->SetRegister(kFirstCoefficient, chipHolds);
        Page().ClickItem(IDC_READ_ALL);
        Events();
        Bank().SetRegister(kFirstCoefficient, static_cast<BYTE>(chipHolds ^ 0x5A), CHWRegs::kSetQuiet);
        Bank().SetRegisterKnown(kFirstCoefficient, false);
        Bank().MarkAllDirty();
        Page().LoadAllPages();
        Page().ShowShadow();
        EXPECT_EQ(Events(), "");
        EXPECT_FALSE(Page().IsDlgItemEnabled(IDC_CSC_LOAD_PRESET));
        EXPECT_TRUE(Page().IsDlgItemEnabled(IDC_CSC_RGB_OUTPUT));
        EXPECT_TRUE(test.ui.ShownSoFar().empty());
    }
}

TEST_F(CscPageTest, TheLabelsFollowRgbOutputAndComeBackOnActivation)
{
    Poke({{0x82, 0x40}}); // RGB output on in the chip
    Open(2);
    EXPECT_EQ(Page().IsDlgButtonChecked(IDC_CSC_RGB_OUTPUT), 1);
    EXPECT_EQ(Page().GetDlgItemText(IDC_CSC_ROW1_LABEL), "Yd  = ");
    Page().ClickItem(IDC_CSC_RGB_OUTPUT); // off
    Page().ClickItem(IDC_CSC_RGB_OUTPUT); // on again
    const std::vector<std::string> ycbcrToRgb = {"Gd  = ", "Yd", "Cb", "Cr", "Bd  = ", "Yd",
                                                 "Cb",     "Cr", "Rd  = ", "Yd", "Cb", "Cr"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Page().GetDlgItemText(IDC_CSC_LABEL[i]), ycbcrToRgb[i]) << i;
    EXPECT_EQ(Page().GetLabelSet(), 1);
    Sheet().SetActivePage(0);
    Sheet().SetActivePage(2);
    EXPECT_EQ(Page().GetDlgItemText(IDC_CSC_ROW1_LABEL), "Yd  = ");
    EXPECT_EQ(Page().GetDlgItemText(IDC_CSC_LABEL[1]), "Gd");
    EXPECT_EQ(Page().IsDlgButtonChecked(IDC_CSC_RGB_OUTPUT), 1);
    // This family's controls: offsets and code range shown, CSC mode hidden.
    EXPECT_TRUE(Page().IsDlgItemVisible(IDC_CSC_CELL[3]));
    EXPECT_TRUE(Page().IsDlgItemVisible(IDC_CSC_FULL_RANGE));
    EXPECT_FALSE(Page().IsDlgItemVisible(IDC_CSC_MODE));
}

// Another family's CSC page brings its own control set-up and preset choice.
class CDerivedCscPage : public CFamQMV9902CSCPage {
public:
    using CFamQMV9902CSCPage::CFamQMV9902CSCPage;
    int GetPresetIndex() override { return m_system == 0 ? 1 : 0; }
    void ShowOwnControls() override { ShowControl(0, IDC_CSC_CELL[3]); }
};

TEST_F(CscPageTest, ADerivedPageReplacesTheControlSetUpAndPresetChoice)
{
    static const char* const kTable[2 * 12] = {"1.164", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                               "2.018", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    CMySheet sheet(device.get(), 1, "Derived", 2, device->GetRegDB());
    CDerivedCscPage page(device.get(), 0, &sheet, 0);
    sheet.AddPage(&page);
    page.SetPresetTable(kTable, 2);
    page.SetFractionBits(13);
    page.SetCodeRange(5);
    ASSERT_TRUE(sheet.CreateModeless());
    EXPECT_FALSE(page.IsDlgItemVisible(IDC_CSC_CELL[3]));
    page.ClickItem(IDC_CSC_FULL_RANGE);
    page.ClickItem(IDC_CSC_YCBCR_TO_RGB); // no message: the derived choice has a preset
    page.ClickItem(IDC_CSC_LOAD_PRESET);
    EXPECT_EQ(page.CellText(0), "2.018");
    EXPECT_EQ(page.GetFractionBits(), 13);
    sheet.DestroyWindow();
    Events();
}

} // namespace
