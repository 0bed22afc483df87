/*
 * Sets up a device whose register map is the same plain record for each direct register. It has no
 * page, defaults or indirect registers to fill, so those overrides do nothing.
 */
#include "device/GenericI2C.h"

CGenericI2C::CGenericI2C(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                         const std::string& partName)
    : CFamGenericI2C(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    SetGenericI2C(true);
    SetRepeatedStart(true);
}

void CGenericI2C::InitPropPage(DWORD) {}
void CGenericI2C::UpdateRegsFromPage(CDataXfer*) {}
void CGenericI2C::UpdatePageFromRegs(CDataXfer*) {}

void CGenericI2C::RefreshRegMap()
{
    // Without a register-map window there is nothing to refill.
    if (IRegMapWindow* window = GetRegMapPage())
        window->RefillRegisterList();
}

void CGenericI2C::BuildRegMap()
{
    for (DWORD reg = 0; reg < kDirectRegCount; ++reg)
        Record(reg).Init(reg, "", "", kRegReadable | kRegWritable, 0xFF, -1, 0, 0xFFFFFFFF);
}

void CGenericI2C::AddStdDefaults() {}
void CGenericI2C::AddIndStdDefaults() {}
void CGenericI2C::BuildIndRegMap() {}
void CGenericI2C::LoadIndRegAddrs() {}

void CGenericI2C::AdaptToRomVersion(int version)
{
    // The access is set first, so that the lists are built after the change.
    SetRegAccess(static_cast<DWORD>(version), kRegReadable | kRegWritable);
    BuildRegLists();
}
