#pragma once
// Page 0 of every decoder sheet, "Mode Selection": auto-switch or a fixed
// standard with its sampling mode, the standards excluded from auto-switch,
// the blanking pedestal, and what the decoder detected. The access choice
// shows how the polling worker reaches the decoder; the chip classes keep
// it.
#include "decoder/VidDecPage.h"

class CVidDecModeSelectionPage : public CVidDecPage {
public:
    CVidDecModeSelectionPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;

protected:
    bool OnInitDialog() override;
    bool ShowsInverse(int controlId) const override;
};
