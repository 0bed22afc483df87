#pragma once
// Page 2 of every decoder sheet, "Automatic Gain Control": clamping and AGC
// modes, AGC speed and delay sliders, the AGC references (check boxes that
// show the inverse of their bit on chips that say so), VDP gain and offset,
// and the AGC state read out, with a capture of the front-end gain that
// the sheet's AFE Gain page converts. Without an AFE Gain page there is
// nothing to convert with, and Capture stays disabled.
#include "decoder/VidDecCapture.h"
#include "decoder/VidDecPage.h"

class CVidDecAgcPage : public CVidDecPage {
public:
    CVidDecAgcPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;
    int OnIdleUpdate() override;
    void OnIdleFailed() override;

    // The sheet's AFE Gain page, or null when the sheet has none.
    CMyPage* GetAfeGainPage() const;
    CVidDecCapture& Capture() { return m_capture; }

protected:
    bool OnInitDialog() override;
    bool Exchanges(int controlId) const override;
    bool ShowsInverse(int controlId) const override;
    void OnHScroll(int code, int position, int controlId) override;

private:
    void SetDefault(int slider, int position);

    CVidDecCapture m_capture;
};
