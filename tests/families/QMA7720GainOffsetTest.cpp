// The Gain and Offset page: its conversions between slider positions, shown
// values and register codes, and the page worked by control id on the
// simulated QMA7720 (lock, typing, Default buttons).
#include "families/DigitiserFixture.h"
#include "res/QMA7720Ids.h"
#include "res/RegEditIds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Channels: 0-2 coarse gain, 3-5 fine gain, 6-8 coarse offset, 9-11 fine offset.
constexpr int kCoarseGainRed = 0, kCoarseGainGreen = 1, kCoarseGainBlue = 2;
constexpr int kFineGainRed = 3;
constexpr int kCoarseOffsetRed = 6;
constexpr int kFineOffsetRed = 9;

class DigitiserGainOffsetTest : public DigitiserTest {
protected:
    DigitiserGainOffsetTest()
    {
        Build(false);
        SettleResetValues();
    }
    CQMA7720GainOffsetPage& Page() { return Sheet().GainOffsetPage(); }
    std::string Text(int id) { return Page().GetDlgItemText(id); }
    int Pos(int id) { return Page().GetPos(id); }
};

} // namespace

TEST_F(DigitiserGainOffsetTest, ConversionsBetweenValueCodeAndPosition)
{
    CQMA7720GainOffsetPage& page = Page();
    // value -> code, and the code read back -> value -> position.
    const struct {
        const char* what;
        int channel;
        double value;
        int code;
        double readValue;
        int position;
    } rows[] = {
        {"coarse offset -1", kCoarseOffsetRed, -1.0, 33, -1.0, 30},
        {"coarse offset -31", kCoarseOffsetRed, -31.0, 63, -31.0, 0},
        {"coarse offset 0", kCoarseOffsetRed, 0.0, 0, 0.0, 31},
        {"coarse offset 31", kCoarseOffsetRed, 31.0, 31, 31.0, 62},
        {"coarse offset -2.7 truncates toward zero", kCoarseOffsetRed, -2.7, 35, -3.0, 28},
        {"fine offset -512", kFineOffsetRed, -512.0, 0, -512.0, 0},
        {"fine offset 511", kFineOffsetRed, 511.0, 1023, 511.0, 1023},
        {"coarse gain 12", kCoarseGainRed, 12.0, 12, 12.0, 7},
        {"fine gain 200", kFineGainRed, 200.0, 200, 200.0, 200},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(page.ValueToCode(r.channel, 0, &r.value), r.code);
        double value = 99.0;
        page.CodeToValue(r.channel, r.code, &value);
        EXPECT_EQ(value, r.readValue);
        EXPECT_EQ(page.ValueToPosition(r.channel, 0, &value), r.position);
        page.PositionToValue(r.channel, r.position, &value);
        EXPECT_EQ(value, r.readValue);
    }
    // Code 32 is minus zero; coarse gain codes 0 to 4 read as 5, at position 0.
    double value = 1.0;
    page.CodeToValue(kCoarseOffsetRed, 32, &value);
    EXPECT_EQ(value, 0.0);
    for (int code = 0; code <= 4; ++code) {
        page.CodeToValue(kCoarseGainGreen, code, &value);
        EXPECT_EQ(value, 5.0) << code;
        EXPECT_EQ(page.ValueToPosition(kCoarseGainGreen, 0, &value), 0) << code;
    }
}

TEST_F(DigitiserGainOffsetTest, LowCoarseGainCodesReadAsFiveAndStayUntilTheUserMovesThem)
{
    chip->SetRegister(0x1B, 0x20); // blue 0, green 2 on this board
    chip->SetRegister(0x1C, 0x04); // red 4
    Open(CQMA7720Sheet::kGainOffset);
    for (int c : {kCoarseGainRed, kCoarseGainGreen, kCoarseGainBlue}) {
        EXPECT_EQ(Pos(IDC_GAIN_COARSE_GAIN_SLIDER[c]), 0) << c;
        EXPECT_EQ(Text(IDC_GAIN_COARSE_GAIN_BOX[c]), "5") << c;
    }
    // No page's apply writes them.
    Sheet().SetActivePage(CQMA7720Sheet::kInputMux);
    Events();
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "");
}

