#pragma once
// The tabs of a property sheet, in as many rows as the sheet's width needs:
// every tab stays in view, without scrolling, on a sheet narrower than one
// row of all its tabs. It shows the tabs of a tab widget whose own bar it
// hides; a click on a tab shows that page.
#include <QRect>
#include <QWidget>
#include <vector>

class QStyleOptionTab;
class QTabWidget;

class CSheetTabs : public QWidget {
    Q_OBJECT

public:
    CSheetTabs(QTabWidget* pages, QWidget* parent);

    int Count() const;
    // Where tab `index` stands at the present width.
    QRect TabRect(int index) const;
    // The text of tab `index` as it is shown.
    QString TabText(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitOption(QStyleOptionTab* option, int index) const;
    QSize TabSize(int index) const;
    // The tabs in index order, left to right and row under row, within
    // `width`.
    std::vector<QRect> Flow(int width) const;

    QTabWidget* m_pages;
};
