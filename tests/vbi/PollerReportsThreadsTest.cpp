// I2C failures on the polling worker reach the user one report at a time,
// with the real dialogs: the worker waits for each answer before it polls
// on, and reports queued meanwhile follow one another, never one inside
// another (which would end the program).
#include "support/BusFixture.h"
#include "support/ModalDriver.h"

#include "platform/QtUiServices.h"
#include "sim/SimFaults.h"
#include "platform/UserException.h"
#include "vbi/Poller.h"

#include <QLabel>
#include <QTest>
#include <atomic>
#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr BYTE kAbsent = 0x50; // nothing answers there

// The modal dialogs open now.
int OpenModals()
{
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isModal())
            ++open;
    return open;
}

bool Shows(QDialog& dialog, const std::string& text)
{
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().toStdString() == text)
            return true;
    return false;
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

TEST_F(PollerReportsThreadsTest, TwoWorkerFailuresAreAnsweredOneAfterTheOtherAndTheProgramRuns)
{
    stuckBoard.SetAccessCost(1ms);
    stuckBoard.AddRegisterChip(kAbsent);
    // Every message stalls past the stretch time-out after its address.
    stuckBoard.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout + 50ms, CSimFaults::kForever);
    struct Case {
        const char* name;
        IPortIo* port;
        IClock* clock;
        std::string text; // of each report
    };
    const Case cases[] = {
        {"no acknowledge", &board, &steady, "Write, Dev=0x50, Addr=0x01, Data=0x02 - NO ACKN: WR-DEV"},
        {"clock stuck low", &stuckBoard, &virtualTime, CI2CBus::kClockStuckText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test.context.SetPort(c.port);
        test.context.SetClock(c.clock);
        std::atomic<int> failures{0};
        int nested = 0;
        int aheadOfTheUser = 0;
        int shownRight = 0;
        CModalDriver driver(
            [&](QDialog& report) {
                nested += OpenModals() > 1 ? 1 : 0;
                // The worker met no failure after the one this report tells of.
                aheadOfTheUser += failures > driver.ActedOn() ? 1 : 0;
                shownRight += Shows(report, c.text) ? 1 : 0;
                ClickButton(report, "Continue");
            },
            1000);
        CDatasetPoller poller;
        poller.Worker().StartPolling([&] {
            try {
                bus.WriteReg(kAbsent, 0x01, 0x02, false);
            } catch (const CUserException& e) {
                        // The stuck clock prompts by itself; a bus still held by the
                // slave that stalled fails at once, with nothing to tell.
                if (e.GetCode() == CI2CBus::kBusBusy)
                    return;
                ++failures;
                if (e.GetCode() != CI2CBus::kSclStuck)
                    bus.ReportError(true, kAbsent, 0x01, 0x02, e.GetCode());
            }
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return driver.ActedOn() >= 2; }, 30000));
        poller.StopWorker();
        // What the worker queued before it stopped is answered too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !bus.HasUnansweredReports(); }, 30000));
        EXPECT_EQ(nested, 0);
        EXPECT_EQ(aheadOfTheUser, 0);
        EXPECT_EQ(shownRight, driver.ActedOn());
        EXPECT_EQ(failures, driver.ActedOn());
        EXPECT_FALSE(test.exitPath.IsShuttingDown());
    }
}