TEST_F(DigitiserGainOffsetTest, TheLockMakesRedAndBlueFollowGreen)
{
    CQMA7720GainOffsetPage& page = Page();
    Open(CQMA7720Sheet::kGainOffset);
    // Off after initialisation: every control enabled, nothing written.
    EXPECT_FALSE(page.IsDlgButtonChecked(IDC_GAIN_LOCK));
    EXPECT_TRUE(page.IsDlgItemEnabled(IDC_GAIN_COARSE_GAIN_SLIDER[0]));
    EXPECT_TRUE(page.IsDlgItemEnabled(IDC_GAIN_FINE_OFFSET_BOX[2]));

    page.ClickItem(IDC_GAIN_LOCK);
    EXPECT_EQ(Events(), ""); // every group's red and blue already sit where green does
    for (int id : {IDC_GAIN_COARSE_GAIN_SLIDER[0], IDC_GAIN_COARSE_GAIN_BOX[2], IDC_GAIN_FINE_OFFSET_SLIDER[2],
                   IDC_GAIN_COARSE_OFFSET_BOX[0]})
        EXPECT_FALSE(page.IsDlgItemEnabled(id)) << id;
    EXPECT_TRUE(page.IsDlgItemEnabled(IDC_GAIN_COARSE_GAIN_SLIDER[1]));

    page.DragSlider(IDC_GAIN_COARSE_GAIN_SLIDER[1], 7);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(Pos(IDC_GAIN_COARSE_GAIN_SLIDER[c]), 7) << c;
        EXPECT_EQ(Text(IDC_GAIN_COARSE_GAIN_BOX[c]), "12") << c;
    }
    EXPECT_EQ(Events(), "S B8a 1Ba CCa P S B8a 1Ca 0Ca P");

    // With the lock on, green moves red and blue to its position even when
    // they stood elsewhere.
    page.ClickItem(IDC_GAIN_LOCK);
    page.DragSlider(IDC_GAIN_FINE_GAIN_SLIDER[0], 10);
    EXPECT_EQ(Events(), "S B8a 0Aa 0Aa P"); // red fine gain on this board
    page.ClickItem(IDC_GAIN_LOCK);
    EXPECT_EQ(Pos(IDC_GAIN_FINE_GAIN_SLIDER[0]), 128);
    EXPECT_EQ(Events(), "S B8a 0Aa 80a P");
}

TEST_F(DigitiserGainOffsetTest, ABoxChangeThePageMakesStartsNoSecondUpdate)
{
    CQMA7720GainOffsetPage& page = Page();
    Open(CQMA7720Sheet::kGainOffset);
    page.ClickItem(IDC_GAIN_LOCK);
    Events();
    // Green's typed 7.9 puts every slider of the group at 7; red's and
    // blue's boxes show 8. Were their rewritten boxes taken as typing, their
    // sliders would go to 8.
    page.TypeText(IDC_GAIN_FINE_GAIN_BOX[1], "7.9");
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Pos(IDC_GAIN_FINE_GAIN_SLIDER[c]), 7) << c;
    EXPECT_EQ(Text(IDC_GAIN_FINE_GAIN_BOX[0]), "   8");
    EXPECT_EQ(Text(IDC_GAIN_FINE_GAIN_BOX[2]), "   8");
    EXPECT_EQ(Events(), ""); // typing applies nothing
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "S B8a 08a 07a P S B8a 09a 07a P S B8a 0Aa 07a P");
}

TEST_F(DigitiserGainOffsetTest, DefaultPutsTheGroupBackAndWrites)
{
    chip->SetRegister(0x1B, 0x99);
    chip->SetRegister(0x1C, 0x0A);
    CQMA7720GainOffsetPage& page = Page();
    Open(CQMA7720Sheet::kGainOffset);
    EXPECT_EQ(Text(IDC_GAIN_COARSE_GAIN_BOX[0]), "10");
    std::vector<std::string> shown;
    auto* box = qobject_cast<QLineEdit*>(page.GetDlgItem(IDC_GAIN_COARSE_GAIN_BOX[0]));
    QObject::connect(box, &QLineEdit::textChanged,
                     [&shown](const QString& text) { shown.push_back(text.toStdString()); });

    page.ClickItem(IDC_GAIN_COARSE_GAIN_DEFAULT);
    EXPECT_EQ(Events(), "S B8a 1Ba 55a P S B8a 1Ca 05a P");
    // "%lf" first, then the value as the page shows every value it reads.
    EXPECT_EQ(shown, (std::vector<std::string>{"5.000000", "5"}));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(Pos(IDC_GAIN_COARSE_GAIN_SLIDER[c]), 0) << c;
        EXPECT_EQ(Text(IDC_GAIN_COARSE_GAIN_BOX[c]), "5") << c;
    }

    // Fine offset's Default is 0, code 512 over two registers.
    chip->SetRegister(0x0C, 0x00);
    page.ClickItem(IDC_READ_ALL);
    Events();
    page.ClickItem(IDC_GAIN_FINE_OFFSET_DEFAULT);
    EXPECT_EQ(Events(), "S B8a 0Ca 80a P");
}

