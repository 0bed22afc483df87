#include "regedit/SheetPageKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <utility>

namespace {

// The page step a key press asks for: +1, -1, or 0 for any other key.
int SheetPageStep(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (held == Qt::ControlModifier)
            return key == Qt::Key_Backtab ? -1 : 1;
        if (held == (Qt::ControlModifier | Qt::ShiftModifier))
            return -1;
        return 0;
    }
    if (held != Qt::ControlModifier)
        return 0;
    if (key == Qt::Key_PageDown)
        return 1;
    if (key == Qt::Key_PageUp)
        return -1;
    return 0;
}

} // namespace

CSheetPageKeys::CSheetPageKeys(QWidget* window, QTabWidget* pages, std::function<void()> cancel)
    : QObject(window), m_window(window), m_pages(pages), m_cancel(std::move(cancel))
{
    // A key goes first to the control with the focus, which may use it
    // (a slider takes PgDn, a tab widget Ctrl+Tab): the application's
    // filter sees it before any of them.
    qApp->installEventFilter(this);
}

bool CSheetPageKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget*>(watched)->window() != m_window)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // A page's own dialog would take Escape as its own, and keep it.
    if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The window, and this filter with it, may be gone after the call:
        // nothing of this object is used after it.
        const std::function<void()> cancel = m_cancel;
        if (cancel)
            cancel();
        return true;
    }
    const int step = SheetPageStep(key->key(), key->modifiers());
    const int count = m_pages->count();
    if (step == 0 || count == 0)
        return false;
    m_pages->setCurrentIndex((m_pages->currentIndex() + step + count) % count);
    return true;
}
