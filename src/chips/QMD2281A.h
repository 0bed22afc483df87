#pragma once
// The QMD2281A video decoder (decoder chip 8): the QMD2281 with the later
// silicon's SECAM standard, BT.656 revision select, chroma gain factors,
// Macrovision counters and pulse detection, F and V bit signalling and
// black output, and its own silicon check.
#include "chips/QMD2281.h"

class CQMD2281A : public CQMD2281 {
public:
    static constexpr const char* kPartName = "QMD2281APBS";
    static constexpr const char* kClassName = "CQMD2281A";

    CQMD2281A(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    // ----- the decoder pages (QMD2281APages.cpp)
    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;

    void LoadDeviceRegDB() override;
    void BuildRegMap() override;
    // 0 for ROM version 0x03 with RAM version 0x21, else 1.
    int CheckSiliconRev() override;

    // The BT.656 revision may be chosen from ROM 3 with RAM 0xA6 on.
    static bool CanSelectBt656Revision(DWORD rom, DWORD ram);
    // The copy-protection text of a detection code for these versions.
    static std::string CopyProtectionText(DWORD rom, DWORD ram, DWORD code);
    // Pulse-detect list position to field 465 and back.
    static DWORD PulseDetectToField(int selection);
    static int PulseDetectFromField(DWORD value);
};
