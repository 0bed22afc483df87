#include "i2c/I2CReportRun.h"

#include "i2c/HeldAftermath.h"
#include "i2c/I2CBus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <mutex>
#include <thread>

namespace {
thread_local CI2CReportRun* t_run = nullptr;
// The last gesture of the thread met a held bus, and the user has not
// pressed a key or a button since: an activation that follows goes no
// further onto the bus.
thread_local bool t_heldAftermath = false;

// Ends the held aftermath at the user's own input.
class CUserInputWatch : public QObject {
public:
    static void Install()
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || QThread::currentThread() != app->thread())
            return;
        static CUserInputWatch* watch = [app] {
            auto* w = new CUserInputWatch(app);
            app->installEventFilter(w);
            return w;
        }();
        (void)watch;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (event->spontaneous())
                t_heldAftermath = false;
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit CUserInputWatch(QObject* parent) : QObject(parent) {}
};

void LeaveAftermath(bool held)
{
    t_heldAftermath = held;
    if (held)
        CUserInputWatch::Install();
}

bool IsBusHeld(int err)
{
    return err == CI2CBus::kSclStuck || err == CI2CBus::kBusBusy;
}

// The chip did not take the first byte of a message: its own address.
bool IsChipGone(int err)
{
    return err == CI2CBus::kWrDev || err == CI2CBus::kRd1Dev;
}

// What a shown report stands for on other threads: a device, or the bus.
constexpr int kBusKey = 0x100;

int KeyOf(BYTE dev, int err)
{
    return IsBusHeld(err) ? kBusKey : dev;
}

// A report a thread queued for the user interface, until it is shown: the
// follow-up lines of the actions on other threads whose failures it stands
// for, told in it.
struct CQueuedReport {
    std::mutex mutex;
    bool shown = false;
    std::string lines;
};

// The reports shown or queued, per thread and what they stand for.
class CShownReports {
public:
    static CShownReports& Get()
    {
        static CShownReports shown;
        return shown;
    }
    void Add(std::thread::id thread, int key, std::shared_ptr<CQueuedReport> queued = nullptr)
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({thread, key, std::move(queued)});
    }
    void Remove(std::thread::id thread, int key, const CQueuedReport* queued = nullptr)
    {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const CEntry& e) {
            return e.thread == thread && e.key == key && e.queued.get() == queued;
        });
        if (found != m_entries.end())
            m_entries.erase(found);
    }
    // Whether a thread other than `thread` stands for `key`.
    bool ByOther(std::thread::id thread, int key)
    {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const CEntry& e) { return e.key == key && e.thread != thread; });
    }
    // Tells `line` in a report another thread queued for `key` (or for a
    // held bus) that is not shown yet; false when there is none.
    bool TellInQueued(std::thread::id thread, int key, const std::string& line)
    {
        std::lock_guard lock(m_mutex);
        for (const int standing : {key, kBusKey})
            for (const CEntry& e : m_entries) {
                if (e.key != standing || e.thread == thread || e.queued == nullptr)
                    continue;
                std::lock_guard report(e.queued->mutex);
                if (e.queued->shown)
                    continue;
                if (!line.empty() && e.queued->lines.find(line) == std::string::npos)
                    e.queued->lines += (e.queued->lines.empty() ? "" : "\n") + line;
                return true;
            }
        return false;
    }

private:
    struct CEntry {
        std::thread::id thread;
        int key;
        std::shared_ptr<CQueuedReport> queued;
    };
    std::mutex m_mutex;
    std::vector<CEntry> m_entries;
};

CI2CReportRun* Outermost(CI2CReportRun* run, CI2CReportRun* (*outer)(CI2CReportRun*))
{
    while (run != nullptr && outer(run) != nullptr)
        run = outer(run);
    return run;
}
} // namespace

CI2CReportRun::CI2CReportRun(Merge merge, bool shownBefore)
    : m_outer(t_run), m_merge(merge), m_shownBefore(shownBefore && merge == Merge::All),
      // A part of an action that has met a held bus goes no further either.
      m_busHeld(m_outer != nullptr && m_outer->m_busHeld), m_pauseFailed(m_outer != nullptr && m_outer->m_pauseFailed),
      m_shownAny(m_shownBefore), m_lineTold(m_shownBefore)
{
    t_run = this;
}

CI2CReportRun::CI2CReportRun(Gesture, Merge merge) : m_outer(nullptr), m_hidden(t_run), m_merge(merge)
{
    // A gesture of the user's own starts afresh.
    m_leavesAftermath = m_hidden == nullptr;
    t_run = this;
}

CI2CReportRun::CI2CReportRun(Activation) : m_outer(t_run), m_merge(m_outer != nullptr ? Merge::Kind : Merge::Device)
{
    if (m_outer != nullptr) {
        m_busHeld = m_outer->m_busHeld;
        m_pauseFailed = m_outer->m_pauseFailed;
    } else {
        m_busHeld = t_heldAftermath;
        m_leavesAftermath = true;
    }
    t_run = this;
}

