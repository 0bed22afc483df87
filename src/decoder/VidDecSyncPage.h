#pragma once
// Page 5 of every decoder sheet, "Synchronization": output sync timing in
// up-down and edit pairs whose texts the chip class converts, sync
// polarities and thresholds, the TV/VCR mode, and the output lines per
// frame, which decoders that can measure it capture on request.
#include "decoder/VidDecCapture.h"
#include "decoder/VidDecPage.h"

class CVidDecSyncPage : public CVidDecPage {
public:
    static constexpr int kLinesPerFrame = 1590;

    CVidDecSyncPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    // Whether the device measures the lines per frame (and the front-end
    // gain) on a status request: chip 11, and chips 5 and 6 with firmware
    // that does.
    static bool CanMeasure(CDevice* device);

    void UpdateControls() override;
    void UpdateFields() override;
    // The measurement is in: shows and returns the lines per frame.
    int OnIdleUpdate() override;
    void OnIdleFailed() override;
    void OnVScroll(int code, int position, int controlId) override;

    CVidDecCapture& Capture() { return m_capture; }

protected:
    bool OnInitDialog() override;
    std::optional<std::string> PositionText(int controlId, int position) override;
    bool Exchanges(int controlId) const override;
    void OnHScroll(int code, int position, int controlId) override;

private:
    void EditChanged(int editId);
    void SetSliderDefault(int slider, int text, int position);

    CVidDecCapture m_capture;
};
