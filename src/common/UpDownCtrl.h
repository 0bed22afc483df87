#pragma once
// An up-down control: two arrow buttons that step a position inside a range
// and show it in the buddy edit box. Each step notifies the thumb position,
// then the end of scrolling, in that order.
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

class CUpDownCtrl : public QWidget {
    Q_OBJECT

public:
    using Notify = std::function<void(int code, int pos)>;

    explicit CUpDownCtrl(bool vertical, QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    QLineEdit* GetBuddy() const { return m_buddy; }
    void SetRange(int lower, int upper);
    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }
    // Sets the position (kept inside the range) without notifying; shows it
    // in the buddy unless told not to.
    void SetPos(int pos, bool showInBuddy = true);
    int GetPos() const { return m_pos; }
    void SetNotify(Notify notify) { m_notify = std::move(notify); }

    // One click on an arrow: +1 up, -1 down, as the user makes it.
    void Step(int delta);
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

private:
    void ShowInBuddy();

    QToolButton* m_up;
    QToolButton* m_down;
    QLineEdit* m_buddy = nullptr;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    Notify m_notify;
};
