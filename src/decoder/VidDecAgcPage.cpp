/*
 * Runs the AGC page: three combos are exchanged with device fields, while the status texts and the
 * gain in dB are derived from other fields for display. A slider move or a default button updates
 * the text that belongs to the slider and then applies the page to the device. A capture started
 * by its button is completed in OnIdleUpdate, which reads the latched gain, lets the sheet's AFE
 * Gain page convert it and writes the result straight into the gain box. OnIdleUpdate and
 * OnIdleFailed end the capture once it is done or cannot go on.
 */
#include "decoder/VidDecAgcPage.h"

#include "common/NumberText.h"
#include "decoder/FamVidDec.h"
#include "decoder/VidDecStatusTexts.h"
#include "decoder/VidDecSyncPage.h"
#include "device/DataXfer.h"
#include "regedit/MySheet.h"
#include "res/VidDecIds.h"

namespace {

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr int kFrontEndGain = 2340;

constexpr M kAgcMembers[] = {
    {1034, D::Combo, -1}, {1038, D::Combo, -1}, {1022, D::Combo, -1}, {1010, D::Text},       {1011, D::Text},
    {2084, D::Int},       {1026, D::Int},       {1023, D::Combo, -1}, {2056, D::Slider},     {2058, D::Text, 0, "0"},
    {2063, D::Slider},    {2065, D::Text, 0, "0"}, {2067, D::Slider}, {2072, D::Text},       {2088, D::Slider},
    {2091, D::Text, 0, "0"}, {2087, D::Check},  {2085, D::Check},     {2086, D::Check},      {1025, D::Text},
    {2094, D::Slider},    {2098, D::Text, 0, "0"}, {2096, D::Slider}, {2101, D::Text, 0, "64"}, {2080, D::Check},
    {2077, D::Check},     {2079, D::Check},     {2078, D::Check},     {2074, D::Check},      {2076, D::Check},
    {2075, D::Check},     {kFrontEndGain, D::Text},
};

// Each slider, the text that shows its position, and the range.
struct CSliderText {
    int slider;
    int text;
    int max;
};
// The constructor, OnInitDialog, OnHScroll and SetDefault all work from this table, so a slider
// missing here gets no scroll routing, range or position text.
constexpr CSliderText kAgcSliders[] = {
    {2056, 2058, 7}, {2063, 2065, 255}, {2067, 2072, 7}, {2088, 2091, 255}, {2094, 2098, 255}, {2096, 2101, 255},
};

// Reference boxes that show the inverse of their bit from an invert count
// of 2, and the further ones from 7.
constexpr int kInvertedFrom2[] = {2080, 2077};
constexpr int kInvertedFrom7[] = {2074, 2076, 2075, 2079, 2078};

// The front-end gain registers a status request latches.
constexpr BYTE kAgcGainLow = 0x3C;
constexpr BYTE kAgcGainHigh = 0x3D;

bool Contains(std::span<const int> ids, int id)
{
    for (int candidate : ids)
        if (candidate == id)
            return true;
    return false;
}

} // namespace

CVidDecAgcPage::CVidDecAgcPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_VIDDEC_AGC, device, pageIndex, sheet, kAgcMembers), m_capture(this, device->GetI2CAddress())
{
    for (const CSliderText& s : kAgcSliders)
        RouteHScroll(s.slider);
    // The Cb and Cr gain boxes hold 8-bit fields.
    for (int gain : {2084, 1026})
        SetValueRange(gain, 0, 255);
    OnClicked(2057, [this] { SetDefault(2056, 6); });
    OnClicked(2064, [this] { SetDefault(2063, 30); });
    OnClicked(2071, [this] { SetDefault(2067, 4); });
    OnClicked(2090, [this] { SetDefault(2088, 0); });
    // The defaults of 2094 and 2096 come from the device and are read at each click, unlike the
    // fixed ones above.
    OnClicked(2095, [this] { SetDefault(2094, m_device->GetPageDefault1()); });
    OnClicked(2097, [this] { SetDefault(2096, m_device->GetPageDefault2()); });
    OnClicked(IDC_VIDDEC_CAPTURE, [this] { m_capture.Start(kFrontEndGain); });
    OnClicked(IDC_VIDDEC_CAPTURE_CANCEL, [this] { m_capture.Cancel(); });
}

