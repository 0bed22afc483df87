/*
 * Connects the controls of the TV tuner window to one of two tuner objects, one per CATV standard.
 * Handlers for scanning, adding and channel changes only start an operation or set a request flag,
 * and the tuner reports back through the Show, Enable and Fill call-backs while it is stepped. The
 * end of an operation leaves through SendToView and returns as ScanFinished, which enables the
 * controls again and, after a scan, tunes the first channel found. The window can be closed while
 * this object and its tuners live on, so the call-backs test IsCreated, and InitForTuner rebuilds
 * the display from the tuner's state.
 */
#include "vbi/TunerDlg.h"

#include "common/DataExchange.h"
#include "common/ImageButton.h"
#include "common/NumberText.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "res/TunerIds.h"
#include "shell/MainFrame.h"
#include "shell/ToolWindow.h"
#include "vbi/NtscCatvTuner.h"
#include "vbi/PalCatvTuner.h"
#include "vbi/Tuner.h"

#include <QLineEdit>

namespace {

// What Start Scan, Ch +, Ch -, Add, Remove Channel, the channel list, Apply,
// OK and Read All share: none of them works while an operation runs.
constexpr int kBusyControls[] = {
    IDC_TUNER_START_SCAN, IDC_TUNER_CHANNEL_UP, IDC_TUNER_CHANNEL_DOWN, IDC_TUNER_ADD, IDC_TUNER_REMOVE_CHANNEL,
    IDC_TUNER_CHANNEL_LIST, IDC_TUNER_APPLY, IDOK, IDC_TUNER_READ_ALL,
};
constexpr int kIndicators[] = {IDC_TUNER_LOCKED, IDC_TUNER_AGC_ON, IDC_TUNER_CHANNEL_ACTIVE};

void Tell(const std::string& text)
{
    Ctx().Ui().MessageBox(text);
}

} // namespace

CTunerDlg::CTunerDlg(QWidget* parent) : CDialog(IDD_TUNER, parent)
{
    // Both tuners live as long as this object, so each keeps its channel list while the other one
    // is selected.
    m_tuners[kNtscCatv] = std::make_unique<CNtscCatvTuner>(this);
    m_tuners[kPalCatv] = std::make_unique<CPalCatvTuner>(this);

    OnClicked(IDC_TUNER_START_SCAN, [this] { OnStartScan(); });
    OnClicked(IDC_TUNER_SKIP_CHANNEL, [this] { OnSkipChannel(); });
    OnClicked(IDC_TUNER_CANCEL_OPERATION, [this] { OnCancelOperation(); });
    OnClicked(IDC_TUNER_ADD, [this] { OnAdd(); });
    OnClicked(IDC_TUNER_REMOVE_CHANNEL, [this] { OnRemoveChannel(); });
    OnClicked(IDC_TUNER_REMOVE_ALL, [this] { OnRemoveAll(); });
    OnClicked(IDC_TUNER_CHANNEL_UP, [this] { OnChannelUp(); });
    OnClicked(IDC_TUNER_CHANNEL_DOWN, [this] { OnChannelDown(); });
    OnSelChange(IDC_TUNER_CHANNEL_LIST, [this] { OnSelChangeChannel(); });
    OnClicked(IDC_TUNER_READ_ALL, [this] { OnReadAll(); });
    OnClicked(IDC_TUNER_APPLY, [this] { OnApply(); });
}

CTunerDlg::~CTunerDlg()
{
    Close();
    // The tuners go first: nothing they do may reach a half-destroyed window.
    for (auto& tuner : m_tuners)
        tuner.reset();
}

// ---------------------------------------------------------------- the view's side

bool CTunerDlg::CreateModeless()
{
    return OpenToolWindow(*this, m_title, m_windowId);
}

void CTunerDlg::Close()
{
    // A second call does nothing, which lets the destructor close a window that OK or Cancel has
    // already closed.
    if (!IsCreated())
        return;
    DestroyWindow();
    if (CMainFrame* frame = CMainFrame::Get())
        frame->RemoveWindow(m_windowId);
    // Reset only after RemoveWindow, which still needs the number. A running operation is not
    // stopped here.
    m_windowId = -1;
}

