/*
 * Keeps one window's widgets by id; a failed lookup gives null, and the first miss of an id also
 * goes to a listener shared by the whole process.
 */
#include "common/ControlRegistry.h"

#include <QtGlobal>

namespace {
CControlRegistry::UnknownIdListener& Listener()
{
    static CControlRegistry::UnknownIdListener listener;
    return listener;
}
} // namespace

void CControlRegistry::SetUnknownIdListener(UnknownIdListener listener)
{
    Listener() = std::move(listener);
}

CControlRegistry::UnknownIdListener CControlRegistry::GetUnknownIdListener()
{
    return Listener();
}

void CControlRegistry::Add(int id, QWidget* widget)
{
    m_controls[id] = widget;
}

void CControlRegistry::Clear()
{
    m_controls.clear();
}

bool CControlRegistry::Has(int id) const
{
    const auto it = m_controls.find(id);
    return it != m_controls.end() && it->second;
}

QWidget* CControlRegistry::Find(int id) const
{
    const auto it = m_controls.find(id);
    if (it != m_controls.end() && it->second)
        return it->second;
    // insert().second is true just the first time an id goes in, so later misses stay silent.
    // Clear leaves m_reported alone.
    if (m_reported.insert(id).second) {
#ifndef NDEBUG
        qWarning("%s: no control with id %d", m_owner, id);
#endif
        if (Listener())
            Listener()(m_owner, id);
    }
    return nullptr;
}
