#pragma once
// Digital Video Input: sampling, input format and port, the three gains, the field rate, the BT.656 options and the mode switches. The data latching mode box is shown, read-only and empty: no field feeds it.
#include "families/VidEncPage.h"

class CVidEncDigitalInputPage : public CVidEncPage {
public:
    static constexpr DWORD kPageIndex = 0;

    CVidEncDigitalInputPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    static std::span<const CVidEncBinding> Table();
};
