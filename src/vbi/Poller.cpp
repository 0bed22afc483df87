/*
 * Starts and stops the polling worker and carries what the decoder detects over to the output
 * device. Enable leads to StartWorker, which hands the worker a block of three jobs that run
 * through the device manager; PollVideoStandard and PollLineCount compare each reading with the
 * last one applied and write only on a change or after an incomplete write. The applied flags and
 * last readings are atomics, shared by the worker and the user-interface thread. Whatever needs a
 * window or the devices' shadows is posted to the user-interface thread, and a stop has to come
 * before the flags are cleared.
 */
#include "vbi/Poller.h"

#include "cmdfile/DataHdr.h"
#include "cmdfile/ProcDset.h"
#include "common/BuiltinDatabase.h"
#include "common/Hdr.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "i2c/I2CFailureWatch.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "regedit/WorkerWriteFollow.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "vbi/RealTimePollingDlg.h"
#include "vbi/VbiCaptureDlg.h"
#include "vbi/VbiCaptureLog.h"

#include <QStatusBar>

namespace {

// The two condition bytes of the lock-status read, first byte lowest: the
// auto-switch asks with (3, 1), the line-count correction with (1, 1).
constexpr DWORD kStandardLockCondition = 0x0103;
constexpr DWORD kLineLockCondition = 0x0101;
constexpr DWORD kNoSlot = CDeviceManager::kMaxSlots;
constexpr DWORD kCaptureLogJob = 3;
// Chip numbers of the two external encoder modules; any other encoder is
// the QME1205, which takes a built-in dataset.
constexpr DWORD kEncoderModule1 = 1;
constexpr DWORD kEncoderModule2 = 2;

// The second family is searched only when the first has no device. The slot means something only
// when the result is true.
bool FindFirst(const CDeviceManager* manager, DWORD first, DWORD second, DWORD* slot)
{
    return manager != nullptr && (manager->FindFamily(first, slot) || manager->FindFamily(second, slot));
}

} // namespace

CPoller::CPoller() : m_worker(std::make_unique<CMyWinThread>()), m_self(std::make_shared<CPoller*>(this))
{
    // The handlers hold a weak pointer, not `this`: m_self goes with the poller, so a handler that
    // runs afterwards finds nothing to lock and does nothing. The lock does not keep the poller
    // itself alive.
    std::weak_ptr<CPoller*> self = m_self;
    m_worker->SetFailureHandler([self] {
        if (const std::shared_ptr<CPoller*> poller = self.lock())
            (*poller)->OnWorkerFailure();
    });
    m_worker->SetHeldHandler([self] {
        if (const std::shared_ptr<CPoller*> poller = self.lock())
            (*poller)->OnWorkerHeld();
    });
}

CPoller::~CPoller() = default;

CDeviceManager* CPoller::Manager() const
{
    if (m_manager != nullptr)
        return m_manager;
    CLumbraView* view = CLumbraView::Get();
    return view != nullptr ? view->GetDeviceManager() : nullptr;
}

void CPoller::NoteWorkerWrite()
{
    // The manager is looked up when the posted work runs, not now, so a manager that is gone from
    // the view by then is not touched.
    std::weak_ptr<CPoller*> self = m_self;
    Ctx().Ui().PostToUiThread([self] {
        if (const std::shared_ptr<CPoller*> poller = self.lock())
            if (CDeviceManager* manager = (*poller)->Manager())
                FollowWorkerWrites(*manager);
    });
}

CRealTimePollingDlg* CPoller::Dialog() const
{
    if (m_dialog != nullptr)
        return m_dialog;
    CLumbraView* view = CLumbraView::Get();
    return view != nullptr ? view->GetPollingDlg() : nullptr;
}

bool CPoller::FindDecoderSlot(DWORD* slot) const
{
    return FindFirst(Manager(), kFamilyVidDec, kFamilyQMD8804, slot);
}

