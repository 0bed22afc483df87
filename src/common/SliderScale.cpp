/*
 * Paints a label's words at the places of a slider's marks instead of as one run of text. The
 * object filters events of the label and the sliders: it takes over the label's painting, and a
 * slider that moves, resizes, shows or hides makes the label repaint. Places are worked out afresh
 * at each paint, so none are stored.
 */
#include "common/SliderScale.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {

QStringList ScaleWords(const QLabel* label)
{
    return label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

CSliderScale::CSliderScale(QLabel* label, std::vector<QSlider*> sliders) : QObject(label), m_label(label)
{
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(policy);
    label->installEventFilter(this);
    const QFontMetrics metrics = label->fontMetrics();
    const QStringList words = ScaleWords(label);
    // Leaves four blanks between neighbours: four words have three gaps, so twelve blanks. The max
    // covers an empty label, whose count less one is -1.
    int width = metrics.horizontalAdvance(QLatin1Char(' ')) * 4 * std::max<int>(0, static_cast<int>(words.size()) - 1);
    for (const QString& word : words)
        width += metrics.horizontalAdvance(word);
    for (QSlider* slider : sliders) {
        m_sliders.emplace_back(slider);
        slider->installEventFilter(this);
        slider->setMinimumWidth(std::max(slider->minimumWidth(), width));
    }
}

QSlider* CSliderScale::Reference() const
{
    // A deleted slider reads as null and is passed over. isVisibleTo tells whether the slider
    // would show with its window, so it also works before the window is shown.
    for (const QPointer<QSlider>& slider : m_sliders)
        if (slider && slider->isVisibleTo(slider->window()))
            return slider;
    return nullptr;
}

std::vector<QRect> CSliderScale::WordRects() const
{
    std::vector<QRect> rects;
    QSlider* slider = Reference();
    if (!slider)
        return rects;
    const QStringList words = ScaleWords(m_label);
    const QFontMetrics metrics = m_label->fontMetrics();
    // The slider's span, and the travel of its handle's centre, in the
    // label's coordinates.
    const int left = m_label->mapFrom(m_label->window(), slider->mapTo(slider->window(), QPoint(0, 0))).x();
    const int right = left + slider->width();
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    const int handle = slider->style()->pixelMetric(QStyle::PM_SliderLength, &option, slider);
    const int travelLeft = left + handle / 2;
    const int travel = std::max(0, slider->width() - handle);
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        const int width = metrics.horizontalAdvance(words[i]);
        // With left at 0, a slider 200 wide and a handle of 20 give a travel of 180 from 10, so
        // four words centre on 10, 70, 130 and 190. A lone word takes the middle, which also
        // avoids dividing by zero.
        const int centre = count == 1 ? travelLeft + travel / 2 : travelLeft + travel * i / (count - 1);
        // In that example, words 24 wide would start at -2 and 178 at the ends; the clamp makes
        // these 0 and 176. The inner max keeps the bounds in order when a word is wider than the
        // slider.
        const int x = std::clamp(centre - width / 2, left, std::max(left, right - width));
        rects.emplace_back(x, 0, width, m_label->height());
    }
    return rects;
}

bool CSliderScale::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label) {
        if (event->type() == QEvent::Paint) {
            Paint();
            // Returning true stops the label from drawing its own text as well.
            return true;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide: m_label->update(); break;
    default: break;
    }
    return false;
}

void CSliderScale::Paint()
{
    QPainter painter(m_label);
    const QStringList words = ScaleWords(m_label);
    const std::vector<QRect> rects = WordRects();
    for (std::size_t i = 0; i < rects.size() && i < static_cast<std::size_t>(words.size()); ++i)
        m_label->style()->drawItemText(&painter, rects[i], Qt::AlignCenter, m_label->palette(), m_label->isEnabled(),
                                       words[static_cast<qsizetype>(i)], m_label->foregroundRole());
}
