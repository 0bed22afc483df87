// The real dialogs on the offscreen platform, clicked the way a user clicks
// them: buttons found by their captions, keys sent to the open dialog.
#include "platform/QtUiServices.h"

#include "common/MessageDlg.h"

#include "support/ModalDriver.h"
#include "support/TestContext.h"
#include "support/UnknownIdWatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Gathers the captions of the push buttons the user can see, at any depth in the dialog. Hidden
// buttons are skipped, and isVisible holds only while the dialog is on screen, so call this from
// inside a driver's callback. The captions keep their "&" marks.
QStringList VisibleButtons(QDialog& dialog)
{
    QStringList texts;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isVisible())
            texts << button->text();
    // Sorted so that comparisons don't hang on the order in which the dialog creates its buttons.
    // "&" sorts before letters, so "&Continue" comes ahead of "E&xit Program" in the expected
    // lists.
    texts.sort();
    return texts;
}

// Null means that no box is on view; a check box that exists but is hidden counts as none.
QCheckBox* VisibleCheckBox(QDialog& dialog)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->isVisible())
            return box;
    return nullptr;
}

// The whole label must equal the text; a label that merely contains it does not count.
bool ShowsText(QDialog& dialog, const QString& text)
{
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && label->text() == text)
            return true;
    return false;
}

// Does what a test case names: "Escape" goes to the dialog as a key press, and anything else is
// taken as a button caption, "&" included.
void Act(QDialog& dialog, const char* action)
{
    // Made a std::string so that the characters are compared and not the two pointers.
    if (std::string(action) == "Escape")
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        ClickButton(dialog, action);
}

} // namespace

// The Qt services are the installed ones: dialogs run through them.
class QtUiServicesTest : public ::testing::Test {
protected:
    // All members are built before this body runs, so ui exists when its address goes to the
    // context. It takes the place of the scripted user that CTestContext brings along as test.ui.
    QtUiServicesTest() { test.context.SetUi(&ui); }
    // Runs after each test body, so an id noted at any point of a test fails that test and is
    // printed with the failure.
    void TearDown() override { EXPECT_TRUE(unknownIds.Seen().empty()) << testing::PrintToString(unknownIds.Seen()); }

    // Declared first, so it is built before ui and unknownIds and destroyed after them.
    CTestContext test;
    CQtUiServices ui;
    CUnknownIdWatch unknownIds;
};

// The report blocks until it is answered, so the driver is set up before the call and does its
// checks and its click while the dialog is open.
TEST_F(QtUiServicesTest, TheErrorReportOffersContinueAndExitProgram)
{
    struct Case {
        const char* action;
        int result;
    };
    // Escape gives the same result as Continue: dismissing the report never ends the program.
    const Case cases[] = {{"&Continue", kReportContinue}, {"E&xit Program", kExitProgram}, {"Escape", kReportContinue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        int called = 0;
        CModalDriver driver([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "I2C Error Report");
            EXPECT_TRUE(ShowsText(dialog, "NO ACKN: WR-DEV"));
            EXPECT_EQ(VisibleButtons(dialog), (QStringList{"&Continue", "E&xit Program"}));
            EXPECT_EQ(VisibleCheckBox(dialog), nullptr);
            Act(dialog, c.action);
        });
        // With false for the box, the callback is still passed, to show that no button and no
        // Escape sets it off.
        EXPECT_EQ(ui.I2CErrorReport("NO ACKN: WR-DEV", false, [&] { ++called; }), c.result);
        // The checks in the callback count only if it ran; without this line a dialog that never
        // opened could go unnoticed there.
        EXPECT_TRUE(driver.Acted());
        EXPECT_EQ(called, 0);
    }
}

// The callback belongs to the tick and not to the closing of the dialog. Three clicks tick, untick
// and tick again, so the count goes 1, 1, 2.
TEST_F(QtUiServicesTest, TickingTheIgnoreBoxCallsBackAtOnce)
{
    int called = 0;
    CModalDriver driver([&](QDialog& dialog) {
        QCheckBox* ignore = VisibleCheckBox(dialog);
        // A failed ASSERT leaves only this callback, not the test, but it does so before the null
        // pointer is used.
        ASSERT_NE(ignore, nullptr);
        EXPECT_EQ(ignore->text(), "Ignore I2C Acknowledge Errors");
        EXPECT_FALSE(ignore->isChecked());
        ignore->click();
        EXPECT_EQ(called, 1); // while the report is still open
        ignore->click();      // unticking calls nothing
        ignore->click();
        EXPECT_EQ(called, 2);
        ClickButton(dialog, "E&xit Program");
    });
    // The ticked box does not change the answer: the button alone decides it.
    EXPECT_EQ(ui.I2CErrorReport("NO ACKN: RD2-DEV", true, [&] { ++called; }), kExitProgram);
    EXPECT_TRUE(driver.Acted());
    EXPECT_EQ(called, 2);
}

