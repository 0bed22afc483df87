#include "regedit/SheetTabs.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

CSheetTabs::CSheetTabs(QTabWidget* pages, QWidget* parent) : QWidget(parent), m_pages(pages)
{
    pages->tabBar()->hide();
    // The hidden bar cannot take the focus that Tab hands the tab widget,
    // and Tab would stop at the last control of a page: the strip takes it.
    pages->setFocusProxy(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    connect(pages, &QTabWidget::currentChanged, this, [this] { update(); });
}

int CSheetTabs::Count() const
{
    return m_pages->count();
}

QRect CSheetTabs::TabRect(int index) const
{
    const std::vector<QRect> rects = Flow(width());
    return index >= 0 && index < static_cast<int>(rects.size()) ? rects[index] : QRect();
}

QString CSheetTabs::TabText(int index) const
{
    return m_pages->tabText(index);
}

QRect CSheetTabs::TabTextRect(int index) const
{
    QStyleOptionTab option;
    InitOption(&option, index);
    option.rect = TabRect(index);
    // The style's text area may reach past the tab; the text stays in it.
    return style()->subElementRect(QStyle::SE_TabBarTabText, &option, this) & option.rect;
}

void CSheetTabs::InitOption(QStyleOptionTab* option, int index) const
{
    option->initFrom(this);
    option->shape = QTabBar::RoundedNorth;
    option->text = m_pages->tabText(index);
    option->row = 0;
    option->position = QStyleOptionTab::Middle;
    option->selectedPosition = QStyleOptionTab::NotAdjacent;
    if (index == m_pages->currentIndex()) {
        option->state |= QStyle::State_Selected;
        if (hasFocus())
            option->state |= QStyle::State_HasFocus;
    }
}

QSize CSheetTabs::TabSize(int index) const
{
    QStyleOptionTab option;
    InitOption(&option, index);
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    const QSize contents(text.width() + hframe, fontMetrics().height() + vframe);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

std::vector<QRect> CSheetTabs::Flow(int width) const
{
    std::vector<QRect> rects;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (int index = 0; index < Count(); ++index) {
        const QSize size = TabSize(index);
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        rects.emplace_back(QPoint(x, y), size);
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    return rects;
}

QSize CSheetTabs::sizeHint() const
{
    // As wide as the widest tab: the pages set the sheet's width, the rows
    // follow it.
    return minimumSizeHint();
}

// One row of the widest tab; the rows the sheet's width needs come from
// heightForWidth.
QSize CSheetTabs::minimumSizeHint() const
{
    QSize widest(0, 0);
    for (int index = 0; index < Count(); ++index)
        widest = widest.expandedTo(TabSize(index));
    return widest;
}

int CSheetTabs::heightForWidth(int width) const
{
    int height = 0;
    for (const QRect& rect : Flow(width))
        height = std::max(height, rect.bottom() + 1);
    return height;
}

// The window's layout gives the rows their width; they take the height
// their rows need at it.
void CSheetTabs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int rows = heightForWidth(width());
    if (rows != height())
        setFixedHeight(rows);
}

void CSheetTabs::PaintTab(QPainter& painter, int index) const
{
    PaintTab(painter, index, TabRect(index));
}

void CSheetTabs::PaintTab(QPainter& painter, int index, const QRect& rect) const
{
    if (rect.isNull())
        return;
    QStyleOptionTab option;
    InitOption(&option, index);
    option.rect = rect;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    painter.restore();
}

void CSheetTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const std::vector<QRect> rects = Flow(width());
    for (int index = 0; index < static_cast<int>(rects.size()); ++index)
        PaintTab(painter, index, rects[index]);
}

void CSheetTabs::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::vector<QRect> rects = Flow(width());
    for (int index = 0; index < static_cast<int>(rects.size()); ++index) {
        if (rects[index].contains(event->position().toPoint())) {
            m_pages->setCurrentIndex(index);
            return;
        }
    }
}

// Left and Right move to the tab before or after the one shown, and stop at
// the first and the last, as a tab strip's arrows do.
void CSheetTabs::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int index = m_pages->currentIndex() + step;
    if (index >= 0 && index < Count())
        m_pages->setCurrentIndex(index);
}

// The tab shown carries the focus mark while the strip has the focus.
void CSheetTabs::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void CSheetTabs::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
