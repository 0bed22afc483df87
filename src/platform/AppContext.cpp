/*
 * Keeps one process-wide pointer to the current context and hands out its services; a required
 * service that is not set throws std::logic_error.
 */
#include "platform/AppContext.h"

#include "platform/QuietUi.h"

#include <stdexcept>

namespace {
// Stands in until the first Install, so Current() has an object to return.
CAppContext g_empty;
std::atomic<CAppContext*> g_current{&g_empty};

template <typename T>
T& Require(T* service, const char* what)
{
    if (!service)
        throw std::logic_error(std::string("CAppContext::") + what + "()->Not installed.");
    return *service;
}
} // namespace

IPortIo& CAppContext::Port() const { return Require(m_port.load(), "Port"); }
IClock& CAppContext::Clock() const { return Require(m_clock, "Clock"); }
IUiServices& CAppContext::Ui() const
{
    // A move tried over the shadow asks the user nothing (QuietUi.h).
    if (IUiServices* quiet = CQuietUiScope::OfThread())
        return *quiet;
    return Require(m_ui, "Ui");
}
CExitPath& CAppContext::Exit() const { return Require(m_exit, "Exit"); }

CAppContext* CAppContext::Install()
{
    // The swap is atomic, and the returned context lets the caller put the old one back.
    return g_current.exchange(this);
}

CAppContext& CAppContext::Current()
{
    return *g_current.load();
}
