/*
 * Runs a live VBI capture from a window, either plain or as a sweep that measures the block error
 * rate over a grid of slice levels and offsets and then writes the best pair. OnCapture and OnRun
 * read the controls and call Start, which clears the counts, opens the logs and sets the decoder
 * up. CaptureStep does one FIFO read, shows the counts and, in a sweep, passes a measured setting
 * to EndSweepSetting, which picks the next one. m_sweep decides the path, and m_shown carries the
 * counts from step to step.
 */
#include "vbi/VbiCaptureDlg.h"

#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "device/DeviceManager.h"
#include "i2c/I2CFailureWatch.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "res/VbiIds.h"
#include "res/ViewMessages.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "vbi/RealTimePollingDlg.h"
#include "vbi/VbiCaptureFit.h"
#include "vbi/VbiCaptureLog.h"
#include "vbi/VbiRateText.h"

#include <QLabel>
#include <QLineEdit>
#include <cstdio>
#include <utility>

namespace {

constexpr int kCaptureLogFeature = 3;
constexpr int kFirstLine = 2;
// The rate 1.0 as text, shown as the best one until a setting measures below it.
constexpr const char* kInitialRate = "1.000e+000";

// A plain pointer that owns nothing; Destroy, which the destructor calls too, clears it before the
// object goes.
CVbiCaptureDlg* g_published = nullptr;

std::string Count(DWORD value)
{
    return std::to_string(value);
}

// The controls of the counts, in the order of the reader's set.
constexpr int kPacketIds[CVbiReadSet::kServiceCount] = {IDC_CAP_PDC1_PACKETS, IDC_CAP_PDC2_PACKETS,
                                                        IDC_CAP_VPS_PACKETS, IDC_CAP_IDLA_PACKETS};
constexpr int kErrorIds[CVbiReadSet::kServiceCount] = {IDC_CAP_PDC1_ERRORS, IDC_CAP_PDC2_ERRORS, IDC_CAP_VPS_ERRORS,
                                                       IDC_CAP_IDLA_ERRORS};
// Must keep the order of the reader's runs array: the bad pair, the good pair, then the longest
// pair, format 1 first in each.
constexpr int kRunIds[CVbiReadSet::kRunCount] = {IDC_CAP_PDC1_BAD,  IDC_CAP_PDC2_BAD,     IDC_CAP_PDC1_GOOD,
                                                 IDC_CAP_PDC2_GOOD, IDC_CAP_PDC1_LONGEST, IDC_CAP_PDC2_LONGEST};
// Format 1, format 2, VPS.
constexpr int kLabelIds[3] = {IDC_CAP_PDC1_LABEL, IDC_CAP_PDC2_LABEL, IDC_CAP_VPS_LABEL};
// This table and the next two run parallel to kLabelIds: index i is the same service in all four
// and in the text arrays of m_shown.
constexpr int kPtyIds[3] = {IDC_CAP_PDC1_PTY, IDC_CAP_PDC2_PTY, IDC_CAP_VPS_PTY};
constexpr int kCountryIds[3] = {IDC_CAP_PDC1_COUNTRY, IDC_CAP_PDC2_COUNTRY, IDC_CAP_VPS_COUNTRY};
constexpr int kNetworkIds[3] = {IDC_CAP_PDC1_NETWORK, IDC_CAP_PDC2_NETWORK, IDC_CAP_VPS_NETWORK};
constexpr int kContinuityIds[] = {IDC_CAP_DROPPED_LABEL, IDC_CAP_PERCENT_LABEL, IDC_CAP_CI_RUN_LABEL,
                                  IDC_CAP_CONTINUITY_GROUP, IDC_CAP_DROPPED_LINES, IDC_CAP_PERCENT_DROPPED,
                                  IDC_CAP_CI_RUN};

} // namespace

CVbiCaptureDlg::CVbiCaptureDlg(CDeviceManager* manager) : CDialog(IDD_VBI_CAPTURE, nullptr), m_manager(manager) {}

// The reader holds a plain pointer to this object as its client, so it must be taken back before
// the object is gone.
CVbiCaptureDlg::~CVbiCaptureDlg()
{
    Destroy();
    if (CVbiFifoData* reader = Reader())
        reader->SetCaptureClient(nullptr);
    CloseLogs();
}