bool CPoller::FindOutputSlot(DWORD* slot) const
{
    return FindFirst(Manager(), kFamilyVidEnc, kFamilyQMV9902, slot);
}

bool CPoller::Enable(bool on, bool keepApplied)
{
    // A stop asked of a worker that has already ended returns here too: it clears no flag,
    // re-applies no line count and leaves a hold in place.
    if (on == IsRunning())
        return on;
    // With these cleared, the next passes set up the output device and write the line count even
    // if the decoder still reports the same values.
    const auto clearApplied = [this, keepApplied] {
        if (keepApplied)
            return;
        m_standardApplied = false;
        m_lineCountApplied = false;
        m_outputLineCount = 0;
    };
    // A start while polling is not allowed takes the other branch and so ends as a stop.
    if (on && m_pollingAllowed) {
        clearApplied();
        m_enabled = true;
        // The exchange clears the hold and tells whether there was one, so the status bar is
        // cleared only when the held text was put there.
        if (m_held.exchange(false))
            ShowStatus(nullptr);
        StartWorker();
    } else {
        // Stopped first, so that a pass still running cannot see the flags
        // cleared and switch the output device once more.
        m_enabled = false;
        m_worker->StopPolling();
        clearApplied();
        // This follows clearApplied, which would otherwise reset the line count that
        // ReapplyLineCount records.
        if (m_reapply && !keepApplied)
            ReapplyLineCount(true);
    }
    return IsRunning();
}

void CPoller::StartWorker()
{
    if (m_worker->IsStarted() || m_worker->HasThread())
        return;
    CRealTimePollingDlg* dialog = Dialog();
    CDeviceManager* manager = Manager();
    if (dialog == nullptr || manager == nullptr)
        return;
    // One available feature is enough to start, and all three jobs are handed over even then.
    if (!dialog->IsFeatureAvailable(1) && !dialog->IsFeatureAvailable(2) && !dialog->IsFeatureAvailable(3))
        return;
    DWORD decoder = kNoSlot;
    DWORD encoder = kNoSlot;
    // A missing device does not prevent the start: its slot is set back to kNoSlot, whatever the
    // failed search left there. Only the first family counts here, without the second choice that
    // FindDecoderSlot and FindOutputSlot have.
    if (!manager->FindFamily(kFamilyVidDec, &decoder))
        decoder = kNoSlot;
    if (!manager->FindFamily(kFamilyVidEnc, &encoder))
        encoder = kNoSlot;
    CMyWinThread::CJobBlock jobs{};
    jobs[0] = {.type = 1, .slotList = {decoder}, .slotCount = 1};
    jobs[1] = {.type = 2, .slotList = {decoder, encoder}, .slotCount = 2};
    jobs[2] = {.type = 3, .slotList = {decoder}, .slotCount = 1};
    // `shown` lives in the runner, so it lasts from pass to pass and begins empty at each start.
    // The manager is held as a plain pointer and must outlive the worker's thread.
    m_worker->StartPolling(jobs, [manager, shown = std::string()](DWORD type, const DWORD* slotList,
                                                                   DWORD count) mutable {
        manager->RunPollJobs(type, slotList, count);
        if (type == kCaptureLogJob)
            HandOverCaptureLog(shown);
    });
}

// Job 3, on the worker: a copy of the capture log, taken under the log's
// lock, goes to the user-interface thread, which shows it in the capture
// window that is published then. The worker touches no window; a text it
// handed over already is not sent again.
void CPoller::HandOverCaptureLog(std::string& shown)
{
    std::string text = CVbiCaptureLog::Global().Text();
    // An empty log equals the initial `shown`, so nothing is posted until the log has text.
    if (text == shown)
        return;
    shown = text;
    Ctx().Ui().PostToUiThread([text = std::move(text)] {
        if (CVbiCaptureDlg* window = CVbiCaptureDlg::PublishedWindow())
            window->ShowCaptureLog(text);
    });
}

