#pragma once
// Page 7 of every decoder sheet, "Macrovision Detection": what the decoder
// detects of analog copy protection, its change interrupt (enable and
// clear) and the detection settings the chip classes move.
#include "decoder/VidDecPage.h"

class CVidDecMacrovisionPage : public CVidDecPage {
public:
    static constexpr int kInterruptEnable = 1713;
    static constexpr int kDetection = 1025;

    CVidDecMacrovisionPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    // "CHANGED" or "NOT CHANGED" for control 1026, else empty.
    static std::string GetStatusText(int controlId, DWORD flag);

    void UpdateControls() override;
    void UpdateFields() override {}
    void OnVScroll(int code, int position, int controlId) override;

protected:
    bool OnInitDialog() override;
    bool OnToggled(int controlId) override;

private:
    void OnClear();
};
