// The values kept between runs and the lookup of the text editor.
#include "shell/Persis.h"
#include "support/TestContext.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Exercises CPersis from two sides: values saved through it are read back raw, from the profile
// store or from the settings file itself, and values put there raw are loaded through it. The
// store belongs to the test context, which a fresh fixture object brings to each test. The editor
// lookup runs on a derived fixture that swaps the environment first, so that only programs the
// test itself creates can be found. Answers to messages are queued before the call that shows
// them, and the messages shown are inspected afterwards.
class PersisTest : public ::testing::Test {
protected:
    // Runs after the body of each test here, derived fixtures included, while the members still
    // exist.
    void TearDown() override { test.ExpectScriptDone(); }
    CTestContext test;
};

} // namespace

TEST_F(PersisTest, SelectorIsStoredPlusOne)
{
    // A selector from 0 up is held one higher, so 5 is stored as 6, while -1 is stored as it is.
    // Loading has to undo exactly this.
    const struct {
        int saved, stored;
    } cases[] = {{-1, -1}, {0, 1}, {5, 6}, {249, 250}};
    CPersis persis;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        persis.SaveLastCommandFile("/data/setup.cmd", "12/12/2026 10:15:00", c.saved);
        // The default of -99 is none of the expected values, so a missing key cannot pass for a
        // stored -1.
        EXPECT_EQ(test.settings->GetProfileInt("Settings", "Last Command Selector", -99), c.stored);
        std::string path, stamp;
        int selector = -99;
        persis.LoadLastCommandFile(path, stamp, selector);
        EXPECT_EQ(path, "/data/setup.cmd");
        EXPECT_EQ(stamp, "12/12/2026 10:15:00");
        EXPECT_EQ(selector, c.saved);
    }
}

TEST_F(PersisTest, AbsentValuesAndAStoredZeroSelector)
{
    CPersis persis;
    // The variables start with values that are not expected back, so the checks hold only if
    // loading overwrites them when the keys are absent.
    std::string path = "x", stamp = "y";
    int selector = 7;
    persis.LoadLastCommandFile(path, stamp, selector);
    EXPECT_EQ(path, "");
    EXPECT_EQ(stamp, "");
    EXPECT_EQ(selector, -1);
    test.settings->WriteProfileInt("Settings", "Last Command Selector", 0); // never written by the program
    persis.LoadLastCommandFile(path, stamp, selector);
    EXPECT_EQ(selector, -1);

    int count = 5;
    // The count comes back twice, as the return value and through the argument. Absent gives -1,
    // which stays distinct from a stored 0.
    EXPECT_EQ(persis.ReadInstanceCount(count), -1);
    EXPECT_EQ(count, -1);
    persis.WriteInstanceCount(1);
    EXPECT_EQ(persis.ReadInstanceCount(count), 1);

    CPersis::ConfigValues values;
    // Filled with 9 so that the zeros checked below must come from loading and not from the
    // array's start state.
    values.fill(9);
    persis.LoadConfiguration(values);
    for (int value : values)
        EXPECT_EQ(value, 0);
}

TEST_F(PersisTest, ValuesLandUnderTheirNamesInSectionSettings)
{
    // Each slot gets a different value, so two names swapped in the mapping would show up as a
    // mismatch.
    CPersis::ConfigValues values;
    for (int i = 0; i < CPersis::kConfigValueCount; ++i)
        values[i] = 100 + i;
    CPersis persis;
    persis.SaveConfiguration(values);
    persis.WriteInstanceCount(0);
    persis.SaveLastCommandFile("a b.cmd", "stamp", 2);

    // Read back from the file itself, as the next run reads it.
    QSettings file(test.settings->FileName(), QSettings::IniFormat);
    // The order matters: the name at index i must hold the value saved from slot i. "Prototype
    // Device" at 0 reads 100, and "Prototype I2C Addr" at 6 reads 106.
    const char* const names[] = {"Prototype Device", "Video Decoder Device", "Video Encoder Device",
                                 "QMD8804 Device", "QMV9902 Device", "QMA7720 Device", "Prototype I2C Addr",
                                 "Video Decoder I2C Addr", "Video Encoder I2C Addr", "QMD8804 I2C Addr",
                                 "QMV9902 I2C Addr", "QMA7720 I2C Addr", "QMD6650 Device Verification Board",
                                 "QMA7720 Device Verification Board"};
    for (int i = 0; i < CPersis::kConfigValueCount; ++i)
        EXPECT_EQ(file.value(QString("Settings/") + names[i]).toInt(), 100 + i) << names[i];
    EXPECT_EQ(file.value("Settings/Instance Count").toInt(), 0);
    EXPECT_EQ(file.value("Settings/Last Command File").toString(), "a b.cmd");
    EXPECT_EQ(file.value("Settings/Last Time Stamp").toString(), "stamp");
    // Selector 2 was saved, so the file holds 3.
    EXPECT_EQ(file.value("Settings/Last Command Selector").toInt(), 3);

    CPersis::ConfigValues loaded{};
    // A second store object on the same file shows that the values survive outside the object that
    // wrote them.
    CSettings reopened(test.settings->FileName());
    CPersis(reopened).LoadConfiguration(loaded);
    EXPECT_EQ(loaded, values);
}

