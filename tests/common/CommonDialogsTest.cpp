// The common dialogs, worked by control id the way a user works them.
#include "common/FileExistsDlg.h"
#include "common/I2CErrorDlg.h"
#include "common/MessageDlg.h"
#include "common/PromptDlg.h"
#include "common/SiliconRevDlg.h"
#include "i2c/I2CBus.h"
#include "res/CommonIds.h"
#include "support/TestContext.h"
#include "support/UnknownIdWatch.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Works the prompt, error report, message, silicon revision and file-exists dialogs by control id
// and checks their texts, their buttons and the result each answer leaves. A test drives a dialog
// in one of two ways: it calls Create and clicks in the open dialog directly, or it queues an
// answer with test.ui.AnswerModal and then makes the blocking call, during which the queued
// callback does the clicking. The answer has to be queued before the blocking call. After each
// test the fixture checks that the script is done and that no id missing from a template was asked
// for.
class DialogTest : public ::testing::Test {
protected:
    // GoogleTest runs this even when a failed ASSERT left the test body early, so such a test may
    // also report here the answers it did not get to use.
    void TearDown() override
    {
        test.ExpectScriptDone();
        EXPECT_TRUE(unknownIds.Seen().empty()) << "the code asked for ids its template lacks: "
                                               << testing::PrintToString(unknownIds.Seen());
    }
    CTestContext test;
    // Declared after the context, so it is made after it and destroyed before it; TearDown reads
    // it while both are alive.
    CUnknownIdWatch unknownIds;
};

} // namespace

