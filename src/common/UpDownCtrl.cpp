#include "common/UpDownCtrl.h"

#include "common/ScrollCodes.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace {
// What an edit box adds to its text's height: its frame and margins.
constexpr int kEditPadding = 8;
} // namespace

CUpDownCtrl::CUpDownCtrl(bool vertical, QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                                  : static_cast<QBoxLayout*>(new QHBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up->setArrowType(vertical ? Qt::UpArrow : Qt::RightArrow);
    m_down->setArrowType(vertical ? Qt::DownArrow : Qt::LeftArrow);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    if (vertical) {
        // The pair stands as high as the edit box beside it, not twice that.
        const int half = (fontMetrics().height() + kEditPadding) / 2;
        for (QToolButton* button : {m_up, m_down}) {
            button->setFixedHeight(half);
            button->setIconSize(QSize(half, half / 2));
        }
        layout->addWidget(m_up);
        layout->addWidget(m_down);
    } else {
        layout->addWidget(m_down);
        layout->addWidget(m_up);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CUpDownCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    SetPos(m_pos);
}

void CUpDownCtrl::SetPos(int pos, bool showInBuddy)
{
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (showInBuddy)
        ShowInBuddy();
}

void CUpDownCtrl::Step(int delta)
{
    // With a reversed range the up arrow still moves toward the upper bound.
    const int direction = m_upper >= m_lower ? delta : -delta;
    const int before = m_pos;
    SetPos(m_pos + direction);
    if (m_pos == before)
        return;
    if (m_notify) {
        m_notify(SB_THUMBPOSITION, m_pos);
        m_notify(SB_ENDSCROLL, m_pos);
    }
}

void CUpDownCtrl::ShowInBuddy()
{
    if (m_buddy)
        m_buddy->setText(QString::number(m_pos));
}
