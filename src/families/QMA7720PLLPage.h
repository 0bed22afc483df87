#pragma once
// PLL: the feedback divider (typed, or worked out from the ADC clock and
// HSYNC frequencies), the ADC clock phase with its degree box and a sweep
// over every phase, COAST source and polarity, pre- and post-coast, charge
// pump current, VCO range and free run.
#include "families/QMA7720Page.h"

class CQMA7720PLLPage : public CQMA7720Page {
public:
    static constexpr double kDegreesPerStep = 11.25;
    static constexpr int kSweepSteps = 32;
    static constexpr DWORD kSweepPauseMs = 100;
    static constexpr int kMaxDivider = 4095;
    static constexpr const char* kAdcClockText = "ADC Clock Freq must be a number from 1.0 to 255.0 MHz.";
    static constexpr const char* kHsyncFreqText = "HSYNC Freq must be a number from 1.0 to 255.0 KHz.";

    CQMA7720PLLPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateFields() override;
    void UpdateControls() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowDegrees(int position);
    void OnPhaseDegreesChanged();
    void OnSweep();
    void OnProgramDivider();
    void CheckDividerRange(int divider);
    bool ReadFrequency(int id, const char* failure, double* value);

    DWORD m_divider = 0;
    int m_phase = 0;
    double m_phaseDegrees = 0.0;
    bool m_coastSource = false;
    int m_coastPolarity = 2;
    int m_preCoast = 0;
    int m_postCoast = 0;
    int m_chargePump = 0;
    int m_vcoRange = 0;
    int m_freeRun = 0;
    // Not registers: what the divider is worked out from.
    double m_adcClockMHz = 65.0;
    double m_hsyncFreqKHz = 48.363;
};