CVbiCaptureDlg* CVbiCaptureDlg::PublishedWindow()
{
    return g_published;
}

// Without a window this publishes null, so the view is not left with a pointer to a capture that
// has nothing to show.
void CVbiCaptureDlg::PublishWindowHandle()
{
    g_published = IsCreated() ? this : nullptr;
    if (CLumbraView* view = CLumbraView::Get())
        view->SetCaptureHwnd(g_published);
}

bool CVbiCaptureDlg::CreateModeless()
{
    CDialog::Create();
    if (!Window())
        return false;
    // The id kept in m_windowId is what Destroy needs to take the entry out of the list again;
    // with no main frame there is no entry to remove.
    if (CMainFrame* frame = CMainFrame::Get())
        frame->AddWindow(kTitle, Window(), m_windowId);
    Window()->show();
    return true;
}

// May be called more than once: the published pointer is cleared first, even if no window was
// made, and a second call ends at the IsCreated test. The view's pointer is cleared just when it
// still names this window.
void CVbiCaptureDlg::Destroy()
{
    if (g_published == this) {
        g_published = nullptr;
        if (CLumbraView* view = CLumbraView::Get(); view && view->GetCaptureHwnd() == this)
            view->SetCaptureHwnd(nullptr);
    }
    if (!IsCreated())
        return;
    // The list entry goes while the window still exists, so the main frame does not list a
    // destroyed window.
    if (CMainFrame* frame = CMainFrame::Get(); frame && m_windowId >= 0)
        frame->RemoveWindow(m_windowId);
    m_windowId = -1;
    DestroyWindow();
}

// Null without a device manager, so callers test the result before use.
CVbiFifoData* CVbiCaptureDlg::Reader() const
{
    return m_manager ? m_manager->GetVbiFifoData() : nullptr;
}

bool CVbiCaptureDlg::FindDecoder(DWORD* slot) const
{
    return m_manager && m_manager->FindFamily(kFamilyVidDec, slot);
}

bool CVbiCaptureDlg::OnInitDialog()
{
    // Binds the four buttons to their handlers before the base class sets the dialog up.
    OnClicked(IDC_CAP_CAPTURE, [this] { OnCapture(); });
    OnClicked(IDC_CAP_RUN, [this] { OnRun(); });
    OnClicked(IDC_CAP_STOP, [this] { OnStop(); });
    OnClicked(IDC_CAP_CLOSE, [this] { OnClose(); });
    const bool ok = CDialog::OnInitDialog();
    // The continuity frame beside the set-up keeps its room while a sweep
    // hides it: the window keeps its size.
    if (QWidget* continuity = GetDlgItem(IDC_CAP_CONTINUITY_GROUP)) {
        QSizePolicy policy = continuity->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        continuity->setSizePolicy(policy);
    }
    // Decoded texts show whole, and a sweep's setting text never widens the
    // window as it moves on.
    for (int i = 0; i < 3; ++i) {
        if (auto* label = Controls().As<QLineEdit>(kLabelIds[i]))
            FitToLabels(label);
        if (auto* network = Controls().As<QLineEdit>(kNetworkIds[i]))
            FitToNetworks(network);
    }
    if (auto* setting = Controls().As<QLabel>(IDC_CAP_SETTING))
        FitToSweepSettings(setting);
    SetButtons(false);
    ShowContinuityDisplays(true);
    SetDlgItemText(IDC_CAP_BEST_RATE, kInitialRate);
    SetDlgItemText(IDC_CAP_BEST_SLICE, Count(static_cast<DWORD>(m_bestSlice)));
    SetDlgItemText(IDC_CAP_BEST_OFFSET, Count(static_cast<DWORD>(m_bestOffset)));
    ShowCounters();
    ShowTexts();
    SetDlgItemText(IDC_CAP_BLOCK_ERROR_RATE, "1.000");
    return ok;
}

void CVbiCaptureDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_CAP_LINE_NUMBER, m_lineIndex);
    DDX_Check(pDX, IDC_CAP_FIELD1, m_field1);
    DDX_Check(pDX, IDC_CAP_FIELD2, m_field2);
    DDX_Check(pDX, IDC_CAP_LOCK_STATUS, m_lockStatus);
    DDX_Check(pDX, IDC_CAP_DISPLAY_DECODED, m_displayDecoded);
    DDX_Check(pDX, IDC_CAP_SAVE_ERROR_LOG, m_saveErrorLog);
    DDX_Text(pDX, IDC_CAP_ERROR_LOG_NAME, m_errorLogName);
    DDX_Check(pDX, IDC_CAP_FRAME_CODE, m_frameCode);
    DDX_CBIndex(pDX, IDC_CAP_DATA_SHIFT, m_dataShift);
    // The limits below hold for a plain capture too, although it does not use the sweep fields:
    // OnCapture and OnRun both start nothing when the transfer fails.
    DDX_Text(pDX, IDC_CAP_SLICE_MIN, m_sliceMin);
    DDV_MinMaxInt(pDX, m_sliceMin, 0, 31);
    DDX_Text(pDX, IDC_CAP_SLICE_MAX, m_sliceMax);
    DDV_MinMaxInt(pDX, m_sliceMax, 0, 31);
    // A step below 1 would never leave its setting.
    DDX_Text(pDX, IDC_CAP_SLICE_STEP, m_sliceStep);
    DDV_MinMaxInt(pDX, m_sliceStep, 1, 31);
    DDX_Text(pDX, IDC_CAP_OFFSET_MIN, m_offsetMin);
    DDV_MinMaxInt(pDX, m_offsetMin, 0, 255);
    DDX_Text(pDX, IDC_CAP_OFFSET_MAX, m_offsetMax);
    DDV_MinMaxInt(pDX, m_offsetMax, 0, 255);
    DDX_Text(pDX, IDC_CAP_OFFSET_STEP, m_offsetStep);
    DDV_MinMaxInt(pDX, m_offsetStep, 1, 255);
    DDX_Text(pDX, IDC_CAP_VDP_GAIN, m_vdpGain);
    DDV_MinMaxInt(pDX, m_vdpGain, 0, 255);
}

void CVbiCaptureDlg::SetButtons(bool capturing)
{
    if (!IsCreated())
        return;
    EnableDlgItem(IDC_CAP_CAPTURE, !capturing);
    EnableDlgItem(IDC_CAP_RUN, !capturing);
    EnableDlgItem(IDC_CAP_STOP, capturing);
}

// Shows or hides the whole continuity frame, its captions included. OnRun hides it and stopping
// does not bring it back; the next OnCapture does.
void CVbiCaptureDlg::ShowContinuityDisplays(bool show)
{
    if (!IsCreated())
        return;
    for (int id : kContinuityIds)
        ShowDlgItem(id, show);
}

// ---------------------------------------------------------------- buttons

void CVbiCaptureDlg::OnCapture()
{
    if (!UpdateData(true))
        return;
    // A framing code in the record pushes the packet one byte further on. The reader has to know
    // this before the first read.
    if (CVbiFifoData* reader = Reader())
        reader->SetPacketOffset(m_frameCode != 0 ? 9 : 8);
    // Zero tells Start that this is a new run, for which it opens the log files.
    m_capturesStarted = 0;
    // Has to be settled before Start, because ResetCounters and CaptureStep act on it.
    m_sweep = false;
    SetButtons(true);
    ShowContinuityDisplays(true);
    Start();
}

void CVbiCaptureDlg::OnRun()
{
    if (!UpdateData(true))
        return;
    SetButtons(true);
    if (CVbiFifoData* reader = Reader())
        reader->SetPacketOffset(m_frameCode != 0 ? 9 : 8);
    m_slice = m_sliceMin;
    m_offset = m_offsetMin;
    // The first setting is written before m_sweep is set and before the best values are reset, so
    // a refused one ends the run with the last sweep's best values still on show.
    if (!WriteSetting(m_slice, m_offset)) {
        EndSweepUnset(m_slice, m_offset);
        return;
    }
    m_sweep = true;
    ShowContinuityDisplays(false);
    SetDlgItemText(IDC_CAP_BEST_RATE, kInitialRate);
    // 1.0 with the lowest setting is the starting point: if no setting measures below 1.0, the
    // sweep ends by writing the two minimums.
    m_bestRate = 1.0;
    m_bestSlice = m_sliceMin;
    m_bestOffset = m_offsetMin;
    SetDlgItemText(IDC_CAP_BEST_SLICE, std::to_string(m_bestSlice));
    SetDlgItemText(IDC_CAP_BEST_OFFSET, std::to_string(m_bestOffset));
    char text[64];
    std::snprintf(text, sizeof text, "Slice Level: %d\nVBI Offset: %d", m_slice, m_offset);
    SetDlgItemText(IDC_CAP_SETTING, text);
    m_packetsSinceCiError = 0;
    m_capturesStarted = 0;
    Start();
    m_settingPackets = 0;
    m_settingErrors = 0;
}

