#pragma once
// The QMD2281 video decoder (decoder chip 7) and the base of its line: the
// QMD2281A, QMD2281AM1 and the four-channel QMD2290 derive from it. Its one
// indirect register sits behind the family's port, which the chip's
// microcontroller opens only while the unlock pair sits in its lock word.
// The VBI data processor's configuration RAM (C-RAM) is reached through
// registers 0xC4 (address bits 7:0), 0xC5 (address bit 8) and 0xC3 (data),
// while the 45 line-mode registers 0xD0 to 0xFC hold 0xFF.
//
// Code the derived classes share tells them apart by the class-name text:
// the standard count, the copy-protection text and the analog-switch step
// of the apply differ for "CQMD2281" and "CQMD2290".
#include "chips/DecoderChip.h"

#include <array>

class CDataXfer;
class CFileBuf;

class CQMD2281 : public CDecoderChip {
public:
    static constexpr const char* kPartName = "QMD2281PBS";
    static constexpr const char* kClassName = "CQMD2281";
    static constexpr BYTE kSoftwareReset = 0x05;
    static constexpr BYTE kRomVersion = 0x82;
    static constexpr BYTE kRamVersion = 0x83;
    static constexpr BYTE kInterruptResetB = 0x1C;
    static constexpr BYTE kInterruptEnableB = 0x1D;
    static constexpr BYTE kVdpOffset = 0x1F;
    static constexpr BYTE kInterruptStatusA = 0xC0;
    static constexpr BYTE kVbiStatus = 0xC6;
    static constexpr BYTE kCRamData = 0xC3;
    static constexpr BYTE kCRamAddressLow = 0xC4;
    static constexpr BYTE kCRamAddressHigh = 0xC5;
    static constexpr DWORD kCRamBytes = 512;
    static constexpr BYTE kLineModeFirst = 0xD0;
    static constexpr DWORD kLineModeCount = 45;
    static constexpr DWORD kSliceLevelAddress = 0x3C;
    static constexpr const char* kCRamReadFailedText = "QMD2281A: Failed to read CRAM_IN.BIN";

    CQMD2281(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    // ----- the decoder pages (QMD2281Pages.cpp)
    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;

    [[nodiscard]] bool SetVbiOption(DWORD) override { return true; }
    [[nodiscard]] bool SetVbiSliceLevel(DWORD level) override;
    [[nodiscard]] bool SetVbiOffset(DWORD offset) override;
    void LoadDeviceRegDB() override;
    void BuildRegMap() override;
    void AddStdDefaults() override;
    void AddIndStdDefaults() override {}
    bool HasWideIndirect() override { return false; }
    void ResetDevice(DWORD milliseconds) override;
    void SetDeviceFlag(DWORD flag) override { SetDeviceFlagValue(flag); }
    [[nodiscard]] bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                                     bool pausePoller, DWORD extra) override;
    [[nodiscard]] bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool pausePoller,
                                    DWORD extra) override;
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;
    DWORD GetVbiServiceType(DWORD headerByte) override;
    [[nodiscard]] bool ClearInterrupts() override;
    [[nodiscard]] bool GetFifoOverflow(bool* overflow) override;
    DWORD GetServiceDataSize(DWORD serviceCode) override;
    std::string SpinToEdit(DWORD controlId, int value) override;
    int EditToSpin(DWORD controlId, const std::string& text) override;
    int StdCodeToIndex(CDataXfer* directXfer) override;
    bool AckInterrupt() override;
    bool EnableInterrupt(bool on) override;
    void LoadCRam(CFileBuf* file) override;
    [[nodiscard]] bool DumpCRam(CFileBuf* file) override;
    // The unlock pair (on) or 0x00, 0x00 (off) to 0x21 and 0x22, then 0xFF
    // and the write code of page 0x200 to 0x23 and 0x24: the lock word.
    void SetIndirectUnlock(bool on) override;
    [[nodiscard]] int PollIntBit01(DWORD* result, DWORD pausePoller) override;
    [[nodiscard]] int ClearIntBit01(DWORD pausePoller) override;
    [[nodiscard]] int WriteLineIntReg(DWORD enable, DWORD secondField, DWORD line, DWORD pausePoller) override;
    // 0 for ROM version 0x02 with RAM version 0x10, else 1.
    int CheckSiliconRev() override;

    // 5 standards for the "CQMD2281", 6 for the rest of the line: an index
    // above the count gives -1.
    int ClampStdIndex(int index) const;
    // Input list position to fields 0 and 2 (another position leaves them).
    static void SetInputFields(int index, CDataXfer* directXfer);
    // The GPCL level that switches the board's analog input: 0 for S-Video.
    static DWORD GpclLevelForInput(int index) { return index == 2 ? 0 : 1; }
    // One C-RAM byte: its bits 7:6 kept, bits 5:0 from value.
    // False when the byte was not written (reported).
    [[nodiscard]] bool WriteCRamByte(DWORD address, BYTE value);
    // Comb-filter list position to fields 13, 14, 15 (no selection or a
    // position past the list writes nothing), and back.
    static void SetCombFields(int index, CDataXfer* directXfer);
    static int GetCombIndex(CDataXfer* directXfer);

protected:
    // Reads the ROM and RAM versions: 0 when they are the pair given.
    int CheckVersionPair(BYTE rom, BYTE ram);
    // The unlock bracket's four writes with the pair given.
    void WriteUnlock(bool on, BYTE first, BYTE second);

private:
    using LineModes = std::array<BYTE, kLineModeCount>;
    // Saves the 45 line-mode registers and forces them to 0xFF; false when
    // a register could not be read (reported; nothing was forced).
    bool SaveAndForceLineModes(LineModes& saved);
    void RestoreLineModes(const LineModes& saved, DWORD count = kLineModeCount);
    bool WriteOne(BYTE sub, BYTE value);
    bool ReadOne(BYTE sub, BYTE* value);
    bool SetCRamAddress(DWORD address);
};
