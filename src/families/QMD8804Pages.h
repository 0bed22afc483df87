#pragma once
// The QMD8804's pages on shared page classes: Chroma Data Path and Luma
// Data Path on the decoder pages, CSC on the video DAC's, Video Decoder
// Status on the decoder's. Each keeps its base's template, controls and
// handlers and brings only its own field conversions.
#include "decoder/VidDecChromaDataPathPage.h"
#include "decoder/VidDecLumaDataPathPage.h"
#include "decoder/VidDecStatusPage.h"
#include "families/FamQMV9902CSCPage.h"

class CQMD8804ChromaPage : public CVidDecChromaDataPathPage {
public:
    static constexpr int kCombFilter = 1042;
    using CVidDecChromaDataPathPage::CVidDecChromaDataPathPage;
    void UpdateFields() override;
    void UpdateControls() override;
};

class CQMD8804LumaPage : public CVidDecLumaDataPathPage {
public:
    using CVidDecLumaDataPathPage::CVidDecLumaDataPathPage;
    void UpdateFields() override;
    void UpdateControls() override;
};

// The 3 x 3 matrix as S2.13 codes in nine 16-bit indirect fields, no
// offsets, and the CSC mode. Only cells the user edited are encoded; a
// value outside -4.0 to 4.0 (exclusive) is refused naming the cell.
class CQMD8804CSCPage : public CFamQMV9902CSCPage {
public:
    static constexpr int kFractionBits13 = 13;
    CQMD8804CSCPage(CDevice* device, DWORD pageIndex, CMySheet* sheet, DWORD deviceIndex);
    void UpdateFields() override;
    void UpdateControls() override;
    int GetPresetIndex() override;
    // The 16-bit code of a coefficient text; false when it does not fit.
    static bool EncodeS213(const std::string& text, WORD* code);

protected:
    void ShowOwnControls() override;
    bool CellFits(int cell, std::string* refusal) const override;
};

// Displays the QMD8804's status; Clear clears its lost-lock flag (0xE0).
class CQMD8804StatusPage : public CVidDecStatusPage {
public:
    CQMD8804StatusPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);
    void UpdateControls() override;

protected:
    bool OnInitDialog() override;
};

// "Output Controls": the output format, code ranges, output enables,
// sampling, data clock, decimation and power control, each control one
// field. Nothing is applied when a control changes: Apply and OK do.
class CQMD8804OutputPage : public CVidDecPage {
public:
    CQMD8804OutputPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);
    void UpdateFields() override;
    void UpdateControls() override;
};

// "Synchronization": input sync polarities and detection, measured counts,
// output sync timing, clocks and modes. An up-down coming to rest shows its
// position in its box and applies; a typed number only moves its up-down.
// The VBLK deltas are signed bytes: their up-downs hold delta + 128, and a
// delta outside -128 to 127 is refused.
class CQMD8804SyncPage : public CVidDecPage {
public:
    CQMD8804SyncPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);
    void UpdateFields() override;
    void UpdateControls() override;
    void OnVScroll(int code, int position, int controlId) override;

protected:
    bool OnInitDialog() override;
};
