#pragma once
// Real-Time Polling: switches the two visible polling features (1 the
// video-standard auto-switch, 2 the line-count correction) on and off, and
// holds the active flag of all three features (3 feeds the capture window)
// that the polling worker asks for from its own thread. A feature exists
// only for the combinations of configured chips its table lists.
#include "common/Dialog.h"
#include "platform/WinTypes.h"

#include <array>
#include <atomic>

class CDeviceManager;

class CRealTimePollingDlg : public CDialog {
public:
    static constexpr int kFeatureCount = 3;

    // A null device manager stands for the view's.
    explicit CRealTimePollingDlg(CDeviceManager* manager = nullptr, QWidget* parent = nullptr);

    // Active flag of feature n (requested, or switched on, and available);
    // false for any other n.
    bool IsPollingEnabled(int n) const;
    bool IsAnyPollingEnabled() const;
    // Features 1 and 2: requested = on; feature 3: switched on. Each becomes
    // active only when available.
    void EnablePolling(int n, bool on);
    // Whether the chip numbers of the configured decoder, encoder, QMD8804
    // and video DAC equal a row of feature n's table.
    bool IsFeatureAvailable(int n);
    static int GetJobSlotCount(int n);
    int GetMatchedRow() const { return m_matchedRow; }
    void SetDeviceManager(CDeviceManager* manager) { m_manager = manager; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CDeviceManager* Manager() const;
    void Toggle(int n);
    void SetAll(bool on);
    void ShowFeature(int n, bool enableButton);

    CDeviceManager* m_manager;
    int m_standardDevice = -1;
    int m_lineCountDevice = -1;
    int m_accessMode = -1;
    std::atomic<int> m_matchedRow{-1};
    std::array<bool, 4> m_familyPresent{};
    std::array<std::atomic<bool>, kFeatureCount> m_active{true, true, false};
    std::array<bool, 2> m_requested{true, true};
};
