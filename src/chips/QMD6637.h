#pragma once
// The QMD6637 video decoder (decoder chip 6), built on the QMD6634: it
// drops the fast-switch registers, adds an analog video output, VCR trick
// mode and F/V bit controls and two internal registers, has a ROM whose
// version one register gives, and shows its own controls on the decoder
// pages. Code shared with the QMD6650, which is built on this class, tells
// the two apart by the class name.
#include "chips/QMD6634.h"

class CQMD6637 : public CQMD6634 {
public:
    static constexpr const char* kPartName = "QMD6637PFP";
    static constexpr const char* kClassName = "CQMD6637";

    CQMD6637(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    // True when the ROM version in the shadow (as last read) is 4 or more.
    bool CheckFirmwareVersion();

    void LoadDeviceRegDB() override;
    void BuildRegMap() override;
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;
    DWORD GetFirmwareLevel() override { return 1; }
    void AdaptToRomVersion(int version) override;
    int StdCodeToIndex(CDataXfer* directXfer) override;

    // ----- the decoder pages (QMD6637Pages.cpp)
    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;

protected:
    // The lines-per-frame field and the Synchronization page's box that
    // shows it.
    static constexpr DWORD kFieldLinesPerFrame = 544;
    static constexpr int kLinesPerFrameBox = 1590;

private:
    bool IsQmd6637Class() const { return GetDeviceClassName() == kClassName; }
};
