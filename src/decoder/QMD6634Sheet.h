#pragma once
// The QMD6634's sheet (type 2): the nine decoder pages, then 9 SCART,
// 10 GPIO, 11 Component Gain / Offset and 12 AFE Gain.
#include "decoder/VidDecAfeGainPage.h"
#include "decoder/VidDecComponentPage.h"
#include "decoder/VidDecGpioPage.h"
#include "decoder/VidDecScartPage.h"
#include "decoder/VidDecSheet.h"

class CQMD6634Sheet : public CVidDecSheet {
public:
    CQMD6634Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB, DWORD extraPages);
    ~CQMD6634Sheet() override;

    // Constructed in this order, destroyed in the reverse.
    CVidDecScartPage m_scart;                     // 9
    CVidDecGpioPage m_gpio;                       // 10
    CVidDecComponentGainOffsetPage m_component;   // 11
    CVidDecAfeGainPage m_afeGain;                 // 12
};

std::unique_ptr<CMySheet> BuildQMD6634Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB,
                                            DWORD extraPages);
