#pragma once
// The "AFE Gain" page of the QMD6634, QMD6637 and QMD6650 sheets: for each
// of the four ADC channels a coarse (analog) and a fine (digital) gain,
// shown as gain factors 0.5 to 2.0 on sliders and in edit boxes. Channels
// 0 to 3 are the coarse gains of CH 1 to CH 4, channels 4 to 7 the fine
// ones. Chroma and luma channels are each under manual control or under
// the chip's AGC; only manual channels show their sliders. Which channels
// are in use, and their names, follow the first decoder's input and the
// decoder model of the configuration. The slider, not the edit box,
// decides what an apply writes. On chips that latch it, Capture reads the
// AGC loop's current gains (registers 0x3C, 0x3D). The page's conversions
// also serve the Automatic Gain Control page.
#include "decoder/VidDecCapture.h"
#include "regedit/MyPage.h"

#include <array>
#include <string>

class CVidDecAfeGainPage : public CMyPage {
public:
    // The tab caption: string 129.
    static constexpr int kCaptionId = 129;
    static constexpr const char* kCaption = "AFE Gain";
    static constexpr int kChannels = 8;

    // What the offset variant changes.
    struct CVariant {
        const char* const* labels; // twelve texts for the label controls
        int coarseMax, fineMax;    // slider ranges from 0
        int coarseChars, fineChars;
        double coarseDefault, fineDefault;
        double coarseMin, coarseHigh, fineMin, fineHigh; // range of a typed value
        DWORD bank;       // bank of the channel fields
        DWORD firstField; // field of channel 0; the others follow
    };

    CVidDecAfeGainPage(CDevice* device, DWORD pageIndex, CMySheet* sheet, int captionId = kCaptionId);

    // ----- the channel conversions
    int PositionToValue(int channel, int position, double* value) override;
    int ValueToPosition(int channel, int ignored, const double* value) override;
    int ValueToCode(int channel, int ignored, const double* value) override;
    int CodeToValue(int channel, int code, double* value) override;
    void SetInputChannels(int analogInput) override;
    void ChannelsToFields() override;
    void FieldsToChannels() override;
    void UpdateFields() override { ChannelsToFields(); }
    void UpdateControls() override { FieldsToChannels(); }
    bool ExchangeData(bool save) override { return UpdateData(save); }
    bool OnSetActive() override;
    int OnIdleUpdate() override;
    void OnIdleFailed() override;

    // The layout for the first decoder's input, and for a given input
    // index (-1: none).
    void UpdateChannelLayout();
    void UpdateChannelLayout(int analogInput);
    // Sliders and edits of channels first..last to their defaults (no apply).
    void ResetToDefaults(int first, int last);
    // Single-step: the range of channel `first` in 64 steps for the shown
    // channels of its group, one apply and 100 ms per step, a last apply.
    void SweepChannels(int first);
    // Whether the device latches the AGC loop's gains for Capture.
    bool CanCapture() const;

    bool IsInUse(int channel) const { return m_inUse[channel]; }
    bool IsLuma(int channel) const { return m_luma[channel]; }
    const std::string& GetChannelName(int channel) const { return m_name[channel]; }
    int GetChromaMode() const { return m_chromaMode; }
    int GetLumaMode() const { return m_lumaMode; }
    CVidDecCapture& Capture() { return m_capture; }

    // Edit changes nest when one leads to another; only the outermost
    // moves its slider. A guard counts as one more level while it lives.
    class CEditNesting {
    public:
        CEditNesting() { ++s_nesting; }
        ~CEditNesting() { --s_nesting; }
        CEditNesting(const CEditNesting&) = delete;
        CEditNesting& operator=(const CEditNesting&) = delete;
    };

    static constexpr int kCoarseSliders[4] = {1994, 1995, 1996, 1997};
    static constexpr int kSliders[kChannels] = {1994, 1995, 1996, 1997, 1787, 1788, 1789, 1741};
    static constexpr int kEdits[kChannels] = {1998, 1999, 2000, 2001, 1790, 1791, 1792, 1742};
    static constexpr int kLabels[kChannels] = {2012, 2013, 2014, 2015, 2016, 2017, 2018, 2019};

protected:
    CVidDecAfeGainPage(CDevice* device, DWORD pageIndex, CMySheet* sheet, const CVariant& variant);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The group titles and the modes an input forces.
    virtual void SetGroupTexts(int analogInput);
    virtual void ForceModes(int analogInput);
    void UpdateAgcStatusControls();
    void ShowScaleControls();
    bool IsShown(int channel) const;
    bool IsQmd6650() const;
    CDataXfer* ChannelBank() const;

    std::array<double, kChannels> m_value{};
    std::array<int, kChannels> m_position{};
    std::array<std::string, kChannels> m_name;
    std::array<bool, kChannels> m_inUse{};
    std::array<bool, kChannels> m_luma{};
    int m_chromaMode = 1;
    int m_lumaMode = 1;
    // The modes the selected input forces to Manual (the RGB inputs): they
    // go out with the page's first write whatever the chip holds.
    bool m_inputForcesChroma = false;
    bool m_inputForcesLuma = false;
    double m_coarseStatus = 1.0;
    double m_fineStatus = 1.0;

private:
    void Wire();
    void OnEditChanged(int channel);
    void OnModeRadio();
    void OnSlider(int channel, int position);
    void SetChannel(int channel, int position);

    const CVariant& m_variant;
    CVidDecCapture m_capture;
    static int s_nesting;
};