void CTunerDlg::SetTunerType(int type)
{
    if (type != kNtscCatv && type != kPalCatv)
        return;
    // Choosing the same type again must not abort its running operation or tune its channel anew.
    if (type == m_tunerType)
        return;
    // The old tuner would no longer be stepped: what it does ends now, while
    // it is still the one the end message speaks of.
    if (CTuner* old = GetCurrentTuner()) {
        // The abort may lead through SendToView into ScanFinished while this call is still
        // running. The flag keeps ScanFinished from tuning a found channel on the tuner that is
        // about to be left.
        m_leavingTuner = true;
        old->AbortOperation();
        m_leavingTuner = false;
    }
    m_tunerType = type;
    // A closed window needs no refresh, since OnInitDialog calls InitForTuner when it opens.
    if (IsCreated())
        InitForTuner();
}

CTuner* CTunerDlg::GetCurrentTuner() const
{
    return GetTuner(m_tunerType);
}

CTuner* CTunerDlg::GetTuner(int type) const
{
    // Other types give null. The handlers use the current tuner without a test and rely on
    // SetTunerType letting in just the two known types.
    return type == kNtscCatv || type == kPalCatv ? m_tuners[type].get() : nullptr;
}

int CTunerDlg::DetectTuner()
{
    CTuner* tuner = GetCurrentTuner();
    return tuner ? tuner->Probe() : 0;
}

void CTunerDlg::SendToView(int message)
{
    if (m_sendToView)
        m_sendToView(message);
}

void CTunerDlg::WakeIdle()
{
    if (m_wakeIdle)
        m_wakeIdle();
}

// After a scan the first channel found is current and is tuned, so that the
// module and the window show it rather than the last frequency the scan
// tried; when none was found, no frequency is shown. A tuner the window is
// leaving is not tuned. A scan (or the tuning after it) that ended on a
// failed transfer tunes nothing more: current is the channel the module
// last took whole, while the list holds it at that divider, or none. Either
// way the window shows the current channel's own frequency.
void CTunerDlg::ScanFinished()
{
    if (IsCreated()) {
        SetBusy(false);
        EnableCancel(false);
        EnableSkip(false);
    }
    CTuner* tuner = GetCurrentTuner();
    if (!tuner)
        return;
    // The mark is clear after an Add or a Tune. Their steps have already shown the channel, so the
    // display is corrected only after a failure, when the current channel may have changed.
    if (!tuner->GetScanDoneMark()) {
        if (tuner->EndedOnFailure())
            ShowCurrentChannel(*tuner);
        return;
    }
    // Cleared before the tuning started below. Otherwise the end of that Tune would look like the
    // end of another scan and start a Tune again, without end.
    tuner->SetScanDoneMark(0);
    // Read now, because TuneOneChannel resets the flag through BeginOperation.
    const bool failed = tuner->EndedOnFailure();
    if (!failed) {
        // A finished scan leaves no channel current and a cancelled one leaves the channel it
        // stopped at. In both cases the first active channel takes over.
        tuner->SetCurrentChannel(tuner->FirstActiveChannel());
        if (IsCreated())
            tuner->RefreshChannelList();
    }
    ShowCurrentChannel(*tuner);
    const int channel = tuner->GetCurrentChannel();
    if (channel != -1 && !failed && !m_leavingTuner)
        tuner->TuneOneChannel(channel);
}

// The current channel's frequency, and no AFC offset: the last one read
// was another channel's. Without a current channel, neither.
void CTunerDlg::ShowCurrentChannel(CTuner& tuner)
{
    if (!IsCreated())
        return;
    const int channel = tuner.GetCurrentChannel();
    // The test for a negative channel must come first, because IsChannelActive indexes its table
    // directly.
    const bool active = channel >= 0 && tuner.IsChannelActive(channel);
    ShowChannelActive(active);
    if (active)
        ShowRfFrequency(tuner.GetCurrentDivider(channel) / 16.0 - tuner.GetIfFrequency());
    else
        SetDlgItemText(IDC_TUNER_RF_FREQUENCY, "");
    SetDlgItemText(IDC_TUNER_IF_OFFSET, "");
}

// ---------------------------------------------------------------- window

bool CTunerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : {IDC_TUNER_RF_FREQUENCY, IDC_TUNER_IF_OFFSET})
        if (auto* edit = Controls().As<QLineEdit>(id))
            edit->setAlignment(Qt::AlignCenter);
    InitForTuner();
    return true;
}

