/*
 * Builds a decoder sheet whose own pages are GPIO, AFE gain and SCART, and returns it through a
 * factory that leaves ownership with the caller.
 */
#include "decoder/QMD6637Sheet.h"

#include "decoder/FamVidDec.h"

CQMD6637Sheet::CQMD6637Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB, DWORD extraPages)
    : CVidDecSheet(device, caption, regDB, extraPages), m_gpio(device, 9, this),
      m_afeGain(device, 10, this, CVidDecAfeGainPage::kCaptionId), m_scart(device, 11, this)
{
    AddPage(&m_gpio);
    AddPage(&m_afeGain);
    AddPage(&m_scart);
    m_scart.SetScartPage(1);
    m_gpio.SetGpioPage(1);
    m_afeGain.SetAfeGainPage(1);
    // Indexes 10 and 11 must match those given to m_afeGain and m_scart in the initialiser list.
    SetAfeGainPageIndex(10);
    SetScartPageIndex(11);
}

// The window goes while the pages it shows still live.
CQMD6637Sheet::~CQMD6637Sheet()
{
    DestroyWindow();
}

std::unique_ptr<CMySheet> BuildQMD6637Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB,
                                            DWORD extraPages)
{
    return std::make_unique<CQMD6637Sheet>(device, caption, regDB, extraPages);
}