TEST_F(DigitiserGainOffsetTest, RealClicksAndKeys)
{
    CQMA7720GainOffsetPage& page = Page();
    Open(CQMA7720Sheet::kGainOffset);
    QTest::mouseClick(qobject_cast<QCheckBox*>(page.GetDlgItem(IDC_GAIN_LOCK)), Qt::LeftButton);
    EXPECT_FALSE(page.IsDlgItemEnabled(IDC_GAIN_COARSE_GAIN_BOX[0]));
    // The coarse gain box takes the keys typed; the lock copies the value.
    auto* green = qobject_cast<QLineEdit*>(page.GetDlgItem(IDC_GAIN_COARSE_GAIN_BOX[1]));
    green->selectAll();
    QTest::keyClicks(green, "12");
    EXPECT_EQ(Text(IDC_GAIN_COARSE_GAIN_BOX[1]), "12");
    EXPECT_EQ(Text(IDC_GAIN_COARSE_GAIN_BOX[0]), "  12");
    EXPECT_EQ(Pos(IDC_GAIN_COARSE_GAIN_SLIDER[2]), 7);
    EXPECT_EQ(Events(), "");
    QTest::keyClick(green, Qt::Key_Return); // Enter in a page is no apply
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(page.Window()->isVisible());
    EXPECT_FALSE(page.HasEnded());
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "S B8a 1Ba CCa P S B8a 1Ca 0Ca P");
}

TEST_F(DigitiserGainOffsetTest, AutomaticLevelControl)
{
    chip->SetRegister(0x28, 0x1A); // horizontal 3, vertical 2
    CQMA7720GainOffsetPage& page = Page();
    Open(CQMA7720Sheet::kGainOffset);
    EXPECT_EQ(page.GetCurSel(IDC_GAIN_ALC_VERTICAL), 2);
    EXPECT_EQ(page.GetCurSel(IDC_GAIN_ALC_HORIZONTAL), 3);
    EXPECT_EQ(page.GetCount(IDC_GAIN_ALC_VERTICAL), 8);
    EXPECT_EQ(page.GetItemText(IDC_GAIN_ALC_HORIZONTAL, 15), "1/32768");
    EXPECT_EQ(Text(IDC_GAIN_ALC_ENABLE), "DISABLED");

    page.ClickItem(IDC_GAIN_ALC_ENABLE);
    EXPECT_EQ(Text(IDC_GAIN_ALC_ENABLE), "ENABLED");
    EXPECT_EQ(Events(), "S B8a 26a 80a P");
    // The placement is written from its box.
    page.TypeText(IDC_GAIN_ALC_PLACEMENT, "200");
    EXPECT_EQ(page.GetPos(IDC_GAIN_ALC_PLACEMENT_SPIN), 200);
    page.ChooseItem(IDC_GAIN_ALC_VERTICAL, 7);
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "S B8a 28a 1Fa P S B8a 31a C8a P");
    page.StepUpDown(IDC_GAIN_ALC_PLACEMENT_SPIN, 1);
    EXPECT_EQ(Text(IDC_GAIN_ALC_PLACEMENT), "201");
    EXPECT_EQ(Events(), "S B8a 31a C9a P");
}

// Reset values that the pages show as another code (the auto-detect
// choices' value bits, the coarse offsets' code 32, a minus zero) stay as
// the chip holds them: the first apply writes nothing.
TEST_F(DigitiserTest, TheFirstApplyLeavesResetValuesThePagesShowOtherwise)
{
    Build(true);
    Open(CQMA7720Sheet::kInputMux);
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "");
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "");
}
