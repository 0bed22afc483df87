// I2C failures on the polling worker reach the user once per run of
// polling, with the real dialogs: the failed pass ends, the worker stops and
// polling is held (the main window's status says so) until it is started
// again. A window manager that activates the main window again as each
// report closes brings no new report, and nothing modal stands between the
// user and Tools, Real-Time Polling once the report is answered.
#include "chips/QMD6634PollingFixture.h"
#include "support/ModalDriver.h"

#include "platform/QtUiServices.h"
#include "platform/UserException.h"
#include "shell/MainFrame.h"
#include "sim/SimFaults.h"
#include "vbi/Poller.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <atomic>
#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr BYTE kAbsent = 0x50; // nothing answers there

// The modal dialogs open now.
int OpenModalCount()
{
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isModal())
            ++open;
    return open;
}

bool ShowsText(QDialog& dialog, const std::string& text)
{
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().toStdString() == text)
            return true;
    return false;
}

// What a window manager does as a dialog closes: the window that was
// active before it is activated again.
void ActivateAgainWhenClosed(QDialog& report, QWidget& window)
{
    QObject::connect(&report, &QDialog::finished, &window, [&window] {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activate);
    });
}

} // namespace

class PollerReportsThreadsTest : public ::testing::Test {
protected:
    PollerReportsThreadsTest()
    {
        test.context.SetUi(&ui);
        test.context.SetBus(&bus);
        bus.SetNoHardware(false);
    }

    CTestContext test;
    CSteadyClock steady;
    CSimBoard board{steady};
    CManualClock& virtualTime = test.clock; // moves only with the stuck board's accesses
    CSimBoard stuckBoard{virtualTime};
    CI2CBus bus{kTestLoopsPerUs};
    CQtUiServices ui;
};

TEST_F(PollerReportsThreadsTest, AWorkerFailureIsReportedOnceAndPollingHolds)
{
    stuckBoard.SetAccessCost(1ms);
    stuckBoard.AddRegisterChip(kAbsent);
    // Every message stalls past the stretch time-out after its address.
    stuckBoard.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout + 50ms, CSimFaults::kForever);
    struct Case {
        const char* name;
        IPortIo* port;
        IClock* clock;
        std::string text;
    };
    const Case cases[] = {
        {"no acknowledge", &board, &steady, "Write, Dev=0x50, Addr=0x01, Data=0x02 - NO ACKN: WR-DEV"},
        {"clock stuck low", &stuckBoard, &virtualTime, CI2CBus::kClockStuckText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test.context.SetPort(c.port);
        test.context.SetClock(c.clock);
        std::atomic<int> passes{0};
        int shownRight = 0;
        int nested = 0;
        CModalDriver driver(
            [&](QDialog& report) {
                nested += OpenModalCount() > 1 ? 1 : 0;
                shownRight += ShowsText(report, c.text) ? 1 : 0;
                ClickButton(report, "Continue");
            },
            5);
        CDatasetPoller poller;
        poller.Worker().StartPolling([&] {
            ++passes;
            try {
                bus.WriteReg(kAbsent, 0x01, 0x02, false);
            } catch (const CUserException& e) {
                // Reported whatever the failure, as every device operation
                // does: a time-out's report is its stuck-clock notice.
                bus.ReportError(true, kAbsent, 0x01, 0x02, e.GetCode());
            }
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return driver.ActedOn() >= 1 && poller.IsHeld(); }, 30000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !bus.HasUnansweredReports(); }, 30000));
        EXPECT_EQ(passes, 1);
        EXPECT_FALSE(poller.Worker().HasThread());
        EXPECT_EQ(driver.ActedOn(), 1);
        EXPECT_EQ(shownRight, 1);
        EXPECT_EQ(nested, 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(test.exitPath.IsShuttingDown());
    }
}

// The QMD6634 model gone from the module while polling runs: one report,
// answered with Continue; the main window, activated again as it closes,
// reads nothing; polling holds and the status says so. Started again from
// the polling dialog, with the decoder still gone, polling brings one report
// again and holds again.
class PollerGoneDecoderThreadsTest : public QMD6634PollingTest {
protected:
    PollerGoneDecoderThreadsTest() { test.context.SetUi(&ui); }

    CQtUiServices ui;
    CMainFrame frame;
};

TEST_F(PollerGoneDecoderThreadsTest, OneReportPerStartAndTheStatusSaysPollingIsHeld)
{
    CVbiFifoData& poller = *manager->GetVbiFifoData();
    frame.show();
    manager->PollingAllowed(true, 0, true);
    board.Faults().NackAt(kDev, SimPhase::AddressWrite);
    int reports = 0;
    CModalDriver driver(
        [&](QDialog& report) {
            ++reports;
            EXPECT_TRUE(ShowsText(report, "Read,  Dev=0xB8, Addr=0x3A, Data=??\t - NO ACKN: RD1-DEV"));
            ActivateAgainWhenClosed(report, frame);
            ClickButton(report, "Continue");
        },
        10);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        // Started: the worker runs, or has met the failure and ended already
        // (its end waits for the user interface, which has not run yet).
        ASSERT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false) || poller.Worker().IsStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return poller.IsHeld() && reports == start; }, 30000));
        EXPECT_FALSE(poller.IsRunning());
        EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), CPoller::kHeldText);
        // Held: the worker has ended, so nothing more can be read or
        // reported, and nothing modal stands open.
        EXPECT_FALSE(poller.Worker().HasThread());
        QCoreApplication::processEvents();
        EXPECT_EQ(reports, start);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(log.Take(), ""); // the encoder was never written

    // The decoder back: started again, polling runs and the status clears.
    board.Faults().Clear();
    ASSERT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false));
    EXPECT_FALSE(poller.IsHeld());
    EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return poller.IsStandardApplied(); }, 30000));
    manager->EnablePolling(kFamilyVidDec, false, false);
    EXPECT_EQ(reports, 2);
    Events();
}

// The clock held on the decoder's lock-status read, the worker's first
// read: the stuck-clock notice is the one dialog (the read's report is
// merged into it), and polling holds.
TEST_F(PollerGoneDecoderThreadsTest, AClockHeldOnTheLockReadIsOneNoticeAndPollingHolds)
{
    CVbiFifoData& poller = *manager->GetVbiFifoData();
    frame.show();
    manager->PollingAllowed(true, 0, true);
    board.SetAccessCost(1ms); // the time-out passes in virtual time
    board.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout + 50ms, CSimFaults::kForever);
    std::atomic<int> reports{0};
    CModalDriver driver(
        [&](QDialog& report) {
            ++reports;
            EXPECT_TRUE(ShowsText(report, CI2CBus::kClockStuckText));
            ClickButton(report, "Continue");
        },
        5);
    ASSERT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false) || poller.Worker().IsStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return poller.IsHeld() && !bus.HasUnansweredReports(); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(poller.Worker().HasThread());
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), CPoller::kHeldText);
    EXPECT_EQ(log.Take(), "");
    board.Faults().Clear();
    Events();
}