void CVbiCaptureDlg::Start()
{
    m_passes = 0;
    ResetCounters();
    if (m_capturesStarted == 0) {
        if (m_saveErrorLog != 0 &&
            !m_errorLog.Open(kErrorLogName, CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeNoReport)) {
            Ctx().Ui().MessageBox("Cannot open ERROR_LOG.TXT.");
            m_saveErrorLog = 0;
            // The box is cleared along with the member because the UpdateData further down reads
            // the box into the member again.
            CheckDlgButton(IDC_CAP_SAVE_ERROR_LOG, 0);
        }
        // A sweep log that cannot be opened does not stop the run; WriteLogLine drops the lines
        // meant for it.
        if (!m_sweepLog.Open(kSweepLogName, CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeNoReport))
            Ctx().Ui().MessageBox("Cannot open SWEEP_LOG.TXT.");
    }
    m_stopRequested = false;
    m_captureActive = true;
    PublishWindowHandle();
    UpdateData(true);
    // From here on the reader can call back into this window through IVbiCaptureClient, so the
    // counters are already reset by now.
    if (CVbiFifoData* reader = Reader())
        reader->SetCaptureClient(this);
    DWORD slot = 0;
    // Stays true when no decoder is found: the capture then counts as started, but CaptureStep
    // returns before it reads.
    bool setUp = true;
    if (FindDecoder(&slot)) {
        // A decoder that does not answer: one report, and the steps after
        // the refused one are not sent.
        CI2CReportRun reports;
        const DWORD line = static_cast<DWORD>(m_lineIndex + kFirstLine);
        // WriteLineIntReg reports success as 0, the two calls after it as true. The chain stops at
        // the first refusal.
        setUp = m_manager->WriteLineIntReg(slot, m_field1 != 0 ? 1 : 0, m_field2 != 0 ? 1 : 0, line, 1) == 0
                && m_manager->ResetVbiFifo(slot) && m_manager->ClearInterrupts(slot);
    }
    if (CVbiFifoData* reader = Reader())
        if (CRealTimePollingDlg* polling = reader->Dialog())
            polling->EnablePolling(kCaptureLogFeature, false);
    ++m_capturesStarted;
    if (!setUp) {
        HoldAfterFailure();
        return;
    }
    if (m_wakeIdle)
        m_wakeIdle();
}

// Ends a capture after a device failure. With a window it goes the way of the Stop button; without
// one just the request is left. The held text is set last, after OnStop has done its part.
void CVbiCaptureDlg::HoldAfterFailure()
{
    if (IsCreated())
        OnStop();
    else
        m_stopRequested = true;
    m_sweep = false;
    if (IsCreated())
        SetDlgItemText(IDC_CAP_MESSAGES, kHeldText);
}

void CVbiCaptureDlg::ResetCounters()
{
    const std::array<std::string, 3> empty{};
    m_shown = {};
    m_shown.labels = m_shown.programmeTypes = m_shown.countries = m_shown.networks = empty;
    // In a sweep this also runs between settings, so the frame count starts again for each one. In
    // a plain capture Start has already cleared it.
    if (m_sweep)
        m_passes = 0;
    if (CVbiFifoData* reader = Reader())
        reader->ResetContinuity();
    // Clearing the run here is also what lets the next sweep setting count up to
    // kPacketsPerSetting from zero.
    m_packetsSinceCiError = 0;
    if (IsCreated())
        SetDlgItemText(IDC_CAP_CI_RUN, "0");
    m_settingPackets = 0;
    m_settingErrors = 0;
    ShowCounters();
    ShowTexts();
}