// The mask is a sum of bits: 1 turns on Continue, 2 Abort and 4 Exit Program. So 5 = 1 + 4 leaves
// only Abort disabled, and 0 disables all three.
TEST_F(DialogTest, PromptButtonsFollowTheMask)
{
    const struct {
        int mask;
        bool continueOn, abortOn, exitOn;
    } cases[] = {{5, true, false, true}, {2, false, true, false}, {7, true, true, true}, {0, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        CPromptDlg prompt(c.mask);
        prompt.SetMessage("Line 12: unknown key word.");
        prompt.Create();
        EXPECT_EQ(prompt.GetWindowText(), "Lumbra");
        EXPECT_EQ(prompt.GetDlgItemText(IDC_PROMPT_TEXT), "Line 12: unknown key word.");
        EXPECT_EQ(prompt.IsDlgItemEnabled(IDC_PROMPT_CONTINUE), c.continueOn);
        EXPECT_EQ(prompt.IsDlgItemEnabled(IDCANCEL), c.abortOn);
        EXPECT_EQ(prompt.IsDlgItemEnabled(IDC_EXIT_PROGRAM), c.exitOn);
        // A cleared bit only disables a button: the captions are the same for each mask.
        EXPECT_EQ(prompt.GetDlgItemText(IDCANCEL), "&Abort");
        EXPECT_EQ(prompt.GetDlgItemText(IDC_PROMPT_CONTINUE), "&Continue");
        EXPECT_EQ(prompt.GetDlgItemText(IDC_EXIT_PROGRAM), "E&xit Program");
    }
}

// The prompt's answer can be read in two ways, as the value DoModal returns and later from
// GetResult, and both must agree. Mask 7 enables the three buttons, because a click on a disabled
// one does nothing.
TEST_F(DialogTest, PromptResults)
{
    const struct {
        const char* name;
        std::function<void(CDialog&)> act;
        int result;
    } cases[] = {
        {"Continue", [](CDialog& d) { d.ClickItem(IDC_PROMPT_CONTINUE); }, CPromptDlg::kContinue},
        {"Abort", [](CDialog& d) { d.ClickItem(IDCANCEL); }, CPromptDlg::kAbort},
        {"Exit Program", [](CDialog& d) { d.ClickItem(IDC_EXIT_PROGRAM); }, CPromptDlg::kExitProgram},
        {"Escape", [](CDialog& d) { d.PressEscape(); }, CPromptDlg::kAbort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPromptDlg prompt(7);
        // The result given here is 0, so the value expected from DoModal has to come from the
        // click or key in the callback.
        test.ui.AnswerModal(IDD_PROMPT, 0, c.act);
        EXPECT_EQ(prompt.DoModal(), c.result);
        EXPECT_EQ(prompt.GetResult(), c.result);
    }
}

// Mask 5 = 1 + 4 has no Abort bit. The button then refuses clicks, yet Escape still ends the
// prompt as Abort, so a user can leave it by key whatever the mask allows.
TEST_F(DialogTest, PromptEscapeAbortsEvenWithAbortDisabled)
{
    CPromptDlg prompt(5);
    prompt.Create();
    prompt.ClickItem(IDCANCEL); // disabled: a click does nothing
    EXPECT_FALSE(prompt.HasEnded());
    // A real key event goes to the Qt window here, so the window's own key handling is tested and
    // not just the PressEscape helper.
    QTest::keyClick(prompt.Window(), Qt::Key_Escape);
    EXPECT_TRUE(prompt.HasEnded());
    EXPECT_EQ(prompt.GetResult(), CPromptDlg::kAbort);
}

// Return, wherever the focus stands, presses Continue; a prompt without
// Continue (the command-file loader's) takes it as Abort; Exit Program is
// never pressed by it, and with neither on Return gives no answer.
TEST_F(DialogTest, ReturnPressesContinueOrElseAbort)
{
    // Mask 6 = 2 + 4 has Abort but no Continue, so Return aborts; mask 4 has Exit Program alone,
    // so Return does nothing. Using 0 for a prompt still open works only while kContinue and
    // kAbort are not 0, since HasEnded is compared with result != 0.
    const struct {
        int mask;
        int result; // 0: the prompt stays open
    } cases[] = {{7, CPromptDlg::kContinue}, {5, CPromptDlg::kContinue}, {6, CPromptDlg::kAbort}, {4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        CPromptDlg prompt(c.mask);
        prompt.Create();
        prompt.Window()->show();
        // The key goes to the control that has the focus, as it would from a keyboard, so that
        // control's own handling of Return takes part. focusWidget() is null when no child has the
        // focus, and then the window gets the key.
        QWidget* focus = prompt.Window()->focusWidget();
        QTest::keyClick(focus ? focus : prompt.Window(), Qt::Key_Return);
        EXPECT_EQ(prompt.HasEnded(), c.result != 0);
        EXPECT_EQ(prompt.GetResult(), c.result);
    }
}

// In this dialog IDCANCEL is the Continue button, so Escape and Continue give the same result,
// unlike the prompt, where IDCANCEL means Abort.
TEST_F(DialogTest, ErrorReportButtonsAndTexts)
{
    const struct {
        const char* name;
        std::function<void(CDialog&)> act;
        int result;
    } cases[] = {
        {"Continue", [](CDialog& d) { d.ClickItem(IDCANCEL); }, CI2CErrorDlg::kContinue},
        {"Escape", [](CDialog& d) { d.PressEscape(); }, CI2CErrorDlg::kContinue},
        {"Exit Program", [](CDialog& d) { d.ClickItem(IDC_EXIT_PROGRAM); }, CI2CErrorDlg::kExitProgram},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CI2CErrorDlg report(true);
        report.SetMessage("Write, Dev=0x88, Addr=0x1F, Data=0x00 - NO ACKN: WR-DATA");
        report.Create();
        EXPECT_EQ(report.GetWindowText(), "I2C Error Report");
        EXPECT_EQ(report.GetDlgItemText(IDC_I2C_ERROR_TEXT), "Write, Dev=0x88, Addr=0x1F, Data=0x00 - NO ACKN: WR-DATA");
        EXPECT_EQ(report.GetDlgItemText(IDCANCEL), "&Continue");
        EXPECT_EQ(report.GetDlgItemText(IDC_EXIT_PROGRAM), "E&xit Program");
        EXPECT_EQ(report.GetDlgItemText(IDC_I2C_ERROR_IGNORE_ACK), "Ignore I2C Acknowledge Errors");
        // The report was only created, not run with DoModal, so its results are read from the
        // object after the action has ended it.
        c.act(report);
        EXPECT_EQ(report.GetResult(), c.result);
        EXPECT_EQ(report.GetModalResult(), c.result);
    }
}

// The constructor's flag decides whether the ignore box is visible. The action runs when the box
// becomes ticked and not when it is cleared: after two clicks the counter still stands at 1, while
// GetIgnoreAck has gone back to false.
TEST_F(DialogTest, IgnoreBoxShowsOnlyWhenAskedAndActsWhenTicked)
{
    CI2CErrorDlg stuck(false);
    stuck.Create();
    EXPECT_FALSE(stuck.IsDlgItemVisible(IDC_I2C_ERROR_IGNORE_ACK));

    int ignored = 0;
    CI2CErrorDlg report(true);
    report.SetIgnoreAction([&] { ++ignored; });
    report.Create();
    EXPECT_TRUE(report.IsDlgItemVisible(IDC_I2C_ERROR_IGNORE_ACK));
    report.ClickItem(IDC_I2C_ERROR_IGNORE_ACK);
    EXPECT_TRUE(report.GetIgnoreAck());
    EXPECT_EQ(ignored, 1);
    report.ClickItem(IDC_I2C_ERROR_IGNORE_ACK); // clearing it switches nothing back
    EXPECT_FALSE(report.GetIgnoreAck());
    EXPECT_EQ(ignored, 1);
}

// No SetIgnoreAction is given here, so ticking the box takes the report's default path: it clears
// both the acknowledge check and the error reporting of the bus held by the context.
TEST_F(DialogTest, IgnoreBoxSwitchesTheBusOff)
{
    CI2CBus bus(100.0);
    test.context.SetBus(&bus);
    CI2CErrorDlg report(true);
    report.Create();
    report.ClickItem(IDC_I2C_ERROR_IGNORE_ACK);
    EXPECT_FALSE(bus.GetCheckAck());
    EXPECT_FALSE(bus.GetReportErrors());
}

// Report and prompt texts carry file names and command-file lines: an '&'
// or something that looks like markup is shown as it stands.
TEST_F(DialogTest, ReportAndPromptTextsStandAsTheyAre)
{
    // The sample mixes a single '&', a doubled one and a tag, the pieces a label could take for a
    // shortcut mark or for markup.
    const std::string text = "File \"R&D/<b>x</b>.cmd\", line 3: WR_REG,VID_DEC,1,0x7F,0x00 && more";
    CI2CErrorDlg report(true);
    report.SetMessage(text);
    report.Create();
    CPromptDlg prompt(7);
    prompt.SetMessage(text);
    prompt.Create();
    const std::pair<CDialog*, int> shown[] = {{&report, IDC_I2C_ERROR_TEXT}, {&prompt, IDC_PROMPT_TEXT}};
    for (const auto& [dialog, id] : shown) {
        SCOPED_TRACE(id);
        auto* label = qobject_cast<QLabel*>(dialog->GetDlgItem(id));
        // qobject_cast gives null when the control is not a QLabel, and the lines below use the
        // pointer.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), text);
        // QLabel::text() returns the string that was set whatever the format, so the comparison
        // above can't show how it is drawn. With Qt's default AutoText the <b> could be taken as
        // rich text; PlainText rules that out.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

// Three cases: a message without the box, one with the box, and the free function ReportMessage.
// The checks inside the callbacks run while ShowMessage is blocked, so they see the dialog as it
// stands open.
TEST_F(DialogTest, MessageDialog)
{
    CMessageDlg plain(false);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Lumbra");
        EXPECT_EQ(d.GetDlgItemText(IDC_MESSAGE_TEXT), "CUtil::OutputHex()->Error: Passed in a NULL file pointer.");
        EXPECT_FALSE(d.IsDlgItemVisible(IDC_MESSAGE_DONT_DISPLAY));
        // The click on the hidden box must leave no trace: GetDontDisplay is still false after the
        // message closes.
        d.ClickItem(IDC_MESSAGE_DONT_DISPLAY); // hidden: nobody can tick it
        d.ClickItem(IDOK);
    });
    plain.ShowMessage("CUtil::OutputHex()->Error: Passed in a NULL file pointer.");
    EXPECT_FALSE(plain.GetDontDisplay());

    CMessageDlg withBox(true);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_MESSAGE_DONT_DISPLAY));
        EXPECT_EQ(d.GetDlgItemText(IDC_MESSAGE_DONT_DISPLAY), "Do not display this message");
        d.ClickItem(IDC_MESSAGE_DONT_DISPLAY);
        // Enter closes the message like OK does, and the tick made before it is kept.
        d.PressEnter();
    });
    withBox.ShowMessage("text");
    EXPECT_TRUE(withBox.GetDontDisplay());

    // ReportMessage shows the same IDD_MESSAGE dialog, so it needs a queued answer too. No
    // callback is needed, as only the text is checked.
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    ReportMessage("Failed to open file.");
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Failed to open file.");
}

