/*
 * Declares a device whose answers come from two private members or from constants. The title is
 * composed once, in the constructor, and then only handed out; the transfer flag starts off and
 * changes only through its toggle. The source file gives the remaining overrides empty bodies or a
 * false result.
 */
#pragma once
// A skeleton chip class with an empty register map, for a new chip to start
// from.
#include "device/FamTemplate.h"

class CTemplateDevice : public CFamTemplate {
public:
    CTemplateDevice(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                    const std::string& partName);

    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    bool GetMultiByteXfer() override { return m_multiByte; }
    // Flips the flag in this object only; no register is written.
    void ToggleMultiByteXfer() override { m_multiByte = !m_multiByte; }
    void BuildRegMap() override;
    std::string GetRegMapTitle() override { return m_title; }
    DWORD GetFirmwareLevel() override { return 0; }
    void ResetDevice(DWORD milliseconds) override;
    void SetDeviceFlag(DWORD flag) override;
    // Marked nodiscard, as is the read, so a caller has to look at the result.
    [[nodiscard]] bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD internalAddress,
                                     bool pausePoller, DWORD extra) override;
    [[nodiscard]] bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD internalAddress,
                                    bool pausePoller, DWORD extra) override;
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;

private:
    bool m_multiByte = false;
    std::string m_title;
};
