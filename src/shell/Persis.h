#pragma once
// The one gateway to the values kept between runs: every one lives in the
// section "Settings" of the program's settings (organisation "Brelvik").
// Also finds the program that shows a written text file.
#include <array>
#include <string>
#include <vector>

class CSettings;

class CPersis {
public:
    static constexpr const char* kSection = "Settings";
    // The configuration dialog's values, in the order of the array that
    // LoadConfiguration and SaveConfiguration take.
    static constexpr int kConfigValueCount = 14;
    using ConfigValues = std::array<int, kConfigValueCount>;
    static const std::array<const char*, kConfigValueCount>& ConfigValueNames();

    // The program's settings, from the application context.
    CPersis();
    explicit CPersis(CSettings& settings);

    void WriteInstanceCount(int count);
    // -1 when absent.
    int ReadInstanceCount(int& count);

    // The selector is stored plus one: -1 stays -1, and a stored value v
    // loads as v - 1 (a stored 0, never written, loads as -1).
    void LoadLastCommandFile(std::string& path, std::string& timeStamp, int& selector);
    void SaveLastCommandFile(const std::string& path, const std::string& timeStamp, int selector);

    // Absent values load as 0.
    void LoadConfiguration(ConfigValues& values);
    void SaveConfiguration(const ConfigValues& values);

    // The command that shows a text file when the file's path is appended:
    // the desktop's program for text files (xdg-open), else the editor that
    // VISUAL or EDITOR names (words split at blanks, double quotes keep a
    // word together). Returns 0 when one was found; otherwise tells
    // the user what was tried and returns 1.
    int GetTextEditorPath(std::vector<std::string>& command);

private:
    // Writes the values to the store; a failure reaches the user.
    void Store();

    CSettings& m_settings;
};
