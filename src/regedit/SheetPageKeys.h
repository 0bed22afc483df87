#pragma once
// The keys that turn a property sheet's pages: Ctrl+Tab and Ctrl+PgDn show
// the next page, Ctrl+Shift+Tab and Ctrl+PgUp the one before, wrapping
// round at either end. They work wherever the focus stands in the sheet's
// window (a page's control, the tab strip, OK, Cancel or Apply), and every
// press turns one page: the keys are taken before any control of the window
// sees them.
#include <QObject>

class QTabWidget;
class QWidget;

class CSheetPageKeys : public QObject {
public:
    // Belongs to `window` and ends with it.
    CSheetPageKeys(QWidget* window, QTabWidget* pages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QTabWidget* m_pages;
};
