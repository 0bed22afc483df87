#include "common/TextFit.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Shares of the screen a message text may fill; the rest is for the
// window's frame, its buttons and the desktop around it.
constexpr int kWidthQuarters = 3;
constexpr int kHeightThirds = 2;
// Used when no screen is known at all.
constexpr QSize kFallbackScreen(1024, 768);
// What a title bar holds beside its caption: the window's icon and the
// minimise, maximise and close buttons, each about a line high and a
// little more, and a margin of a line at either end.
constexpr int kTitleBarSquares = 4;
constexpr int kTitleBarSquarePadding = 8;
constexpr int kTitleBarMarginLines = 2;

// Sizes the caption item of a window's top layout whenever the window is
// polished or its caption changes.
class CCaptionRoom : public QObject {
public:
    CCaptionRoom(QWidget* window, QBoxLayout* column) : QObject(window), m_column(column)
    {
        m_room = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        column->addItem(m_room);
        window->installEventFilter(this);
        Update(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::WindowTitleChange)
            Update(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    void Update(QWidget* window)
    {
        const int width = window->isWindow() ? CaptionWidth(window->windowTitle()) : 0;
        if (width == m_room->sizeHint().width())
            return;
        m_room->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_column->invalidate();
    }

    QBoxLayout* m_column;
    QSpacerItem* m_room;
};

// Lays out one paragraph as the plain-text edit does, lines of at most
// `width` pixels (unbroken when width <= 0); returns its height and gives
// the width of its widest line.
qreal LayOutParagraph(const QString& text, const QFont& font, QTextOption option, qreal width, qreal* widest)
{
    if (width <= 0)
        option.setWrapMode(QTextOption::NoWrap);
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal natural = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width > 0 ? width : 1e6);
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (line.leading() < 0)
            height += std::ceil(line.leading());
        natural = std::max(natural, line.naturalTextWidth());
    }
    layout.endLayout();
    if (widest)
        *widest = natural;
    return height;
}

} // namespace

QSize MessageTextLimit(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : kFallbackScreen;
    return {room.width() * kWidthQuarters / 4, room.height() * kHeightThirds / 3};
}

void FitTextEdit(QPlainTextEdit* edit)
{
    if (!edit)
        return;
    edit->ensurePolished(); // the font it will show the text in
    const QSize limit = MessageTextLimit(edit);
    const QTextDocument* document = edit->document();
    const QFont font = document->defaultFont();
    const QTextOption option = document->defaultTextOption();
    const int margins = static_cast<int>(std::ceil(2 * document->documentMargin()));
    const int frame = 2 * edit->frameWidth();
    const QStringList paragraphs = edit->toPlainText().split('\n');

    // The longest line, a pixel over so that rounding never wraps it, up to
    // the limit; then the height of the lines wrapped at that width.
    qreal natural = 0;
    for (const QString& paragraph : paragraphs) {
        qreal widest = 0;
        LayOutParagraph(paragraph, font, option, 0, &widest);
        natural = std::max(natural, widest);
    }
    const int textWidth = std::min(static_cast<int>(std::ceil(natural)) + 1, limit.width() - frame - margins);
    qreal textHeight = 0;
    for (const QString& paragraph : paragraphs)
        textHeight += LayOutParagraph(paragraph, font, option, textWidth, nullptr);

    // The edit counts a line as shown when it stands a pixel clear of the
    // bottom margin.
    const int wanted = static_cast<int>(std::ceil(textHeight)) + margins + 1 + frame;
    const bool fits = wanted <= limit.height();
    int width = textWidth + margins + frame;
    if (!fits) // taller than the screen allows: it scrolls, beside the text
        width += edit->verticalScrollBar()->sizeHint().width();
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    edit->setFixedSize(width, std::min(wanted, limit.height()));
}

void FitLabelText(QLabel* label)
{
    if (!label)
        return;
    label->ensurePolished();
    const int limit = MessageTextLimit(label).width();
    label->setWordWrap(false);
    label->setMinimumWidth(0);
    label->setMaximumWidth(QWIDGETSIZE_MAX);
    if (label->sizeHint().width() <= limit)
        return;
    // Lines break between words; a word longer than the limit still stands
    // whole.
    const QFontMetrics metrics = label->fontMetrics();
    int widestWord = 0;
    for (const QString& word : label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
    const QMargins margins = label->contentsMargins();
    label->setWordWrap(true);
    label->setFixedWidth(std::max(limit, widestWord + margins.left() + margins.right() + 2 * label->margin()));
}

int CaptionWidth(const QString& caption)
{
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    const int line = metrics.height();
    return metrics.horizontalAdvance(caption) + kTitleBarSquares * (line + kTitleBarSquarePadding) +
           kTitleBarMarginLines * line;
}

void KeepCaptionWhole(QWidget* window, QBoxLayout* column)
{
    if (window && column)
        new CCaptionRoom(window, column);
}
