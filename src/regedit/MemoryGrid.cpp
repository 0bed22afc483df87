#include "regedit/MemoryGrid.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// A line edit keeps this much room beside its text on each side.
constexpr int kEditTextMargin = 2;

QLabel* Heading(QWidget* window, int digit)
{
    auto* label = new QLabel(QString::number(digit, 16).toUpper(), window);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

// Takes the widget out of the layout of the window's column that holds it.
// Returns the position of that row in the column.
int TakeFromRow(QBoxLayout* column, QWidget* widget)
{
    for (int i = 0; i < column->count(); ++i) {
        QLayout* row = column->itemAt(i)->layout();
        if (row && row->indexOf(widget) >= 0) {
            row->removeWidget(widget);
            return i;
        }
    }
    return -1;
}

// The width of a cell: two hexadecimal digits in its font, and its frame.
int CellWidth(const QLineEdit* cell)
{
    const QFontMetrics metrics(cell->font());
    int text = 0;
    for (QChar digit : QStringLiteral("0123456789ABCDEF"))
        text = std::max(text, metrics.horizontalAdvance(QString(2, digit)));
    const QMargins margins = cell->textMargins() + cell->contentsMargins();
    QStyleOptionFrame option;
    option.initFrom(cell);
    option.rect = cell->rect();
    option.lineWidth = cell->hasFrame() ? cell->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, cell) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QSize contents(text + 2 * kEditTextMargin + margins.left() + margins.right(), metrics.height());
    return cell->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, cell).width();
}

} // namespace

void CMemoryGrid::Arrange(QWidget* window, const Parts& parts)
{
    auto* column = qobject_cast<QBoxLayout*>(window->layout());
    if (!column)
        throw std::logic_error("CMemoryGrid::Arrange()->The window has no column of rows.");
    std::vector<int> rows;
    const auto take = [&](QWidget* widget) {
        const int row = TakeFromRow(column, widget);
        if (row >= 0 && std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    };

    auto* grid = new QGridLayout;
    // Cells stand in columns 1 to 16, the highest byte of a row on the left.
    const auto gridColumn = [](int n) { return kColumns - n; };
    const int width = CellWidth(parts.cells[0]);
    for (int r = 0; r < kRows; ++r) {
        take(parts.rowLabels[r]);
        grid->addWidget(parts.rowLabels[r], 1 + r, 0);
        for (int n = 0; n < kColumns; ++n) {
            QLineEdit* cell = parts.cells[static_cast<std::size_t>(r * kColumns + n)];
            take(cell);
            cell->setFixedWidth(width);
            grid->addWidget(cell, 1 + r, gridColumn(n));
        }
    }
    for (int h = 0; h < 2; ++h) {
        const int gridRow = h == 0 ? 0 : 1 + kRows;
        take(parts.headers[h]);
        grid->addWidget(parts.headers[h], gridRow, 0);
        for (int n = 0; n < kColumns; ++n) {
            m_byteHeadings[h][n] = Heading(window, n);
            grid->addWidget(m_byteHeadings[h][n], gridRow, gridColumn(n));
        }
        for (int w = 0; w < kColumns / 2; ++w) {
            m_wordHeadings[h][w] = Heading(window, w);
            grid->addWidget(m_wordHeadings[h][w], gridRow, gridColumn(2 * w + 1), 1, 2);
        }
    }

    // The emptied rows give their place in the column to the grid.
    std::sort(rows.begin(), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        delete column->takeAt(*it);
    column->insertLayout(rows.empty() ? column->count() : rows.front(), grid);
}

void CMemoryGrid::ShowHeadings(bool words, std::array<bool, 2> rowsShown)
{
    for (int h = 0; h < 2; ++h) {
        for (QLabel* heading : m_byteHeadings[h])
            if (heading)
                heading->setVisible(rowsShown[h] && !words);
        for (QLabel* heading : m_wordHeadings[h])
            if (heading)
                heading->setVisible(rowsShown[h] && words);
    }
}
