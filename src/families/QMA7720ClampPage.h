#pragma once
// Clamp Control: coarse and fine clamp enables and clamping level per
// channel, clamp source, polarity, charge pump current and pulse placement,
// clamp start and width.
#include "families/QMA7720Page.h"

class CQMA7720ClampPage : public CQMA7720Page {
public:
    CQMA7720ClampPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateFields() override;
    void UpdateControls() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_coarse[3] = {};
    int m_fine[3] = {};
    bool m_level[3] = {};
    bool m_source = false;
    int m_polarity = 0;
    int m_chargePump = 0;
    int m_placement = 0;
    DWORD m_start = 0;
    DWORD m_width = 0;
};
