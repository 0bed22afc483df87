#pragma once
// The "3DYC Motion Control" page of the QMD6650: coring and gain of the
// luma, chroma and signal-quality motion detectors. A coring value is ten
// bits: its top four in a list ("0 " to "F"), its low six on a slider.
// Gains are shown in eighths. Some Defaults depend on the standard the chip
// decodes.
#include "decoder/VidDecPage.h"

class CVidDec3DYCMotionPage : public CVidDecPage {
public:
    CVidDec3DYCMotionPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;

    // Whether the decoded standard (1 to 10) is one of those with the
    // higher chroma and signal-quality coring defaults.
    bool HasHighCoringDefaults();

protected:
    bool OnInitDialog() override;
    void OnHScroll(int code, int position, int controlId) override;

private:
    void SetSlider(int slider, int position);
    void SetCoring(int list, int slider, int listIndex, int position);
};
