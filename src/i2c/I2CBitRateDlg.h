#pragma once
// Set I2C Bit Rate: a vertical slider of twenty steps from 10 to 200 kbit/s,
// fastest at the top. Each step stands for one half-bit delay; OK gives both
// phase delays of the bus that value.
#include "common/Dialog.h"
#include "platform/WinTypes.h"

#include <string>

class CDeviceManager;

class CI2CBitRateDlg : public CDialog {
public:
    static constexpr int kRateCount = 20;

    explicit CI2CBitRateDlg(QWidget* parent = nullptr);

    // The bus's delays in microseconds, given by the opener.
    void SetLowDelay(DWORD us) { m_lowDelay = us; }
    void SetHighDelay(DWORD us) { m_highDelay = us; }
    DWORD GetLowDelay() const { return m_lowDelay; }
    DWORD GetHighDelay() const { return m_highDelay; }
    // The devices whose real-time polling OK stops and starts again; null
    // (the default) for the view's.
    void SetDeviceManager(CDeviceManager* manager) { m_manager = manager; }

    // The step (1 to 20) whose delay is nearest; the lower step wins a tie.
    static int FindNearestRate(DWORD us);
    // Rate in kbit/s and delay in microseconds of a step 1 to 20.
    static int GetRate(int index);
    static DWORD GetDelay(int index);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnVScroll(int code, int pos);
    void ShowRate();

    std::string m_rateText;
    int m_index = kRateCount;
    DWORD m_highDelay = 0;
    DWORD m_lowDelay = 0;
    CDeviceManager* m_manager = nullptr;
};
