#pragma once
// Status: the chip's ids, field sequence, connections and caption status, read only.
#include "families/VidEncPage.h"

class CVidEncStatusPage : public CVidEncPage {
public:
    static constexpr DWORD kPageIndex = 5;

    CVidEncStatusPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    static std::span<const CVidEncBinding> Table();
};
