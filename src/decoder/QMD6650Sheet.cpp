/*
 * Builds a decoder sheet with seven pages of its own, among them component gain, 3DYC / 3DNR and
 * IF compensation, and passes it to the caller as an owned CMySheet.
 */
#include "decoder/QMD6650Sheet.h"

#include "decoder/FamVidDec.h"

CQMD6650Sheet::CQMD6650Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB, DWORD extraPages)
    : CVidDecSheet(device, caption, regDB, extraPages), m_gpio(device, 9, this),
      m_afeGain(device, 11, this, CVidDecAfeGainPage::kCaptionId), m_scart(device, 12, this),
      m_3dycNr(device, 13, this), m_3dycMotion(device, 14, this), m_ifCompensation(device, 15, this),
      m_component(device, 10, this)
{
    // Pages are added in the order of their indexes, 9 to 15, and not in member order: m_component
    // is declared last but has index 10, so it comes second.
    AddPage(&m_gpio);
    AddPage(&m_component);
    AddPage(&m_afeGain);
    AddPage(&m_scart);
    AddPage(&m_3dycNr);
    AddPage(&m_3dycMotion);
    AddPage(&m_ifCompensation);
    m_scart.SetScartPage(1);
    m_gpio.SetGpioPage(1);
    m_afeGain.SetAfeGainPage(1);
    m_3dycNr.Set3DYCNRPage(1);
    SetAfeGainPageIndex(11);
    SetScartPageIndex(12);
}

// The window goes while the pages it shows still live.
CQMD6650Sheet::~CQMD6650Sheet()
{
    DestroyWindow();
}

std::unique_ptr<CMySheet> BuildQMD6650Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB,
                                            DWORD extraPages)
{
    return std::make_unique<CQMD6650Sheet>(device, caption, regDB, extraPages);
}