void CPoller::OnWorkerFailure()
{
    if (CRealTimePollingDlg* dialog = Dialog())
        for (int n = 1; n <= CRealTimePollingDlg::kFeatureCount; ++n)
            dialog->EnablePolling(n, false);
    CLumbraView* view = CLumbraView::Get();
    // When the view works on the same manager, polling is switched off through the view; otherwise
    // this poller disallows and stops itself.
    if (view != nullptr && view->GetDeviceManager() == Manager()) {
        view->SetRealTimePolling(0);
    } else {
        m_pollingAllowed = false;
        Enable(false);
    }
    // The worker has ended on its own: let a later start find it stopped.
    m_worker->StopPolling();
    // Enable(false) returns early once the worker's thread has ended, so the stop above and this
    // flag cannot be left to it.
    m_enabled = false;
}

void CPoller::Hold()
{
    OnWorkerHeld();
}

void CPoller::OnWorkerHeld()
{
    // The worker has ended on its own: let a later start find it stopped.
    m_worker->StopPolling();
    // m_enabled and the applied flags stay as they are; a later Enable(true) ends the hold and,
    // unless keepApplied is set, clears the applied flags.
    m_held = true;
    ShowStatus(kHeldText);
}

void CPoller::ShowStatus(const char* text)
{
    CMainFrame* frame = CMainFrame::Get();
    if (frame == nullptr)
        return;
    if (text != nullptr)
        frame->statusBar()->showMessage(QString::fromUtf8(text));
    else
        frame->statusBar()->clearMessage();
}

void CPoller::ReadCurrentStandard()
{
    // Cleared first, so that each early return and a failed read leave 0 rather than an old flag.
    m_standardFlag = 0;
    DWORD decoder = 0;
    if (!m_pollingAllowed || !FindDecoderSlot(&decoder))
        return;
    BYTE standard[3] = {};
    if (GetDetectedStandard(decoder, standard, false))
        m_standardFlag = standard[2];
}

void CPoller::ReapplyLineCount(bool pausePoller)
{
    DWORD decoder = 0;
    DWORD output = 0;
    if (!FindDecoderSlot(&decoder) || !FindOutputSlot(&output))
        return;
    BYTE standard[3] = {};
    if (!GetDetectedStandard(decoder, standard, pausePoller))
        return;
    // Standards 1, 3 and 5 have 525 lines; any other value, such as 2 or 4, gives 625.
    const WORD lines = standard[0] == 1 || standard[0] == 3 || standard[0] == 5 ? 525 : 625;
    // m_lineCountApplied is not set here, so a worker started later still writes its first
    // measured count.
    if (WriteLineCount(output, lines, pausePoller))
        m_outputLineCount = lines;
}

// As in the wrappers below, a missing manager counts as a failed operation, and the result bytes
// are then left untouched.
bool CPoller::GetLockStatus(DWORD slot, DWORD condition, BYTE* result3, bool pausePoller)
{
    CDeviceManager* manager = Manager();
    return manager != nullptr && manager->GetLockStatus(slot, condition, result3, pausePoller ? 1 : 0);
}

bool CPoller::GetDetectedStandard(DWORD slot, BYTE* result3, bool pausePoller)
{
    CDeviceManager* manager = Manager();
    return manager != nullptr && manager->GetDetectedStandard(slot, result3, pausePoller ? 1 : 0);
}

bool CPoller::ReadLineCount(DWORD slot, WORD* count, bool pausePoller)
{
    CDeviceManager* manager = Manager();
    return manager != nullptr && manager->ReadLineCount(slot, count, pausePoller ? 1 : 0);
}

bool CPoller::WriteLineCount(DWORD slot, WORD count, bool pausePoller)
{
    CDeviceManager* manager = Manager();
    return manager != nullptr && manager->WriteLineCount(slot, count, pausePoller ? 1 : 0);
}

void CPoller::PulseControlBit(DWORD slot, bool pausePoller)
{
    // No result comes back from this or the two format calls; PollVideoStandard learns of their
    // failures through its CI2CFailureWatch.
    if (CDeviceManager* manager = Manager())
        manager->PulseControlBit(slot, pausePoller ? 1 : 0);
}

