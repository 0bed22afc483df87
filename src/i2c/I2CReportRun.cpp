#include "i2c/I2CReportRun.h"

#include "i2c/I2CBus.h"

#include <algorithm>

namespace {
thread_local CI2CReportRun* t_run = nullptr;

bool IsBusHeld(int err)
{
    return err == CI2CBus::kSclStuck || err == CI2CBus::kBusBusy;
}
} // namespace

CI2CReportRun::CI2CReportRun(Merge merge, bool shownBefore) : m_outer(t_run), m_merge(merge)
{
    if (m_outer == nullptr) {
        t_run = this;
        if (shownBefore && merge == Merge::All)
            m_shown.push_back(KindOf(false, 0, 0));
    }
}

CI2CReportRun::~CI2CReportRun()
{
    if (m_outer == nullptr)
        t_run = nullptr;
}

CI2CReportRun::CKind CI2CReportRun::KindOf(bool isWrite, BYTE dev, int err) const
{
    switch (m_merge) {
    case Merge::All:
        return CKind{false, 0, 0};
    case Merge::Device:
        // A held bus is the bus's failure, not the device's.
        return IsBusHeld(err) ? CKind{false, 0, CI2CBus::kSclStuck} : CKind{false, dev, 0};
    case Merge::Kind:
    default:
        // A clock or data line held low is the bus's failure, whichever
        // device and direction met it: the time-out and the busy bus after
        // it are one.
        return IsBusHeld(err) ? CKind{false, 0, CI2CBus::kSclStuck} : CKind{isWrite, dev, err};
    }
}

CI2CReportRun::CDeviceCount& CI2CReportRun::CountOf(BYTE dev)
{
    const auto found = std::find_if(m_devices.begin(), m_devices.end(), [dev](const CDeviceCount& c) { return c.dev == dev; });
    if (found != m_devices.end())
        return *found;
    return m_devices.emplace_back(CDeviceCount{dev, 0, 0});
}

bool CI2CReportRun::Absorbs(bool isWrite, BYTE dev, int err)
{
    if (t_run == nullptr)
        return false;
    CI2CReportRun& run = *t_run;
    ++run.m_failures;
    const bool busHeld = IsBusHeld(err);
    run.m_busHeld = run.m_busHeld || busHeld;
    // The stuck-clock notice names no device; the report of the transfer
    // that timed out, merged into it, does.
    const bool notice = busHeld && dev == 0 && !isWrite;
    CDeviceCount* count = notice ? nullptr : &run.CountOf(dev);
    if (count != nullptr)
        ++count->failures;
    const CKind kind = run.KindOf(isWrite, dev, err);
    if (std::find(run.m_shown.begin(), run.m_shown.end(), kind) == run.m_shown.end()) {
        run.m_shown.push_back(kind);
        return false;
    }
    ++run.m_absorbed;
    if (count != nullptr && !busHeld)
        ++count->absorbed;
    return true;
}

void CI2CReportRun::NoteBusHeld()
{
    if (t_run != nullptr)
        t_run->m_busHeld = true;
}

bool CI2CReportRun::ThreadBusHeld()
{
    return t_run != nullptr && t_run->m_busHeld;
}

unsigned CI2CReportRun::FailuresOf(BYTE dev) const
{
    if (m_outer != nullptr)
        return m_outer->FailuresOf(dev);
    for (const CDeviceCount& c : m_devices)
        if (c.dev == dev)
            return c.failures;
    return 0;
}

std::vector<std::pair<BYTE, unsigned>> CI2CReportRun::AbsorbedByDevice() const
{
    if (m_outer != nullptr)
        return m_outer->AbsorbedByDevice();
    std::vector<std::pair<BYTE, unsigned>> absorbed;
    for (const CDeviceCount& c : m_devices)
        if (c.absorbed > 0)
            absorbed.emplace_back(c.dev, c.absorbed);
    return absorbed;
}
