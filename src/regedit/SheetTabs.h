#pragma once
// The tabs of a property sheet, in as many rows as the sheet's width needs:
// every tab stays in view, without scrolling, on a sheet narrower than one
// row of all its tabs, and none draws over another, the selected one
// included. It shows the tabs of a tab widget whose own bar it hides; a
// click on a tab shows that page. It takes the focus (by click or Tab), and
// the arrow keys then move from tab to tab.
#include <QRect>
#include <QWidget>
#include <vector>

class QPainter;
class QStyleOptionTab;
class QTabWidget;

class CSheetTabs : public QWidget {
    Q_OBJECT

public:
    CSheetTabs(QTabWidget* pages, QWidget* parent);

    int Count() const;
    // Where tab `index` stands at the present width.
    QRect TabRect(int index) const;
    // The text of tab `index` as it is shown, and where it stands.
    QString TabText(int index) const;
    QRect TabTextRect(int index) const;
    // Paints tab `index` as the rows show it, and nothing outside its
    // place: the tab shown, which the style draws reaching down to its
    // page, does not cover a tab of the row beneath it.
    void PaintTab(QPainter& painter, int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitOption(QStyleOptionTab* option, int index) const;
    void PaintTab(QPainter& painter, int index, const QRect& rect) const;
    QSize TabSize(int index) const;
    // The tabs in index order, left to right and row under row, within
    // `width`.
    std::vector<QRect> Flow(int width) const;

    QTabWidget* m_pages;
};
