#pragma once
// Color Modulator / DACs: burst, sub-carrier frequency and phase, reset
// mode, chroma delay, levels and the DAC power switches. The phase is an
// up-down position of 0 to 255 (field 20) shown in degrees beside it; typing
// degrees moves the position, and every up-down click applies the page.
#include "families/VidEncPage.h"

class CVidEncColorModPage : public CVidEncPage {
public:
    static constexpr DWORD kPageIndex = 1;
    static constexpr double kDegreesPerStep = 1.411765;

    CVidEncColorModPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    static std::span<const CVidEncBinding> Table();
    void UpdateControls() override;
    const std::string& PhaseText() const { return m_phaseText; }
    // "%7.3lf" of the position in degrees.
    static std::string DegreesText(int position);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSpin(int spinId, int code) override;

private:
    void OnPhaseTyped();

    double m_degrees = 0.0;
    std::string m_phaseText;
    bool m_writingPhase = false; // the page itself writes the phase text
};