// Runs when the window opens and when the tuner type changes under an open window, so it must
// reset what the other tuner has left on display.
void CTunerDlg::InitForTuner()
{
    for (int id : kIndicators) {
        if (CImageButton* indicator = Indicator(id)) {
            indicator->SetIcon(kIconIn, kIconOut);
            indicator->SetCheck(false);
        }
    }
    SetDlgItemText(IDC_TUNER_RF_FREQUENCY, "");
    SetDlgItemText(IDC_TUNER_IF_OFFSET, "");
    CTuner* tuner = GetCurrentTuner();
    SetDlgItemText(IDC_TUNER_SCAN_PROGRESS, tuner->GetScanProgress());
    // An operation that went on while the window was closed goes on: the
    // window shows it busy instead of tuning over it.
    const bool running = tuner->GetScanState() != CTuner::kIdle;
    SetBusy(running);
    EnableCancel(running);
    // The mark stays set from StartScan until ScanFinished, so a running operation with the mark
    // is a scan, the one operation that can skip a channel.
    EnableSkip(running && tuner->GetScanDoneMark());
    tuner->RefreshChannelList();
    // Sends the current channel again so that module and window agree; after a type change the
    // module may still be set for the other tuner. With no current channel nothing is sent.
    if (!running && tuner->GetCurrentChannel() != -1)
        tuner->TuneOneChannel(tuner->GetCurrentChannel());
    tuner->FillAddList();
    SetWindowText(std::string(kTitle) + (m_tunerType == kNtscCatv ? ": NTSC CATV" : ": PAL CATV"));
}

// UpdateData(true) copies the controls into these members and UpdateData(false) copies the members
// into the controls. Values that UpdateDisplay stores in them appear only after the latter.
void CTunerDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TUNER_IF_OFFSET, m_ifOffsetText);
    DDX_Text(pDX, IDC_TUNER_RF_FREQUENCY, m_rfFrequencyText);
    DDX_CBIndex(pDX, IDC_TUNER_BAND, m_bandIndex);
    DDX_CBIndex(pDX, IDC_TUNER_CHANNEL_LIST, m_channelIndex);
    DDX_CBIndex(pDX, IDC_TUNER_TYPE, m_tunerTypeIndex);
}

void CTunerDlg::OnOK()
{
    // A failed transfer keeps the window open, so the user can try again.
    if (OnApply())
        Close();
}

void CTunerDlg::OnCancel()
{
    // Closes only: channels already sent to the module stay in force, and a running operation goes
    // on.
    Close();
}

CImageButton* CTunerDlg::Indicator(int id) const
{
    // Null while the window is closed, so callers test the result instead of calling IsCreated
    // themselves.
    return IsCreated() ? Controls().As<CImageButton>(id) : nullptr;
}

void CTunerDlg::ShowIndicator(int id, bool on)
{
    if (CImageButton* indicator = Indicator(id))
        indicator->SetCheck(on, true);
}

// ---------------------------------------------------------------- call-backs

void CTunerDlg::SetBusy(bool busy)
{
    // The state is not remembered for a closed window. InitForTuner derives it from the scan state
    // on the next opening.
    if (!IsCreated())
        return;
    for (int id : kBusyControls)
        EnableDlgItem(id, !busy);
}

void CTunerDlg::EnableCancel(bool enable)
{
    if (IsCreated())
        EnableDlgItem(IDC_TUNER_CANCEL_OPERATION, enable);
}

void CTunerDlg::EnableSkip(bool enable)
{
    if (IsCreated())
        EnableDlgItem(IDC_TUNER_SKIP_CHANNEL, enable);
}

void CTunerDlg::ShowTunerLocked(bool on)
{
    ShowIndicator(IDC_TUNER_LOCKED, on);
}

void CTunerDlg::ShowChannelActive(bool on)
{
    ShowIndicator(IDC_TUNER_CHANNEL_ACTIVE, on);
}

void CTunerDlg::ShowAgcOn(bool on)
{
    ShowIndicator(IDC_TUNER_AGC_ON, on);
}

void CTunerDlg::ShowRfFrequency(double mhz)
{
    if (IsCreated())
        SetDlgItemText(IDC_TUNER_RF_FREQUENCY, FormatNumber("%6.2lf", mhz));
}

void CTunerDlg::ShowIfOffset(double khz)
{
    if (IsCreated())
        SetDlgItemText(IDC_TUNER_IF_OFFSET, FormatNumber("%6.2lf", khz));
}

void CTunerDlg::ShowScanProgress(const std::string& text)
{
    if (IsCreated())
        SetDlgItemText(IDC_TUNER_SCAN_PROGRESS, text);
}

