#pragma once
// Drives the real dialogs on the offscreen platform the way a user does:
// acts on each modal dialog that opens, one at a time, and finds buttons by
// their captions. A dialog still open long after it should have closed
// fails the test and is closed, so a dialog that ignores its input cannot
// hang the run.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

class CModalDriver {
public:
    // Acts on the first `dialogs` modal dialogs that open while it lives.
    explicit CModalDriver(std::function<void(QDialog&)> act, int dialogs = 1)
        : m_act(std::move(act)), m_left(dialogs)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start(1);
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] { GiveUp(); });
        m_watchdog.start(10000);
    }

    bool Acted() const { return m_acted > 0; }
    int ActedOn() const { return m_acted; }

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A dialog is marked once acted on: the next one may well open at
        // the same address.
        if (!dialog || m_left == 0 || dialog->property(kActedOn).toBool())
            return;
        dialog->setProperty(kActedOn, true);
        --m_left;
        ++m_acted;
        m_act(*dialog);
    }

    void GiveUp()
    {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the dialog did not close";
            dialog->done(-1);
        }
    }

    static constexpr const char* kActedOn = "modalDriverActedOn";

    std::function<void(QDialog&)> m_act;
    int m_left;
    int m_acted = 0;
    QTimer m_poll;
    QTimer m_watchdog;
};

// A button caption as the user reads it, mnemonics aside.
inline QString PlainCaption(QString text)
{
    return text.remove('&');
}

inline QPushButton* FindButton(QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text || PlainCaption(button->text()) == text)
            return button;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

inline void ClickButton(QDialog& dialog, const QString& text)
{
    if (QPushButton* button = FindButton(dialog, text))
        button->click();
}
