/*
 * Formats and parses numbers under one shared C locale object, leaving the process's locale alone.
 * Formatting switches the calling thread to that locale for the length of the call, while parsing
 * hands it straight to strtod_l. The checked parse builds on the plain one and adds the tests for
 * blanks, leftovers and range.
 */
#include "common/NumberText.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>
#include <vector>

namespace {

// The C locale as a locale object of its own: made once, never freed.
locale_t CNumbers()
{
    static const locale_t c = [] {
        const locale_t made = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (made == static_cast<locale_t>(nullptr))
            throw std::runtime_error("FormatNumber()->The C locale could not be made.");
        return made;
    }();
    return c;
}

// The C conventions on this thread while it lives, whatever the process's
// locale is; the thread's own setting afterwards.
class CCNumbersHere {
public:
    CCNumbersHere() : m_previous(uselocale(CNumbers())) {}
    ~CCNumbersHere() { uselocale(m_previous); }
    CCNumbersHere(const CCNumbersHere&) = delete;
    CCNumbersHere& operator=(const CCNumbersHere&) = delete;

private:
    locale_t m_previous;
};

} // namespace

std::string FormatNumberV(const char* format, va_list args)
{
    const CCNumbersHere c;
    char text[256];
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    if (length < 0) {
        va_end(again);
        throw std::runtime_error(std::string("FormatNumber()->Bad format: ") + format);
    }
    // The length leaves out the closing null: 255 characters still fit the 256 bytes, while 256
    // need a vector of 257.
    if (static_cast<std::size_t>(length) < sizeof text) {
        va_end(again);
        return text;
    }
    std::vector<char> longer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(longer.data(), longer.size(), format, again);
    va_end(again);
    return longer.data();
}

std::string FormatNumber(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatNumberV(format, args);
    va_end(args);
    return text;
}

double ParseNumber(const char* text, char** end)
{
    return strtod_l(text, end, CNumbers());
}

bool ParseWholeNumber(const std::string& text, double* value)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const std::string number = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    char* end = nullptr;
    // strtod_l sets errno on a range error but does not clear it, so an older value would fail a
    // good number.
    errno = 0;
    const double parsed = ParseNumber(number.c_str(), &end);
    if (errno != 0 || end == number.c_str() || *end != '\0')
        return false;
    *value = parsed;
    return true;
}
