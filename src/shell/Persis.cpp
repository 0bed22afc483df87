/*
 * Carries values between the program and its settings store, and finds a command that can open a
 * text file. Loading methods query the settings object directly, with a default for a missing key.
 * Saving methods write their keys first and then call Store once, which syncs and shows a failure
 * to the user. The settings object is held by reference, so it must outlive the CPersis.
 */
#include "shell/Persis.h"

#include "platform/AppContext.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

#include <QProcess>
#include <QStandardPaths>
#include <stdexcept>

namespace {

// The constructor binds a reference, which cannot be null, so a context without settings ends in
// an exception before a CPersis exists.
CSettings& ContextSettings()
{
    CSettings* settings = Ctx().SettingsOrNull();
    if (!settings)
        throw std::logic_error("CPersis::CPersis()->No settings.");
    return *settings;
}

constexpr const char* kInstanceCount = "Instance Count";
constexpr const char* kLastCommandFile = "Last Command File";
constexpr const char* kLastTimeStamp = "Last Time Stamp";
constexpr const char* kLastCommandSelector = "Last Command Selector";

// The program named by an editor variable, with the arguments the variable
// adds, or nothing when the variable is unset or its program is missing.
// `tried` gets a line that says why it cannot be used.
std::vector<std::string> EditorFromVariable(const char* variable, std::string& tried)
{
    // A value of blanks only yields no words and counts as not set. "vim -n" yields vim and -n:
    // the first is looked up as the program, the rest follow as arguments.
    const QString value = qEnvironmentVariable(variable).trimmed();
    const QStringList words = QProcess::splitCommand(value);
    if (words.isEmpty()) {
        tried += std::string("\n") + variable + " is not set.";
        return {};
    }
    const QString program = QStandardPaths::findExecutable(words.front());
    if (program.isEmpty()) {
        tried += std::string("\n") + variable + " names \"" + words.front().toStdString()
                 + "\", which is not an executable program.";
        return {};
    }
    std::vector<std::string> command = {program.toStdString()};
    for (qsizetype i = 1; i < words.size(); ++i)
        command.push_back(words[i].toStdString());
    return command;
}

} // namespace

const std::array<const char*, CPersis::kConfigValueCount>& CPersis::ConfigValueNames()
{
    // These strings are the stored keys, and a name's index is the index of its value: six devices
    // take 0 to 5, their addresses 6 to 11 in the same order, the two boards 12 and 13. After a
    // key is reworded, the value saved under the old one is no longer found and 0 loads instead.
    static const std::array<const char*, kConfigValueCount> names = {
        "Prototype Device",
        "Video Decoder Device",
        "Video Encoder Device",
        "QMD8804 Device",
        "QMV9902 Device",
        "QMA7720 Device",
        "Prototype I2C Addr",
        "Video Decoder I2C Addr",
        "Video Encoder I2C Addr",
        "QMD8804 I2C Addr",
        "QMV9902 I2C Addr",
        "QMA7720 I2C Addr",
        "QMD6650 Device Verification Board",
        "QMA7720 Device Verification Board",
    };
    return names;
}

CPersis::CPersis() : m_settings(ContextSettings()) {}

CPersis::CPersis(CSettings& settings) : m_settings(settings) {}

void CPersis::Store()
{
    const std::string failure = m_settings.Sync();
    if (!failure.empty())
        Ctx().Ui().MessageBox(failure, MsgIcon::Exclamation);
}

void CPersis::WriteInstanceCount(int count)
{
    m_settings.WriteProfileInt(kSection, kInstanceCount, count);
    Store();
}

int CPersis::ReadInstanceCount(int& count)
{
    count = m_settings.GetProfileInt(kSection, kInstanceCount, -1);
    return count;
}

void CPersis::LoadLastCommandFile(std::string& path, std::string& timeStamp, int& selector)
{
    path = m_settings.GetProfileString(kSection, kLastCommandFile, "");
    timeStamp = m_settings.GetProfileString(kSection, kLastTimeStamp, "");
    const int stored = m_settings.GetProfileInt(kSection, kLastCommandSelector, -1);
    // Selector 0 is stored as 1 and comes back as 0. A missing key gives -1, which must skip the
    // subtraction or it would load as -2.
    selector = stored == -1 ? -1 : stored - 1;
}

void CPersis::SaveLastCommandFile(const std::string& path, const std::string& timeStamp, int selector)
{
    m_settings.WriteProfileString(kSection, kLastCommandFile, path);
    m_settings.WriteProfileString(kSection, kLastTimeStamp, timeStamp);
    m_settings.WriteProfileInt(kSection, kLastCommandSelector, selector == -1 ? -1 : selector + 1);
    Store();
}

void CPersis::LoadConfiguration(ConfigValues& values)
{
    for (int i = 0; i < kConfigValueCount; ++i)
        values[i] = m_settings.GetProfileInt(kSection, ConfigValueNames()[i], 0);
}

void CPersis::SaveConfiguration(const ConfigValues& values)
{
    for (int i = 0; i < kConfigValueCount; ++i)
        m_settings.WriteProfileInt(kSection, ConfigValueNames()[i], values[i]);
    Store();
}

int CPersis::GetTextEditorPath(std::vector<std::string>& command)
{
    const QString desktopOpen = QStandardPaths::findExecutable("xdg-open");
    if (!desktopOpen.isEmpty()) {
        command = {desktopOpen.toStdString()};
        return 0;
    }
    // Each failed attempt adds its line here for the final message. The caller's command is
    // assigned only on success and keeps its old content when 1 is returned.
    std::string tried = "\nxdg-open is not installed.";
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        std::vector<std::string> editor = EditorFromVariable(variable, tried);
        if (!editor.empty()) {
            command = std::move(editor);
            return 0;
        }
    }
    Ctx().Ui().MessageBox("Failed to find a text editor." + tried);
    return 1;
}
