#pragma once
// Output: HSYNC output start and width, output format and order, HSYNC and
// VSYNC output polarity, and power down. The DVB board has no 4:2:2 output
// and its output order bit runs the other way.
#include "families/QMA7720Page.h"

class CQMA7720OutputPage : public CQMA7720Page {
public:
    CQMA7720OutputPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateFields() override;
    void UpdateControls() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    DWORD m_hsyncStart = 0;
    DWORD m_hsyncWidth = 0;
    int m_format = 0;
    int m_order = 0;
    bool m_hsyncPolarity = false;
    bool m_vsyncPolarity = false;
    int m_powerDown = 0;
};
