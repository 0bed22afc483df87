#pragma once
// The prototype family's chip: five pseudo-registers of the VBUS port in
// its register map (the two data registers and the three address bytes),
// 24-bit internal addresses, and a multi-byte option that starts on.
#include "device/FamPrototype.h"

class CGenericVBus : public CFamPrototype {
public:
    CGenericVBus(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                 const std::string& partName);

    void BuildRegMap() override;
    std::string GetRegMapTitle() override { return m_title; }
    bool GetMultiByteXfer() override { return m_multiByte != 0; }
    void ToggleMultiByteXfer() override { m_multiByte = m_multiByte ? 0 : 1; }
    void SetDeviceFlag(DWORD flag) override { SetDeviceFlagValue(flag); }
    void LoadDeviceRegDB() override {}
    void InitPropPage(DWORD) override {}
    void UpdateRegsFromPage(CDataXfer*) override {}
    void UpdatePageFromRegs(CDataXfer*) override {}
    void BuildIndRegMap() override {}
    void LoadIndRegAddrs() override {}

private:
    std::string m_name;
    std::string m_title;
    DWORD m_multiByte = 1;
};
