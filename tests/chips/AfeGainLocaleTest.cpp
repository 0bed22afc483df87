// The AFE Gain page of a QMD6634 under a German desktop's locale, with the
// program's start run as the program runs it: gains show with a decimal
// point, a typed "1.5" is one and a half on the slider and on the chip, and
// the apply takes it without a message.
#include "chips/QMD6634SheetFixture.h"
#include "decoder/VidDecAfeGainPage.h"
#include "platform/NumberLocale.h"
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class AfeGainLocaleTest : public QMD6634SheetTest {};

TEST_F(AfeGainLocaleTest, TypedGainsReadAndShowWithADecimalPoint)
{
    const CDecimalCommaLocale german;
    ASSERT_TRUE(german.IsSet());
    UseCNumberConventions();

    decoder->Poke(0x01, 0x00); // chroma and luma gains manual
    Open(9);
    sheet->SetActivePage(12);
    Events();
    auto& afe = *dynamic_cast<CVidDecAfeGainPage*>(sheet->GetPageByIndex(12));
    EXPECT_EQ(afe.GetDlgItemText(1790), "1.125"); // fine CH 1 at its default code 2304
    EXPECT_EQ(afe.GetDlgItemText(1998), "0.7");

    afe.TypeText(1790, "1.5");
    EXPECT_EQ(afe.GetPos(1787), 2048);
    Apply();
    EXPECT_EQ(Events(), Join({W(0x4A, 0x00), W(0x4B, 0x0C)})); // code 3072
    EXPECT_EQ(afe.GetDlgItemText(1790), "1.5");

    // A slider moved shows its gain with a point.
    afe.DragSlider(1994, 5);
    EXPECT_EQ(afe.GetDlgItemText(1998), "1");
    afe.DragSlider(1994, 6);
    EXPECT_EQ(afe.GetDlgItemText(1998), "1.1");
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{});
}

// The four sliders of each group hold boxes that the group's frame names:
// a refusal tells which one by the channel beside it, and no two boxes of
// the page share a name.
TEST_F(AfeGainLocaleTest, ARefusedGainNamesItsGroupAndChannel)
{
    decoder->Poke(0x01, 0x00); // chroma and luma gains manual
    Open(9);
    sheet->SetActivePage(12);
    Events();
    auto& afe = *dynamic_cast<CVidDecAfeGainPage*>(sheet->GetPageByIndex(12));
    const int boxes[] = {1998, 1999, 2000, 2001, 1790, 1791, 1792, 1742};
    std::set<std::string> names;
    for (const int box : boxes)
        EXPECT_TRUE(names.insert(afe.BoxName(box)).second) << afe.BoxName(box);
    const std::string channel = afe.GetDlgItemText(2013);
    EXPECT_EQ(afe.BoxName(1999), "AFE Coarse (Analog) Gain, " + (channel.empty() ? "CH 2" : channel));

    afe.TypeText(1999, "9");
    test.ui.AnswerMessage();
    Apply();
    ASSERT_FALSE(test.ui.TextsSoFar().empty());
    EXPECT_EQ(test.ui.TextsSoFar().back().rfind(afe.BoxName(1999) + ":", 0), 0u) << test.ui.TextsSoFar().back();
    EXPECT_EQ(Events(), "");
}

} // namespace
