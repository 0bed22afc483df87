// Starting a program from the user interface: an argument list, never a
// shell line, and a failure that says why.
#include "platform/QtUiServices.h"
#include "support/ScriptFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

TEST(ProgramStart, ArgumentsReachTheProgramAsTheyAre)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("show");
    // Writes each argument on a line of its own, then renames the result
    // into place so the test never reads half of it.
    ASSERT_TRUE(WriteShellScript(
        script, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.txt\"\n"));

    const std::string tricky = "my file; touch " + dir.filePath("pwned").toStdString() + " $(id)";
    CQtUiServices ui;
    EXPECT_EQ(ui.StartProgram({script.toStdString(), "--wait", tricky}), "");
    const QString result = script + ".txt";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(result); }, 10000));
    QFile args(result);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll().toStdString(), "--wait\n" + tricky + "\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
    // The process object goes once the program's end has been heard of.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.RunningPrograms() == 0; }, 10000));
}

TEST(ProgramStart, AProgramThatCannotStartSaysWhy)
{
    CQtUiServices ui;
    const std::string reason = ui.StartProgram({"/nonexistent/editor", "a.txt"});
    EXPECT_NE(reason.find("Cannot start /nonexistent/editor"), std::string::npos) << reason;
    EXPECT_EQ(ui.StartProgram({}), "No program to start.");
}

TEST(ProgramStart, AProgramThatEndsInFailureSaysHowItEnded)
{
    // A launcher that finds no application to start ends at once, after it
    // started, with its exit status.
    QTemporaryDir dir;
    const QString launcher = dir.filePath("no-application");
    ASSERT_TRUE(WriteShellScript(launcher, "exit 3\n"));
    CQtUiServices ui;
    std::vector<int> failures;
    EXPECT_EQ(ui.StartProgram({launcher.toStdString(), "a.txt"}, [&](int status) { failures.push_back(status); }), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.empty(); }, 10000));
    EXPECT_EQ(failures, std::vector<int>{3});
}