CI2CReportRun::~CI2CReportRun()
{
    if (m_leavesAftermath)
        LeaveAftermath(m_busHeld);
    t_run = m_outer != nullptr ? m_outer : m_hidden;
    for (const int key : m_claims)
        CShownReports::Get().Remove(std::this_thread::get_id(), key);
}

CI2CReportRun::CKind CI2CReportRun::KindOf(bool isWrite, BYTE dev, int err) const
{
    // A clock or data line held low is the bus's failure, whichever device
    // and direction met it: the time-out and the busy bus after it are one.
    if (IsBusHeld(err) && m_merge != Merge::All)
        return CKind{false, 0, CI2CBus::kSclStuck};
    switch (m_merge) {
    case Merge::All:
        return CKind{false, 0, 0};
    case Merge::Device:
        return CKind{false, dev, 0};
    case Merge::Kind:
    default:
        return CKind{isWrite, dev, err};
    }
}

bool CI2CReportRun::HasShown(const CKind& kind) const
{
    return std::find(m_shown.begin(), m_shown.end(), kind) != m_shown.end();
}

bool CI2CReportRun::HasAdopted(const CKind& kind) const
{
    return std::find(m_adopted.begin(), m_adopted.end(), kind) != m_adopted.end();
}

CI2CReportRun::CDeviceCount& CI2CReportRun::CountOf(BYTE dev)
{
    const auto found = std::find_if(m_devices.begin(), m_devices.end(), [dev](const CDeviceCount& c) { return c.dev == dev; });
    if (found != m_devices.end())
        return *found;
    return m_devices.emplace_back(CDeviceCount{dev, 0, 0});
}

void CI2CReportRun::Note(BYTE dev, bool notice, bool busHeld, bool absorbed, bool told)
{
    m_lineTold = m_lineTold || told;
    ++m_failures;
    m_busHeld = m_busHeld || busHeld;
    CDeviceCount* count = notice ? nullptr : &CountOf(dev);
    if (count != nullptr)
        ++count->failures;
    if (absorbed) {
        ++m_absorbed;
        if (count != nullptr && !busHeld)
            ++count->absorbed;
    }
    m_shownAny = true;
}

bool CI2CReportRun::Absorbs(bool isWrite, BYTE dev, int err)
{
    const std::thread::id self = std::this_thread::get_id();
    const int key = KeyOf(dev, err);
    // In any run around, one alike absorbs it; a report of this thread
    // told the run's lines, one another thread queued did not.
    bool absorbed = false;
    bool told = false;
    for (CI2CReportRun* run = t_run; run != nullptr && !absorbed; run = run->m_outer) {
        const CKind kind = run->KindOf(isWrite, dev, err);
        // shownBefore: the task's earlier report stands for this one,
        // unless the bus is held.
        if (run->HasShown(kind) || (run->m_shownBefore && run->m_shown.empty() && !IsBusHeld(err)))
            absorbed = told = true;
        else if (run->HasAdopted(kind))
            absorbed = true;
    }
    // Shown already by another thread: a held bus, or this device. A report
    // of it still queued tells the run's lines.
    if (!absorbed) {
        absorbed = CShownReports::Get().ByOther(self, key)
                   || (key != kBusKey && CShownReports::Get().ByOther(self, kBusKey));
        told = absorbed && CShownReports::Get().TellInQueued(self, key, ReportLines(err));
    }
    // The stuck-clock notice names no device; the report of the transfer
    // that timed out, merged into it, does.
    const bool busHeld = IsBusHeld(err);
    const bool notice = busHeld && dev == 0 && !isWrite;
    CI2CReportRun* outermost = nullptr;
    for (CI2CReportRun* run = t_run; run != nullptr; run = run->m_outer) {
        run->Note(dev, notice, busHeld, absorbed, told || !absorbed);
        run->m_chipGone = run->m_chipGone || IsChipGone(err);
        if (!absorbed)
            run->m_shown.push_back(run->KindOf(isWrite, dev, err));
        outermost = run;
    }
    if (!absorbed && outermost != nullptr
        && std::find(outermost->m_claims.begin(), outermost->m_claims.end(), key) == outermost->m_claims.end()) {
        outermost->m_claims.push_back(key);
        CShownReports::Get().Add(self, key);
    }
    return absorbed;
}

