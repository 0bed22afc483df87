#pragma once
// Page 1 of every decoder sheet, "Analog Video": the analog front end. The
// family moves only the decimation filter; the chip classes fill the input
// list and move the rest. "Software Reset" resets the chip; the encoder
// output type goes to the video encoder, not to the decoder.
#include "decoder/VidDecPage.h"

class CVidDecAnalogVideoPage : public CVidDecPage {
public:
    CVidDecAnalogVideoPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;

private:
    void OnSoftwareReset();
    void OnEncoderOutputType(int type);
};
