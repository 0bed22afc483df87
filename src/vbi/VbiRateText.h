#pragma once
// A block error rate as the capture window shows it: "%10.3e" with a
// three-digit exponent, as in "1.000e+000" and "2.500e-003".
#include <string>

std::string FormatRate(double rate);
