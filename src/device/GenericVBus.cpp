/*
 * Gives the prototype family a register map of five named sub-addresses, the same ones the base
 * class defines for the VBUS port, and turns on indirect access.
 */
#include "device/GenericVBus.h"

#include <cstdio>

namespace {
struct PseudoRegister {
    BYTE sub;
    const char* name;
};
constexpr PseudoRegister kVBusRegisters[] = {
    {0xE0, "VBUS Data, Non-auto-incr"}, {0xE1, "VBUS Data, Auto-incr"}, {0xE8, "VBUS Address 07-00"},
    {0xE9, "VBUS Address 15-08"},       {0xEA, "VBUS Address 23-16"},
};
} // namespace

CGenericVBus::CGenericVBus(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                           const std::string& partName)
    : CFamPrototype(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    char label[16];
    std::snprintf(label, sizeof label, "(0x%2.2X)", i2cAddress);
    // Built once here; GetRegMapTitle hands out this text.
    m_title = m_name + " " + label + " Register Map";
    SetAddrMode(4);
    SetHasIndirect(true);
    SetDeferIndLists(true);
}

void CGenericVBus::BuildRegMap()
{
    // Records are indexed by sub-address, so those from 0xE2 to 0xE7 are not touched.
    for (const PseudoRegister& reg : kVBusRegisters)
        Record(reg.sub).Init(reg.sub, reg.name, "", 3, 0, -1, 0, 0xFFFFFFFF);
}
