/*
 * Sets the C library and Qt separately, since neither setting changes the other's number format.
 */
#include "platform/NumberLocale.h"

#include <QLocale>

#include <clocale>
#include <stdexcept>

void UseCNumberConventions()
{
    if (std::setlocale(LC_NUMERIC, "C") == nullptr)
        throw std::runtime_error("UseCNumberConventions()->LC_NUMERIC could not be set to \"C\".");
    QLocale::setDefault(QLocale::c());
}