TEST_F(PersisTest, AStoreThatCannotBeWrittenTellsTheUser)
{
    // The settings file would lie under a plain file: it cannot be made.
    QFile blocker(test.dir.filePath("blocker"));
    // Opening for writing creates the file, and a path that is a plain file cannot serve as the
    // directory of another.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CSettings unwritable(test.dir.filePath("blocker/settings.ini"));
    test.ui.AnswerMessage();
    CPersis(unwritable).WriteInstanceCount(1);
    const auto shown = test.ui.ShownSoFar();
    // Stops the test here if no message came, since the next lines index the first entry.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("blocker/settings.ini"), std::string::npos) << shown[0].text;
    EXPECT_EQ(shown[0].icon, MsgIcon::Exclamation);
}

namespace {

// PATH, VISUAL and EDITOR as a case needs them, restored afterwards.
class EditorLookupTest : public PersisTest {
protected:
    EditorLookupTest()
    {
        // The optional keeps a variable that was unset apart from one set to an empty string.
        // Saving has to come before the changes below.
        for (const char* name : {"PATH", "VISUAL", "EDITOR"})
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        // PATH becomes this one empty directory, so an editor installed on the machine cannot
        // influence a case.
        qputenv("PATH", m_bin.path().toLocal8Bit());
        qunsetenv("VISUAL");
        qunsetenv("EDITOR");
    }
    ~EditorLookupTest() override
    {
        // Variables that were unset at the start are removed again instead of being left behind as
        // empty ones.
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    // Puts an executable script into the directory that PATH names and returns its full path, the
    // form in which the lookup is expected to report it.
    std::string Program(const char* name)
    {
        const QString path = m_bin.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path.toStdString();
    }

    QTemporaryDir m_bin;

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

} // namespace

TEST_F(EditorLookupTest, TheDesktopsOpenerComesFirst)
{
    const std::string opener = Program("xdg-open");
    Program("vi");
    // VISUAL names a program that exists, so the opener wins by precedence and not because nothing
    // else was found.
    qputenv("VISUAL", "vi");
    std::vector<std::string> command;
    EXPECT_EQ(CPersis().GetTextEditorPath(command), 0);
    EXPECT_EQ(command, std::vector<std::string>{opener});
}

TEST_F(EditorLookupTest, VisualThenEditorWithTheirArguments)
{
    const std::string code = Program("code");
    const std::string nano = Program("nano");
    // The first word is resolved to a full path and the rest become arguments: the double space
    // adds no empty one, and the quotes keep "--new window" together as one. A blank or
    // unresolvable VISUAL falls through to EDITOR.
    const struct {
        const char* name;
        const char* visual;
        const char* editor;
        std::vector<std::string> command;
    } cases[] = {
        {"VISUAL with arguments", "code --wait  \"--new window\"", "nano", {code, "--wait", "--new window"}},
        {"EDITOR alone", nullptr, "nano", {nano}},
        {"VISUAL names a missing program", "no-such-editor", "nano -R", {nano, "-R"}},
        {"VISUAL blank", "   ", "nano", {nano}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer removes the variable, which is a different case from the blank string in
        // the table.
        c.visual ? qputenv("VISUAL", c.visual) : qunsetenv("VISUAL");
        c.editor ? qputenv("EDITOR", c.editor) : qunsetenv("EDITOR");
        std::vector<std::string> command;
        EXPECT_EQ(CPersis().GetTextEditorPath(command), 0);
        EXPECT_EQ(command, c.command);
    }
}

TEST_F(EditorLookupTest, NoEditorIsReportedWithWhatWasTried)
{
    qputenv("VISUAL", "/opt/none/edit");
    test.ui.AnswerMessage();
    std::vector<std::string> command;
    // Failure is told by the result 1 and an empty command. The message gives one line for each
    // candidate, in the order they are tried.
    EXPECT_EQ(CPersis().GetTextEditorPath(command), 1);
    EXPECT_TRUE(command.empty());
    const auto shown = test.ui.ShownSoFar();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Failed to find a text editor.\nxdg-open is not installed.\n"
                             "VISUAL names \"/opt/none/edit\", which is not an executable program.\n"
                             "EDITOR is not set.");
    EXPECT_EQ(shown[0].icon, MsgIcon::None);
}
