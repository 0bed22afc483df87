#pragma once
// The "3DYC / 3DNR" page of the QMD6650: 3D Y/C separation, 3D noise
// reduction, time base correction and the SDRAM controller, the SDRAM
// size, five noise-reduction sliders, the two noise cores the chip reports,
// the VCR thresholds and SDRAM delay (shown by the chip's set-up), and a
// noise measurement captured from registers 0x64 and 0x65. Firmware from
// 2.16 on has an automatic time base correction, and its 3D noise
// reduction switch moves to a bit of its own.
#include "decoder/VidDecCapture.h"
#include "decoder/VidDecPage.h"

class CVidDec3DYCNRPage : public CVidDecPage {
public:
    static constexpr int k3DYC = 2181;
    static constexpr int k3DNR = 1988;
    static constexpr int kSdramController = 1990;
    static constexpr int kTbc = 2279;
    static constexpr int kSdramSize = 2163;
    static constexpr int kNoise = 2194;

    CVidDec3DYCNRPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;
    void OnVScroll(int code, int position, int scrollBarId) override;
    int OnIdleUpdate() override;
    void OnIdleFailed() override;

    // The ROM version (fields 426 and 80) has the automatic TBC.
    bool HasAutoFirmware() const;
    CVidDecCapture& Capture() { return m_capture; }

protected:
    bool OnInitDialog() override;
    void OnHScroll(int code, int position, int controlId) override;

private:
    CVidDecCapture m_capture;
};
