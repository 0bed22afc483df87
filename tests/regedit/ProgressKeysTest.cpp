// The keys a user types while a window reads in the background: they reach
// the boxes of the window the read serves, Tab walks that window's tab stops
// through its buttons to the next box, and a key meant for a button never
// presses it. The served window has two boxes with a button between them,
// as the register map has its up-down between Address and Data.
#include "regedit/ProgressKeys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace progress_keys_test {

class ProgressKeysTest : public ::testing::Test {
protected:
    ProgressKeysTest()
    {
        auto* layout = new QVBoxLayout(&served);
        first = new QLineEdit(&served);
        between = new QPushButton("Up", &served);
        second = new QLineEdit(&served);
        for (QWidget* widget : {static_cast<QWidget*>(first), static_cast<QWidget*>(between),
                                static_cast<QWidget*>(second)})
            layout->addWidget(widget);
        QObject::connect(between, &QPushButton::clicked, [this] { ++pressed; });
        served.show();
        served.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&served));
        first->setFocus();
    }

    // What the window system does with a key: it goes to the focus of the
    // active window.
    static void Type(const char* keys)
    {
        for (const char* key = keys; *key != '\0'; ++key) {
            if (*key == '\t')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else if (*key == '\b')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClick(QApplication::focusWidget(), *key);
        }
    }

    QWidget served;
    QLineEdit* first = nullptr;
    QPushButton* between = nullptr;
    QLineEdit* second = nullptr;
    int pressed = 0;
};

// Typed before the progress window opens (the served window still has the
// keyboard), and typed while it is open and active.
TEST_F(ProgressKeysTest, TabLeadsThroughAButtonToTheNextBox)
{
    for (const bool progressOpen : {false, true}) {
        SCOPED_TRACE(progressOpen ? "progress window open" : "before the progress window");
        first->clear();
        second->clear();
        first->setFocus();
        CProgressKeys keys(&served);
        QDialog progress;
        QPushButton stop("Stop", &progress);
        int stopped = 0;
        QObject::connect(&stop, &QPushButton::clicked, [&] { ++stopped; });
        if (progressOpen) {
            keys.Watch(&progress);
            progress.show();
            progress.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&progress));
            stop.setFocus();
        }
        Type("1\t \t2");
        EXPECT_EQ(first->text(), "1");
        EXPECT_EQ(second->text(), "2");
        EXPECT_EQ(served.focusWidget(), second);
        Type("\b\b"); // back over the button to the first box
        EXPECT_EQ(served.focusWidget(), first);
        EXPECT_EQ(pressed, 0); // the blank typed on the button presses nothing,
        EXPECT_EQ(stopped, 0); // nor the progress window's Stop
        progress.hide();
        served.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&served));
    }
}

} // namespace progress_keys_test
