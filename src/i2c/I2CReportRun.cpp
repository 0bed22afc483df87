#include "i2c/I2CReportRun.h"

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
    const CKind kind{isWrite, dev, err};
    if (std::find(run.m_shown.begin(), run.m_shown.end(), kind) == run.m_shown.end()) {
        run.m_shown.push_back(kind);
        return false;
    }
    ++run.m_absorbed;
    return true;
}
