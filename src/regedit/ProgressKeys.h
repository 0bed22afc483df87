#pragma once
// The keyboard of a window that a progress window serves. While the
// progress window is open it is the active window and the others take no
// input, but the keys the user types go on to the box he was typing in,
// in the window that was active when the task began: text keys, deletion
// and cursor moves; never Enter, Escape or a mnemonic, which would start a
// command beside the task. Tab and Shift+Tab move that window's focus along
// its tab stops, whatever holds it, so that what is typed after them goes
// to the box they reach. Escape and the keys the box cannot take
// stay with the progress window (Escape is its Stop).
//
// Before the progress window opens, Flush() hands the served window the
// keys typed since the task began (and a click that puts the cursor into
// one of its boxes), which the progress window would otherwise swallow;
// every other input waiting then is dropped, as the open window would.
// A report or message that opens above the progress window takes its input
// as it would without this.
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

class CProgressKeys : public QObject {
public:
    // Serves `served` (the window active when the task began).
    explicit CProgressKeys(QWidget* served);
    ~CProgressKeys() override;
    CProgressKeys(const CProgressKeys&) = delete;
    CProgressKeys& operator=(const CProgressKeys&) = delete;

    // Hands keys typed into `progress` on from now on.
    void Watch(QWidget* progress);
    // Delivers what waits for the served window, before the progress window
    // opens. Runs no timer.
    void Flush();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The box of the served window that takes typed keys, if any.
    QWidget* TypingBox() const;
    // The widget of the served window a key goes to: the box for a text
    // key, the focus for Tab; null for a key the served window does not take.
    QWidget* Taker(const QKeyEvent& key) const;
    static bool IsTabKey(const QKeyEvent& key);
    static bool IsTextKey(const QKeyEvent& key);
    bool InServed(const QWidget* widget) const;
    bool InProgress(const QWidget* widget) const;
    // Another modal window (a report, a message) is up: its own loop keeps
    // the rest of the program's input away.
    bool OtherModalUp() const;

    QPointer<QWidget> m_served;
    QPointer<QWidget> m_progress;
};
