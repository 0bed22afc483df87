#pragma once
// Bus events of single register transactions, as the simulated module
// writes them down, for building expected traces.
#include "platform/WinTypes.h"

#include <cstdio>
#include <initializer_list>
#include <string>

// START, address, sub-address, data, STOP.
inline std::string Wr(BYTE dev, BYTE sub, BYTE value)
{
    char text[32];
    std::snprintf(text, sizeof text, "S %02Xa %02Xa %02Xa P", dev, sub, value);
    return text;
}

// The sub-address, STOP, then a START and one byte read with NACK.
inline std::string Rd(BYTE dev, BYTE sub, BYTE value)
{
    char text[40];
    std::snprintf(text, sizeof text, "S %02Xa %02Xa P S %02Xa %02Xn P", dev, sub, dev + 1, value);
    return text;
}

// One write transaction of several data bytes.
inline std::string Burst(BYTE dev, BYTE sub, std::initializer_list<BYTE> values)
{
    char text[16];
    std::snprintf(text, sizeof text, "S %02Xa %02Xa", dev, sub);
    std::string events = text;
    for (BYTE v : values) {
        std::snprintf(text, sizeof text, " %02Xa", v);
        events += text;
    }
    return events + " P";
}

inline std::string Join(std::initializer_list<std::string> parts)
{
    std::string all;
    for (const std::string& part : parts)
        if (!part.empty())
            all += (all.empty() ? "" : " ") + part;
    return all;
}
