/*
 * Switches the C and Qt locales together for the object's lifetime and restores both in the
 * destructor.
 */
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

// The name is copied because a later setlocale call may overwrite the returned string;
// m_previousQt captures Qt's default before the body changes it.
CDecimalCommaLocale::CDecimalCommaLocale() : m_previous(std::setlocale(LC_ALL, nullptr))
{
    if (std::setlocale(LC_ALL, kName) == nullptr) {
        ADD_FAILURE() << "The locale " << kName << " is missing: run scripts/setup.sh, which generates it.";
        return;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_set = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    if (!m_set)
        ADD_FAILURE() << "The locale " << kName << " has no decimal comma.";
}

CDecimalCommaLocale::~CDecimalCommaLocale()
{
    std::setlocale(LC_ALL, m_previous.c_str());
    QLocale::setDefault(m_previousQt);
}
