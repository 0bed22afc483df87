#pragma once
// The QMA7720 triple-channel graphics digitiser: its register map (30
// registers common to both boards, the board's 11 channel registers, and in
// extended mode 9 test and status registers), the map's title and the
// multi-byte switch. It has no indirect registers and its pages need no
// chip logic.
#include "families/FamQMA7720.h"

class CQMA7720 : public CFamQMA7720 {
public:
    static constexpr const char* kPartName = "QMA7720";
    static constexpr std::size_t kNameWidth = 28;        // names are filled with blanks to this width
    static constexpr std::size_t kOtherBoardWidth = 25;  // the other board's channel names

    // Board and mode from the configuration.
    CQMA7720(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);
    CQMA7720(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName,
             const CQMA7720Options& options);
    ~CQMA7720() override = default;

    void LoadDeviceRegDB() override;
    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    bool GetMultiByteXfer() override { return m_multiByte; }
    void ToggleMultiByteXfer() override { m_multiByte = !m_multiByte; }
    void BuildRegMap() override;
    std::string GetRegMapTitle() override { return m_title; }
    void SetDeviceFlag(DWORD flag) override;
    [[nodiscard]] bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD internalAddress,
                                     bool pausePoller, DWORD extra) override;
    [[nodiscard]] bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD internalAddress,
                                    bool pausePoller, DWORD extra) override;
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;

private:
    std::string m_title;
    bool m_multiByte = false;
};
