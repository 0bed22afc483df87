#include "shell/IdleScheduler.h"

#include "i2c/I2CReportRun.h"
#include "platform/UserException.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {
using Step = CIdleScheduler::Step;

// The order of one idle call. Live capture steps twice, so a running capture
// advances twice per call.
constexpr Step kOrder[] = {
    Step::ContinuousI2CTest,
    Step::VbiFifoUpload,
    Step::LiveCapture,
    Step::PatchCodeVerification,
    Step::TunerScan,
    Step::LiveCapture,
    Step::StatusWatch,
};

// The steps whose work is one action over many idle calls, not a pass of
// a repeating task.
constexpr Step kOneActionSteps[] = {Step::TunerScan};

bool IsOneAction(Step step)
{
    for (Step s : kOneActionSteps)
        if (s == step)
            return true;
    return false;
}

bool ModalDialogOpen()
{
    return QApplication::activeModalWidget() != nullptr;
}
} // namespace

CIdleScheduler::CIdleScheduler()
{
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

CIdleScheduler::~CIdleScheduler()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void CIdleScheduler::SetStep(Step step, HasWork hasWork, Run run)
{
    m_steps[static_cast<int>(step)] = {std::move(hasWork), std::move(run)};
    m_actionHeld[static_cast<int>(step)] = false;
}

void CIdleScheduler::ClearStep(Step step)
{
    m_steps[static_cast<int>(step)] = {};
    m_actionHeld[static_cast<int>(step)] = false;
}

bool CIdleScheduler::AnyWork() const
{
    for (const Entry& entry : m_steps)
        if (entry.hasWork && entry.run && entry.hasWork())
            return true;
    return false;
}

void CIdleScheduler::Wake()
{
    m_count = 0;
    Resume();
}

void CIdleScheduler::Resume()
{
    m_resumePending = false;
    if (!m_timer.isActive() && !ModalDialogOpen() && AnyWork())
        m_timer.start();
}

void CIdleScheduler::Tick()
{
    // Inside a step that handles events itself (a wait that keeps the
    // window alive, a report), no step starts; the calls go on after it.
    if (m_inStep || ModalDialogOpen() || !AnyWork()) {
        m_timer.stop();
        return;
    }
    OnIdle(m_count);
    ++m_count;
    Resume();
}

void CIdleScheduler::RunStep(Step step)
{
    const Entry& entry = m_steps[static_cast<int>(step)];
    bool& actionHeld = m_actionHeld[static_cast<int>(step)];
    if (!entry.hasWork || !entry.run || !entry.hasWork()) {
        actionHeld = false; // the action has ended
        return;
    }
    m_inStep = true;
    bool busHeld = false;
    try {
        // A step is one pass of a repeating task, or a part of an action:
        // one run of reports. An action that met a held bus has ended.
        const CI2CReportRun reports{CI2CReportRun::Gesture{}};
        if (actionHeld)
            CI2CReportRun::NoteBusHeld();
        struct CHeldSeen {
            const CI2CReportRun& reports;
            bool& seen;
            ~CHeldSeen() { seen = reports.BusHeld(); }
        } seen{reports, busHeld};
        entry.run();
    } catch (const CUserException&) {
        // Reported by the bus when it was raised; the tool goes on at its
        // next step.
    } catch (...) {
        m_inStep = false;
        throw;
    }
    m_inStep = false;
    // A new action the step's end let the user start is not the one held.
    actionHeld = IsOneAction(step) && busHeld && entry.hasWork && entry.hasWork();
}

bool CIdleScheduler::OnIdle(long count)
{
    if (count == 0)
        return true;
    for (Step step : kOrder) {
        if (step == Step::ContinuousI2CTest && count < kContinuousTestIdleCount)
            continue;
        RunStep(step);
    }
    return true;
}

bool CIdleScheduler::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowUnblocked:
    case QEvent::Hide:
        // A window that closes may have been the modal dialog that held the
        // idle calls: looked at once it is gone.
        if (!m_timer.isActive() && !m_resumePending && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            m_resumePending = true;
            QMetaObject::invokeMethod(this, [this] { Resume(); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        if (event->spontaneous())
            m_count = 0;
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