// The mask decides which buttons can be clicked, not which are shown: all three are visible for
// each mask tried here.
TEST_F(QtUiServicesTest, ThePromptEnablesButtonsByMask)
{
    struct Case {
        int mask;
        const char* action;
        int result;
    };
    const Case cases[] = {
        {7, "&Abort", kPromptAbort},         {7, "&Continue", kPromptContinue}, {7, "E&xit Program", kExitProgram},
        {7, "Escape", kPromptAbort},         {5, "&Continue", kPromptContinue}, {5, "E&xit Program", kExitProgram},
        {5, "Escape", kPromptAbort}, // Abort is disabled, yet Escape still means Abort
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << ", " << c.action);
        CModalDriver driver([&](QDialog& dialog) {
            EXPECT_TRUE(ShowsText(dialog, "Continue the command file?"));
            EXPECT_EQ(VisibleButtons(dialog), (QStringList{"&Abort", "&Continue", "E&xit Program"}));
            // One bit for each button. Mask 7 is 1 + 2 + 4 and enables all three; mask 5 is 1 + 4,
            // so 5 & 2 is 0 and Abort must be disabled.
            const std::pair<const char*, int> bits[] = {{"&Continue", 1}, {"&Abort", 2}, {"E&xit Program", 4}};
            for (const auto& [text, bit] : bits) {
                // A missing button is passed over here because the caption list above has already
                // reported it.
                if (QPushButton* button = FindButton(dialog, text)) {
                    EXPECT_EQ(button->isEnabled(), (c.mask & bit) != 0) << text;
                }
            }
            Act(dialog, c.action);
        });
        EXPECT_EQ(ui.Prompt("Continue the command file?", c.mask), c.result);
        EXPECT_TRUE(driver.Acted());
    }
}

// Each button set is checked for its exact captions and for the result of one click; YesNoCancel
// comes twice, to tell Yes from Cancel.
TEST_F(QtUiServicesTest, MessageBoxesAnswerWithTheButtonClicked)
{
    struct Case {
        MsgButtons buttons;
        // In sorted order and without "&", to match the list built in the callback.
        QStringList shown;
        const char* click;
        MsgResult result;
    };
    const Case cases[] = {
        {MsgButtons::Ok, {"OK"}, "OK", MsgResult::Ok},
        {MsgButtons::OkCancel, {"Cancel", "OK"}, "Cancel", MsgResult::Cancel},
        {MsgButtons::YesNo, {"No", "Yes"}, "No", MsgResult::No},
        {MsgButtons::YesNoCancel, {"Cancel", "No", "Yes"}, "Yes", MsgResult::Yes},
        {MsgButtons::YesNoCancel, {"Cancel", "No", "Yes"}, "Cancel", MsgResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        CModalDriver driver([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Lumbra");
            EXPECT_TRUE(ShowsText(dialog, "Text"));
            QStringList shown;
            for (const QString& text : VisibleButtons(dialog))
                shown << PlainCaption(text);
            // Sorted a second time because the "&" affects the order: "&Yes" comes before
            // "Cancel", but "Yes" comes after it.
            shown.sort();
            EXPECT_EQ(shown, c.shown);
            ClickButton(dialog, c.click);
        });
        EXPECT_EQ(ui.MessageBox("Text", MsgIcon::Information, c.buttons), c.result);
        EXPECT_TRUE(driver.Acted());
    }
}

// A report from a worker must not wait for the user. The UI thread sits in join meanwhile, so a
// worker that waited for the dialog would hang the test.
TEST_F(QtUiServicesTest, AReportFromAnotherThreadIsShownLaterOnTheUiThread)
{
    EXPECT_TRUE(ui.IsUiThread());
    int answer = 0;
    // Starts as true so that the check below fails unless the worker really stored false.
    bool workerIsUiThread = true;
    std::thread worker([&] {
        workerIsUiThread = ui.IsUiThread();
        answer = ui.I2CErrorReport("NO ACKN: WR-SUB", false, {});
    });
    // After the join both variables can be read without a lock, as the worker has finished writing
    // them.
    worker.join();
    EXPECT_FALSE(workerIsUiThread);
    EXPECT_EQ(answer, kReportContinue); // the worker goes on at once

    bool shown = false;
    CModalDriver driver([&](QDialog& dialog) {
        shown = ShowsText(dialog, "NO ACKN: WR-SUB");
        ClickButton(dialog, "&Continue");
    });
    // The worker's report was only queued; its dialog opens while these events are handled, and
    // the driver answers it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(driver.Acted());
    EXPECT_TRUE(shown);
}

// File and command-file errors come in the message dialog: the text in a
// read-only line, OK, and the "Do not display this message" box only for a
// caller that asks for it.
TEST_F(QtUiServicesTest, TheMessageDialogShowsItsTextAndOptionalBox)
{
    const std::string text = "CFileBuf::OpenForWrite()->Failed to open file \"/x/y.txt\" for writing.";
    for (const bool withBox : {false, true}) {
        SCOPED_TRACE(withBox ? "with the box" : "plain");
        CMessageDlg dialog(withBox);
        CModalDriver driver([&](QDialog& shown) {
            EXPECT_EQ(shown.windowTitle(), "Lumbra");
            const auto edits = shown.findChildren<QPlainTextEdit*>();
            // Guards the edits[0] below, and makes sure that the message has a single text field.
            ASSERT_EQ(edits.size(), 1);
            EXPECT_EQ(edits[0]->toPlainText().toStdString(), text);
            EXPECT_TRUE(edits[0]->isReadOnly());
            QCheckBox* box = VisibleCheckBox(shown);
            if (withBox) {
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->text(), "Do not display this message");
                EXPECT_FALSE(box->isChecked());
                // Ticked only in the run that has the box, which is why GetDontDisplay must equal
                // withBox at the end.
                box->click();
            } else {
                EXPECT_EQ(box, nullptr);
            }
            EXPECT_EQ(VisibleButtons(shown), QStringList{"OK"});
            // OK is the default button; Enter in the text, which can be
            // selected and copied, still answers OK.
            QTest::keyClick(edits[0], Qt::Key_Return);
        });
        // Returns once the dialog is answered; the dialog object lives on, so the state of its box
        // can still be read.
        dialog.ShowMessage(text);
        EXPECT_TRUE(driver.Acted());
        EXPECT_EQ(dialog.GetDontDisplay(), withBox);
    }
}