bool CVidDecAgcPage::OnInitDialog()
{
    for (const CSliderText& s : kAgcSliders)
        SetSliderRange(s.slider, 0, s.max, s.text, s.slider == 2067 ? 1 : 0);
    m_capture.ShowIdle(GetAfeGainPage() != nullptr);
    return CVidDecPage::OnInitDialog();
}

// Only a page the sheet has: index -1 stands for none.
CMyPage* CVidDecAgcPage::GetAfeGainPage() const
{
    const int index = m_sheet->GetAfeGainPageIndex();
    // The sign is tested before the cast, since -1 would turn into a huge DWORD index.
    return index >= 0 ? m_sheet->GetPageByIndex(static_cast<DWORD>(index)) : nullptr;
}

// A device that captures the gain shows it in the box itself.
bool CVidDecAgcPage::Exchanges(int controlId) const
{
    // Kept out of the exchange, the box holds on to the captured text instead of taking the dB
    // text that UpdateControls prepares.
    return controlId != kFrontEndGain || !CVidDecSyncPage::CanMeasure(m_device);
}

bool CVidDecAgcPage::ShowsInverse(int controlId) const
{
    const CFamVidDec* decoder = GetDecoder();
    // Without a decoder the count is 0 and no box is inverted. A count from 2 to 6 inverts 2080
    // and 2077, and from 7 on all seven boxes of both lists.
    const DWORD count = decoder ? decoder->GetAgcInvertCount() : 0;
    return (count >= 2 && Contains(kInvertedFrom2, controlId)) || (count >= 7 && Contains(kInvertedFrom7, controlId));
}

void CVidDecAgcPage::UpdateControls()
{
    Value(1034) = static_cast<int>(Field(1));
    Value(1038) = static_cast<int>(Field(3));
    Value(1022) = static_cast<int>(Field(4));
    // One step is 12/256 dB above a floor of -6 dB: field value 0 shows -6, 128 shows 0 and 256
    // shows 6.
    Text(kFrontEndGain) = FormatNumber("%8.3lf dB", Field(56) * 12.0 / 256.0 - 6.0);
    Text(1010) = VidDecStatusText(2, Field(44));
    Text(1011) = VidDecStatusText(3, Field(45));
}

void CVidDecAgcPage::UpdateFields()
{
    // Just the combos go back to the device; fields 44, 45 and 56 are read for display and not
    // written here.
    SetFieldValue(1, static_cast<DWORD>(Value(1034)));
    SetFieldValue(3, static_cast<DWORD>(Value(1038)));
    SetFieldValue(4, static_cast<DWORD>(Value(1022)));
}

void CVidDecAgcPage::OnHScroll(int, int position, int controlId)
{
    for (const CSliderText& s : kAgcSliders)
        if (s.slider == controlId)
            SetControlText(FormatNumber("%d", position), s.text);
    ApplyToDevice();
}

void CVidDecAgcPage::SetDefault(int slider, int position)
{
    // Slider and text are both set before the apply, so the page already shows the position that
    // is being written.
    SliderPos(slider, position);
    for (const CSliderText& s : kAgcSliders)
        if (s.slider == slider)
            SetControlText(FormatNumber("%d", position), s.text);
    ApplyToDevice();
}

int CVidDecAgcPage::OnIdleUpdate()
{
    CMyPage* afe = GetAfeGainPage();
    // With no page to convert the codes, or no window to show them in, the capture is ended rather
    // than left pending.
    if (afe == nullptr || !IsCreated()) {
        m_capture.End();
        return 0;
    }
    int latched = 0;
    // As long as no latched value is reported, the box stays untouched and End is not called here.
    if (!m_capture.ReadLatched(kAgcGainLow, kAgcGainHigh, &latched, {kFrontEndGain}))
        return 0;
    // The low 12 bits are the fine code and the bits above them the coarse code: 0x5400 splits
    // into fine 0x400 (1024) and coarse 5.
    const int fine = latched & 0xFFF;
    const int coarse = latched >> 12;
    double fineGain = 0.0;
    double coarseGain = 0.0;
    // Channel 7 selects the AFE page's fine conversion and channel 0 its coarse one; the channel
    // number does not say which input was measured.
    afe->CodeToValue(7, fine, &fineGain);
    afe->CodeToValue(0, coarse, &coarseGain);
    SetControlText(FormatNumber("%5.3lf / %5.3lf", coarseGain, fineGain), kFrontEndGain);
    m_capture.End();
    return 0;
}

void CVidDecAgcPage::OnIdleFailed()
{
    m_capture.End();
}