void CVbiCaptureDlg::OnStop()
{
    // The result is ignored on purpose of order here: an entry that fails the transfer does not
    // keep the capture from stopping.
    UpdateData(true);
    // m_sweep is tested before it is cleared below: the run of packets is shown for a plain
    // capture, while in a sweep it measures the setting's length.
    if (!m_sweep)
        PublishCiRun();
    m_sweep = false;
    SetButtons(false);
    // This is a request; m_captureActive is left as it is.
    m_stopRequested = true;
    if (CVbiFifoData* reader = Reader())
        if (CRealTimePollingDlg* polling = reader->Dialog())
            polling->EnablePolling(kCaptureLogFeature, false);
    CloseLogs();
}

// Does not destroy the window itself: it closes the logs, requests a stop if a capture was started
// and sends the view the end message.
void CVbiCaptureDlg::OnClose()
{
    CloseLogs();
    SetButtons(false);
    if (m_captureActive)
        m_stopRequested = true;
    if (m_manager)
        m_manager->SendToView(WM_USER_END_CAPTURE_LIVE_VBI_DATA);
}

// Shows the run and starts a new one. Besides the reader, OnStop calls it, so the last run of a
// plain capture is shown as well.
void CVbiCaptureDlg::PublishCiRun()
{
    if (IsCreated())
        SetDlgItemText(IDC_CAP_CI_RUN, Count(m_packetsSinceCiError));
    m_packetsSinceCiError = 0;
}

// ---------------------------------------------------------------- files

void CVbiCaptureDlg::CloseLog(CFileBuf& file)
{
    if (!file.IsOpen())
        return;
    // Closing can fail. The failure is told and goes no further, since the destructor comes
    // through here and an exception leaving it would end the program.
    try {
        file.Close();
    } catch (const CFileException& e) {
        Ctx().Ui().MessageBox(e.what(), MsgIcon::Exclamation);
    }
}

void CVbiCaptureDlg::CloseLogs()
{
    CloseLog(m_errorLog);
    CloseLog(m_sweepLog);
}

// Lines for a log that is not open are dropped, so callers need not ask whether it was opened.
// After a failed write the file is abandoned before the message comes up.
void CVbiCaptureDlg::WriteLogLine(CFileBuf& file, const std::string& text)
{
    if (!file.IsOpen())
        return;
    try {
        file.WriteLine(text.c_str(), -1);
    } catch (const CFileException& e) {
        file.Abandon();
        Ctx().Ui().MessageBox(e.what(), MsgIcon::Exclamation);
    }
}

// ---------------------------------------------------------------- steps

void CVbiCaptureDlg::CaptureStep()
{
    CVbiCaptureLog& log = CVbiCaptureLog::Global();
    if (IsCreated())
        SetDlgItemText(IDC_CAP_MESSAGES, "");
    // Emptied before the read, so that the text taken afterwards holds the messages of this step
    // alone.
    log.Clear();
    DWORD slot = 0;
    CVbiFifoData* reader = Reader();
    if (reader == nullptr || !FindDecoder(&slot))
        return;
    // The reader carries on from the counts shown so far. The two values below are kept to tell
    // what this one step added.
    m_readerSet = m_shown;
    const DWORD idlaBefore = m_readerSet.packets[CVbiReadSet::kIdlA];
    const DWORD errorsBefore = m_readerSet.errors[CVbiReadSet::kIdlA];
    // Made before the read so that it covers the read's failures; it is asked after the counts
    // have been taken over.
    const CI2CFailureWatch failures;
    {
        CI2CReportRun reports; // one report for the step
        reader->ReadFifo(&m_packetsSinceCiError, m_readerSet, slot, true);
    }
    m_shown = m_readerSet;
    const std::string text = log.Text();
    if (IsCreated())
        SetDlgItemText(IDC_CAP_MESSAGES, text);
    if (failures.Failed()) {
        // What the reader took before the failure shows and is logged; a
        // sweep setting is not measured on it. The next idle step would
        // read and report again: the capture stops here.
        ShowCounters();
        ShowTexts();
        if (!m_sweep && m_saveErrorLog != 0 && !text.empty())
            WriteLogLine(m_errorLog, text);
        // Comes after the log line above, because OnStop closes the logs.
        HoldAfterFailure();
        return;
    }

    // The rate with no packets at all is 1.0, so a setting that received nothing cannot become the
    // best one.
    double rate = 1.0;
    if (!m_sweep) {
        // A plain capture rates everything since the last reset: 5 errors in 1000 packets give
        // 0.005.
        const DWORD received = m_shown.packets[CVbiReadSet::kIdlA];
        if (received != 0)
            rate = static_cast<double>(m_shown.errors[CVbiReadSet::kIdlA]) / received;
        if (IsCreated())
            SetDlgItemText(IDC_CAP_BLOCK_ERROR_RATE, FormatRate(rate));
        ShowCounters();
        ShowTexts();
        if (m_saveErrorLog != 0 && !text.empty())
            WriteLogLine(m_errorLog, text);
        return;
    }

    // The reader's counts run on, so the step's share is the difference: 120 packets before and
    // 150 after add 30 to the setting.
    m_settingPackets += m_shown.packets[CVbiReadSet::kIdlA] - idlaBefore;
    m_settingErrors += m_shown.errors[CVbiReadSet::kIdlA] - errorsBefore;
    if (m_settingPackets != 0)
        rate = static_cast<double>(m_settingErrors) / m_settingPackets;
    if (IsCreated())
        SetDlgItemText(IDC_CAP_BLOCK_ERROR_RATE, FormatRate(rate));
    ShowCounters();
    ShowTexts();
    // Last in the step, as EndSweepSetting clears the counts just shown and may end the sweep.
    if (m_packetsSinceCiError >= kPacketsPerSetting)
        EndSweepSetting(rate);
}

