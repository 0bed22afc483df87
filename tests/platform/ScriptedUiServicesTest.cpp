// The scripted user: answers in order, records what it was shown, and fails
// a modal that nobody scripted instead of hanging on it.
#include "platform/ScriptedUiServices.h"

#include <gtest/gtest.h>
#include <thread>

// Answers are queued before the calls because each modal returns at once with the next one. The
// four calls come in the order of the script, and each must find an answer of its own kind at the
// front.
TEST(ScriptedUiServices, AnswersInOrderAndRecordsWhatWasShown)
{
    CScriptedUiServices ui;
    ui.AnswerMessage(MsgResult::No);
    ui.AnswerPrompt(kPromptContinue);
    ui.AnswerErrorReport(kExitProgram);
    ui.AnswerMessage(); // OK by default
    EXPECT_EQ(ui.PendingAnswers(), 4u);

    EXPECT_EQ(ui.MessageBox("Save?", MsgIcon::Question, MsgButtons::YesNo), MsgResult::No);
    EXPECT_EQ(ui.Prompt("Go on?", 5), kPromptContinue);
    EXPECT_EQ(ui.I2CErrorReport("NO ACKN: WR-DEV", true, {}), kExitProgram);
    // Called through the interface because default arguments follow the static type: the icon and
    // buttons left out here are the ones IUiServices declares. The record shows the icon as None.
    EXPECT_EQ(static_cast<IUiServices&>(ui).MessageBox("Done."), MsgResult::Ok);
    EXPECT_EQ(ui.PendingAnswers(), 0u);

    const auto shown = ui.ShownSoFar();
    // An ASSERT, since the indexing below needs all four entries.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, CScriptedUiServices::Kind::Message);
    EXPECT_EQ(shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(shown[1].kind, CScriptedUiServices::Kind::Prompt);
    EXPECT_EQ(shown[1].buttonMask, 5);
    EXPECT_EQ(shown[2].kind, CScriptedUiServices::Kind::ErrorReport);
    EXPECT_TRUE(shown[2].showIgnoreBox);
    EXPECT_EQ(shown[3].icon, MsgIcon::None);
    EXPECT_EQ(ui.TextsSoFar(), (std::vector<std::string>{"Save?", "Go on?", "NO ACKN: WR-DEV", "Done."}));
    EXPECT_TRUE(ui.Unscripted().empty());
}

// A modal throws in two cases: when no answer is left, and when the next answer is for another
// kind of modal.
TEST(ScriptedUiServices, AnUnscriptedModalThrowsAndIsListed)
{
    CScriptedUiServices ui;
    EXPECT_THROW(static_cast<IUiServices&>(ui).MessageBox("Nobody expects me."), CUnscriptedModal);

    ui.AnswerPrompt(kPromptAbort);
    EXPECT_THROW(ui.I2CErrorReport("NO ACKN: WR-SUB", false, {}), CUnscriptedModal);
    // A mismatch does not use up the answer, so the script is still in step for the prompt that
    // follows.
    EXPECT_EQ(ui.PendingAnswers(), 1u); // the prompt's answer waits for the prompt
    EXPECT_EQ(ui.Prompt("Abort?", 7), kPromptAbort);

    // Only the second entry names what the script expected; at the first call the script was
    // empty.
    EXPECT_EQ(ui.Unscripted(),
              (std::vector<std::string>{"unscripted message box: Nobody expects me.",
                                        "unscripted I2C error report: NO ACKN: WR-SUB (the script expected a prompt)"}));
    EXPECT_EQ(ui.TextsSoFar().size(), 3u); // shown, answered or not
}

// A chooser's answer is a path, or nullopt for Cancel. The third call finds the script empty and
// throws, yet it is recorded like the others.
TEST(ScriptedUiServices, FileChoosersAnswerAPathOrCancel)
{
    CScriptedUiServices ui;
    ui.AnswerFile("/tmp/out.TXT");
    ui.AnswerFile(std::nullopt);
    const FileChoice save{true, "*.TXT", "TXT", "/tmp"};
    EXPECT_EQ(ui.ChooseFile(save), std::optional<std::string>("/tmp/out.TXT"));
    EXPECT_EQ(ui.ChooseFile({false, "*.CMD", "", ""}), std::nullopt);
    EXPECT_THROW(ui.ChooseFile(save), CUnscriptedModal);

    const auto shown = ui.ShownSoFar();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, CScriptedUiServices::Kind::FileChooser);
    // A chooser has no message, so its pattern is recorded as the text.
    EXPECT_EQ(shown[0].text, "*.TXT");
    EXPECT_TRUE(shown[0].fileChoice.save);
    EXPECT_EQ(shown[0].fileChoice.defaultExtension, "TXT");
    EXPECT_EQ(shown[0].fileChoice.folder, "/tmp");
    EXPECT_FALSE(shown[1].fileChoice.save);
    EXPECT_EQ(ui.Unscripted(), std::vector<std::string>{"unscripted file chooser: *.TXT"});
}

