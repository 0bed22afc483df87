#pragma once
// The QME1205 video encoder (encoder chip 3): 51 direct registers, the
// family's catalogue and sheet, block transfers on by default, and a reset
// that only waits. Its pages work on the bit fields alone, so its page
// operations do nothing; it has no indirect registers.
#include "families/FamVidEnc.h"

class CQME1205 : public CFamVidEnc {
public:
    CQME1205(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    bool GetMultiByteXfer() override { return m_multiByte != 0; }
    void ToggleMultiByteXfer() override { m_multiByte = m_multiByte == 0 ? 1 : 0; }
    void BuildRegMap() override;
    std::string GetRegMapTitle() override { return m_title; }
    bool HasWideIndirect() override { return false; }
    // Sends nothing: waits the low 16 bits of the argument in milliseconds.
    void ResetDevice(DWORD milliseconds) override;
    void SetDeviceFlag(DWORD flag) override;
    [[nodiscard]] bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD internalAddress,
                                     bool pausePoller, DWORD extra) override;
    [[nodiscard]] bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD internalAddress,
                                    bool pausePoller, DWORD extra) override;
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;
    [[nodiscard]] bool WriteLineCount(WORD count, DWORD pausePoller) override;

private:
    std::string m_title;
    DWORD m_multiByte = 1;
};
