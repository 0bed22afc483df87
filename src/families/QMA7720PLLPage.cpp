#include "families/QMA7720PLLPage.h"

#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "families/QMA7720Fields.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "res/QMA7720Ids.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
const char* const kInternal = "INTERNAL";
const char* const kExternal = "EXTERNAL";
constexpr double kMinFrequency = 1.0;
constexpr double kMaxFrequency = 255.0;
} // namespace

using namespace QMA7720Field;

CQMA7720PLLPage::CQMA7720PLLPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMA7720Page(IDD_QMA7720_PLL, device, pageIndex, sheet)
{
    BindSpinBox(IDC_PLL_DIVIDER_SPIN, IDC_PLL_DIVIDER);
    BindToggle(IDC_PLL_COAST_SOURCE, &m_coastSource, kInternal, kExternal);
    OnScroll(IDC_PLL_PHASE_SLIDER, [this](int, int) {
        ShowDegrees(SliderPos(IDC_PLL_PHASE_SLIDER, -1));
        ApplyToDevice();
    });
    OnEditChange(IDC_PLL_PHASE_DEGREES, [this] { OnPhaseDegreesChanged(); });
    OnClicked(IDC_PLL_SWEEP, [this] { OnSweep(); });
    OnClicked(IDC_PLL_PROGRAM_DIVIDER, [this] { OnProgramDivider(); });
}

bool CQMA7720PLLPage::OnInitDialog()
{
    SetSpinRange(IDC_PLL_DIVIDER_SPIN, 0, kMaxDivider, IDC_PLL_DIVIDER, 4);
    SetSliderRange(IDC_PLL_PHASE_SLIDER, 0, 31, IDC_PLL_PHASE_DEGREES, 6);
    return CMyPage::OnInitDialog();
}

void CQMA7720PLLPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_SpinPos(this, pDX, IDC_PLL_DIVIDER_SPIN, &m_divider);
    DDX_SliderPos(this, pDX, IDC_PLL_PHASE_SLIDER, &m_phase);
    if (pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_PLL_PHASE_DEGREES, m_phaseDegrees);
        DDV_MinMaxDouble(pDX, m_phaseDegrees, 0.0, 360.0);
    } else {
        ShowDegrees(m_phase);
    }
    DDX_ToggleText(this, pDX, IDC_PLL_COAST_SOURCE, &m_coastSource, kInternal, kExternal);
    DDX_Radio(pDX, IDC_PLL_COAST_POL_LOW, m_coastPolarity);
    DDX_Text(pDX, IDC_PLL_PRE_COAST, m_preCoast);
    DDV_MinMaxInt(pDX, m_preCoast, 0, 255);
    DDX_Text(pDX, IDC_PLL_POST_COAST, m_postCoast);
    DDV_MinMaxInt(pDX, m_postCoast, 0, 255);
    DDX_CBIndex(pDX, IDC_PLL_CHARGE_PUMP, m_chargePump);
    DDX_CBIndex(pDX, IDC_PLL_VCO_RANGE, m_vcoRange);
    DDX_Check(pDX, IDC_PLL_FREE_RUN, m_freeRun);
    DDX_Text(pDX, IDC_PLL_ADC_CLOCK, m_adcClockMHz);
    DDV_MinMaxDouble(pDX, m_adcClockMHz, kMinFrequency, kMaxFrequency);
    DDX_Text(pDX, IDC_PLL_HSYNC_FREQ, m_hsyncFreqKHz);
    DDV_MinMaxDouble(pDX, m_hsyncFreqKHz, kMinFrequency, kMaxFrequency);
}

void CQMA7720PLLPage::UpdateControls()
{
    m_divider = Field(kDivider);
    m_phase = static_cast<int>(Field(kPhase));
    m_phaseDegrees = m_phase * kDegreesPerStep;
    m_coastSource = Field(kCoastSource) != 0;
    m_coastPolarity = ChoiceOf(Field(kCoastPolarity), Field(kCoastPolarityOverride));
    m_preCoast = static_cast<int>(Field(kPreCoast));
    m_postCoast = static_cast<int>(Field(kPostCoast));
    m_chargePump = static_cast<int>(Field(kPllChargePump));
    m_vcoRange = static_cast<int>(Field(kVcoRange));
    m_freeRun = static_cast<int>(Field(kFreeRun));
}

