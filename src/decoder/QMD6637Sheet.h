#pragma once
// The QMD6637's sheet (type 3): the nine decoder pages, then 9 GPIO,
// 10 AFE Gain and 11 SCART.
#include "decoder/VidDecAfeGainPage.h"
#include "decoder/VidDecGpioPage.h"
#include "decoder/VidDecScartPage.h"
#include "decoder/VidDecSheet.h"

class CQMD6637Sheet : public CVidDecSheet {
public:
    CQMD6637Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB, DWORD extraPages);
    ~CQMD6637Sheet() override;

    // Constructed in this order, destroyed in the reverse.
    CVidDecGpioPage m_gpio;       // 9
    CVidDecAfeGainPage m_afeGain; // 10
    CVidDecScartPage m_scart;     // 11
};

std::unique_ptr<CMySheet> BuildQMD6637Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB,
                                            DWORD extraPages);