// The callback runs only if the script asks for the tick, the box is shown and a callback was
// given. Each of the last three reports lacks one of these, so the count stays at 1.
TEST(ScriptedUiServices, TheIgnoreBoxIsTickedOnlyWhenItIsShown)
{
    CScriptedUiServices ui;
    int ticked = 0;
    std::vector<std::string> order;
    const auto onIgnore = [&] {
        ++ticked;
        order.push_back("ticked");
    };

    // The third argument is run while the report is open, after the box has been ticked.
    ui.AnswerErrorReport(kReportContinue, true, [&] { order.push_back("during"); });
    EXPECT_EQ(ui.I2CErrorReport("a", true, onIgnore), kReportContinue);
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"ticked", "during"}));

    ui.AnswerErrorReport(kReportContinue, true);
    ui.I2CErrorReport("b", false, onIgnore); // the box is hidden: nothing to tick
    ui.AnswerErrorReport(kReportContinue, false);
    ui.I2CErrorReport("c", true, onIgnore);
    ui.AnswerErrorReport(kReportContinue, true);
    ui.I2CErrorReport("d", true, {}); // no callback: nothing to run
    EXPECT_EQ(ticked, 1);
}

// Work posted from another thread is only stored; it runs when RunPosted is called, on the thread
// that calls it.
TEST(ScriptedUiServices, PostedWorkWaitsForRunPosted)
{
    CScriptedUiServices ui;
    std::vector<int> ran;
    bool workerIsUiThread = true;
    std::thread worker([&] {
        workerIsUiThread = ui.IsUiThread();
        ui.PostToUiThread([&] {
            ran.push_back(1);
            // Goes to the back of the queue, behind the 2 that is already waiting, so the order is
            // 1, 2, 3.
            ui.PostToUiThread([&] { ran.push_back(3); }); // posted while running posted work
        });
        ui.PostToUiThread([&] { ran.push_back(2); });
    });
    worker.join();
    EXPECT_FALSE(workerIsUiThread);
    EXPECT_TRUE(ui.IsUiThread());
    EXPECT_TRUE(ran.empty());
    // Two and not three: the nested post happens only when the first item runs.
    EXPECT_EQ(ui.PostedCount(), 2u);

    // Goes on until the queue is empty and returns how many items ran, those added on the way
    // included.
    EXPECT_EQ(ui.RunPosted(), 3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ui.PostedCount(), 0u);
    EXPECT_EQ(ui.RunPosted(), 0);
}

// Begin and End are counted in pairs, so an inner End leaves the outer wait in force.
TEST(ScriptedUiServices, WaitCursorNests)
{
    CScriptedUiServices ui;
    ui.BeginWaitCursor();
    ui.BeginWaitCursor();
    EXPECT_EQ(ui.WaitCursorDepth(), 2);
    ui.EndWaitCursor();
    ui.EndWaitCursor();
    EXPECT_EQ(ui.WaitCursorDepth(), 0);
}
