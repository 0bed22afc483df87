/*
 * Tracks nested dry runs per thread and decides whether a transaction begun inside one is
 * recorded, refused or let through. Scopes link themselves into a chain through m_outer, with
 * thread-local counters beside it. The recording calls go through Recording, which looks at the
 * innermost scope only; when it yields none, the caller goes on to the refusal, which looks at the
 * counters.
 */
#include "i2c/DryRunScope.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {
thread_local int t_dryRunDepth = 0;
thread_local int t_dryRunTrials = 0;
thread_local unsigned t_dryRunAttempts = 0;
thread_local CDryRunScope* t_dryRunInnermost = nullptr;
// Shared by all threads, unlike the counters above, hence atomic.
std::atomic<CDryRunScope::Watch> g_dryRunWatch{nullptr};
} // namespace

CDryRunScope::CDryRunScope() : m_outer(t_dryRunInnermost)
{
    ++t_dryRunDepth;
    t_dryRunInnermost = this;
}

CDryRunScope::CDryRunScope(Trial trial)
    : m_outer(t_dryRunInnermost), m_trial(true), m_device(trial.device), m_answer(std::move(trial.answer))
{
    ++t_dryRunDepth;
    ++t_dryRunTrials;
    t_dryRunInnermost = this;
}

// Scopes must end in reverse order on the thread that opened them, or the chain and the counters
// no longer match.
CDryRunScope::~CDryRunScope()
{
    --t_dryRunDepth;
    if (m_trial)
        --t_dryRunTrials;
    t_dryRunInnermost = m_outer;
}

bool CDryRunScope::Held()
{
    return t_dryRunDepth > 0;
}

bool CDryRunScope::Refuses()
{
    if (t_dryRunDepth == 0)
        return false;
    // Never counted down, so a trial can compare two readings; recorded transfers do not count.
    ++t_dryRunAttempts;
    return true;
}

bool CDryRunScope::RefusesBus()
{
    if (!Refuses())
        return false;
    // Counts trials at any depth: a plain scope nested in a trial records nothing, yet keeps the
    // watch silent. The pointer is loaded once, so a concurrent SetWatch(nullptr) cannot slip in
    // between test and call.
    if (t_dryRunTrials == 0)
        if (const Watch watch = g_dryRunWatch.load())
            watch();
    return true;
}

CDryRunScope* CDryRunScope::Recording(int dev)
{
    CDryRunScope* scope = t_dryRunInnermost;
    // A dev of -1 matches whichever device the trial names. With 512 entries recorded, the 513th
    // gets null.
    if (scope == nullptr || !scope->m_trial || scope->m_device < 0 || (dev >= 0 && dev != scope->m_device)
        || scope->m_recorded.size() >= kTrialTransferCap)
        return nullptr;
    return scope;
}

bool CDryRunScope::RecordsWrite(BYTE dev, DWORD sub, const BYTE* data, int count, bool stepsSub)
{
    CDryRunScope* scope = Recording(dev);
    if (scope == nullptr)
        return false;
    const std::size_t bytes = count > 0 ? static_cast<std::size_t>(count) : 0;
    scope->m_recorded.push_back(
        {CTriedTransfer::Kind::Write, dev, sub, stepsSub, std::vector<BYTE>(data, data + bytes)});
    return true;
}

bool CDryRunScope::RecordsRead(BYTE dev, DWORD sub, BYTE* out, int count, bool stepsSub)
{
    CDryRunScope* scope = Recording(dev);
    if (scope == nullptr)
        return false;
    const std::size_t bytes = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::vector<BYTE> answer(bytes, kTrialReadAnswer);
    for (std::size_t i = 0; i < bytes; ++i) {
        // For sub 0x10 and three bytes, stepping asks for 0x10, 0x11 and 0x12; otherwise 0x10
        // three times.
        const DWORD at = stepsSub ? sub + static_cast<DWORD>(i) : sub;
        // Set again because the callback may have written the byte before returning false.
        if (scope->m_answer && !scope->m_answer(at, &answer[i]))
            answer[i] = kTrialReadAnswer;
    }
    // Copied out first, as the next line moves the buffer into the record.
    std::copy(answer.begin(), answer.end(), out);
    scope->m_recorded.push_back({CTriedTransfer::Kind::Read, dev, sub, stepsSub, std::move(answer)});
    return true;
}

bool CDryRunScope::RecordsWait(DWORD milliseconds)
{
    CDryRunScope* scope = Recording(-1);
    if (scope == nullptr)
        return false;
    scope->m_recorded.push_back({CTriedTransfer::Kind::Wait, 0, milliseconds, false, {}});
    return true;
}

bool CDryRunScope::RecordsWatch(BYTE dev, DWORD sub)
{
    CDryRunScope* scope = Recording(dev);
    if (scope == nullptr)
        return false;
    scope->m_recorded.push_back({CTriedTransfer::Kind::Watch, dev, sub, false, {}});
    return true;
}

bool CDryRunScope::RecordsSetting(DWORD setting, BYTE value)
{
    CDryRunScope* scope = Recording(-1);
    if (scope == nullptr)
        return false;
    scope->m_recorded.push_back({CTriedTransfer::Kind::Setting, 0, setting, false, {value}});
    return true;
}

unsigned CDryRunScope::Attempts()
{
    return t_dryRunAttempts;
}

CDryRunScope::Watch CDryRunScope::SetWatch(Watch watch)
{
    return g_dryRunWatch.exchange(watch);
}