void CPoller::SetOutputFormat(DWORD slot, DWORD a, DWORD ntsc, DWORD pal, DWORD square, DWORD notSpecial)
{
    if (CDeviceManager* manager = Manager())
        manager->SetOutputFormat(slot, a, ntsc, pal, square, notSpecial);
}

void CPoller::SetOutputFormatEx(DWORD slot, DWORD a, DWORD ntsc, DWORD pal, DWORD square, DWORD notSpecial,
                                DWORD std9, DWORD std10)
{
    if (CDeviceManager* manager = Manager())
        manager->SetOutputFormatEx(slot, a, ntsc, pal, square, notSpecial, std9, std10);
}

// ---------------------------------------------------------------- dataset poller

CDatasetPoller::CDatasetPoller()
{
    if (CI2CBus* bus = Ctx().Bus())
        bus->AttachPoller(this);
}

CDatasetPoller::~CDatasetPoller()
{
    // Detaches only if the bus still has this poller, so that another one attached since then
    // stays registered.
    if (CI2CBus* bus = Ctx().Bus(); bus && bus->GetPoller() == this)
        bus->AttachPoller(nullptr);
    // The wait belongs in this destructor, not the base's: the jobs use m_lastStandard and
    // m_lastSampling, which are gone once it has finished.
    EndWorker();
}

CDatasetPoller::COutputFormat CDatasetPoller::GetOutputFormatFlags(DWORD standard, DWORD sampling)
{
    // Standard 4 gives pal 1 and notSpecial 0; standard 9 gives notSpecial 1 and std9 1. Standards
    // 3, 5 and 7 set neither ntsc nor pal.
    const auto flag = [](bool on) { return on ? DWORD{1} : DWORD{0}; };
    return {
        .ntsc = flag(standard == 1),
        .pal = flag(standard == 2 || standard == 4 || standard == 6),
        .square = flag(sampling == 2),
        .notSpecial = flag(standard < 3 || standard > 7),
        .std9 = flag(standard == 9),
        .std10 = flag(standard == 10),
    };
}

int CDatasetPoller::GetDatasetIndex(DWORD standard, DWORD sampling)
{
    // Each standard has a pair of datasets, the second for square pixels: standard 4 with sampling
    // 2 gives 2 * 3 + 1 = 7. A standard outside 1 to 6 falls back to the first pair.
    const int base = standard >= 1 && standard <= 6 ? 2 * static_cast<int>(standard - 1) : 0;
    return base + (sampling == 2 ? 1 : 0);
}

bool CDatasetPoller::RunBuiltinDataset(const BYTE* database, int index, bool pausePoller)
{
    // The view's format is switched before the header is parsed and is not switched back
    // afterwards.
    if (CLumbraView* view = CLumbraView::Get())
        if (!view->GetBinFormat().IsNewFormat())
            view->GetBinFormat().SetNewFormat(true);
    CHdr hdr;
    hdr.ParseHeader(database);
    // Offset 0 marks an index without a dataset; that counts as success, so the caller does not
    // retry it on each pass.
    const DWORD offset = hdr.GetRecordOffset(index);
    if (offset == 0)
        return true;
    CDataHdr dataHdr;
    dataHdr.ParseHeader(database + offset);
    CProcDset processor("", Manager());
    // The records report their own failures and go on: any report made
    // meanwhile on this thread is one of theirs.
    const CI2CFailureWatch failures;
    const int result = processor.Process(dataHdr, database + offset + CDataHdr::kHeaderSize, pausePoller);
    return result == 0 && !failures.Failed();
}

