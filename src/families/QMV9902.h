#pragma once
// The QMV9902 video DAC: its 135 registers, its silicon revision (read from
// the chip, or asked of the user when the chip cannot tell), the part of the
// map that depends on it, a software reset and the multi-byte option. The
// page logic lives in the family's pages; the chip's page hooks are empty.
#include "families/FamQMV9902.h"

class CQMV9902 : public CFamQMV9902 {
public:
    static constexpr const char* kPartName = "QMV9902";
    static constexpr BYTE kVersionReg = 0x02;
    static constexpr BYTE kChipCtlReg = 0x03;
    static constexpr int kFirstRevision = 3; // "PG3"
    static constexpr int kLastRevision = 6;  // "PG6"
    static constexpr const char* kRevisionCaption = "Select Silicon Rev for QMV9902";

    CQMV9902(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    void LoadDeviceRegDB() override;
    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    bool GetMultiByteXfer() override { return m_multiByte != 0; }
    void ToggleMultiByteXfer() override { m_multiByte = m_multiByte ? 0 : 1; }
    void BuildRegMap() override;
    std::string GetRegMapTitle() override { return m_title; }
    bool HasWideIndirect() override { return false; }
    void ResetDevice(DWORD milliseconds) override;
    void SetDeviceFlag(DWORD flag) override;
    [[nodiscard]] bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD internalAddress,
                                     bool pausePoller, DWORD extra) override;
    [[nodiscard]] bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD internalAddress,
                                    bool pausePoller, DWORD extra) override;
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;
    // 0 when the chip told its revision, 1 when the user chose it.
    int ReadRomVersion() override;
    void AdaptToRomVersion(int version) override;
    int StdCodeToIndex(CDataXfer*) override { return 0; }

    // The software reset of `device`'s chip_ctl: bit 0 low, a wait of
    // `milliseconds` (low 16 bits), bit 0 high, the other bits as read.
    // When chip_ctl cannot be read nothing is written. Returns the failed
    // transfer's (negative) code, else the last write's result.
    static int SoftwareReset(CDevice& device, DWORD milliseconds);

private:
    std::string m_title;
    DWORD m_multiByte = 0;
};