// Returns true when a decoder was found and took all three values. In this window a failed call is
// followed by TellUnset, which uses and clears m_unsetTold.
bool CVbiCaptureDlg::WriteSetting(int slice, int offset)
{
    DWORD slot = 0;
    if (!FindDecoder(&slot))
        return false;
    // The decoder reports a setting it refused, once for the three, and
    // the report tells that the sweep ended there; the ones after it are not
    // sent.
    CI2CReportRun reports;
    reports.SetLine(UnsetText(slice, offset));
    const bool set = m_manager->SetVbiSliceLevel(slot, static_cast<DWORD>(slice))
                     && m_manager->SetVbiOffset(slot, static_cast<DWORD>(offset))
                     && m_manager->SetVbiOption(slot, static_cast<DWORD>(m_vdpGain));
    // Remembers that the report already carried the line, so the user does not get it a second
    // time in a message box. With no decoder there is no report, and the box is shown.
    m_unsetTold = !set && reports.LineTold();
    return set;
}

void CVbiCaptureDlg::EndSweepUnset(int slice, int offset)
{
    // The sweep is off and stopped before the message comes up, so no further setting is measured
    // meanwhile.
    m_sweep = false;
    if (IsCreated())
        OnStop();
    TellUnset(slice, offset);
}

std::string CVbiCaptureDlg::UnsetText(int slice, int offset)
{
    char text[128];
    std::snprintf(text, sizeof text, "The sweep has ended: Slice Level %d, VDP Offset %d could not be set.", slice,
                  offset);
    return text;
}

void CVbiCaptureDlg::TellUnset(int slice, int offset)
{
    // Told already in the report of the refused setting.
    if (std::exchange(m_unsetTold, false))
        return;
    Ctx().Ui().MessageBox(UnsetText(slice, offset), MsgIcon::Exclamation);
}

