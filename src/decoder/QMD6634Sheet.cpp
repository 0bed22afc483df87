/*
 * Puts together a decoder sheet with SCART, GPIO, component and AFE gain pages behind those of the
 * base class, and returns it to the caller as an owned CMySheet.
 */
#include "decoder/QMD6634Sheet.h"

#include "decoder/FamVidDec.h"

CQMD6634Sheet::CQMD6634Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB, DWORD extraPages)
    : CVidDecSheet(device, caption, regDB, extraPages), m_scart(device, 9, this), m_gpio(device, 10, this),
      m_component(device, 11, this), m_afeGain(device, 12, this, CVidDecAfeGainPage::kCaptionId)
{
    AddPage(&m_scart);
    AddPage(&m_gpio);
    AddPage(&m_component);
    AddPage(&m_afeGain);
    m_scart.SetScartPage(1);
    m_gpio.SetGpioPage(1);
    m_afeGain.SetAfeGainPage(1);
    // Both numbers repeat the page indexes passed to the constructors above, 12 and 9, so they
    // must change together with them.
    SetAfeGainPageIndex(12);
    SetScartPageIndex(9);
}

// The window goes while the pages it shows still live.
CQMD6634Sheet::~CQMD6634Sheet()
{
    DestroyWindow();
}

std::unique_ptr<CMySheet> BuildQMD6634Sheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB,
                                            DWORD extraPages)
{
    return std::make_unique<CQMD6634Sheet>(device, caption, regDB, extraPages);
}
