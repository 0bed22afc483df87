#pragma once
// The QMD2281AM1 video decoder (decoder chip 9): the QMD2281A with a test
// version register, the VDP gain and offset controls on the Automatic Gain
// Control page, a free BT.656 revision choice, the AGC page's two default
// values, no standard-dependent defaults and its own silicon check. The
// four-channel QMD2290 derives from it.
#include "chips/QMD2281A.h"

class CQMD2281AM1 : public CQMD2281A {
public:
    static constexpr const char* kPartName = "QMD2281AM1PBS";
    static constexpr const char* kClassName = "CQMD2281AM1";

    CQMD2281AM1(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    // ----- the decoder pages (QMD2281AM1.cpp)
    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;

    void LoadDeviceRegDB() override;
    void BuildRegMap() override;
    void AddStdDefaults() override {}
    // 0 for ROM version 0x04 with RAM version 0x00, else 1.
    int CheckSiliconRev() override;

    // Whether the silicon has the VDP gain and offset controls.
    static bool HasVdpControls(DWORD rom, DWORD ram, DWORD test);
};