// True when the field shows every character of its text without scrolling.
bool ShowsWholeText(QWidget* field)
{
    // A scroll bar whose maximum is 0 has nowhere to go, so both at 0 means that nothing lies
    // outside the view.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field))
        return area->verticalScrollBar()->maximum() == 0 && area->horizontalScrollBar()->maximum() == 0;
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        const int inner = 2; // the line edit's own margin on either side
        // The margin is taken off both sides: a contents width of 100 pixels has room for text up
        // to 96 pixels wide.
        return edit->fontMetrics().horizontalAdvance(edit->text()) <= edit->contentsRect().width() - 2 * inner;
    }
    if (auto* label = qobject_cast<QLabel*>(field)) {
        const QRect room = label->contentsRect();
        // The text is measured under the rules the label draws by: tabs expanded, since one sample
        // holds a tab, and wrapping only if the label wraps. Measuring without them would give a
        // size the label does not have.
        const int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
        return needed.width() <= room.width() && needed.height() <= room.height();
    }
    // Any other kind of widget counts as not showing its text, so a control changed to a new type
    // fails the check until it is handled here.
    return false;
}

// A message, an I2C error report and a prompt size themselves to their
// text: short texts stand on one line, long ones wrap, and no text needs
// scrolling while the window stays within the screen.
TEST_F(DialogTest, MessageTextsStandWholeWithinTheScreen)
{
    // A run of 170 letters without a space gives word wrapping no place to break.
    const std::string path(170, 'x');
    const std::string texts[] = {
        "Click Browse button to select an input CMD file.",
        "CFileBuf::OpenForWrite()->Failed to open file \"/home/engineer/boards/evaluation module 7/command files/"
        "start-up with every decoder and encoder of the second board.cmd\" for writing.  The folder may be read-only "
        "or the disk may be full; check both and try the command again.",
        "Could not open command file:\n/home/engineer/cmd/board.cmd\n\nRead,  Dev=0x40, Addr=0x3A, Data=??\t - NO "
        "ACKN: RD2-DEV",
        "TEXTLISTHEAD::TextListToFile()->Failed to open file \"/" + path + ".txt\" for writing.",
    };
    // Each dialog shows the text, then is checked as it stands on the screen.
    const auto check = [](CDialog& d, int id, const std::string& text) {
        QDialog* window = d.Window();
        window->show();
        // The sizes are read only after the window is exposed, when the layout has been applied. A
        // failed ASSERT leaves just this lambda, so the loop goes on to the remaining texts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(d.GetDlgItemText(id), text);
        EXPECT_TRUE(ShowsWholeText(d.GetDlgItem(id))) << d.GetWindowText() << ": field " << d.GetDlgItem(id)->size().width() << " x "
                                                      << d.GetDlgItem(id)->size().height();
        // availableGeometry leaves out space such as a task bar, and frameGeometry includes the
        // title bar and borders, so the whole window is compared with the room really free.
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_LE(window->frameGeometry().width(), screen.width());
        EXPECT_LE(window->frameGeometry().height(), screen.height());
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        CMessageDlg message(false);
        // ShowMessage blocks, so the check has to run inside the callback; the report and the
        // prompt below are only created and can be checked directly.
        test.ui.AnswerModal(IDD_MESSAGE, IDOK, [&](CDialog& d) {
            check(d, IDC_MESSAGE_TEXT, text);
            d.ClickItem(IDOK);
        });
        message.ShowMessage(text);
        // Only the last text holds the long run, so it is tried in the message dialog alone.
        if (text.find(path) != std::string::npos)
            continue; // a static breaks lines between words only
        CI2CErrorDlg report(true);
        report.SetMessage(text);
        report.Create();
        check(report, IDC_I2C_ERROR_TEXT, text);
        CPromptDlg prompt(7);
        prompt.SetMessage(text);
        prompt.Create();
        check(prompt, IDC_PROMPT_TEXT, text);
    }

    // A text taller than the screen allows scrolls, and the window still
    // stands within the screen.
    std::string tall;
    // 200 lines are meant to be taller than a screen; the checks below fail if they happen to fit.
    for (int line = 1; line <= 200; ++line)
        tall += "Record " + std::to_string(line) + ": Unrecognized key word: WR_REGG\n";
    CMessageDlg message(false);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK, [&](CDialog& d) {
        d.Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.Window()));
        const QRect screen = d.Window()->screen()->availableGeometry();
        EXPECT_LE(d.Window()->frameGeometry().height(), screen.height());
        // The message text stands in a scroll area, while the report and the prompt use a QLabel.
        // Here the vertical bar must have a range, the reverse of what ShowsWholeText asks, but
        // lines still must not run out sideways.
        auto* field = qobject_cast<QAbstractScrollArea*>(d.GetDlgItem(IDC_MESSAGE_TEXT));
        ASSERT_NE(field, nullptr);
        EXPECT_GT(field->verticalScrollBar()->maximum(), 0);
        EXPECT_TRUE(field->verticalScrollBar()->isVisible());
        EXPECT_EQ(field->horizontalScrollBar()->maximum(), 0);
        d.ClickItem(IDOK);
    });
    message.ShowMessage(tall);
}

