// The shared helpers: conversions, version texts, hex dumps per file, path
// splitting and hex checks of edit-box input.
#include "common/DialogTemplate.h"
#include "common/FileBuf.h"
#include "common/Util.h"
#include "res/CommonIds.h"
#include "support/TestContext.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Strings = std::vector<std::string>;

// Fixture for the tests that make the helpers show messages. The answers are queued in the context
// before the call that needs them, and TearDown ends every such test with the check on that
// script. Tests of pure conversions use plain TEST and need no context.
class UtilTest : public ::testing::Test {
protected:
    void TearDown() override { test.ExpectScriptDone(); }
    CTestContext test;
};

TEST(UtilPointer, FillPatternsAndNullAreInvalid)
{
    int local = 0;
    EXPECT_TRUE(CUtil::IsValidPointer(&local));
    // The 32-bit patterns and the 64-bit one need separate rows: on a 64-bit build 0xCDCDCDCD is
    // an address with an empty upper half. On a 32-bit build the last cast simply cuts down to the
    // first pattern.
    for (const std::uintptr_t bad : {std::uintptr_t{0}, std::uintptr_t{0xCDCDCDCD}, std::uintptr_t{0xFDFDFDFD},
                                     static_cast<std::uintptr_t>(0xCDCDCDCDCDCDCDCDull)}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CUtil::IsValidPointer(reinterpret_cast<const void*>(bad)));
    }
}

// Parsing stops at the first character that is no digit of the radix, so "7fg" gives 0x7F and "zz"
// gives 0. The result is a signed int, which is why eight F digits come back as -1. Overflow
// differs by radix: nine significant hex digits give 0, while a decimal text that is too large
// stops at INT_MAX.
TEST(UtilNumbers, StringToNumber)
{
    const struct {
        const char* text;
        int radix;
        int value;
    } cases[] = {
        {"1F", 16, 0x1F},
        {"0x1f", 16, 0x1F},
        {"  ff", 16, 0xFF},
        {"7fg", 16, 0x7F},
        {"FFFFFFFF", 16, -1},
        {"00000000000000ff", 16, 0xFF},  // leading zeros do not count
        {"123456789", 16, 0},            // nine digits do not fit
        {"", 16, 0},
        {"zz", 16, 0},
        {"-10", 16, -16},
        {"12ab", 10, 12},
        {"-42", 10, -42},
        {"99999999999", 10, INT_MAX},
        {"077", 8, 77},  // every other radix is decimal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CUtil::StringToNumber(c.text, c.radix), c.value);
    }
}

TEST(UtilNumbers, SmallConversions)
{
    EXPECT_EQ(CUtil::DigitsToNumber("42abc"), 42);
    EXPECT_EQ(CUtil::DigitsToNumber("x"), 0);
    // The result keeps only eight bits: 300 - 256 = 44.
    EXPECT_EQ(CUtil::DigitsToNumber("300"), 44); // a byte
    // The lowest byte comes first: 0x78 fills bits 7-0 and 0x12 fills bits 31-24.
    EXPECT_EQ(CUtil::BytesToDword(0x78, 0x56, 0x34, 0x12), 0x12345678u);
    // The first byte is the length. The 'd' lies past the count of 3 and must not reach the
    // result.
    const BYTE pascal[] = {3, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(CUtil::PascalToString(pascal), "abc");
    const BYTE empty[] = {0, 'a'};
    EXPECT_EQ(CUtil::PascalToString(empty), "");

    // RemoveChar edits the text in place, so this has to be a writable array. It returns the
    // length that is left: seven characters less four commas make 3.
    char text[] = "a,b,,c,";
    EXPECT_EQ(CUtil::RemoveChar(text, ','), 3);
    EXPECT_STREQ(text, "abc");

    // An empty text holds no offending character. The "0x" prefix that StringToNumber accepts is
    // refused here, because 'x' is not a hex digit.
    for (const auto& [hex, non] : std::vector<std::pair<const char*, bool>>{
             {"", false}, {"09afAF", false}, {"12g", true}, {"1 2", true}, {"0x1", true}}) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(CUtil::HasNonHexChar(hex), non);
    }
}

TEST(UtilNumbers, RoundHalfUp)
{
    // Halves move away from zero on both sides, so -2.5 becomes -3 and not -2. The last pair lies
    // beyond the range of a 32-bit int, so the rounding must not pass through one.
    const std::pair<double, double> cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.5, 1}, {0.0, 0}, {-0.4, 0}, {7.0, 7},
        {3000000000.5, 3000000001.0},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(CUtil::RoundHalfUp(in), out);
    }
}

