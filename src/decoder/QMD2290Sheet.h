#pragma once
// The QMD2290's sheet (type 5): the nine decoder pages, then 9 Scaler and
// 10 BT.656 Controls. It has no AFE Gain page (index -1) and no SCART page.
#include "decoder/VidDecBT656Page.h"
#include "decoder/VidDecScalerPage.h"
#include "decoder/VidDecSheet.h"

class CQMD2290Sheet : public CVidDecSheet {
public:
    CQMD2290Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB, DWORD extraPages);
    ~CQMD2290Sheet() override;

    // Constructed in this order, destroyed in the reverse.
    CVidDecScalerPage m_scaler; // 9
    CVidDecBT656Page m_bt656;   // 10
};

std::unique_ptr<CMySheet> BuildQMD2290Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB,
                                            DWORD extraPages);
