#pragma once
// Page 4 of every decoder sheet, "Luma Data Path": luma filter, peaking,
// bypass modes, the luminance delay (a 4-bit code shown as -8..7) and
// brightness and contrast. Trackbars apply on every notification, the delay
// up-down on every scroll message it sends. The QMD8804's luma page is
// built on this one.
#include "decoder/VidDecPage.h"

class CVidDecLumaDataPathPage : public CVidDecPage {
public:
    static constexpr int kDelayValue = 1052;
    static constexpr int kDelayPosition = 1057;

    CVidDecLumaDataPathPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    // The delay values the exchange accepts.
    void SetRangeMin(int value);
    void SetRangeMax(int value);

    void UpdateControls() override;
    void UpdateFields() override;
    void OnVScroll(int code, int position, int controlId) override;

protected:
    bool OnInitDialog() override;
    void OnHScroll(int code, int position, int controlId) override;

private:
    // Up-down position of delay value 0.
    int DelayOffset() const;
    void SetTrackbar(int trackbar, int text, int position);

    int m_rangeMin = -8;
    int m_rangeMax = 7;
};
