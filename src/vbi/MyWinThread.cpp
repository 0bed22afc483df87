#include "vbi/MyWinThread.h"

#include "i2c/I2CBus.h"
#include "i2c/I2CFailureWatch.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"

#include <algorithm>
#include <chrono>

namespace {
constexpr int kYieldsBeforeSleeping = 2000;
} // namespace

CMyWinThread::~CMyWinThread()
{
    SetStop();
    Join();
}

void CMyWinThread::SetStop()
{
    {
        const std::lock_guard lock(m_restMutex);
        m_stop = true;
    }
    m_restWake.notify_all();
}

void CMyWinThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CMyWinThread::StartPolling(const CJobBlock& jobs, JobRunner runner)
{
    if (m_started || m_alive)
        return;
    Join(); // a worker that ended before
    m_stop = false;
    m_idle = false;
    m_alive = true; // set before the thread runs, so a stop never misses it
    m_thread = std::thread(&CMyWinThread::Run, this, jobs, std::move(runner), &Ctx().Clock());
    m_started = true;
}

void CMyWinThread::StartPolling(std::function<void()> pass)
{
    CJobBlock jobs{};
    jobs[0].type = 1;
    StartPolling(jobs, [pass = std::move(pass)](DWORD, const DWORD*, DWORD) { pass(); });
}

bool CMyWinThread::AwaitsAnswer()
{
    const CI2CBus* bus = Ctx().Bus();
    return bus != nullptr && bus->HasUnansweredReports();
}

unsigned CMyWinThread::HeldClocks()
{
    const CI2CBus* bus = Ctx().Bus();
    return bus != nullptr ? bus->GetHeldClocks() : 0;
}

CMyWinThread::PassEnd CMyWinThread::RunPass(const CJobBlock& jobs, const JobRunner& runner)
{
    // One failure of the pass, one report; after a clock time-out or a busy
    // bus the jobs after it send nothing.
    const CI2CReportRun reports{CI2CReportRun::Gesture{}};
    for (const CJob& job : jobs) {
        if (job.type == 0)
            continue;
        // The jobs' device operations report their own I2C failures.
        const CI2CFailureWatch failures;
        try {
            runner(job.type, job.slotList.data(), job.slotCount);
        } catch (const CUserException&) {
            return PassEnd::Failed;
        } catch (const std::exception&) {
            return PassEnd::Failed;
        }
        if (failures.Failed())
            return PassEnd::Held;
    }
    return PassEnd::Done;
}

void CMyWinThread::RestAfterPass(IClock& clock, const CPassStart& pass)
{
    while (!m_stop) {
        // Every wake-up costs the processor too: the period is worked out
        // again after each.
        const IClock::time_point due = pass.at + (clock.ThreadCpuTime() - pass.cpu) * kPeriodPerCpu;
        const IClock::time_point now = clock.Now();
        if (now >= due)
            return;
        std::unique_lock lock(m_restMutex);
        m_restWake.wait_for(lock, std::max<std::chrono::nanoseconds>(due - now, kMinWait),
                            [this] { return m_stop.load(); });
    }
}

void CMyWinThread::Run(CJobBlock jobs, JobRunner runner, IClock* startClock)
{
    m_threadId = std::this_thread::get_id();
    m_ended = false;
    m_alive = true;
    bool failed = false;
    bool held = false;
    IClock& clock = *startClock;
    CPassStart pass{.at = clock.Now(), .cpu = clock.ThreadCpuTime()};
    // A clock held past its time-out, whichever thread met it, ends polling
    // as a failure of its own would: nothing goes on the wire after it.
    const unsigned heldClocks = HeldClocks();
    while (!m_stop) {
        m_idle = true;
        std::this_thread::sleep_for(kMinWait);
        RestAfterPass(clock, pass);
        // Held by a bus transaction or a gesture that owns the bus; or a
        // failure this worker met waits for the user's answer, and polling
        // goes on only once it is given. A hold that lasts (a gesture with a
        // dialog open) is waited out asleep.
        for (int spins = 0; !m_stop && (m_hold || AwaitsAnswer()); ++spins) {
            if (m_hold && spins < kYieldsBeforeSleeping)
                std::this_thread::yield();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (m_stop)
            break; // told to stop while it waited: no pass after that
        if (HeldClocks() != heldClocks) {
            held = true;
            break;
        }
        m_idle = false;
        // A hold that came between the check and leaving the wait point is
        // still honoured: the bus saw idle and goes ahead, so wait again.
        if (m_hold)
            continue;
        pass = {.at = clock.Now(), .cpu = clock.ThreadCpuTime()};
        const PassEnd end = RunPass(jobs, runner);
        failed = end == PassEnd::Failed;
        held = end == PassEnd::Held;
        if (failed || held)
            break;
    }
    if (failed || held)
        m_stop = true;
    m_idle = true;
    m_alive = false;
    m_ended = true;
    if (failed)
        Ctx().Ui().PostToUiThread([onFailure = m_onFailure] {
            Ctx().Ui().MessageBox("Real-time polling will now be disabled.");
            if (onFailure)
                onFailure();
        });
    else if (held)
        Ctx().Ui().PostToUiThread([onHeld = m_onHeld] {
            if (onHeld)
                onHeld();
        });
}

void CMyWinThread::StopPolling()
{
    if (m_alive) {
        SetStop();
        IClock& clock = Ctx().Clock();
        const IClock::time_point deadline = clock.Now() + std::chrono::milliseconds(kStopTimeoutMs);
        while (m_alive && clock.Now() < deadline)
            std::this_thread::yield();
    }
    m_idle = true;
    m_started = false;
    if (m_ended)
        Join();
}

void CMyWinThread::EndPolling()
{
    SetStop();
    Join();
    m_idle = true;
    m_started = false;
}