// GetRevision is a zero-based index. Accepting without a choice gives 1, the second entry;
// choosing the last of four gives 3; and a list of one entry falls back to 0, since it has no
// second entry.
TEST_F(DialogTest, SiliconRevisionOpensOnTheSecondEntry)
{
    // The dialog gets a bare array and a separate count, so the 4 passed below must match the
    // number of strings here.
    const char* revisions[] = {"Rev A", "Rev B", "Rev C", "Rev D"};
    CSiliconRevDlg dialog(4, revisions, "Select Silicon Rev for QMV9902");
    test.ui.AnswerModal(IDD_SILICON_REV, 0, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Select Silicon Rev for QMV9902");
        EXPECT_EQ(d.GetCount(IDC_SILICON_REV_LIST), 4);
        EXPECT_EQ(d.GetItemText(IDC_SILICON_REV_LIST, 3), "Rev D");
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetRevision(), 1);

    CSiliconRevDlg chosen(4, revisions, "caption");
    test.ui.AnswerModal(IDD_SILICON_REV, 0, [](CDialog& d) {
        d.ChooseItem(IDC_SILICON_REV_LIST, 3);
        d.ClickItem(IDOK);
    });
    chosen.DoModal();
    EXPECT_EQ(chosen.GetRevision(), 3);

    const char* only[] = {"Rev A"};
    CSiliconRevDlg single(1, only, "caption");
    test.ui.AnswerModal(IDD_SILICON_REV, 0, [](CDialog& d) { d.ClickItem(IDOK); });
    single.DoModal();
    EXPECT_EQ(single.GetRevision(), 0);
}

// GetResult is -1 until the question is answered, then 0 for Yes and 1 for No, so it must not be
// read as a truth value. Enter answers No, which keeps the existing file.
TEST_F(DialogTest, FileExistsAnswers)
{
    CFileExistsDlg before;
    EXPECT_EQ(before.GetResult(), -1);

    CFileExistsDlg no;
    test.ui.AnswerModal(IDD_FILE_EXISTS, 0, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_EXISTS_TEXT1), "The specified file already exists.");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_EXISTS_TEXT2), "Replace existing file?");
        d.PressEnter(); // No is the default
    });
    no.DoModal();
    EXPECT_EQ(no.GetResult(), 1);

    CFileExistsDlg yes;
    test.ui.AnswerModal(IDD_FILE_EXISTS, 0, [](CDialog& d) { d.ClickItem(IDC_FILE_EXISTS_YES); });
    yes.DoModal();
    EXPECT_EQ(yes.GetResult(), 0);
}
