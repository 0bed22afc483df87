/*
 * Holds the pages by value and hands out references, so a page reference is valid only while the
 * sheet lives. Each page gets the device, its index and the sheet itself at construction.
 */
#pragma once
// The QMA7720's property sheet: Input Mux, Clamp Control, PLL, Gain and
// Offset, Output and Status, in that order (page index 0 to 5).
#include "families/QMA7720ClampPage.h"
#include "families/QMA7720GainOffsetPage.h"
#include "families/QMA7720InputMuxPage.h"
#include "families/QMA7720OutputPage.h"
#include "families/QMA7720PLLPage.h"
#include "families/QMA7720StatusPage.h"
#include "regedit/MySheet.h"

class CQMA7720Sheet : public CMySheet {
public:
    // The constructor adds the pages in this order. kPageCount must stay last, because its value,
    // 6, is the page count given to the base class.
    enum PageIndex { kInputMux, kClamp, kPll, kGainOffset, kOutput, kStatus, kPageCount };

    CQMA7720Sheet(CDevice* device, const std::string& caption, CRegDB* regDB);
    ~CQMA7720Sheet() override;

    CQMA7720InputMuxPage& InputMuxPage() { return m_inputMux; }
    CQMA7720ClampPage& ClampPage() { return m_clamp; }
    CQMA7720PLLPage& PllPage() { return m_pll; }
    CQMA7720GainOffsetPage& GainOffsetPage() { return m_gainOffset; }
    CQMA7720OutputPage& OutputPage() { return m_output; }
    CQMA7720StatusPage& StatusPage() { return m_status; }

private:
    CQMA7720InputMuxPage m_inputMux;
    CQMA7720ClampPage m_clamp;
    CQMA7720PLLPage m_pll;
    CQMA7720GainOffsetPage m_gainOffset;
    CQMA7720OutputPage m_output;
    CQMA7720StatusPage m_status;
};
