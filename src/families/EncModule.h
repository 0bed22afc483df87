#pragma once
// What the two external encoder modules share (CQ447EncModule and
// CQ449EncModule differ only in their register map, the sub-address of
// their mode register and the indirect flag): a mode word that the
// decoders read when they set their output format, reads with a repeated
// START, block transfers off by default, the subcarrier registers' defaults
// by video standard, and no catalogue or sheet.
#include "families/EncModuleMaps.h"
#include "families/FamVidEnc.h"

#include <atomic>
#include <span>

class CEncModule : public CFamVidEnc {
public:
    static constexpr BYTE kModeOn = 0x43;
    static constexpr BYTE kModeOff = 0x41;

    // Writes 0x43 (non-zero) or 0x41 (zero) to the mode register and keeps
    // the word once the module took it. A refused write is reported; the
    // word stays what the module holds.
    void SetModeSelect(DWORD mode) override;
    DWORD GetModeSelect() override { return m_mode; }
    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    // Refills the register-map window when it is open; else runs it modally.
    void RefreshRegMap() override;
    bool GetMultiByteXfer() override { return m_multiByte != 0; }
    void ToggleMultiByteXfer() override { m_multiByte = m_multiByte == 0 ? 1 : 0; }
    void BuildRegMap() override;
    void AddStdDefaults() override;
    void AddIndStdDefaults() override;
    std::string GetRegMapTitle() override { return m_title; }
    bool GetDefaultPolling() override { return false; }
    void SetDeviceFlag(DWORD flag) override;
    void BuildIndRegMap() override;
    void AdaptToRomVersion(int version) override;

    DWORD GetModeRegister() const { return m_modeRegister; }

protected:
    CEncModule(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName,
               std::span<const CEncModuleRegister> map, DWORD modeRegister, DWORD subcarrierRegister);

private:
    std::span<const CEncModuleRegister> m_map;
    DWORD m_modeRegister;
    DWORD m_subcarrierRegister; // the first of four
    std::string m_title;
    // Set by the user's thread, read by the polling worker.
    std::atomic<DWORD> m_mode{0};
    DWORD m_multiByte = 0;
};
