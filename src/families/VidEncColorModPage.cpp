#include "families/VidEncColorModPage.h"

#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "common/ScrollCodes.h"
#include "common/UpDownCtrl.h"
#include "device/DataXfer.h"
#include "res/EncoderIds.h"

#include <cstdlib>

namespace {

constexpr DWORD kPhaseField = 20;

const CVidEncBinding kVidEncColorModBindings[] = {
    {IDC_CM_BURST, VidEncControl::Number, 17, IDC_CM_BURST_SPIN, 0, 127, 3},
    {IDC_CM_FREQ_FACTOR, VidEncControl::Unsigned32, 19, 0, 0, 0xFFFFFFFF, 10},
    {IDC_CM_PHASE, VidEncControl::Position, 20, IDC_CM_PHASE_SPIN, 0, 255, 7},
    {IDC_CM_PHASE_RESET, VidEncControl::Combo, 24, 0, 0, 0, 0, -1},
    {IDC_CM_CHROMA_DELAY, VidEncControl::Combo, 18, 0, 0, 0, 0, -1},
    {IDC_CM_CREF, VidEncControl::Check, 21},
    {IDC_CM_BW_ENLARGE, VidEncControl::Check, 22},
    {IDC_CM_CROSS_COLOR, VidEncControl::Check, 23},
    {IDC_CM_BLANK_LEVEL, VidEncControl::Number, 25, IDC_CM_BLANK_LEVEL_SPIN, 0, 127, 3},
    {IDC_CM_BLACK_LEVEL, VidEncControl::Number, 26, IDC_CM_BLACK_LEVEL_SPIN, 0, 127, 3},
    {IDC_CM_POWER_COMP, VidEncControl::Check, 27},
    {IDC_CM_POWER_SVIDEO, VidEncControl::Check, 28},
};

// Sets a flag for as long as it lives.
class CFlagScope {
public:
    explicit CFlagScope(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~CFlagScope() { m_flag = m_before; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

} // namespace

CVidEncColorModPage::CVidEncColorModPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidEncPage(IDD_VIDENC_COLOR_MOD, device, pageIndex, sheet, kVidEncColorModBindings)
{
    OnEditChange(IDC_CM_PHASE, [this] { OnPhaseTyped(); });
}

std::span<const CVidEncBinding> CVidEncColorModPage::Table()
{
    return kVidEncColorModBindings;
}

std::string CVidEncColorModPage::DegreesText(int position)
{
    return FormatNumber("%7.3lf", position * kDegreesPerStep);
}

void CVidEncColorModPage::UpdateControls()
{
    CVidEncPage::UpdateControls();
    const int position = static_cast<int>(m_bank0->GetField(kPhaseField));
    m_degrees = position * kDegreesPerStep;
    m_phaseText = DegreesText(position);
}

void CVidEncColorModPage::DoDataExchange(CDataExchange* pDX)
{
    CVidEncPage::DoDataExchange(pDX);
    CFlagScope own(m_writingPhase);
    DDX_Text(pDX, IDC_CM_PHASE, m_phaseText);
    // Typed degrees are a number the phase's up-down can take.
    DDV_NumberText(pDX, m_phaseText, 0.0, 255 * kDegreesPerStep);
}

// Every click of this page's up-down controls applies the page; a click of
// the phase first shows the new position in degrees.
void CVidEncColorModPage::OnSpin(int spinId, int code)
{
    if (spinId == IDC_CM_PHASE_SPIN) {
        CFlagScope own(m_writingPhase);
        SetControlText(DegreesText(GetPos(IDC_CM_PHASE_SPIN) & 0xFFFF), IDC_CM_PHASE);
    }
    if (code == SB_ENDSCROLL)
        ApplyToDevice();
}

// Typed degrees move the phase's up-down control; the page applies them
// with its next apply. A text that is no phase leaves the up-down where it
// is, and the apply refuses it.
void CVidEncColorModPage::OnPhaseTyped()
{
    if (m_writingPhase)
        return;
    auto* spin = dynamic_cast<CUpDownCtrl*>(Control(IDC_CM_PHASE_SPIN));
    double degrees = 0.0;
    if (spin == nullptr || !ParseWholeNumber(GetDlgItemText(IDC_CM_PHASE), &degrees) || degrees < 0.0 ||
        degrees > 255 * kDegreesPerStep)
        return;
    SetPos(IDC_CM_PHASE_SPIN, static_cast<int>((spin->GetUpper() - spin->GetLower()) * degrees / 360.0));
}
