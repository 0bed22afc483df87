#pragma once
// The IF Compensation page: compensation on or off, its mode, and six gains
// on sliders of nine steps (0 to 2 in quarters), or typed in the box beside
// each slider. The page moves all of its fields (511 to 520), which the chip
// classes that carry it add.
#include "decoder/VidDecPage.h"

class CVidDecIfCompensationPage : public CVidDecPage {
public:
    CVidDecIfCompensationPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;

protected:
    bool OnInitDialog() override;
    std::optional<std::string> PositionText(int controlId, int position) override;
    void OnHScroll(int code, int position, int controlId) override;

private:
    // What a gain's box shows for a slider position.
    static std::string GainText(int position);
    void GainTyped(int slider, int edit);
};
