#pragma once
// The QMD6631 video decoder (decoder chip 4): the QMD4425's frame with a
// genlock RTC choice, VBLANK up-downs in sign and magnitude, a silicon
// check on its firmware version and polling that starts enabled.
#include "chips/QMD4402.h"

class CQMD6631 : public CQMD4402 {
public:
    static constexpr BYTE kMajorRevision = 0x80;
    static constexpr BYTE kMinorRevision = 0x87;

    CQMD6631(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    bool GetDefaultPolling() override { return true; }
    // 0 for firmware 1.03, the silicon this program knows; else 1.
    int CheckSiliconRev() override;

    // VBLANK up-down positions 0..254 and the sign-and-magnitude byte.
    static DWORD VblankPositionToField(int position);
    static int VblankFieldToPosition(DWORD value);
};
