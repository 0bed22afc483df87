#pragma once
// Calls its function at every paint event of the widgets it watches: a test
// sees that the windows go on painting while a long read runs.
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

class CPaintWatch : public QObject {
public:
    explicit CPaintWatch(std::function<void()> painted) : m_painted(std::move(painted)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_painted;
};