int CDatasetPoller::PollVideoStandard(const DWORD* slotList, DWORD count)
{
    if (count < 1)
        return 0;
    const DWORD decoder = slotList[0];
    // Kept before the members are overwritten, since the comparison below needs the earlier
    // reading.
    const DWORD previousStandard = m_lastStandard;
    const DWORD previousSampling = m_lastSampling;
    BYTE lock[3] = {};
    if (!GetLockStatus(decoder, kStandardLockCondition, lock, false))
        return 0;
    // Losing the lock leaves an output device that is already set up as it is.
    if (lock[0] == 0 && IsStandardApplied())
        return 0;
    if (lock[0] != 0) {
        BYTE standard[3] = {};
        if (!GetDetectedStandard(decoder, standard, false))
            return 0;
        m_lastStandard = standard[0];
        m_lastSampling = standard[1];
        m_standardFlag = standard[2];
    } else {
        // Without a lock and with nothing applied yet, standard 1 with sampling 1 is the default,
        // which selects the ntsc flag or dataset 0.
        m_lastStandard = 1;
        m_lastSampling = 1;
        m_standardFlag = 1;
    }
    // After an incomplete set-up the applied flag is false, so the same standard passes this test
    // and is tried again. A change from standard 1 to 2 passes it as well.
    if (IsStandardApplied() && m_lastStandard == previousStandard && m_lastSampling == previousSampling) {
        SetStandardApplied(true);
        return 0;
    }
    // The decoder's operations report their own failures: any report made
    // meanwhile on this thread means the set-up did not reach the chips.
    const CI2CFailureWatch failures;
    bool taken = true;
    // Without an encoder `taken` stays true, and the pass still pulses the decoder and counts as
    // applied.
    DWORD encoderSlot = 0;
    CDeviceManager* manager = Manager();
    if (manager != nullptr && manager->FindFamily(kFamilyVidEnc, &encoderSlot)) {
        const DWORD chip = manager->GetDevice(encoderSlot)->GetChipNumber();
        const COutputFormat f = GetOutputFormatFlags(m_lastStandard, m_lastSampling);
        // For both modules it is the decoder's output format that is set, hence the decoder's
        // slot; only the remaining encoders get a dataset.
        if (chip == kEncoderModule1)
            SetOutputFormat(decoder, 0, f.ntsc, f.pal, f.square, f.notSpecial);
        else if (chip == kEncoderModule2)
            SetOutputFormatEx(decoder, 0, f.ntsc, f.pal, f.square, f.notSpecial, f.std9, f.std10);
        else
            taken = RunBuiltinDataset(BuiltinDatabase().data(), GetDatasetIndex(m_lastStandard, m_lastSampling),
                                      false);
    }
    // Makes PollLineCount write the count again after a set-up, even if the number of lines has
    // not changed.
    m_lineCountApplied = false;
    // A set-up that met a failure goes no further: its report is the pass's
    // one, and the next pass sets the output device up and pulses then.
    if (!failures.Failed())
        PulseControlBit(decoder, false);
    // Set up only when the chips took it all; else the next pass sets the
    // output device up again.
    SetStandardApplied(taken && !failures.Failed());
    return 0;
}

int CDatasetPoller::PollLineCount(const DWORD* slotList, DWORD count)
{
    // Needs both slots: the decoder's first, to read from, then the output device's, to write to.
    if (count < 2)
        return 0;
    BYTE lock[3] = {};
    if (!GetLockStatus(slotList[0], kLineLockCondition, lock, false) || lock[0] == 0)
        return 0;
    WORD lines = 0;
    if (!ReadLineCount(slotList[0], &lines, false))
        return 0;
    // With 525 applied, a reading of 525 ends here and one of 625 is written. The flag is tested
    // as well, because after a new set-up an equal count must still go out.
    if (m_lineCountApplied && lines == m_outputLineCount)
        return 0;
    // A count the encoder did not take is written again on the next pass.
    if (!WriteLineCount(slotList[1], lines, false))
        return 0;
    // Recorded only after a complete write, so that a failed one cannot make the next pass skip
    // the count.
    m_lineCountApplied = true;
    m_outputLineCount = lines;
    return 0;
}
