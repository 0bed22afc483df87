#pragma once
// The offset form of the AFE Gain page: the same dialog and controls for
// the front end's coarse (DAC) and fine (digital) offsets, as signed codes
// (-32 to 31 and -1024 to 1023, the sign in bit 5 or bit 10, magnitude
// minus one below zero) in fields 0 to 7 of the indirect bank. All channels
// are in use and unnamed; the manual/auto choice is not offered. No sheet
// carries it.
#include "decoder/VidDecAfeGainPage.h"

class CVidDecAfeOffsetPage : public CVidDecAfeGainPage {
public:
    CVidDecAfeOffsetPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    int PositionToValue(int channel, int position, double* value) override;
    int ValueToPosition(int channel, int ignored, const double* value) override;
    int ValueToCode(int channel, int ignored, const double* value) override;
    int CodeToValue(int channel, int code, double* value) override;
    void SetInputChannels(int analogInput) override;

protected:
    bool OnInitDialog() override;
    void SetGroupTexts(int analogInput) override;
    void ForceModes(int analogInput) override;
};
