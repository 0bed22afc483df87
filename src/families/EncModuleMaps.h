#pragma once
// The register maps of the two external encoder modules, as data: sub-
// address, name, access (3 read/write, 2 read-only), mask, group (-1 none)
// and reset value of every register. The chip classes build their maps
// from them; the simulated module's models take their reset values.
#include "platform/WinTypes.h"

#include <span>

struct CEncModuleRegister {
    BYTE sub;
    const char* name;
    BYTE access;
    BYTE mask;
    int group;
    BYTE reset;
};

std::span<const CEncModuleRegister> Q447EncModuleMap(); // 54 registers, 0x00 to 0x35
std::span<const CEncModuleRegister> Q449EncModuleMap(); // 109 registers
