#pragma once
// The controls of one window by id. An id the window does not have is
// reported once (in debug builds) and otherwise ignored, never a crash.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <set>

class CControlRegistry {
public:
    void Add(int id, QWidget* widget);
    void Clear();
    // The control, or null (reported once) for an unknown id.
    QWidget* Find(int id) const;
    bool Has(int id) const;
    template <typename T>
    T* As(int id) const
    {
        return qobject_cast<T*>(Find(id));
    }
    const std::map<int, QPointer<QWidget>>& All() const { return m_controls; }
    void SetOwnerName(const char* name) { m_owner = name; }

    // Told of every id a window is asked for but does not have (once per id
    // and window), so that a test can insist that the code only uses ids its
    // templates hold. Empty: nobody is told.
    using UnknownIdListener = std::function<void(const char* owner, int id)>;
    static void SetUnknownIdListener(UnknownIdListener listener);
    static UnknownIdListener GetUnknownIdListener();

private:
    std::map<int, QPointer<QWidget>> m_controls;
    mutable std::set<int> m_reported;
    const char* m_owner = "window";
};
