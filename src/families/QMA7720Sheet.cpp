#include "families/QMA7720Sheet.h"

namespace {
// The sheet constant every family sheet passes.
constexpr DWORD kSheetConstant = 2;
} // namespace

CQMA7720Sheet::CQMA7720Sheet(CDevice* device, const std::string& caption, CRegDB* regDB)
    : CMySheet(device, kPageCount, caption, kSheetConstant, regDB), m_inputMux(device, kInputMux, this),
      m_clamp(device, kClamp, this), m_pll(device, kPll, this), m_gainOffset(device, kGainOffset, this),
      m_output(device, kOutput, this), m_status(device, kStatus, this)
{
    AddPage(&m_inputMux);
    AddPage(&m_clamp);
    AddPage(&m_pll);
    AddPage(&m_gainOffset);
    AddPage(&m_output);
    AddPage(&m_status);
}

// The window goes before the pages that fill it.
CQMA7720Sheet::~CQMA7720Sheet()
{
    DestroyWindow();
}
