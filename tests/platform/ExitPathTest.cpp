// The one way out of the program: its steps, their order, and a shutdown
// that starts again from inside one of them.
#include "platform/ExitPath.h"

#include "support/TestContext.h"

#include <QFile>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// The value as it stands in the file, not as the store holds it (stores on
// one file share what they hold, so the file is read as text).
int InstanceCountOnDisk(const CTestContext& test)
{
    QFile file(test.settings->FileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('['))
            inSection = line == "[Settings]";
        else if (inSection && line.startsWith("Instance%20Count="))
            return line.section('=', 1).toInt();
    }
    return -1;
}

int ExitCodeOf(CExitPath& exitPath, int code)
{
    try {
        exitPath.Shutdown(code);
    } catch (const CProgramExit& exit) {
        return exit.exitCode;
    }
    return -1000; // not reached: Shutdown does not return
}
} // namespace

TEST(ExitPath, StepsRunInOrderAndTheLastGetsTheCode)
{
    CTestContext test;
    test.settings->WriteProfileInt("Settings", "Instance Count", 1);
    ASSERT_EQ(test.settings->Sync(), "");
    std::vector<std::string> steps;
    test.exitPath.SetStopWorker([&] {
        steps.push_back("stop worker");
        EXPECT_TRUE(test.exitPath.IsShuttingDown());
    });
    test.exitPath.SetCloseWindows([&] {
        steps.push_back("close windows");
        EXPECT_EQ(test.settings->GetProfileInt("Settings", "Instance Count", -1), 1);
    });
    test.exitPath.SetFinalStep([&](int code) {
        steps.push_back("end " + std::to_string(code));
        EXPECT_EQ(InstanceCountOnDisk(test), 0); // written and synced before the end
        CExitPath::ThrowProgramExit(code);
    });

    EXPECT_EQ(ExitCodeOf(test.exitPath, 3), 3);
    EXPECT_EQ(steps, (std::vector<std::string>{"stop worker", "close windows", "end 3"}));
    EXPECT_EQ(InstanceCountOnDisk(test), 0);

    // A test goes on after a caught exit, and a later one runs every step again.
    EXPECT_FALSE(test.exitPath.IsShuttingDown());
    test.settings->WriteProfileInt("Settings", "Instance Count", 1);
    steps.clear();
    EXPECT_EQ(ExitCodeOf(test.exitPath, 0), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"stop worker", "close windows", "end 0"}));
}

TEST(ExitPath, AShutdownFromInsideAStepGoesStraightToTheEnd)
{
    CTestContext test;
    test.settings->WriteProfileInt("Settings", "Instance Count", 1);
    std::vector<std::string> steps;
    test.exitPath.SetStopWorker([&] {
        steps.push_back("stop worker");
        test.exitPath.Shutdown(5); // the worker failed and reported
    });
    test.exitPath.SetCloseWindows([&] { steps.push_back("close windows"); });
    test.exitPath.SetFinalStep([&](int code) {
        steps.push_back("end " + std::to_string(code));
        CExitPath::ThrowProgramExit(code);
    });

    EXPECT_EQ(ExitCodeOf(test.exitPath, 0), 5);
    EXPECT_EQ(steps, (std::vector<std::string>{"stop worker", "end 5"}));
    EXPECT_EQ(test.settings->GetProfileInt("Settings", "Instance Count", -1), 1);
    EXPECT_FALSE(test.exitPath.IsShuttingDown());
}

TEST(ExitPath, NeitherMissingStepsNorAFailedSyncStopTheExit)
{
    CTestContext test;
    CSettings unwritable(test.dir.filePath("settings.ini/cannot-be-here.ini"));
    test.settings->WriteProfileInt("Settings", "Instance Count", 1);
    ASSERT_EQ(test.settings->Sync(), ""); // now settings.ini is a file, not a folder
    test.context.SetSettings(&unwritable);
    EXPECT_EQ(ExitCodeOf(test.exitPath, 2), 2);
    EXPECT_EQ(unwritable.GetProfileInt("Settings", "Instance Count", -1), 0); // written, though not stored

    test.context.SetSettings(nullptr);
    EXPECT_EQ(ExitCodeOf(test.exitPath, 1), 1);
}
