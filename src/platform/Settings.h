#pragma once
// Values kept between runs, under the maker's key "Brelvik", in sections of
// named values (the system uses the one section "Settings"). Reads never
// fail: a missing value gives the default. Writes report a failure to store.
#include <QSettings>
#include <QString>
#include <memory>
#include <mutex>
#include <string>

class CSettings {
public:
    // The program's own store: organisation "Brelvik", application "Lumbra".
    CSettings();
    // A store in one INI file (tests point it at a temporary file).
    explicit CSettings(const QString& iniFile);

    int GetProfileInt(const char* section, const char* entry, int defaultValue);
    std::string GetProfileString(const char* section, const char* entry, const std::string& defaultValue);
    void WriteProfileInt(const char* section, const char* entry, int value);
    void WriteProfileString(const char* section, const char* entry, const std::string& value);

    // Writes what is pending to the store. Returns an empty text on success,
    // else the reason, naming the store.
    std::string Sync();
    QString FileName() const;

private:
    static QString Key(const char* section, const char* entry);

    std::mutex m_mutex;
    std::unique_ptr<QSettings> m_store;
};
