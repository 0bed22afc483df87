#pragma once
// The "Scaler" page of the four-channel decoder's output formatter: for
// each of sixteen frames F0 to F15 whether unscaled data, a null frame or
// scaled data goes out, the interleaved frame count, the EAV data
// identifiers of both kinds of data per field (these on the indirect
// bank), what the unscaled and scaled data include, and the scaled AVID
// start and stop (-512 to 511, 10-bit two's complement). A frame field that
// holds 3 shows no selection and is written back as 3.
#include "decoder/VidDecPage.h"

class CVidDecScalerPage : public CVidDecPage {
public:
    // Frame lists F0 to F15 (indirect fields 85 to 100).
    static constexpr int kFrames[16] = {2508, 2509, 2511, 2512, 2513, 2514, 2515, 2516,
                                        2517, 2518, 2519, 2520, 2521, 2522, 2523, 2524};
    static constexpr int kAvidStartEdit = 2537;
    static constexpr int kAvidStartSpin = 2538;
    static constexpr int kAvidStopEdit = 2539;
    static constexpr int kAvidStopSpin = 2540;

    CVidDecScalerPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;
    void OnVScroll(int code, int position, int scrollBarId) override;

    // AVID field code <-> up-down position (shown value + 512).
    static int CodeToPosition(DWORD code);
    static DWORD PositionToCode(int position);

protected:
    bool OnInitDialog() override;

private:
    void SelectAll(int entry);
    void OnTyped(int edit, int spin);

    bool m_typing = false;
};
