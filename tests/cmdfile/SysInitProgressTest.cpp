// System Initialization shows its work while PROGRAM runs on the window's
// thread: the status is painted before each step, and a run that takes long
// (a WAIT) shows its records in a progress window whose Stop, Escape or
// close box ends it after the record that is running: a WAIT ends there.
#include "cmdfile/SaveSettings.h"
#include "device/DeviceFixture.h"
#include "common/DialogTemplate.h"
#include "res/CmdFileIds.h"
#include "res/CommonIds.h"
#include "shell/Persis.h"
#include "support/BusFixture.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

namespace {

constexpr BYTE kProgressDecoder = 0x88;

// The texts a label showed each time it was painted, repeats left out.
class CPaintedTexts : public QObject {
public:
    std::vector<std::string> texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const std::string text = static_cast<QLabel*>(watched)->text().toStdString();
            if (texts.empty() || texts.back() != text)
                texts.push_back(text);
        }
        return QObject::eventFilter(watched, event);
    }
};

class SysInitProgressTest : public BusTest {
protected:
    SysInitProgressTest()
    {
        test.config.SetRow(2, 2, 1, kProgressDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : -1; });
        AddChip(kProgressDecoder);
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        BusTest::TearDown();
    }
    void OpenOn(const std::string& text)
    {
        std::ofstream(test.Path("init.cmd")) << text;
        CPersis().SaveLastCommandFile(test.Path("init.cmd"), "", 0);
        dialog.RestoreLastCommandFile();
        ASSERT_TRUE(dialog.Create());
        QApplication::processEvents(); // shown on the screen, as the user sees it before a click
        Events();
    }
    std::string Status() const { return dialog.GetDlgItemText(IDC_INIT_STATUS); }

    CSaveSettings dialog;
};

TEST_F(SysInitProgressTest, TheStatusIsPaintedBeforeEachStep)
{
    OpenOn("BEGIN_DATASET\nDATASET_NAME,\"one\"\nWR_REG,VID_DEC,1,0x10,0x01\nEND_DATASET\n");
    CPaintedTexts painted;
    dialog.GetDlgItem(IDC_INIT_STATUS)->installEventFilter(&painted);
    dialog.ClickItem(IDC_INIT_PROGRAM);
    QApplication::processEvents();
    EXPECT_EQ(painted.texts, (std::vector<std::string>{"Converting...", "Sending...", "Ready"}));
    painted.texts.clear();
    dialog.ClickItem(IDC_INIT_PROGRAM); // converted already
    QApplication::processEvents();
    EXPECT_EQ(painted.texts, (std::vector<std::string>{"Sending...", "Ready"}));
    EXPECT_EQ(Events(), "S 88a 10a 01a P S 88a 10a 01a P");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a short run shows no progress";
}

// The WAIT of 6 s runs on the test's clock, 100 us a reading. The progress
// window opens after a second of it; the user stops there. The wait ends,
// the record after it is not sent, and the user is told so.
TEST_F(SysInitProgressTest, AStopDuringAWaitEndsTheRunThere)
{
    const struct {
        const char* how;
        std::function<void(QWidget*)> ask;
    } cases[] = {
        {"Stop", [](QWidget* window) { QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton); }},
        {"Escape", [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }},
        {"close box", [](QWidget* window) { window->close(); }},
    };
    OpenOn("BEGIN_DATASET\nDATASET_NAME,\"slow\"\nWR_REG,VID_DEC,1,0x10,0x01\nWAIT,6000\n"
           "WR_REG,VID_DEC,1,0x20,0x02\nEND_DATASET\n");
    test.clock.SetAutoStep(std::chrono::microseconds(100));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::string statusSeen;
        std::string countSeen;
        std::chrono::nanoseconds shownAfter{};
        QPointer<QWidget> progress;
        const auto start = test.clock.Elapsed();
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            progress = QApplication::activeModalWidget();
            if (!progress)
                return;
            watch.stop();
            shownAfter = test.clock.Elapsed() - start;
            statusSeen = Status();
            countSeen = progress->findChild<QLabel*>()->text().toStdString();
            c.ask(progress);
        });
        watch.start();
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        dialog.ClickItem(IDC_INIT_PROGRAM);
        const auto took = test.clock.Elapsed() - start;
        EXPECT_GE(shownAfter, std::chrono::seconds(1));
        EXPECT_LT(took, std::chrono::seconds(2)) << "the wait ended at the stop";
        EXPECT_EQ(statusSeen, "Sending...");
        EXPECT_EQ(countSeen, "Record 1 of 3");
        EXPECT_EQ(Events(), "S 88a 10a 01a P");
        ASSERT_FALSE(test.ui.ShownSoFar().empty());
        EXPECT_EQ(test.ui.ShownSoFar().back().text,
                  "Programming stopped after record 2 of 3 of the dataset: the records after it were not sent.");
        EXPECT_EQ(Status(), "Ready");
        EXPECT_TRUE(progress.isNull());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
