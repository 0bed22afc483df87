#pragma once
// The QMD4402 video decoder (decoder chip 1), and the frame its two
// successors, the QMD4417 and QMD4425, share: a direct register map, a
// small edit of the family's bit fields, the nine-page decoder sheet's
// input, comb-filter, crop and version controls, and the family's status,
// VBI and indirect operations. What differs between the three lies in
// their tables.
#include "chips/DecoderChip.h"
#include "chips/OlderDecoderTables.h"

class CQMD4402 : public CDecoderChip {
public:
    static constexpr const char* kPartName = "QMD4402PFP";
    static constexpr BYTE kSoftwareReset = 0x05;

    CQMD4402(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    void LoadDeviceRegDB() override;
    void BuildRegMap() override;
    bool HasWideIndirect() override { return false; }
    void ResetDevice(DWORD milliseconds) override;
    void SetDeviceFlag(DWORD flag) override { SetDeviceFlagValue(flag); }
    [[nodiscard]] bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                                     bool pausePoller, DWORD extra) override;
    [[nodiscard]] bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool pausePoller,
                                    DWORD extra) override;
    void BuildIndRegMap() override {}
    void LoadIndRegAddrs() override {}
    DWORD GetServiceDataSize(DWORD serviceCode) override;
    std::string SpinToEdit(DWORD controlId, int position) override;
    int EditToSpin(DWORD controlId, const std::string& text) override;
    int StdCodeToIndex(CDataXfer* directXfer) override;

    // The input bits of an Analog Video list position; a position the chip
    // has no row for writes nothing.
    void SetInputBits(CDataXfer* directXfer, int position);
    // Fields 13, 14 and 15 of a comb-filter list position (nothing for no
    // selection or a position past the list), and the position they show.
    void SetCombBits(CDataXfer* directXfer, int position);
    int GetCombIndex(CDataXfer* directXfer);

protected:
    CQMD4402(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName,
             const older_decoder::CTraits& traits);

private:
    const older_decoder::CSpinOffset* FindSpin(DWORD controlId) const;

    const older_decoder::CTraits& m_traits;
};