void CTunerDlg::FillChannelCombo(int first, int last, int selected, const int* active)
{
    CTuner* tuner = GetCurrentTuner();
    if (!IsCreated() || !tuner)
        return;
    // Rows are numbered without gaps while active is indexed by channel: channels 2, 5 and 9
    // become rows 0, 1 and 2. A row number must therefore never be used as a channel number.
    ResetContent(IDC_TUNER_CHANNEL_LIST);
    for (int channel = first; channel <= last; ++channel) {
        if (!active[channel])
            continue;
        std::string name;
        tuner->GetChannelName(channel, &name);
        AddString(IDC_TUNER_CHANNEL_LIST, name);
    }
    // The row is looked up only after the list has been filled. A channel that is not in the list
    // gives -1.
    SetCurSel(IDC_TUNER_CHANNEL_LIST,
              FindComboIndex(IDC_TUNER_CHANNEL_LIST, selected, GetCount(IDC_TUNER_CHANNEL_LIST)));
}

void CTunerDlg::FillAddCombo(const std::string* names, int count)
{
    if (!IsCreated())
        return;
    ResetContent(IDC_TUNER_ADD_LIST);
    for (int i = 0; i < count; ++i)
        AddString(IDC_TUNER_ADD_LIST, names[i]);
    // The first entry is preselected, so Add has a channel to work on without a further choice.
    SetCurSel(IDC_TUNER_ADD_LIST, 0);
}

// Goes from row text back to channel number through FindChannel, since the rows carry no channel
// of their own. With channels 2, 5 and 9 listed, channel 5 gives row 1. The names written by
// GetChannelName must therefore be ones that FindChannel recognises.
int CTunerDlg::FindComboIndex(int listId, int channel, int count)
{
    CTuner* tuner = GetCurrentTuner();
    if (!IsCreated() || !tuner)
        return -1;
    for (int i = 0; i < count; ++i)
        if (tuner->FindChannel(GetItemText(listId, i).c_str()) == channel)
            return i;
    return -1;
}

// Works from the status bytes stored in the tuner and reads nothing from the bus. OnReadAll
// refreshes them first; after OnApply they are those of the last read.
void CTunerDlg::UpdateDisplay()
{
    CTuner* tuner = GetCurrentTuner();
    const BYTE pll = tuner->GetStatusByte(CTuner::kPll, 0);
    ShowTunerLocked((pll & CTuner::kPllLocked) != 0);
    ShowAgcOn((pll & CTuner::kAgcActive) != 0);
    const BYTE ifStatus = tuner->GetStatusByte(CTuner::kIf, 0);
    m_ifOffsetText = FormatNumber("%7.2lf", CTuner::AfcOffsetKHz(CTuner::AfcCode(ifStatus)));
    const int channel = tuner->GetCurrentChannel();
    const bool active = channel >= 0 && tuner->IsChannelActive(channel);
    ShowChannelActive(active);
    m_channelIndex = FindComboIndex(IDC_TUNER_CHANNEL_LIST, channel, GetCount(IDC_TUNER_CHANNEL_LIST));
    if (active) {
        // The frequency comes from the message bytes and not from the divider table, so it shows
        // what was sent to the module. Bytes 0x06 and 0x50 give 1616, and 1616 / 16 = 101 MHz less
        // the IF is the RF.
        const int divider = (tuner->GetMessageByte(CTuner::kPll, 0) << 8) + tuner->GetMessageByte(CTuner::kPll, 1);
        m_rfFrequencyText = FormatNumber("%7.2lf", divider / 16.0 - tuner->GetIfFrequency());
    } else {
        m_rfFrequencyText.clear();
    }
    tuner->RefreshChannelList();
}

// ---------------------------------------------------------------- handlers

bool CTunerDlg::Transfer(const std::function<void()>& work)
{
    try {
        work();
    } catch (const CUserException& e) {
        GetCurrentTuner()->ReportFailure(e.GetCode());
        return false;
    }
    return true;
}

void CTunerDlg::OnStartScan()
{
    // Returns at once. The scan itself runs in later idle steps.
    GetCurrentTuner()->StartScan();
}

void CTunerDlg::OnSkipChannel()
{
    // Only a flag, which the tuner looks at before its next step, so a step in progress is never
    // cut short.
    GetCurrentTuner()->SetSkipRequest(1);
}

void CTunerDlg::OnCancelOperation()
{
    GetCurrentTuner()->SetCancelRequest(1);
}