void CI2CReportRun::Count(bool isWrite, BYTE dev, int err)
{
    (void)isWrite;
    const bool busHeld = IsBusHeld(err);
    // A held bus another thread's notice, still queued, tells: the notice
    // tells the run's lines too.
    const bool told =
        busHeld && t_run != nullptr
        && CShownReports::Get().TellInQueued(std::this_thread::get_id(), kBusKey, ReportLines(err));
    for (CI2CReportRun* run = t_run; run != nullptr; run = run->m_outer) {
        run->Note(dev, busHeld && dev == 0, busHeld, true, told);
        run->m_chipGone = run->m_chipGone || IsChipGone(err);
    }
}

std::shared_ptr<void> CI2CReportRun::HoldShown(bool isWrite, BYTE dev, int err)
{
    (void)isWrite;
    const std::thread::id self = std::this_thread::get_id();
    const int key = KeyOf(dev, err);
    auto queued = std::make_shared<CQueuedReport>();
    CShownReports::Get().Add(self, key, queued);
    return std::shared_ptr<void>(queued.get(), [self, key, queued](void*) {
        CShownReports::Get().Remove(self, key, queued.get());
    });
}

std::string CI2CReportRun::LinesToldWith(const std::shared_ptr<void>& held)
{
    auto* queued = static_cast<CQueuedReport*>(held.get());
    if (queued == nullptr)
        return {};
    std::lock_guard lock(queued->mutex);
    queued->shown = true;
    return queued->lines;
}

std::shared_ptr<void>* CI2CReportRun::GestureKeep()
{
    CI2CReportRun* run = Outermost(t_run, [](CI2CReportRun* r) { return r->m_outer; });
    return run != nullptr ? &run->m_keep : nullptr;
}

void CI2CReportRun::StandsInRun(bool isWrite, BYTE dev, int err)
{
    // A held bus is the bus's state, told by its notice: not a device's.
    if (IsBusHeld(err))
        return;
    CI2CReportRun* outermost = nullptr;
    for (CI2CReportRun* run = t_run; run != nullptr; run = run->m_outer) {
        const CKind kind = run->KindOf(isWrite, dev, err);
        if (!run->HasShown(kind) && !run->HasAdopted(kind))
            run->m_adopted.push_back(kind);
        outermost = run;
    }
    // It stands for the device on the other threads as long as the gesture
    // runs, also once the user has answered it.
    const int key = KeyOf(dev, err);
    if (outermost != nullptr
        && std::find(outermost->m_claims.begin(), outermost->m_claims.end(), key) == outermost->m_claims.end()) {
        outermost->m_claims.push_back(key);
        CShownReports::Get().Add(std::this_thread::get_id(), key);
    }
}

void CI2CReportRun::NoteBusHeld()
{
    for (CI2CReportRun* run = t_run; run != nullptr; run = run->m_outer)
        run->m_busHeld = true;
}

void CI2CReportRun::NotePauseFailed()
{
    for (CI2CReportRun* run = t_run; run != nullptr; run = run->m_outer)
        run->m_pauseFailed = true;
}

bool CI2CReportRun::ThreadPauseFailed()
{
    return t_run != nullptr && t_run->m_pauseFailed;
}

bool CI2CReportRun::ThreadBusHeld()
{
    return t_run != nullptr && t_run->m_busHeld;
}

bool CI2CReportRun::ThreadShownAny()
{
    const CI2CReportRun* run = Outermost(t_run, [](CI2CReportRun* r) { return r->m_outer; });
    return run != nullptr && run->m_shownAny;
}

void CI2CReportRun::SetWhere(std::string where)
{
    m_where = std::move(where);
}

void CI2CReportRun::SetLine(std::string line)
{
    m_line = std::move(line);
    m_lineSet = true;
}

std::string CI2CReportRun::ReportLines(int err)
{
    std::vector<const CI2CReportRun*> chain;
    for (const CI2CReportRun* run = t_run; run != nullptr; run = run->m_outer)
        chain.insert(chain.begin(), run);
    std::string where;
    std::string lines;
    for (const CI2CReportRun* run : chain) {
        if (!run->m_where.empty())
            where = run->m_where;
        if (run->m_lineSet)
            lines = run->m_line;
    }
    // Only a held bus stops an action where it stands.
    std::string text = where.empty() || !IsBusHeld(err) ? "" : where + ": the clock was held.";
    if (!lines.empty())
        text += (text.empty() ? "" : "\n") + lines;
    return text;
}

unsigned CI2CReportRun::FailuresOf(BYTE dev) const
{
    for (const CDeviceCount& c : m_devices)
        if (c.dev == dev)
            return c.failures;
    return 0;
}

std::vector<std::pair<BYTE, unsigned>> CI2CReportRun::AbsorbedByDevice() const
{
    std::vector<std::pair<BYTE, unsigned>> absorbed;
    for (const CDeviceCount& c : m_devices)
        if (c.absorbed > 0)
            absorbed.emplace_back(c.dev, c.absorbed);
    return absorbed;
}

void EndHeldAftermath()
{
    t_heldAftermath = false;
}
