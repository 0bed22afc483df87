#pragma once
// The "Q449 Encoder Module" (encoder chip 2): 109 registers, mode register 0x42 ("SD Mode Register 1"); it has no indirect registers.
#include "families/EncModule.h"

class CQ449EncModule : public CEncModule {
public:
    static constexpr DWORD kModeRegister = 0x42;
    static constexpr DWORD kSubcarrierRegister = 0x4C;

    CQ449EncModule(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    void LoadIndRegAddrs() override;
};
