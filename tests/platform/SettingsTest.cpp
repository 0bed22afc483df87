// Settings in an INI file: defaults for what is absent, values that survive
// a new run, and a store that cannot be written said so with its name.
#include "platform/Settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
constexpr const char* kSection = "Settings";
}

TEST(Settings, AbsentValuesGiveTheDefault)
{
    QTemporaryDir dir;
    CSettings settings(dir.filePath("s.ini"));
    EXPECT_EQ(settings.GetProfileInt(kSection, "Instance Count", 7), 7);
    EXPECT_EQ(settings.GetProfileString(kSection, "Last File", "none"), "none");

    settings.WriteProfileString(kSection, "Name", "abc");
    EXPECT_EQ(settings.GetProfileInt(kSection, "Name", -1), -1); // not a number
    EXPECT_EQ(settings.GetProfileInt("Other", "Name", 5), 5);    // another section
}

TEST(Settings, ValuesSurviveANewStoreOnTheSameFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("s.ini");
    const std::string strings[] = {"", "C:\\Lumbra\\cmd files\\init.cmd", "a, b; c = d", " padded ", "@Variant", "Ünïcödé"};
    {
        CSettings settings(file);
        settings.WriteProfileInt(kSection, "Instance Count", 2);
        settings.WriteProfileInt(kSection, "Negative", -123456);
        for (std::size_t i = 0; i < std::size(strings); ++i)
            settings.WriteProfileString(kSection, std::string("S").append(std::to_string(i)).c_str(), strings[i]);
        EXPECT_EQ(settings.Sync(), "");
        EXPECT_EQ(settings.FileName(), file);
    }
    CSettings settings(file);
    EXPECT_EQ(settings.GetProfileInt(kSection, "Instance Count", 0), 2);
    EXPECT_EQ(settings.GetProfileInt(kSection, "Negative", 0), -123456);
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(settings.GetProfileString(kSection, std::string("S").append(std::to_string(i)).c_str(), "(absent)"), strings[i]);

    // The file is plain INI with the section and value names as given.
    QSettings raw(file, QSettings::IniFormat);
    EXPECT_EQ(raw.value("Settings/Instance Count").toInt(), 2);
}

TEST(Settings, SyncNamesAFileThatCannotBeWritten)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const QString file = dir.filePath("plain/s.ini");

    CSettings settings(file);
    settings.WriteProfileInt(kSection, "Instance Count", 0);
    const std::string failure = settings.Sync();
    EXPECT_NE(failure.find(file.toStdString()), std::string::npos) << failure;
    EXPECT_EQ(failure.rfind("Cannot write the settings file ", 0), 0u) << failure;
}