void CQMA7720PLLPage::UpdateFields()
{
    SetFieldValue(kDivider, m_divider);
    SetFieldValue(kPhase, static_cast<DWORD>(m_phase));
    SetFieldValue(kCoastSource, m_coastSource ? 1 : 0);
    DWORD value = Field(kCoastPolarity);
    DWORD override = Field(kCoastPolarityOverride);
    BitsOfChoice(m_coastPolarity, &value, &override);
    SetFieldValue(kCoastPolarity, value);
    SetFieldValue(kCoastPolarityOverride, override);
    SetFieldValue(kPreCoast, static_cast<DWORD>(m_preCoast));
    SetFieldValue(kPostCoast, static_cast<DWORD>(m_postCoast));
    if (m_chargePump >= 0)
        SetFieldValue(kPllChargePump, static_cast<DWORD>(m_chargePump));
    if (m_vcoRange >= 0)
        SetFieldValue(kVcoRange, static_cast<DWORD>(m_vcoRange));
    SetFieldValue(kFreeRun, m_freeRun ? 1 : 0);
}

void CQMA7720PLLPage::ShowDegrees(int position)
{
    SetControlText(FormatNumber("%6.2lf", position * kDegreesPerStep), IDC_PLL_PHASE_DEGREES);
}

// Typed degrees move the slider to the phase step at or below them.
void CQMA7720PLLPage::OnPhaseDegreesChanged()
{
    const double degrees = ParseNumber(GetDlgItemText(IDC_PLL_PHASE_DEGREES));
    SliderPos(IDC_PLL_PHASE_SLIDER, static_cast<int>(degrees / kDegreesPerStep));
}

// Every phase from the lowest up, each applied and held for a while, then
// the highest. A phase the chip did not take (reported) ends the sweep
// there: nothing is held at a phase that is not set.
void CQMA7720PLLPage::OnSweep()
{
    int min = 0, max = 0, step = 1;
    GetSliderStep(IDC_PLL_PHASE_SLIDER, &min, &max, &step, kSweepSteps);
    for (int position = min; position < max; position += step) {
        SliderPos(IDC_PLL_PHASE_SLIDER, position);
        ShowDegrees(position);
        ApplyToDevice();
        if (ApplyFailed())
            return;
        WaitClockMs(kSweepPauseMs);
    }
    SliderPos(IDC_PLL_PHASE_SLIDER, max);
    ShowDegrees(max);
    ApplyToDevice();
}

// A frequency box holds a number within 1.0 to 255.0, or the user is told
// which box is wrong.
bool CQMA7720PLLPage::ReadFrequency(int id, const char* failure, double* value)
{
    const std::string text = GetDlgItemText(id);
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double parsed = ParseNumber(begin, &end);
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    const bool number = end != begin && end != nullptr && *end == '\0' && errno == 0 && std::isfinite(parsed);
    if (!number || parsed < kMinFrequency || parsed > kMaxFrequency) {
        Ctx().Ui().MessageBox(failure, MsgIcon::Exclamation);
        return false;
    }
    *value = parsed;
    return true;
}

// The divider is the number of ADC clocks in one HSYNC period; more than the
// divider holds is reported by the divider box's own range check and cut to
// its largest value.
void CQMA7720PLLPage::OnProgramDivider()
{
    double mhz = 0.0, khz = 0.0;
    if (!ReadFrequency(IDC_PLL_ADC_CLOCK, kAdcClockText, &mhz)
        || !ReadFrequency(IDC_PLL_HSYNC_FREQ, kHsyncFreqText, &khz))
        return;
    const int divider = static_cast<int>(1000.0 * mhz / khz);
    m_divider = static_cast<DWORD>(std::min(divider, kMaxDivider));
    SetControlText(std::to_string(divider), IDC_PLL_DIVIDER);
    SetPos(IDC_PLL_DIVIDER_SPIN, divider);
    CheckDividerRange(divider);
    ApplyToDevice();
}

// The up-down keeps its box within 0..4095, so the box's range check would
// never see a larger result: it is run on the result itself. It tells the
// user and selects the box; the apply still goes on with the cut value.
void CQMA7720PLLPage::CheckDividerRange(int divider)
{
    CDataExchange dx(this, true);
    dx.PrepareEditCtrl(IDC_PLL_DIVIDER);
    try {
        DDV_MinMaxInt(&dx, divider, 0, kMaxDivider);
    } catch (const CUserException&) {
        // Reported; nothing more to undo.
    }
}
