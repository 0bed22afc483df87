#pragma once
// The QMD6650's sheet (type 4): the nine decoder pages, then 9 GPIO,
// 10 Component Gain / Offset, 11 AFE Gain, 12 SCART, 13 3DYC / 3DNR,
// 14 3DYC Motion Control and 15 IF Compensation.
#include "decoder/VidDec3DYCMotionPage.h"
#include "decoder/VidDec3DYCNRPage.h"
#include "decoder/VidDecAfeGainPage.h"
#include "decoder/VidDecComponentPage.h"
#include "decoder/VidDecGpioPage.h"
#include "decoder/VidDecIfCompensationPage.h"
#include "decoder/VidDecScartPage.h"
#include "decoder/VidDecSheet.h"

class CQMD6650Sheet : public CVidDecSheet {
public:
    CQMD6650Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB, DWORD extraPages);
    ~CQMD6650Sheet() override;

    // Constructed in this order, destroyed in the reverse.
    CVidDecGpioPage m_gpio;                     // 9
    CVidDecAfeGainPage m_afeGain;               // 11
    CVidDecScartPage m_scart;                   // 12
    CVidDec3DYCNRPage m_3dycNr;                 // 13
    CVidDec3DYCMotionPage m_3dycMotion;         // 14
    CVidDecIfCompensationPage m_ifCompensation; // 15
    CVidDecComponentGainOffsetPage m_component; // 10
};

std::unique_ptr<CMySheet> BuildQMD6650Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB,
                                            DWORD extraPages);
