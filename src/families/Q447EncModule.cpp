/*
 * Hands the base module its register map and its mode and subcarrier registers; loading indirect
 * register addresses does nothing.
 */
#include "families/Q447EncModule.h"

CQ447EncModule::CQ447EncModule(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                               const std::string& partName)
    : CEncModule(deviceIndex, familyCode, chipNumber, i2cAddress, partName, Q447EncModuleMap(), kModeRegister,
                 kSubcarrierRegister)
{
}

void CQ447EncModule::LoadIndRegAddrs()
{}
