#pragma once
// The open modeless tool windows, in the order they were opened. Entry n is
// the Window menu's item Win n (command ID_WINDOW_FIRST + n). Ids handed out
// are never reused, so a stale id never matches a later window.
#include "res/MenuIds.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class QMenu;

class CWindowList {
public:
    // windowMenu is the owner frame's Window popup, kept in step with the
    // entries; null for a list without a menu.
    explicit CWindowList(QMenu* windowMenu, int capacity = kWindowListCapacity);
    virtual ~CWindowList() = default;
    CWindowList(const CWindowList&) = delete;
    CWindowList& operator=(const CWindowList&) = delete;

    // Stores the window at the end of the list, appends its Window item and
    // gives its id through `id`. A full list stores nothing and leaves `id`
    // as it was.
    void Add(const QString& title, QWidget* window, int& id);
    // Returns 1 when an entry held the id and was removed, else 0.
    int Remove(int id);

    // Makes the Window items exactly the entries, in order.
    void RebuildMenu();

    int FindWindowId(int id) const; // entry index or -1
    int GetId(int n) const { return IsEntry(n) ? m_ids[n] : -1; }
    QWidget* GetWindow(int n) const;
    QString GetTitle(int n) const;
    static int GetCommandId(int n) { return ID_WINDOW_FIRST + n; }
    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }

private:
    bool IsEntry(int n) const { return n >= 0 && n < m_count; }

    int m_count = 0;
    int m_nextId = 0;
    int m_capacity;
    std::array<int, kWindowListCapacity> m_ids{};
    std::array<QString, kWindowListCapacity> m_titles;
    // A window destroyed without removing itself reads as null here.
    std::array<QPointer<QWidget>, kWindowListCapacity> m_windows;
    QMenu* m_menu;
};
