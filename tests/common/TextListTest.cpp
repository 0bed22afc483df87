// The text-line list, its cursors and file output, and the line table of
// the loaded command file.
#include "common/DialogTemplate.h"
#include "common/LineInfo.h"
#include "common/TextList.h"
#include "res/CommonIds.h"
#include "support/TestContext.h"

#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

class TextListTest : public ::testing::Test {
protected:
    void TearDown() override { test.ExpectScriptDone(); }

    // Reads the list by line number from its first line into a vector, so that a test can compare
    // the whole content at once.
    std::vector<std::string> Lines(TEXTLISTHEAD& list)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < list.GetCount(); ++i) {
            // A new string for each line, so the text of one line cannot show up as that of the
            // next.
            std::string text;
            list.GetLineTextFromFirst(i, text);
            lines.push_back(text);
        }
        return lines;
    }

    // Declared before the list, so the context is built first and outlives it.
    CTestContext test;
    TEXTLISTHEAD list;
};

using Strings = std::vector<std::string>;

TEST_F(TextListTest, NewListHasOneEmptyLine)
{
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(Lines(list), Strings{""});
    EXPECT_EQ(list.GetLineValueA(0), 0);
    EXPECT_EQ(list.GetLineValueB(0), 0);
}

TEST_F(TextListTest, TextToWindowSplitsAtLineFeeds)
{
    // A line feed ends the line and opens a new one, so "x\ny\n" gives three lines, the last one
    // empty. A chunk without a line feed leaves its line open, and the next chunk goes on there:
    // "ab" and "cd\n" make "abcd".
    const struct {
        std::vector<const char*> chunks;
        Strings lines;
    } cases[] = {
        {{"x\ny\n"}, {"x", "y", ""}},
        {{"a\nb"}, {"a", "b"}},
        {{"ab", "cd\n", "e"}, {"abcd", "e"}},
        {{"\n\n"}, {"", "", ""}},
        {{"", "a\r\n"}, {"a\r", ""}},  // only the LF goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.size());
        TEXTLISTHEAD window;
        for (const char* chunk : c.chunks)
            TextToWindow(&window, chunk);
        EXPECT_EQ(Lines(window), c.lines);
        // Value A of a line is its length in characters; a CR that stays in the line counts, so
        // "a\r" has 2.
        EXPECT_EQ(window.GetCount(), static_cast<int>(c.lines.size()));
        for (int i = 0; i < window.GetCount(); ++i)
            EXPECT_EQ(window.GetLineValueAFromFirst(i), static_cast<int>(c.lines[i].size()));
    }
}

TEST_F(TextListTest, AppendAndAddNode)
{
    TextListAppendString(&list, "ab");
    TextListAppendString(&list, "");
    TextListAppendString(&list, "c");
    TextListAddNode(&list);
    TextListAppendString(&list, "d");
    EXPECT_EQ(Lines(list), (Strings{"abc", "d"}));
    EXPECT_EQ(list.GetLineValueA(0), 3);

    // After FreeAll the list has no line at all, not even the empty one of a new list. An append
    // then finds no line, shows a message and drops its text, until Reset puts the empty line
    // back.
    list.FreeAll();
    EXPECT_EQ(list.GetCount(), 0);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    TextListAppendString(&list, "lost");
    EXPECT_EQ(test.ui.TextsSoFar(), Strings{"ERROR: TextListAppendString()->pNode is NULL"});
    list.Reset();
    EXPECT_EQ(Lines(list), Strings{""});
}

TEST_F(TextListTest, CursorsMoveOnlyToLinesThatExist)
{
    // The line numbers are 0 to 2. The get calls return the length or the value, or -1 where there
    // is no such line; line number -1 asks for the line after the cursor.
    TextToWindow(&list, "one\ntwo\nthree");
    std::string text;
    EXPECT_EQ(list.GetLineText(1, text), 3);
    EXPECT_EQ(text, "two");
    EXPECT_EQ(list.GetLineText(-1, text), 5); // the line after the cursor
    EXPECT_EQ(text, "three");
    text = "unchanged";
    EXPECT_EQ(list.GetLineText(-1, text), -1); // none after the last
    EXPECT_EQ(list.GetLineText(5, text), -1);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(list.GetLineText(0, text), 3); // back to an earlier line
    EXPECT_EQ(text, "one");

    // A missing line leaves the valueA cursor where it was.
    EXPECT_EQ(list.GetLineValueA(1), 3);
    EXPECT_EQ(list.GetLineValueA(5), -1);
    EXPECT_EQ(list.GetLineValueA(-1), 5);

    // The four cursors are independent: the text cursor is still at line 0.
    EXPECT_EQ(list.SetLineValueB(2, 0x1234), 1);
    EXPECT_EQ(list.SetLineValueB(3, 1), 0);
    EXPECT_EQ(list.GetLineValueB(-1), 0);
    EXPECT_EQ(list.GetLineValueB(-1), 0x1234);
    EXPECT_EQ(list.GetLineText(-1, text), 3);
    EXPECT_EQ(text, "two");
}

