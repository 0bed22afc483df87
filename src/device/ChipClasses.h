#pragma once
// Which device class the device manager builds for a configuration row:
// every chip the configuration can name, by family code and chip number,
// with its part name and the constructor of its class. A chip whose class
// is not in this build has no constructor; its row builds no device.
#include "platform/WinTypes.h"

#include <memory>
#include <string>

class CDevice;

using ChipConstructor = std::unique_ptr<CDevice> (*)(DWORD slot, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                                                     const std::string& partName);

struct CChipClass {
    DWORD familyCode;
    DWORD chipNumber;
    const char* partName;
    ChipConstructor construct;
};

// The entry for a family and chip, or null when the pair names no chip.
const CChipClass* FindChipClass(DWORD familyCode, DWORD chipNumber);

// The family's set-up after the register map (bit-field databases and
// property sheet), run for every device the manager builds. Families
// without one (the encoder modules, the generic device) do nothing here.
void RunFamilySetUp(CDevice& device);
