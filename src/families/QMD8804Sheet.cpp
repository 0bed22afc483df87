#include "families/QMD8804Sheet.h"

#include "device/Device.h"

namespace {
// The sheet constant every family sheet passes.
constexpr DWORD kSheetConstant = 2;
} // namespace

CQMD8804Sheet::CQMD8804Sheet(CDevice* device, const std::string& caption, CRegDB* regDB)
    : CMySheet(device, kPageCount, caption, kSheetConstant, regDB), m_analog(device, kAnalog, this), m_chroma(device, kChroma, this),
      m_luma(device, kLuma, this), m_sync(device, kSync, this),
      m_gainOffset(device, kGainOffset, this), m_csc(device, kCsc, this, device->GetDeviceIndex()),
      m_output(device, kOutput, this), m_status(device, kStatus, this)
{
    AddPage(&m_analog);
    AddPage(&m_chroma);
    AddPage(&m_luma);
    AddPage(&m_sync);
    AddPage(&m_gainOffset);
    AddPage(&m_csc);
    AddPage(&m_output);
    AddPage(&m_status);
}

// The window goes before the pages that fill it.
CQMD8804Sheet::~CQMD8804Sheet()
{
    DestroyWindow();
}
