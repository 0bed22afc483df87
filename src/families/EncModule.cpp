#include "families/EncModule.h"

#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/UserException.h"
#include "regedit/RegMapPropPage.h"

#include <cstdio>

namespace {

// Subcarrier frequency bytes, lowest sub-address first: for the 525-line
// standards (1, 3, 5) and for every other.
constexpr BYTE kSubcarrier525[] = {0x16, 0x7C, 0xF0, 0x21};
constexpr BYTE kSubcarrier625[] = {0xCB, 0x8A, 0x09, 0x2A};

} // namespace

CEncModule::CEncModule(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                       const std::string& partName, std::span<const CEncModuleRegister> map, DWORD modeRegister,
                       DWORD subcarrierRegister)
    : CFamVidEnc(deviceIndex, familyCode, chipNumber, i2cAddress, partName), m_map(map),
      m_modeRegister(modeRegister), m_subcarrierRegister(subcarrierRegister)
{
    char address[16];
    std::snprintf(address, sizeof address, "(0x%2.2X)", i2cAddress);
    m_title = partName + " " + address + " Register Map";
    SetGenericI2C(false);
    SetRepeatedStart(true);
}

void CEncModule::SetModeSelect(DWORD mode)
{
    const BYTE value = mode != 0 ? kModeOn : kModeOff;
    CI2CBus* bus = Ctx().Bus();
    if (bus == nullptr)
        return;
    // The mode is the module's only once it took it.
    try {
        bus->WriteReg(GetI2CAddress(), m_modeRegister, value, true);
        m_mode = mode;
    } catch (const CUserException& e) {
        bus->ReportError(true, GetI2CAddress(), m_modeRegister, value,
                         e.GetCode() != 0 ? e.GetCode() : bus->GetLastError());
    }
}

void CEncModule::InitPropPage(DWORD) {}
void CEncModule::UpdateRegsFromPage(CDataXfer*) {}
void CEncModule::UpdatePageFromRegs(CDataXfer*) {}

void CEncModule::RefreshRegMap()
{
    auto* window = dynamic_cast<CRegMapPropPage*>(GetRegMapPage());
    if (window == nullptr)
        return;
    // A window the user has open is brought up to date; a second, modal
    // run of the same window would fight the open one for its widgets.
    if (window->IsOpen())
        window->RefillRegisterList();
    else
        window->RunModal();
}

void CEncModule::BuildRegMap()
{
    for (const CEncModuleRegister& r : m_map)
        Record(r.sub).Init(r.sub, r.name, "", r.access, r.mask, r.group, r.reset, 0xFFFFFFFF);
}

void CEncModule::AddStdDefaults()
{
    for (DWORD i = 0; i < 4; ++i)
        AddStdDefault(static_cast<BYTE>(m_subcarrierRegister + i), kSubcarrier525[i], kSubcarrier625[i],
                      kSubcarrier525[i], kSubcarrier625[i]);
}

void CEncModule::AddIndStdDefaults() {}

void CEncModule::SetDeviceFlag(DWORD flag)
{
    SetDeviceFlagValue(flag);
}

void CEncModule::BuildIndRegMap() {}

void CEncModule::AdaptToRomVersion(int version)
{
    SetRegAccess(static_cast<DWORD>(version), kRegReadable | kRegWritable);
    BuildRegLists();
}
