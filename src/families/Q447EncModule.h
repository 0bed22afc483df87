#pragma once
// The "Q447 Encoder Module" (encoder chip 1): 54 registers at 0x00 to 0x35, mode register 0x02 ("Mode Register 2").
#include "families/EncModule.h"

class CQ447EncModule : public CEncModule {
public:
    static constexpr DWORD kModeRegister = 0x02;
    static constexpr DWORD kSubcarrierRegister = 0x0C;

    CQ447EncModule(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    void LoadIndRegAddrs() override;
};
