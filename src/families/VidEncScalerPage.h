#pragma once
// Scaler / Closed Caption: the vertical and horizontal scaler, field swap, the caption line and mode, and the two caption strings, which no field takes.
#include "families/VidEncPage.h"

class CVidEncScalerPage : public CVidEncPage {
public:
    static constexpr DWORD kPageIndex = 2;

    CVidEncScalerPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    static std::span<const CVidEncBinding> Table();
};
