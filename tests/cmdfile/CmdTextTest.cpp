// The lexical functions of command-file lines.
#include "cmdfile/CmdText.h"

#include <gtest/gtest.h>

namespace {

// The loader's cleaning of one physical line.
std::string Clean(std::string line)
{
    // The comment goes first, while the quotes are still as typed. An unclosed quote does not
    // protect "//" here, but the two later steps do treat the rest as quoted: "a // b without its
    // closing quote becomes "a with the blank and the small letter kept.
    StripComment(line);
    StripChars(line, " \t\n\r\x1A");
    ToUpperOutsideQuotes(line);
    return line;
}

TEST(CmdText, LinesAreCleanedOutsideQuotes)
{
    const struct {
        const char* raw;
        const char* clean;
    } cases[] = {
        {" wr_reg , vid_dec ,1, 0x7F , 0x00   // comment", "WR_REG,VID_DEC,1,0X7F,0X00"},
        {"dataset_name, \"My set, v2\"", "DATASET_NAME,\"My set, v2\""},
        {"dataset_name,\"a // b\"", "DATASET_NAME,\"a // b\""}, // quotes that close protect "//"
        {"dataset_name,\"a // b\" // c \"d\"", "DATASET_NAME,\"a // b\""},
        {"dataset_name,\"a // b", "DATASET_NAME,\"a "}, // a quote that never closes protects nothing
        {"wr_reg,vid_dec,1,0x10,0x05 // set \"x\"", "WR_REG,VID_DEC,1,0X10,0X05"},
        {"// only a comment", ""},
        {"\twait,\t10\r\n\x1A", "WAIT,10"},
        {"include,\"Sub Dir\\x.cmd\"", "INCLUDE,\"Sub Dir\\x.cmd\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(Clean(c.raw), c.clean);
    }
}

// The return value is the length of what remains, not the number of characters removed: "abc"
// without a comment gives 3. RemoveChar does the same, giving 1 for a quoted x although two quotes
// went.
TEST(CmdText, StripCommentReturnsWhatIsLeft)
{
    std::string text = "ab//cd//e";
    EXPECT_EQ(StripComment(text), 2);
    EXPECT_EQ(text, "ab");
    text = "\"//\"//e";
    EXPECT_EQ(StripComment(text), 4);
    EXPECT_EQ(text, "\"//\"");
    text = "abc";
    EXPECT_EQ(StripComment(text), 3);
    std::string quoted = "\"x\"";
    EXPECT_EQ(RemoveChar(quoted, '"'), 1);
    EXPECT_EQ(quoted, "x");
}

// Commas inside quotes do not split a field, and the quotes stay part of it, hence length 5 for
// "A,B". An empty field returns 0 and clears the output; an index out of range returns -1 and
// leaves the output alone.
TEST(CmdText, FieldsWithAndWithoutQuotes)
{
    const std::string line = "DATASET_NAME,\"A,B\",,X";
    const struct {
        int n;
        int length;
        const char* field;
    } cases[] = {{0, 12, "DATASET_NAME"}, {1, 5, "\"A,B\""}, {2, 0, ""}, {3, 1, "X"}, {4, -1, "kept"}, {-1, -1, "kept"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        std::string out = "kept";
        EXPECT_EQ(GetField(line, c.n, out), c.length);
        EXPECT_EQ(out, c.field);
    }
    EXPECT_EQ(CountFields(line), 4);
    EXPECT_EQ(CountFields(""), 0);
    EXPECT_EQ(CountFields("A"), 1);

    std::string out = "kept";
    // Here the comma inside the quotes does split, so field 1 is a quote and an A. A null text
    // gives 0 and an empty output, unlike the -1 of GetField.
    EXPECT_EQ(GetFieldFromText("DATASET_NAME,\"A,B\"", 1, out), 2); // no quote handling
    EXPECT_EQ(out, "\"A");
    EXPECT_EQ(GetFieldFromText(nullptr, 3, out), 0);
    EXPECT_EQ(out, "");
}

// A field counts as empty only if a separator follows it: in "A,," field 1 is there with length 0,
// while nothing stands after the last comma of "WR_REG,VID_DEC,", so field 2 is missing.
TEST(CmdText, AFieldAfterTheLastSeparatorIsMissing)
{
    std::string out = "kept";
    EXPECT_EQ(GetField("WR_REG,VID_DEC,", 2, out), -1);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(GetField("", 0, out), -1);
    EXPECT_EQ(GetField("A,,", 1, out), 0);
    EXPECT_EQ(out, "");
}

// The limit is the number of leading characters searched, and 0 means the whole text. The
// backslash stands at index 3, so a limit of 3 stops just before it and 4 reaches it.
TEST(CmdText, ContainsAnyOfHonoursItsLimit)
{
    EXPECT_TRUE(ContainsAnyOf("dir\\file", "\\", 0));
    EXPECT_FALSE(ContainsAnyOf("dir\\file", "\\", 3));
    EXPECT_TRUE(ContainsAnyOf("dir\\file", "\\", 4));
    EXPECT_FALSE(ContainsAnyOf("", "\\", 0));
}

} // namespace