void CTunerDlg::OnAdd()
{
    const int selection = GetCurSel(IDC_TUNER_ADD_LIST);
    if (selection < 0) {
        Tell("Select a channel to add.");
        return;
    }
    CTuner* tuner = GetCurrentTuner();
    const std::string text = GetItemText(IDC_TUNER_ADD_LIST, selection);
    const int channel = tuner->FindChannel(text.c_str());
    if (channel == -1) {
        Tell("Channel name " + text + " was not found.");
        return;
    }
    // A name can be known and still lie outside the tuner's range, so finding it is not enough.
    if (channel < tuner->GetFirstChannel() || channel > tuner->GetLastChannel()) {
        Tell("Channel name/number out of range");
        return;
    }
    tuner->AddChannel(channel);
}

void CTunerDlg::OnRemoveChannel()
{
    CTuner* tuner = GetCurrentTuner();
    if (GetCurSel(IDC_TUNER_CHANNEL_LIST) < 0 || tuner->GetCurrentChannel() == -1)
        return;
    // Removes the tuner's current channel. The selected row only has to exist; it does not decide
    // which channel goes.
    const int channel = tuner->RemoveCurrentChannel(tuner->GetFirstChannel(), tuner->GetLastChannel());
    // When the last channel was removed this passes -1. The operation then ends at its first step,
    // which also turns the channel indicator off.
    tuner->TuneOneChannel(channel);
}

void CTunerDlg::OnRemoveAll()
{
    CTuner* tuner = GetCurrentTuner();
    if (GetCurSel(IDC_TUNER_CHANNEL_LIST) < 0)
        return;
    // Nothing is sent to the module, which stays on the frequency it had.
    tuner->RemoveAllChannels(tuner->GetFirstChannel(), tuner->GetLastChannel());
}

void CTunerDlg::OnChannelUp()
{
    CTuner* tuner = GetCurrentTuner();
    const int channel = tuner->NextActiveChannel();
    // There is no wrap-around: at the highest active channel the button does nothing.
    if (channel == -1)
        return;
    tuner->TuneOneChannel(channel);
    // Selected at once, because the tuner refills the list only at the end of the operation, after
    // lock and AFC have been read.
    SetCurSel(IDC_TUNER_CHANNEL_LIST,
              FindComboIndex(IDC_TUNER_CHANNEL_LIST, channel, GetCount(IDC_TUNER_CHANNEL_LIST)));
}

void CTunerDlg::OnChannelDown()
{
    CTuner* tuner = GetCurrentTuner();
    const int channel = tuner->PrevActiveChannel();
    if (channel == -1)
        return;
    tuner->TuneOneChannel(channel);
    SetCurSel(IDC_TUNER_CHANNEL_LIST,
              FindComboIndex(IDC_TUNER_CHANNEL_LIST, channel, GetCount(IDC_TUNER_CHANNEL_LIST)));
}

void CTunerDlg::OnSelChangeChannel()
{
    const int selection = GetCurSel(IDC_TUNER_CHANNEL_LIST);
    const std::string text = selection >= 0 ? GetItemText(IDC_TUNER_CHANNEL_LIST, selection) : "";
    // Without a selection there is no name to look up and nothing is tuned.
    if (text.empty())
        return;
    CTuner* tuner = GetCurrentTuner();
    tuner->TuneOneChannel(tuner->FindChannel(text.c_str()));
}

void CTunerDlg::OnReadAll()
{
    CTuner* tuner = GetCurrentTuner();
    // Both reads share one call, so a failed PLL read also skips the IF read, one report is made
    // and the shown values stay.
    if (!Transfer([tuner] {
            tuner->ReadPllStatus();
            tuner->ReadIfStatus();
        }))
        return;
    // UpdateDisplay must come first: it fills the members that UpdateData(false) then copies to
    // the controls.
    UpdateDisplay();
    UpdateData(false);
}

// Without a current channel there is nothing to tune: the messages would be
// all zeros, and nothing is written.
bool CTunerDlg::OnApply()
{
    UpdateData(true);
    CTuner* tuner = GetCurrentTuner();
    const int channel = tuner->GetCurrentChannel();
    if (channel != -1) {
        // Sent directly and not through the state machine, so the result is known before OnOK
        // decides whether to close. There is no wait for lock and no AFC check on this path.
        if (const int code = tuner->SendChannel(channel); code != 0) {
            tuner->ReportFailure(code);
            return false;
        }
    }
    // Also reached without a current channel. The frequency is then cleared, and true lets OK
    // close the window.
    UpdateDisplay();
    UpdateData(false);
    return true;
}
