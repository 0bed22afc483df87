#include "i2c/I2CReportRun.h"

#include "i2c/I2CBus.h"

#include <algorithm>

namespace {
thread_local CI2CReportRun* t_run = nullptr;
} // namespace

CI2CReportRun::CI2CReportRun() : m_outer(t_run)
{
    if (m_outer == nullptr)
        t_run = this;
}

CI2CReportRun::~CI2CReportRun()
{
    if (m_outer == nullptr)
        t_run = nullptr;
}

bool CI2CReportRun::Absorbs(bool isWrite, BYTE dev, int err)
{
    if (t_run == nullptr)
        return false;
    CI2CReportRun& run = *t_run;
    ++run.m_failures;
    // A clock or data line held low is the bus's failure, whichever device
    // and direction met it: the time-out and the busy bus after it are one.
    const bool busHeld = err == CI2CBus::kSclStuck || err == CI2CBus::kBusBusy;
    const CKind kind = busHeld ? CKind{false, 0, CI2CBus::kSclStuck} : CKind{isWrite, dev, err};
    if (std::find(run.m_shown.begin(), run.m_shown.end(), kind) == run.m_shown.end()) {
        run.m_shown.push_back(kind);
        return false;
    }
    ++run.m_absorbed;
    return true;
}

void CI2CReportRun::NoteBusHeld()
{
    if (t_run != nullptr)
        t_run->m_busHeld = true;
}

bool CI2CReportRun::BusHeld()
{
    return t_run != nullptr && t_run->m_busHeld;
}
