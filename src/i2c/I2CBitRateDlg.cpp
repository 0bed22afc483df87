#include "i2c/I2CBitRateDlg.h"

#include "i2c/I2CBus.h"
#include "device/DeviceManager.h"
#include "platform/AppContext.h"
#include "res/I2CIds.h"
#include "shell/LumbraView.h"
#include "vbi/VbiFifoData.h"

#include <QSlider>
#include <algorithm>
#include <stdexcept>

namespace {

// Both tables are indexed 1 to 20; each holds its entry count in front.
constexpr int kRates[CI2CBitRateDlg::kRateCount + 1] = {
    20, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200,
};
constexpr DWORD kDelays[CI2CBitRateDlg::kRateCount + 1] = {
    20, 140, 50, 40, 30, 20, 16, 12, 10, 9, 8, 6, 5, 5, 4, 3, 2, 2, 1, 1, 0,
};

// The top of the slider is the fastest rate.
int PositionOf(int index)
{
    return CI2CBitRateDlg::kRateCount + 1 - index;
}

int ClampIndex(int index)
{
    return std::clamp(index, 1, CI2CBitRateDlg::kRateCount);
}

} // namespace

CI2CBitRateDlg::CI2CBitRateDlg(QWidget* parent) : CDialog(IDD_I2C_BIT_RATE, parent) {}

int CI2CBitRateDlg::FindNearestRate(DWORD us)
{
    int nearest = 1;
    for (int index = 2; index <= kRateCount; ++index) {
        const auto distance = [us](int i) { return us > kDelays[i] ? us - kDelays[i] : kDelays[i] - us; };
        if (distance(index) < distance(nearest))
            nearest = index;
    }
    return nearest;
}

int CI2CBitRateDlg::GetRate(int index)
{
    return kRates[ClampIndex(index)];
}

DWORD CI2CBitRateDlg::GetDelay(int index)
{
    return kDelays[ClampIndex(index)];
}

bool CI2CBitRateDlg::OnInitDialog()
{
    m_index = FindNearestRate(m_highDelay);
    SetRange(IDC_BIT_RATE_SLIDER, 1, kRateCount);
    if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(IDC_BIT_RATE_SLIDER))) {
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(1);
        slider->setPageStep(1);
    }
    SetPos(IDC_BIT_RATE_SLIDER, PositionOf(m_index));
    OnScroll(IDC_BIT_RATE_SLIDER, [this](int code, int pos) { OnVScroll(code, pos); });
    ShowRate();
    return CDialog::OnInitDialog();
}

void CI2CBitRateDlg::OnVScroll(int, int pos)
{
    m_index = ClampIndex(PositionOf(pos));
    ShowRate();
}

void CI2CBitRateDlg::ShowRate()
{
    m_rateText = std::to_string(kRates[m_index]);
    SetDlgItemText(IDC_BIT_RATE_TEXT, m_rateText);
}

// Real-time polling of the decoders is stopped while the new delays are
// calibrated and put in place, and started again afterwards as it was: the
// output device keeps what polling had set up, and nothing is written to it
// for the change of rate.
void CI2CBitRateDlg::OnOK()
{
    CI2CBus* bus = Ctx().Bus();
    if (!bus)
        throw std::logic_error("CI2CBitRateDlg::OnOK()->No I2C bus.");
    CLumbraView* view = CLumbraView::Get();
    CDeviceManager* manager = m_manager != nullptr ? m_manager : view != nullptr ? view->GetDeviceManager() : nullptr;
    const bool polling = manager != nullptr && manager->IsPollingRunning(kFamilyVidDec);
    constexpr bool kKeepApplied = true;
    if (polling)
        manager->GetVbiFifoData()->Enable(false, kKeepApplied);
    m_index = ClampIndex(PositionOf(GetPos(IDC_BIT_RATE_SLIDER)));
    const DWORD delay = kDelays[m_index];
    bus->SetLowDelay(delay);
    bus->SetHighDelay(delay);
    m_highDelay = m_lowDelay = delay;
    if (polling)
        manager->GetVbiFifoData()->Enable(true, kKeepApplied);
    EndDialog(IDOK);
}
