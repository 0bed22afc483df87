/*
 * Puts together the property sheet of one decoder type by adding a scaler page and a BT.656 page
 * after those of the base class, and gives it out as a CMySheet that the caller owns.
 */
#include "decoder/QMD2290Sheet.h"

#include "decoder/FamVidDec.h"

CQMD2290Sheet::CQMD2290Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB, DWORD extraPages)
    : CVidDecSheet(device, caption, regDB, extraPages), m_scaler(device, 9, this), m_bt656(device, 10, this)
{
    AddPage(&m_scaler);
    AddPage(&m_bt656);
}

// The window goes while the pages it shows still live.
CQMD2290Sheet::~CQMD2290Sheet()
{
    DestroyWindow();
}

std::unique_ptr<CMySheet> BuildQMD2290Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB,
                                            DWORD extraPages)
{
    return std::make_unique<CQMD2290Sheet>(device, caption, regDB, extraPages);
}
