#pragma once
// Synchronization: trigger phases, active lines, half-lines per field and the generator modes.
#include "families/VidEncPage.h"

class CVidEncSyncPage : public CVidEncPage {
public:
    static constexpr DWORD kPageIndex = 4;

    CVidEncSyncPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    static std::span<const CVidEncBinding> Table();
};
