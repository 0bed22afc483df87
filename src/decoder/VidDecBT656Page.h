#pragma once
// The "BT.656 Controls" page of the four-channel decoder: the output mode,
// the ancillary data switch (a toggle that writes at once) and three bit
// options.
#include "decoder/VidDecPage.h"

class CVidDecBT656Page : public CVidDecPage {
public:
    static constexpr int kOutputMode = 2543;
    static constexpr int kAncillary = 2548;

    CVidDecBT656Page(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;
};
