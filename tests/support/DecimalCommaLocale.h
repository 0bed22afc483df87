#pragma once
// The process under a locale whose decimal separator is a comma, set the
// way a German desktop session sets it: the C library's locale for every
// category and Qt's default locale. A locale the machine lacks fails the
// test (scripts/setup.sh generates it); the previous settings come back
// when the object goes.
#include <QLocale>

#include <string>

class CDecimalCommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    CDecimalCommaLocale();
    ~CDecimalCommaLocale();
    CDecimalCommaLocale(const CDecimalCommaLocale&) = delete;
    CDecimalCommaLocale& operator=(const CDecimalCommaLocale&) = delete;

    // True when the locale is in force with its decimal comma.
    bool IsSet() const { return m_set; }

private:
    std::string m_previous;
    QLocale m_previousQt;
    bool m_set = false;
};
