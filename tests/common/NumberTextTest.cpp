// Numbers format and parse with a decimal point under a locale whose
// decimal separator is a comma, whoever set that locale: the helpers do not
// rely on the program's start having put the numbers back to "C".
#include "common/NumberText.h"
#include "support/DecimalCommaLocale.h"
#include "vbi/VbiRateText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NumberTextTest, FormatsWithADecimalPointUnderADecimalCommaLocale)
{
    const CDecimalCommaLocale german;
    ASSERT_TRUE(german.IsSet());
    EXPECT_EQ(FormatNumber("%5.3lf", 1.125), "1.125");
    EXPECT_EQ(FormatNumber("%lf / %4.2lf dB", 0.5, -6.0), "0.500000 / -6.00 dB");
    EXPECT_EQ(FormatNumber("%6.2lf%%", 12.5), " 12.50%");
    EXPECT_EQ(FormatRate(0.0025), "2.500e-003"); // the capture log's rate
    EXPECT_EQ(FormatNumber("%s=%d", "count", 1234567), "count=1234567");
    const std::string wide(300, 'x');
    EXPECT_EQ(FormatNumber("%s%.1f", wide.c_str(), 0.5), wide + "0.5");
}

TEST(NumberTextTest, ParsesWithADecimalPointUnderADecimalCommaLocale)
{
    const CDecimalCommaLocale german;
    ASSERT_TRUE(german.IsSet());
    const struct {
        const char* text;
        double value;
        std::size_t used;
    } cases[] = {
        {"1.5", 1.5, 3}, {" 0.700", 0.7, 6}, {"-18.25 dB", -18.25, 6}, {"1,5", 1.0, 1}, {"abc", 0.0, 0}, {"", 0.0, 0},
    };
    for (const auto& c : cases) {
        char* end = nullptr;
        EXPECT_DOUBLE_EQ(ParseNumber(c.text, &end), c.value) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.used) << c.text;
    }
    EXPECT_DOUBLE_EQ(ParseNumber(std::string("2.25")), 2.25);
}

// The checked parse of a number box takes the whole text or nothing: a
// decimal comma, a unit or letters after the number, an empty text and a
// number no double holds are no number, and leave the value as it was.
TEST(NumberTextTest, TheCheckedParseTakesTheWholeTextOrNothing)
{
    const CDecimalCommaLocale german;
    ASSERT_TRUE(german.IsSet());
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},  {" -0.25\t", true, -0.25}, {"2e3", true, 2000.0}, {"1,5", false, 0},
        {"abc", false, 0},   {"", false, 0},          {"  ", false, 0},      {"1.5 dB", false, 0},
        {"1e999", false, 0}, {"0x", false, 0},
    };
    for (const auto& c : cases) {
        double value = 42.0;
        EXPECT_EQ(ParseWholeNumber(c.text, &value), c.number) << c.text;
        EXPECT_DOUBLE_EQ(value, c.number ? c.value : 42.0) << c.text;
    }
}

} // namespace