// One setting measured: the lowest rate so far (an error-free one too;
// the first of equal rates stays) becomes the best, and the sweep moves on,
// the VDP offset in the inner loop.
void CVbiCaptureDlg::EndSweepSetting(double rate)
{
    if (rate < m_bestRate) {
        m_bestRate = rate;
        m_bestSlice = m_slice;
        m_bestOffset = m_offset;
        if (IsCreated()) {
            SetDlgItemText(IDC_CAP_BEST_RATE, FormatRate(rate));
            SetDlgItemText(IDC_CAP_BEST_SLICE, std::to_string(m_bestSlice));
            SetDlgItemText(IDC_CAP_BEST_OFFSET, std::to_string(m_bestOffset));
        }
    }
    char line[64];
    // Written while m_slice and m_offset still name the setting measured: slice, offset, rate.
    std::snprintf(line, sizeof line, "%d %d %s", m_slice, m_offset, FormatRate(rate).c_str());
    WriteLogLine(m_sweepLog, line);
    ResetCounters();

    // Offsets 0 to 25 in steps of 10 give 0, 10 and 20; 30 is past the end, so the offset returns
    // to 0 and the slice level moves on. A maximum the steps do not hit, here 25, is not measured.
    m_offset += m_offsetStep;
    if (m_offset > m_offsetMax) {
        m_offset = m_offsetMin;
        m_slice += m_sliceStep;
        if (m_slice > m_sliceMax) {
            // The grid is done: the decoder still holds the last setting measured, so the best one
            // is written back. A refusal is told after the stop.
            const bool applied = WriteSetting(m_bestSlice, m_bestOffset);
            m_slice = m_sliceMin;
            m_sweep = false;
            SetButtons(false);
            OnStop();
            if (!applied)
                TellUnset(m_bestSlice, m_bestOffset);
            return;
        }
    }
    if (!WriteSetting(m_slice, m_offset)) {
        // The decoder holds the previous setting (or part of this one):
        // nothing more is measured or logged.
        EndSweepUnset(m_slice, m_offset);
        return;
    }
    std::snprintf(line, sizeof line, "Slice Level: %d VDP Offset: %d", m_slice, m_offset);
    // Heads the new setting in the error log, if that is open. CaptureStep writes its messages
    // there outside a sweep.
    WriteLogLine(m_errorLog, line);
    std::snprintf(line, sizeof line, "Slice Level: %d\nVDP Offset: %d", m_slice, m_offset);
    if (IsCreated())
        SetDlgItemText(IDC_CAP_SETTING, line);
}

// ---------------------------------------------------------------- displays

void CVbiCaptureDlg::ShowCounters()
{
    if (!IsCreated())
        return;
    const CVbiReadSet& s = m_shown;
    for (int i = 0; i < CVbiReadSet::kServiceCount; ++i) {
        SetDlgItemText(kPacketIds[i], Count(s.packets[i]));
        SetDlgItemText(kErrorIds[i], Count(s.errors[i]));
    }
    for (int i = 0; i < CVbiReadSet::kRunCount; ++i)
        SetDlgItemText(kRunIds[i], Count(s.runs[i]));
    SetDlgItemText(IDC_CAP_DROPPED_LINES, Count(s.droppedLines));
    // Lines expected are those dropped plus those received: 5 dropped and 95 received show 5.00%.
    // With neither, the share is set to 0 instead of dividing by zero.
    const double lines = static_cast<double>(s.droppedLines) + s.packets[CVbiReadSet::kIdlA];
    const double percent = lines == 0 ? 0.0 : s.droppedLines / lines * 100.0;
    SetDlgItemText(IDC_CAP_PERCENT_DROPPED, FormatNumber("%6.2lf%%", percent));
    SetDlgItemText(IDC_CAP_BYTES_READ, Count(s.bytesRead));
    SetDlgItemText(IDC_CAP_HEADER_ERRORS, Count(s.headerErrors));
    SetDlgItemText(IDC_CAP_FIFO_COUNT, Count(s.fifoCount));
    SetDlgItemText(IDC_CAP_FIFO_RESETS, Count(s.fifoResets));
    // The window keeps this count itself, outside the reader's set, so clearing m_shown does not
    // clear it.
    SetDlgItemText(IDC_CAP_FRAMES, Count(m_passes));
}

void CVbiCaptureDlg::ShowTexts()
{
    if (!IsCreated())
        return;
    for (int i = 0; i < 3; ++i) {
        SetDlgItemText(kLabelIds[i], m_shown.labels[i]);
        SetDlgItemText(kPtyIds[i], m_shown.programmeTypes[i]);
        SetDlgItemText(kCountryIds[i], m_shown.countries[i]);
        SetDlgItemText(kNetworkIds[i], m_shown.networks[i]);
    }
}

// The text stays until the next CaptureStep, which empties the same field; without a window it is
// dropped.
void CVbiCaptureDlg::ShowCaptureLog(const std::string& text)
{
    if (IsCreated())
        SetDlgItemText(IDC_CAP_MESSAGES, text);
}
