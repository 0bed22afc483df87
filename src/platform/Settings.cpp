/*
 * Keeps named values in a QSettings store, under keys built from section and entry. Reads, writes
 * and Sync take turns under one mutex. A write only hands its value to QSettings; Sync pushes
 * pending values out and turns the store's status into a message.
 */
#include "platform/Settings.h"

CSettings::CSettings() : m_store(std::make_unique<QSettings>("Brelvik", "Lumbra")) {}

CSettings::CSettings(const QString& iniFile)
    : m_store(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

QString CSettings::Key(const char* section, const char* entry)
{
    // The slash makes the section a QSettings group: "Settings" and "Port" give "Settings/Port".
    return QString::fromUtf8(section) + '/' + QString::fromUtf8(entry);
}

int CSettings::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    std::lock_guard lock(m_mutex);
    const QVariant value = m_store->value(Key(section, entry));
    bool ok = false;
    const int number = value.toInt(&ok);
    // Stored text that is no number, such as "abc", also gives the default; without the ok test it
    // would read as 0.
    return value.isValid() && ok ? number : defaultValue;
}

std::string CSettings::GetProfileString(const char* section, const char* entry, const std::string& defaultValue)
{
    std::lock_guard lock(m_mutex);
    const QVariant value = m_store->value(Key(section, entry));
    // A stored empty text counts as present and is returned as it is.
    return value.isValid() ? value.toString().toStdString() : defaultValue;
}

void CSettings::WriteProfileInt(const char* section, const char* entry, int value)
{
    std::lock_guard lock(m_mutex);
    m_store->setValue(Key(section, entry), value);
}

void CSettings::WriteProfileString(const char* section, const char* entry, const std::string& value)
{
    std::lock_guard lock(m_mutex);
    m_store->setValue(Key(section, entry), QString::fromStdString(value));
}

std::string CSettings::Sync()
{
    std::lock_guard lock(m_mutex);
    m_store->sync();
    switch (m_store->status()) {
    case QSettings::NoError: return {};
    case QSettings::AccessError:
        return "Cannot write the settings file " + m_store->fileName().toStdString() + ": access denied.";
    case QSettings::FormatError:
        return "Cannot read the settings file " + m_store->fileName().toStdString() + ": it is not in INI format.";
    }
    return "Cannot write the settings file " + m_store->fileName().toStdString() + ".";
}

QString CSettings::FileName() const
{
    return m_store->fileName();
}
