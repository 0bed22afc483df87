#pragma once
// The IF Compensation page: compensation on or off, its mode, and six gains
// on sliders of nine steps (0 to 2 in quarters). The page moves all of its
// fields (511 to 520), which the chip classes that carry it add.
#include "decoder/VidDecPage.h"

class CVidDecIfCompensationPage : public CVidDecPage {
public:
    CVidDecIfCompensationPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;

protected:
    bool OnInitDialog() override;
    void OnHScroll(int code, int position, int controlId) override;
};
