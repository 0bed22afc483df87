#pragma once
// The words of a scale label (a static such as "0.5   1.0   1.5   2.0") laid
// out under the slider they mark: the first word starts where the slider
// starts, the last ends where it ends, and those between stand at even steps
// of the handle's travel, as the marks of its scale do. The label keeps its
// text, split at blanks into the words; its own width no longer widens the
// layout, and each slider is made wide enough for the words to stand apart.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class QLabel;
class QSlider;

class CSliderScale : public QObject {
public:
    // Belongs to the label. The scale follows the first of `sliders` that
    // is shown.
    CSliderScale(QLabel* label, std::vector<QSlider*> sliders);

    // Where each word stands, in the label's coordinates.
    std::vector<QRect> WordRects() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSlider* Reference() const;
    void Paint();

    QLabel* m_label;
    std::vector<QPointer<QSlider>> m_sliders;
};
