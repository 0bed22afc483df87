#pragma once
// Page 8 of every decoder sheet, "Video Decoder Status": the decoder's
// status registers as words, the detected standard, the sampling mode, the
// SCH phase in degrees and the version numbers. It edits nothing. Other
// families' status pages derive from it and keep its texts.
#include "decoder/VidDecPage.h"

class CVidDecStatusPage : public CVidDecPage {
public:
    // clearLostLock: the register whose write of 1 clears the lost-lock flag
    // (Clear).
    static constexpr BYTE kClearLostLock = 0x39;
    CVidDecStatusPage(CDevice* device, DWORD pageIndex, CMySheet* sheet, BYTE clearLostLock = kClearLostLock);

    // The text of one status box for a field value; an id that shows no
    // status word gives an empty text.
    std::string GetStatusText(int controlId, DWORD value) const;
    // The name of a 3-bit standard code.
    std::string GetStandardName(DWORD code) const;

    void UpdateControls() override;
    void UpdateFields() override {}

private:
    void OnClear();

    BYTE m_clearLostLock;
};
