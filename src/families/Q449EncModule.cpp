/*
 * Hands the base module its register map and its mode and subcarrier registers, and marks the
 * device as having no indirect registers.
 */
#include "families/Q449EncModule.h"

CQ449EncModule::CQ449EncModule(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                               const std::string& partName)
    : CEncModule(deviceIndex, familyCode, chipNumber, i2cAddress, partName, Q449EncModuleMap(), kModeRegister,
                 kSubcarrierRegister)
{
}

void CQ449EncModule::LoadIndRegAddrs()
{
    SetHasIndirect(false);
}