TEST(UtilVersion, TextRoundTripAndOrder)
{
    // A version is three bytes: major, minor and letter, with a blank for a missing letter. The
    // text form pads the minor to two digits and shows the blank too, hence "5.00 " with its
    // trailing space. Major and minor each keep two digits, so "123.456b" becomes 23, 56 and 'b'.
    const struct {
        const char* text;
        BYTE major, minor, letter;
        const char* shown;
    } cases[] = {
        {"1.05a", 1, 5, 'a', "1.05a"},
        {"5.00", 5, 0, ' ', "5.00 "},
        {"5.00g", 5, 0, 'g', "5.00g"},
        {"123.456b", 23, 56, 'b', "23.56b"},  // the last two digits count
        {"5", 5, 0, ' ', "5.00 "},            // no separator: stops at the end
        {"5.", 5, 0, ' ', "5.00 "},
        {"5.x", 5, 0, 'x', "5.00x"},
        {".7", 0, 7, ' ', "0.07 "},
        {"", 0, 0, ' ', "0.00 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Exactly as long as the text, so that reading past it is caught.
        const std::string source(c.text);
        std::vector<char> exact(source.begin(), source.end());
        exact.push_back('\0');
        // No row expects a 9, so a byte that TextToVersion left unwritten would show up.
        BYTE version[3] = {9, 9, 9};
        CUtil::TextToVersion(exact.data(), version);
        EXPECT_EQ(version[0], c.major);
        EXPECT_EQ(version[1], c.minor);
        EXPECT_EQ(version[2], c.letter);
        // The text is built from the bytes just parsed, so each row covers both directions.
        EXPECT_EQ(CUtil::VersionToText(version), c.shown);
    }

    // Major decides first, then minor, then the letter: 6.00a ranks above 5.99z although both of
    // its later parts are smaller. The result is exactly 1, 0 or -1.
    const struct {
        BYTE a[3], b[3];
        int result;
    } orders[] = {
        {{5, 0, 'g'}, {5, 0, 'f'}, 1},
        {{5, 0, 'f'}, {5, 0, 'g'}, -1},
        {{5, 0, 'g'}, {5, 0, 'g'}, 0},
        {{6, 0, 'a'}, {5, 99, 'z'}, 1},
        {{5, 1, 'a'}, {5, 0, 'z'}, 1},
        {{4, 99, 'z'}, {5, 0, ' '}, -1},
    };
    for (const auto& o : orders)
        EXPECT_EQ(CUtil::CompareVersions(o.a[0], o.a[1], o.a[2], o.b[0], o.b[1], o.b[2]), o.result);
}

TEST(UtilText, CaseHelpers)
{
    char lower[16];
    CUtil::ToLower(lower, sizeof lower, "MiXeD 1");
    EXPECT_STREQ(lower, "mixed 1");
    char cut[8] = "#######";
    // A size of 4 leaves room for three letters and the terminator. The bytes from index 4 on must
    // stay as they were.
    CUtil::ToUpper(cut, 4, "abcdef");
    // Comparing all eight bytes by length looks past the first terminator, where a C string
    // comparison would stop.
    EXPECT_EQ(std::string(cut, 8), std::string("ABC\0###\0", 8));
    EXPECT_EQ(CUtil::ToUpper("wr_reg"), "WR_REG");

    // 0 means equal and 1 different. The line ends at "//", but a blank before it still belongs to
    // the line, so "WAIT // pause" does not match. A line that is only a comment equals the empty
    // word.
    const struct {
        const char* line;
        const char* word;
        int result;
    } cases[] = {
        {"wait", "WAIT", 0}, {"Wait// pause", "WAIT", 0}, {"WAIT // pause", "WAIT", 1},
        {"WAITX", "WAIT", 1}, {"WAI", "WAIT", 1},         {"//", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CUtil::CompareNoCase(c.line, c.word), c.result);
    }
}

TEST(UtilPaths, SplittingAndJoining)
{
    // ReplaceExtension and GetPathDirectory turn a relative path into an absolute one, so their
    // expected texts start from the current directory. ExtractDirectory keeps the path relative.
    const std::string cwd = std::filesystem::current_path().string();
    const struct {
        const char* what;
        // The calls run while the table is being built. The loop below only compares, and the
        // label tells which call went wrong.
        std::string got, expected;
    } cases[] = {
        {"replace", CUtil::ReplaceExtension("/a/b/file.cmd", "TXT"), "/a/b/file.TXT"},
        {"replace dotted", CUtil::ReplaceExtension("/a/b/file", ".txt"), "/a/b/file.txt"},
        {"replace backslashes", CUtil::ReplaceExtension("\\a\\b.c\\file.x.y", "z"), "/a/b.c/file.x.z"},
        {"replace relative", CUtil::ReplaceExtension("sub/f.cmd", "TXT"), cwd + "/sub/f.TXT"},
        {"remove extension", CUtil::ReplaceExtension("/a/../b/f.c", ""), "/b/f"},
        {"extension", CUtil::GetExtension("/a/b/file.cmd"), "cmd"},
        {"last extension", CUtil::GetExtension("a.tar.gz"), "gz"},
        {"no extension", CUtil::GetExtension("/a.b/file"), ""},
        {"hidden file", CUtil::GetExtension("/a/.profile"), ""},
        {"extension after backslash", CUtil::GetExtension("x\\y.TXT"), "TXT"},
        {"file name", CUtil::GetFileName("/a/b/file.cmd"), "file.cmd"},
        {"file name after backslash", CUtil::GetFileName("dir\\x.bin"), "x.bin"},
        {"bare name", CUtil::GetFileName("name"), "name"},
        {"folder only", CUtil::GetFileName("/a/b/"), ""},
        {"path directory", CUtil::GetPathDirectory("/a/b/file.cmd"), "/a/b/"},
        {"path directory of a name", CUtil::GetPathDirectory("file.cmd"), cwd + "/"},
        {"path directory relative", CUtil::GetPathDirectory("sub\\f"), cwd + "/sub/"},
        {"root", CUtil::GetPathDirectory("/f"), "/"},
        {"extract", CUtil::ExtractDirectory("/a/b/file.cmd"), "/a/b/"},
        {"extract bare", CUtil::ExtractDirectory("file.cmd"), ""},
        {"extract relative", CUtil::ExtractDirectory("sub\\f"), "sub/"},
        {"move", CUtil::MoveToDirectory("inc.cmd", "/x/y/main.cmd"), "/x/y/inc.cmd"},
        {"move drops the folder", CUtil::MoveToDirectory("sub\\inc.cmd", "/x/y/main.cmd"), "/x/y/inc.cmd"},
        {"move beside a bare name", CUtil::MoveToDirectory("inc.cmd", "main.cmd"), "inc.cmd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST_F(UtilTest, ValidateHexInput)
{
    // Leading zeros do not count towards the range, so sixteen digits can still be a valid DWORD.
    // An empty entry is accepted as 0 and the text is rewritten to "00". For a refused row, value
    // and textAfter are not looked at.
    const struct {
        bool byte;
        std::string text;
        const char* refusal; // null: accepted
        DWORD value;
        std::string textAfter;
    } cases[] = {
        {false, "1f", nullptr, 0x1F, "1f"},
        {false, "", nullptr, 0, "00"},
        {false, "FFFFFFFF", nullptr, 0xFFFFFFFF, "FFFFFFFF"},
        {false, "0000000012345678", nullptr, 0x12345678, "0000000012345678"},
        {false, "123456789", "Out of range value entered", 0, ""},
        {false, "1G", "Invalid value entered", 0, ""},
        {false, "0x10", "Invalid value entered", 0, ""},
        {true, "FF", nullptr, 0xFF, "FF"},
        {true, "", nullptr, 0, "00"},
        {true, "00000000000ff", nullptr, 0xFF, "00000000000ff"},
        {true, "100", "Out of range value entered", 0, ""},
        {true, "1G", "Invalid value entered", 0, ""},
        {true, "FFFFFFFFF", "Out of range value entered", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit edit(QString::fromStdString(c.text));
        std::string text = c.text;
        // A marker that no accepted row yields: after a refusal it must still be there.
        DWORD value = 0xDEAD;
        if (c.refusal)
            test.ui.AnswerMessage();
        // The shown texts pile up over the whole loop, so each row is judged by the difference.
        const std::size_t shownBefore = test.ui.TextsSoFar().size();
        const bool ok = c.byte ? CUtil::ValidateHexByte(text, &edit, value) : CUtil::ValidateHexDword(text, &edit, value);
        EXPECT_EQ(ok, c.refusal == nullptr);
        if (c.refusal) {
            // Has to stop the test on failure, since back() needs at least one text.
            ASSERT_EQ(test.ui.TextsSoFar().size(), shownBefore + 1);
            EXPECT_EQ(test.ui.TextsSoFar().back(), c.refusal);
            EXPECT_EQ(value, 0xDEADu);
            // A refusal selects the whole entry, so that the next key typed replaces it.
            EXPECT_EQ(edit.selectedText().toStdString(), c.text);
        } else {
            EXPECT_EQ(test.ui.TextsSoFar().size(), shownBefore);
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(text, c.textAfter);
        }
    }
    // The refusal still shows its message when there is no edit box, so an answer is needed here
    // too.
    test.ui.AnswerMessage();
    std::string text = "zz";
    DWORD value = 0;
    EXPECT_FALSE(CUtil::ValidateHexDword(text, nullptr, value)); // no edit box to select in
}

// Adds a temporary folder that is deleted with the fixture, and files opened in it for OutputHex
// to write to.
class HexDumpTest : public UtilTest {
protected:
    std::string PathOf(const char* name) const { return dir.filePath(name).toStdString(); }
    std::unique_ptr<CFileBuf> Open(const char* name)
    {
        auto file = std::make_unique<CFileBuf>(64);
        // The method returns a value, so the fatal ASSERT form cannot be used here.
        EXPECT_TRUE(file->Open(PathOf(name), CFileBuf::modeCreate | CFileBuf::modeWrite));
        return file;
    }
    std::string Contents(const char* name) const { return ReadWholeFile(PathOf(name)); }

    QTemporaryDir dir;
    const BYTE bytes[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xAB, 0xFF};
};

TEST_F(HexDumpTest, LinesOfEntries)
{
    // Each byte becomes two upper-case digits and two blanks, and each line ends in CR LF. A full
    // line is written at once, a partial one waits for a flush. In "two calls" the first three
    // bytes wait, the fourth completes the line, and the flush writes 05 and 06.
    const struct {
        const char* name;
        std::vector<std::pair<DWORD, bool>> calls; // counts taken from `bytes` in turn, and flush
        WORD perLine;
        std::string expected;
    } cases[] = {
        {"five", {{5, true}}, 4, "01  02  03  04  \r\n05  \r\n"},
        {"two calls", {{3, false}, {3, true}}, 4, "01  02  03  04  \r\n05  06  \r\n"},
        {"flush alone", {{2, false}, {0, true}}, 4, "01  02  \r\n"},
        {"pending never flushed", {{3, false}}, 4, ""},
        {"exact lines", {{8, false}}, 2, "01  02  \r\n03  04  \r\n05  06  \r\nAB  FF  \r\n"},
        {"one per line", {{2, true}}, 1, "01  \r\n02  \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = Open(c.name);
        DWORD used = 0;
        for (const auto& [count, flush] : c.calls) {
            CUtil::OutputHex(file.get(), bytes + used, count, c.perLine, flush);
            // The next call goes on where the last one stopped in the shared bytes.
            used += count;
        }
        // The file is closed before it is read back. Closing does not write a waiting partial
        // line, as "pending never flushed" shows.
        file->Close();
        EXPECT_EQ(Contents(c.name), c.expected);
    }
}

TEST_F(HexDumpTest, EachFileKeepsItsOwnPendingLine)
{
    auto a = Open("a.txt");
    auto b = Open("b.txt");
    CUtil::OutputHex(a.get(), bytes, 3, 4, false);
    // This flush falls while file a has three bytes waiting. They must neither land in b nor be
    // written early; the fourth byte then completes the line in a without a flush.
    CUtil::OutputHex(b.get(), bytes + 6, 2, 4, true);
    CUtil::OutputHex(a.get(), bytes + 3, 1, 4, false);
    a->Close();
    b->Close();
    EXPECT_EQ(Contents("a.txt"), "01  02  03  04  \r\n");
    EXPECT_EQ(Contents("b.txt"), "AB  FF  \r\n");

    auto c = Open("c.txt");
    CUtil::OutputHex(c.get(), bytes, 2, 4, false);
    // Drops the waiting 01 and 02, so that only the 03 sent afterwards is written.
    CUtil::ResetHexColumn(c.get());
    CUtil::OutputHex(c.get(), bytes + 2, 1, 4, true);
    c->Close();
    EXPECT_EQ(Contents("c.txt"), "03  \r\n");
}

TEST_F(HexDumpTest, RefusedCalls)
{
    auto file = Open("refused.txt");
    // Four calls follow but only three are refused. The one with 3 bytes and 4 per line is
    // accepted and sets up the last refusal.
    for (int i = 0; i < 3; ++i)
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    CUtil::OutputHex(nullptr, bytes, 1, 4, true);
    CUtil::OutputHex(file.get(), bytes, 1, 128, true);
    CUtil::OutputHex(file.get(), bytes, 3, 4, false);
    CUtil::OutputHex(file.get(), bytes, 1, 2, true); // 3 pending, 2 per line
    file->Close();
    EXPECT_EQ(test.ui.TextsSoFar(), (Strings{"CUtil::OutputHex()->Error: Passed in a NULL file pointer.",
                                             "CUtil::OutputHex()->Error: wBytesPerLine > 128 is not supported",
                                             "CUtil::OutputHex()->Error: wCurrCount >= wBytesPerLine"}));
    // The three accepted bytes were still waiting when the file was closed, so nothing at all was
    // written.
    EXPECT_TRUE(Contents("refused.txt").empty());
}

} // namespace
