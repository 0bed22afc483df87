#pragma once
// The QMD8804 chip: its direct register map (113 registers), its indirect
// map (77 named registers at 32-bit internal addresses), the map's title,
// the multi-byte switch, the comb-filter choice of the Chroma Data Path
// page, and the service-data sizes of its VBI slicer.
#include "families/FamQMD8804.h"

class CHWRegs;

class CQMD8804 : public CFamQMD8804 {
public:
    static constexpr const char* kPartName = "QMD8804T";
    static constexpr std::size_t kCscNameWidth = 25;
    static constexpr std::size_t kNameWidth = 26;
    static constexpr int kCombChoices = 14;
    static const char* const kCombTexts[kCombChoices];

    CQMD8804(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);
    ~CQMD8804() override = default;

    // The comb-filter choice (0 to 13) to fields 89, 90, 91 and back; a
    // choice above 13 changes nothing.
    static void CombChoiceToFields(CHWRegs& regs, int choice);
    static int CombChoiceFromFields(const CHWRegs& regs);

    void LoadDeviceRegDB() override {}
    // The Chroma Data Path page's comb-filter list and choice.
    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    bool GetMultiByteXfer() override { return m_multiByte; }
    void ToggleMultiByteXfer() override { m_multiByte = !m_multiByte; }
    void BuildRegMap() override;
    std::string GetRegMapTitle() override { return m_title; }
    bool HasWideIndirect() override { return true; }
    void ResetDevice(DWORD milliseconds) override;
    void SetDeviceFlag(DWORD flag) override { SetDeviceFlagValue(flag); }
    [[nodiscard]] bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                                     bool pausePoller, DWORD extra) override;
    [[nodiscard]] bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool pausePoller,
                                    DWORD extra) override;
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;
    DWORD GetServiceDataSize(DWORD serviceCode) override;
    int StdCodeToIndex(CDataXfer*) override { return 0; }

private:
    std::string m_title;
    bool m_multiByte = false;
};
