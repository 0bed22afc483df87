#pragma once
// Page 3 of every decoder sheet, "Chroma Data Path": comb filter, colour
// gain control, colour killer and its threshold, notch filter, saturation
// and hue. Trackbars apply on every notification, the up-downs when the
// thumb comes to rest; a typed value only moves its control. The QMD8804's
// chroma page is built on this one.
#include "decoder/VidDecPage.h"

class CVidDecChromaDataPathPage : public CVidDecPage {
public:
    CVidDecChromaDataPathPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;
    void OnVScroll(int code, int position, int controlId) override;

    // Hue trackbar position to the degrees shown, truncated.
    static int HueDegrees(int position);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHScroll(int code, int position, int controlId) override;

private:
    void ThresholdTyped();
    std::string ThresholdDb(int position);
    void SetTrackbar(int trackbar, int text, int position, const std::string& shown);
};
