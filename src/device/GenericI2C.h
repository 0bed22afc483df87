#pragma once
// The generic I2C device: 256 plain read/write registers without names or
// bit fields, reached only through its register-map window. Reads use a
// repeated START between the sub-address and the data.
#include "device/FamGenericI2C.h"

class CGenericI2C : public CFamGenericI2C {
public:
    static constexpr const char* kPartName = "Generic I2C";

    CGenericI2C(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    void RefreshRegMap() override;
    bool GetMultiByteXfer() override { return m_multiByte; }
    void ToggleMultiByteXfer() override { m_multiByte = !m_multiByte; }
    void BuildRegMap() override;
    void AddStdDefaults() override;
    void AddIndStdDefaults() override;
    std::string GetRegMapTitle() override { return m_title; }
    bool GetDefaultPolling() override { return false; }
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;
    void AdaptToRomVersion(int version) override;

private:
    std::string m_title = "Generic I2C Register Map";
    bool m_multiByte = false;
};
