#include "regedit/ProgressKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

CProgressKeys::CProgressKeys(QWidget* served) : m_served(served)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CProgressKeys::~CProgressKeys()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void CProgressKeys::Watch(QWidget* progress)
{
    m_progress = progress;
}

void CProgressKeys::Flush()
{
    // No timer: an idle step or a poll must not start inside the task.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
}

QWidget* CProgressKeys::TypingBox() const
{
    auto* box = m_served ? qobject_cast<QLineEdit*>(m_served->focusWidget()) : nullptr;
    return box && box->isEnabled() && box->isVisible() && !box->isReadOnly() ? box : nullptr;
}

QWidget* CProgressKeys::Taker(const QKeyEvent& key) const
{
    // Tab walks the served window's tab stops from wherever its focus is,
    // a box or not: the keys after it go to the box it reaches, as they
    // would without the task.
    if (IsTabKey(key))
        return m_served ? (m_served->focusWidget() ? m_served->focusWidget() : m_served.data()) : nullptr;
    QWidget* box = TypingBox();
    return box && IsTextKey(key) ? box : nullptr;
}

bool CProgressKeys::IsTabKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && modifiers == Qt::NoModifier;
}

bool CProgressKeys::IsTextKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false; // a mnemonic or a menu
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default: break;
    }
    if (modifiers & Qt::ControlModifier) {
        // Select, copy, cut, paste and undo within the box.
        switch (key.key()) {
        case Qt::Key_A:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X:
        case Qt::Key_Z:
        case Qt::Key_Y: return true;
        default: return false;
        }
    }
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool CProgressKeys::InServed(const QWidget* widget) const
{
    return m_served && widget && widget->window() == m_served;
}

bool CProgressKeys::InProgress(const QWidget* widget) const
{
    return m_progress && widget && widget->window() == m_progress;
}

bool CProgressKeys::OtherModalUp() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != m_progress;
}

bool CProgressKeys::eventFilter(QObject* watched, QEvent* event)
{
    // What the program sends (a key handed on among them) goes its way.
    if (!event->spontaneous() || !watched->isWidgetType() || OtherModalUp())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        QWidget* taker = Taker(key);
        if (InProgress(widget)) {
            // A text key typed on a button of the served window presses
            // nothing, there or here. Escape stops; the rest is the
            // progress window's.
            if (!taker)
                return m_served && IsTextKey(key);
            QKeyEvent handed(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                             key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count());
            QCoreApplication::sendEvent(taker, &handed);
            return true;
        }
        // Waiting since before the progress window opened.
        return !taker || widget != taker;
    }
    case QEvent::ShortcutOverride:
        return !InProgress(widget) && widget != TypingBox();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // A click that puts the cursor into a box of the served window.
        if (InServed(widget) && qobject_cast<const QLineEdit*>(widget) && widget->isEnabled())
            return false;
        return !InProgress(widget);
    case QEvent::WindowActivate:
        // Another window the user turned to meanwhile starts nothing of its
        // own (a read on activation) inside the task.
        return !InProgress(widget) && !InServed(widget);
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return !InProgress(widget);
    default: return false;
    }
}