TEST_F(TextListTest, WritesEveryLineWithCrLf)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.txt").toStdString();
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"first\n\nthird\n", "first\r\n\r\nthird\r\n"}, // the blank line stays, the open last line adds nothing
        {"a\nb", "a\r\nb\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TEXTLISTHEAD window;
        TextToWindow(&window, c.text);
        EXPECT_TRUE(window.TextListToFile(path));
        EXPECT_EQ(ReadWholeFile(path), c.written);
    }

    // The name comes from a file chooser; Cancel writes nothing.
    TextToWindow(&list, "asked\n");
    test.ui.AnswerFile(std::nullopt);
    EXPECT_FALSE(list.TextListToFile());
    EXPECT_FALSE(QFile::exists(dir.filePath("asked.TXT")));
    const std::string asked = dir.filePath("asked.TXT").toStdString();
    test.ui.AnswerFile(asked);
    EXPECT_TRUE(list.TextListToFile());
    EXPECT_EQ(ReadWholeFile(asked), "asked\r\n");
    // Two choosers were shown, the cancelled one and the accepted one; index 1 is the second.
    const auto shown = test.ui.ShownSoFar();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, CScriptedUiServices::Kind::FileChooser);
    EXPECT_TRUE(shown[1].fileChoice.save);
    EXPECT_EQ(shown[1].fileChoice.initialName, "*.TXT");
    EXPECT_EQ(shown[1].fileChoice.defaultExtension, "TXT");

    // The folder "missing" does not exist, so opening fails. Two messages follow, one from the
    // file buffer and one from the list, and each needs its answer queued beforehand.
    const std::string bad = dir.filePath("missing/out.txt").toStdString();
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    EXPECT_FALSE(list.TextListToFile(bad));
    const Strings texts = test.ui.TextsSoFar();
    // Guards the end() - 2 below. The texts gather over the whole test, so just the last two are
    // compared.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(Strings(texts.end() - 2, texts.end()),
              (Strings{"CFileBuf::OpenForWrite()->Failed to open file \"" + bad + "\" for writing.",
                       "TEXTLISTHEAD::TextListToFile()->Failed to open file \"" + bad + "\" for writing."}));
}

class LineInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TextToWindow(&lines, "BEGIN_DATASET\nWR_REG,A\n\nEND_DATASET\nBEGIN_DATASET\n");
        m_previous = GetCmdFileLines();
        SetCmdFileLines(&lines);
    }
    // The pointer set in SetUp leads to a member of this fixture, so it must be put back before
    // the fixture goes away.
    void TearDown() override { SetCmdFileLines(m_previous); }

    TEXTLISTHEAD lines;
    CLineInfo info;

private:
    TEXTLISTHEAD* m_previous = nullptr;
};

TEST_F(LineInfoTest, RecordsAndTheirLines)
{
    EXPECT_EQ(info.GetSelection(), -1);
    // The arguments are the record, its first line in the list, its number of lines and its name.
    // A name is cut after 128 characters.
    info.SetRecord(0, 0, 4, "first");
    info.SetRecord(1, 4, 1, std::string(200, 'n'));
    EXPECT_EQ(info.GetFirstLine(1), 4u);
    EXPECT_EQ(info.GetLineCount(0), 4u);
    EXPECT_EQ(info.GetName(0), "first");
    EXPECT_EQ(info.GetName(1), std::string(128, 'n'));

    const struct {
        int record, line;
        int length;
        const char* text;
    } cases[] = {
        {0, 1, 8, "WR_REG,A"},
        {0, 3, 11, "END_DATASET"},
        {1, 0, 13, "BEGIN_DATASET"},
        {0, 2, 0, ""},   // an empty line
        {1, 5, 0, ""},   // past the list
        {300, 0, 0, ""}, // no such record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.record) + "/" + std::to_string(c.line));
        std::string text = "stale";
        EXPECT_EQ(info.GetRecordText(text, c.record, c.line), c.length);
        EXPECT_EQ(text, c.text);
    }

    const CLineRec* rec = info.GetRecord(0);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetLineNumber(3), 3u);
    EXPECT_EQ(rec->GetLineText(1), "WR_REG,A");
    EXPECT_EQ(rec->GetLineText(9), "");

    // Record 249 was not set before; it reads as empty like the two that were.
    info.ClearRecords();
    for (int i : {0, 1, 249}) {
        EXPECT_EQ(info.GetFirstLine(i), 0u);
        EXPECT_EQ(info.GetLineCount(i), 0u);
        EXPECT_EQ(info.GetName(i), "");
    }
}

} // namespace
