#pragma once
// The keys that turn a property sheet's pages: Ctrl+Tab and Ctrl+PgDn show
// the next page, Ctrl+Shift+Tab and Ctrl+PgUp the one before, wrapping
// round at either end. They work wherever the focus stands in the sheet's
// window (a page's control, the tab strip, OK, Cancel or Apply), and every
// press turns one page: the keys are taken before any control of the window
// sees them. Escape, from anywhere in the window, is the sheet's Cancel.
#include <QObject>

#include <functional>

class QTabWidget;
class QWidget;

class CSheetPageKeys : public QObject {
public:
    // Belongs to `window` and ends with it; `cancel` may end the window.
    CSheetPageKeys(QWidget* window, QTabWidget* pages, std::function<void()> cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QTabWidget* m_pages;
    std::function<void()> m_cancel;
};
