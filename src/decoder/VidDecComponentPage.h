#pragma once
// The "Component Gain / Offset" page: contrast of Y and saturation of Pb
// and Pr (for an RGB input the gains of G, B and R) and the brightness of
// Y (or G), each a byte on a slider with an edit box; the edit boxes decide
// what an apply writes. "Lock All Sliders to Y" makes Pb and Pr follow Y
// and keeps them disabled while it is set. The labels follow the first
// decoder's input: RGB for the input classes 0x20 and 0x40.
#include "decoder/VidDecPage.h"

class CVidDecComponentGainOffsetPage : public CVidDecPage {
public:
    static constexpr int kLock = 1073;

    CVidDecComponentGainOffsetPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;
    bool OnSetActive() override;
    void UpdateInputLabels();

protected:
    bool OnInitDialog() override;
    void OnHScroll(int code, int position, int controlId) override;

private:
    void OnLock();
    void FollowY(int position);
    void OnTyped(int edit);
    void SetGroup(std::initializer_list<int> channels, int position);
    void Sweep(std::initializer_list<int> channels, int slider);
};
