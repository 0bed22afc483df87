#pragma once
// TV Tuner Control, a modeless window: the user builds a list of active
// channels on the tuner module by a scan with automatic fine tuning, adds
// and removes single channels, steps through the list and reads the
// tuner's status back. The object owns one tuner of each type (0 NTSC CATV,
// 1 PAL CATV) and lives as long as the view; the window is made on demand,
// and the tuners' channel lists live on while it is closed. The scan runs in
// the tuner, one step per idle call, also while the window is closed; what
// the tuner shows through the call-backs below reaches the window only while
// it exists.
#include "common/Dialog.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class CImageButton;
class CTuner;

class CTunerDlg : public CDialog {
public:
    static constexpr const char* kTitle = "TV Tuner Control";
    static constexpr int kNtscCatv = 0;
    static constexpr int kPalCatv = 1;
    // The two indicator icons: lit (checked) and unlit.
    static constexpr int kIconIn = 135;
    static constexpr int kIconOut = 134;

    explicit CTunerDlg(QWidget* parent = nullptr);
    ~CTunerDlg() override;

    // Builds and shows the window and enters it in the main frame's window
    // list. Returns true when the window exists.
    bool CreateModeless();
    int GetWindowId() const { return m_windowId; }
    // The tuner the window works on. Choosing the other type ends what the
    // old tuner was doing; an open window then starts over on the new one.
    void SetTunerType(int type);
    int GetTunerType() const { return m_tunerType; }
    CTuner* GetCurrentTuner() const;
    CTuner* GetTuner(int type) const;
    // Non-zero when a tuner module answers.
    int DetectTuner();
    // The view's handler of the tuner message: an operation has ended.
    void ScanFinished();

    // Where the tuner's end message goes (the view), and what makes the idle
    // loop step a new operation.
    void SetViewMessageSink(std::function<void(int message)> sink) { m_sendToView = std::move(sink); }
    void SendToView(int message);
    void SetIdleWake(std::function<void()> wake) { m_wakeIdle = std::move(wake); }
    void WakeIdle();

    // Call-backs of the tuner.
    void SetBusy(bool busy);
    void EnableCancel(bool enable);
    void EnableSkip(bool enable);
    void ShowTunerLocked(bool on);
    void ShowChannelActive(bool on);
    void ShowAgcOn(bool on);
    void ShowRfFrequency(double mhz);
    void ShowIfOffset(double khz);
    // The scan's line in "Channel Scan": the channel it is on and what it
    // has found, or how it ended.
    void ShowScanProgress(const std::string& text);
    // The channel list: the names of the active channels of first..last in
    // index order, the selected channel's entry chosen (none when absent).
    void FillChannelCombo(int first, int last, int selected, const int* active);
    // The add list: the names given, the first one chosen.
    void FillAddCombo(const std::string* names, int count);
    // The first of the list's first `count` entries whose name is the
    // channel, -1 when none.
    int FindComboIndex(int listId, int channel, int count);

    // Read All and Apply show what the last status bytes and messages say.
    void UpdateDisplay();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // What opening the window shows for the current tuner.
    void InitForTuner();
    void Close();
    // What the end of a scan shows of the channel it leaves current.
    void ShowCurrentChannel(CTuner& tuner);
    CImageButton* Indicator(int id) const;
    void ShowIndicator(int id, bool on);
    // Runs a handler's transfers; a failed one is reported and ends it.
    bool Transfer(const std::function<void()>& work);

    void OnStartScan();
    void OnSkipChannel();
    void OnCancelOperation();
    void OnAdd();
    void OnRemoveChannel();
    void OnRemoveAll();
    void OnChannelUp();
    void OnChannelDown();
    void OnSelChangeChannel();
    void OnReadAll();
    bool OnApply();

    std::string m_ifOffsetText;
    std::string m_rfFrequencyText;
    int m_bandIndex = 0;
    int m_channelIndex = -1;
    int m_tunerTypeIndex = 0;
    int m_tunerType = kNtscCatv;
    int m_windowId = -1;
    // Set while the operation of the tuner being left ends.
    bool m_leavingTuner = false;
    std::string m_title = kTitle;
    std::array<std::unique_ptr<CTuner>, 2> m_tuners;
    std::function<void(int)> m_sendToView;
    std::function<void()> m_wakeIdle;
};
