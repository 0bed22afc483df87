#pragma once
// The QMD8804's pages on shared page classes: Chroma Data Path and Luma
// Data Path on the decoder pages, CSC on the video DAC's, Video Decoder
// Status on the decoder's. Each keeps its base's template, controls and
// handlers and brings only its own field conversions.
#include "decoder/VidDecChromaDataPathPage.h"
#include "decoder/VidDecLumaDataPathPage.h"
#include "decoder/VidDecStatusPage.h"
#include "families/FamQMV9902CSCPage.h"

#include <vector>

// The direct fields the pages move (and the comb filter's), for the
// catalogue check.
std::vector<DWORD> QMD8804PageFields();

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

// Three-channel gain and offset sliders in groups: three sliders with a
// box each, a lock that ties the second and third to the first (Y/G), a
// "Default" button and a "Single-step" sweep of 0 to 255 in steps of 4.
// A slider applies when moved; a typed box only moves its slider, and an
// apply refuses, naming the box, a typed gain outside 0.0 to 2.0, an offset
// or analog value outside 0 to 255, or a text that is no such number. The
// fields come from the slider positions.
class CQMD8804SliderPage : public CVidDecPage {
public:
    struct CGroup {
        int sliders[3];
        int boxes[3];
        int lock;
        int defaultButton;
        int stepButton;
        bool gain;        // the box shows position / 128
        int boxChars;     // what the user can type into a box
        DWORD fields[3];  // the channels' fields, Y/G first
    };

    CQMD8804SliderPage(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet,
                       std::span<const CMember> members, std::span<const CGroup> groups);
    void UpdateFields() override;
    void UpdateControls() override;
    bool ExchangeData(bool save) override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHScroll(int code, int position, int controlId) override;
    // True while the page itself moves sliders and writes boxes: the
    // notifications that causes are not the user's.
    bool m_syncing = false;

private:
    std::string BoxText(const CGroup& group, int position) const;
    void SetChannel(const CGroup& group, int channel, int position);
    void BoxTyped(const CGroup& group, int channel);
    void LockClicked(const CGroup& group);
    void Default(const CGroup& group);
    void SingleStep(const CGroup& group);

    std::span<const CGroup> m_groups;
};

// "Analog Controls": analog gain and fine offset, AGC and clamps, clamp
// start and width, ADC clock phase.
class CQMD8804AnalogPage : public CQMD8804SliderPage {
public:
    CQMD8804AnalogPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);
    void UpdateFields() override;
    void UpdateControls() override;
    void OnVScroll(int code, int position, int controlId) override;

protected:
    bool OnInitDialog() override;
    void OnHScroll(int code, int position, int controlId) override;
};

// "Component Gain / Offset": the digital component gain (x 1/128) and offset.
class CQMD8804GainOffsetPage : public CQMD8804SliderPage {
public:
    CQMD8804GainOffsetPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);
};
