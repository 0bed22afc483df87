/*
 * Keeps parallel arrays of titles, windows and ids, packed from index 0, in step with the items of
 * a menu. Add appends to both, and Remove closes the gap in both. An id stays with its window,
 * while a command id follows the position and changes when an earlier entry goes.
 */
#include "shell/WindowList.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

// The clamp keeps Add from writing past the fixed arrays, whatever capacity is asked for.
CWindowList::CWindowList(QMenu* windowMenu, int capacity)
    : m_capacity(std::clamp(capacity, 0, kWindowListCapacity)), m_menu(windowMenu)
{
}

void CWindowList::Add(const QString& title, QWidget* window, int& id)
{
    if (m_count >= m_capacity)
        return;
    m_titles[m_count] = title;
    m_windows[m_count] = window;
    m_ids[m_count] = m_nextId;
    if (m_menu) {
        QAction* item = m_menu->addAction(title);
        item->setData(GetCommandId(m_count));
    }
    id = m_nextId;
    ++m_nextId;
    ++m_count;
}

int CWindowList::Remove(int id)
{
    const int n = FindWindowId(id);
    if (n < 0)
        return 0;
    for (int i = n; i + 1 < m_count; ++i) {
        m_titles[i] = m_titles[i + 1];
        m_windows[i] = m_windows[i + 1];
        m_ids[i] = m_ids[i + 1];
    }
    --m_count;
    m_titles[m_count].clear();
    m_windows[m_count] = nullptr;
    if (m_menu) {
        const QList<QAction*> items = m_menu->actions();
        if (n < items.size()) {
            m_menu->removeAction(items[n]);
            delete items[n];
        }
        // With entry 1 of three removed, the former item 2 is now item 1 and needs command
        // ID_WINDOW_FIRST + 1.
        const QList<QAction*> rest = m_menu->actions();
        for (int i = n; i < m_count && i < rest.size(); ++i) {
            rest[i]->setText(m_titles[i]);
            rest[i]->setData(GetCommandId(i));
        }
    }
    return 1;
}

void CWindowList::RebuildMenu()
{
    if (!m_menu)
        return;
    for (QAction* item : m_menu->actions()) {
        m_menu->removeAction(item);
        // Only actions the menu owns are deleted; one with another parent is just taken out.
        if (item->parent() == m_menu)
            delete item;
    }
    for (int i = 0; i < m_count; ++i) {
        QAction* item = m_menu->addAction(m_titles[i]);
        item->setData(GetCommandId(i));
    }
}

int CWindowList::FindWindowId(int id) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_ids[i] == id)
            return i;
    return -1;
}

QWidget* CWindowList::GetWindow(int n) const
{
    return IsEntry(n) ? m_windows[n].data() : nullptr;
}

QString CWindowList::GetTitle(int n) const
{
    return IsEntry(n) ? m_titles[n] : QString();
}
