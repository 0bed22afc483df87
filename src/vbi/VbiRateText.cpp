/*
 * Rewrites the exponent of a formatted number to three digits, then pads the text to ten columns.
 */
#include "vbi/VbiRateText.h"

#include "common/NumberText.h"

#include <cstdio>
#include <cstdlib>

std::string FormatRate(double rate)
{
    std::string s = FormatNumber("%.3e", rate);
    const std::size_t e = s.find('e');
    // Text without an exponent, such as inf, is only padded.
    if (e != std::string::npos && e + 2 < s.size()) {
        const int exponent = std::abs(std::atoi(s.c_str() + e + 2));
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03d", exponent);
        s = s.substr(0, e + 2) + digits;
    }
    if (s.size() < 10)
        s.insert(0, 10 - s.size(), ' ');
    return s;
}