// The file chooser starts in the given folder with the pattern as its
// filter; a name without an extension gets the default one; Cancel is no
// path.
TEST_F(QtUiServicesTest, TheFileChooserGivesTheChosenPath)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // A save chooser with its pattern, default extension and starting folder.
    const FileChoice choice{true, "*.TXT", "TXT", folder};
    const struct {
        const char* typed; // null: Cancel
        // "report" has no extension and becomes "report.TXT", while "dump.log" keeps its own
        // although the pattern is *.TXT.
        std::optional<std::string> result;
    } cases[] = {
        {"report", folder + "/report.TXT"},
        {"dump.log", folder + "/dump.log"},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "Cancel");
        CModalDriver driver([&](QDialog& shown) {
            auto* chooser = qobject_cast<QFileDialog*>(&shown);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->directory().absolutePath().toStdString(), folder);
            EXPECT_EQ(chooser->selectedNameFilter(), "*.TXT");
            EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptSave);
            if (!c.typed) {
                chooser->reject();
                return;
            }
            chooser->selectFile(QString::fromStdString(c.typed));
            // Called through the QDialog reference because accept is protected in QFileDialog;
            // being virtual, it still runs the chooser's version.
            shown.accept(); // the chooser's own accept: as the Save button does
        });
        EXPECT_EQ(ui.ChooseFile(choice), c.result);
        EXPECT_TRUE(driver.Acted());
    }
}

// A save chooser takes a name that does not exist yet, and asks before it
// replaces a file, the one the default extension names included.
TEST_F(QtUiServicesTest, TheSaveChooserAsksBeforeReplacingTheFileItWillWrite)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // The temporary stream closes at the end of this statement, so the file is on disk before any
    // chooser opens.
    std::ofstream(folder + "/old.CMD") << "kept\n";
    const FileChoice choice{true, "*.CMD", "CMD", folder};
    const struct {
        const char* typed;
        // "old" needs two dialogs just as "old.CMD" does, since the extension is added before the
        // check for an existing file.
        int dialogs; // the chooser, and its question when a file is there
    } cases[] = {{"new", 1}, {"old", 2}, {"old.CMD", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString question;
        CModalDriver driver(
            [&](QDialog& shown) {
                // The callback runs once for each dialog: the chooser is handled in this branch,
                // and any other dialog is taken as the question and answered with Yes.
                if (auto* chooser = qobject_cast<QFileDialog*>(&shown)) {
                    chooser->selectFile(QString::fromStdString(c.typed));
                    // Accepted from the event loop: its question opens a
                    // modal loop of its own.
                    QTimer::singleShot(0, chooser, [&shown] { shown.accept(); });
                    return;
                }
                // All labels are joined, so the check does not depend on which of them holds the
                // sentence.
                for (QLabel* label : shown.findChildren<QLabel*>())
                    question += label->text();
                ClickButton(shown, "Yes");
            },
            c.dialogs);
        const std::string name = c.typed == std::string("new") ? "new.CMD" : "old.CMD";
        EXPECT_EQ(ui.ChooseFile(choice), folder + "/" + name);
        // Shows that "new" raised no question and that the other two names raised one each.
        EXPECT_EQ(driver.ActedOn(), c.dialogs);
        if (c.dialogs == 2) {
            EXPECT_TRUE(question.contains("old.CMD already exists")) << question.toStdString();
        }
    }
}
