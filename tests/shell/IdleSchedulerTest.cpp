// The idle steps: their order, the continuous I2C test's wait, errors kept
// inside a step, and a timer that runs only while there is work and no modal
// dialog.
#include "platform/UserException.h"
#include "shell/IdleScheduler.h"
#include "sim/SimFaults.h"
#include "support/BusFixture.h"
#include "support/TestContext.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>
#include <chrono>
#include <map>

namespace {

using Step = CIdleScheduler::Step;

// Handles events until the condition holds, at most ten seconds. Unlike
// QTest::qWaitFor it does not sleep between rounds, so hundreds of idle calls
// pass at once.
template <typename Condition>
bool PumpUntil(Condition condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

class IdleSchedulerTest : public ::testing::Test {
protected:
    // A tool that has `work` steps to do and records each one it makes.
    void AddTool(Step step, const std::string& name, int work)
    {
        m_work[name] = work;
        scheduler.SetStep(
            step, [this, name] { return m_work[name] > 0; },
            [this, name] {
                --m_work[name];
                log += (log.empty() ? "" : " ") + name;
            });
    }

    CTestContext test;
    CIdleScheduler scheduler;
    std::string log;

private:
    std::map<std::string, int> m_work;
};

} // namespace

TEST_F(IdleSchedulerTest, StepsRunInTheirOrderAndCaptureRunsTwice)
{
    AddTool(Step::StatusWatch, "watch", 100);
    AddTool(Step::TunerScan, "tuner", 100);
    AddTool(Step::LiveCapture, "capture", 100);
    AddTool(Step::PatchCodeVerification, "patch", 100);
    AddTool(Step::VbiFifoUpload, "fifo", 100);
    AddTool(Step::ContinuousI2CTest, "i2c", 100);

    const struct {
        long count;
        const char* log;
    } cases[] = {
        {0, ""}, // the framework's own idle call
        {1, "fifo capture patch tuner capture watch"},
        {256, "fifo capture patch tuner capture watch"},
        {257, "i2c fifo capture patch tuner capture watch"},
        {5000, "i2c fifo capture patch tuner capture watch"},
    };
    for (const auto& c : cases) {
        log.clear();
        EXPECT_TRUE(scheduler.OnIdle(c.count));
        EXPECT_EQ(log, c.log) << c.count;
    }
}

TEST_F(IdleSchedulerTest, StepsWithoutWorkOrRemovedAreSkipped)
{
    AddTool(Step::LiveCapture, "capture", 1); // one step left: the second call has none
    AddTool(Step::TunerScan, "tuner", 0);
    AddTool(Step::StatusWatch, "watch", 5);
    scheduler.ClearStep(Step::StatusWatch);
    scheduler.OnIdle(1);
    scheduler.OnIdle(2);
    EXPECT_EQ(log, "capture");
}

TEST_F(IdleSchedulerTest, AnI2CErrorEndsOnlyItsOwnStep)
{
    AddTool(Step::VbiFifoUpload, "fifo", 2);
    AddTool(Step::StatusWatch, "watch", 2);
    scheduler.SetStep(
        Step::TunerScan, [] { return true; }, [this] {
            log += " tuner";
            throw CUserException(-17);
        });
    EXPECT_NO_THROW(scheduler.OnIdle(1));
    EXPECT_NO_THROW(scheduler.OnIdle(2));
    EXPECT_EQ(log, "fifo tuner watch fifo tuner watch");

    // Anything else is no hardware failure and goes on to the caller.
    scheduler.SetStep(Step::TunerScan, [] { return true; }, [] { throw CProgramExit{0}; });
    EXPECT_THROW(scheduler.OnIdle(3), CProgramExit);
}

TEST_F(IdleSchedulerTest, TheTimerRunsOnlyWhileThereIsWork)
{
    EXPECT_FALSE(scheduler.IsRunning());
    scheduler.Wake();
    EXPECT_FALSE(scheduler.IsRunning()); // nothing to do: no idle calls

    AddTool(Step::PatchCodeVerification, "patch", 3);
    scheduler.Wake();
    EXPECT_TRUE(scheduler.IsRunning());
    ASSERT_TRUE(PumpUntil([this] { return !scheduler.IsRunning(); }));
    EXPECT_EQ(log, "patch patch patch");
}

TEST_F(IdleSchedulerTest, AStepThatHandlesEventsIsNotEnteredAgain)
{
    int depth = 0, deepest = 0, steps = 0;
    scheduler.SetStep(
        Step::VbiFifoUpload, [&steps] { return steps < 3; },
        [&] {
            deepest = std::max(deepest, ++depth);
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents(); // a wait that keeps the window alive
            ++steps;
            --depth;
        });
    scheduler.Wake();
    ASSERT_TRUE(PumpUntil([&] { return steps == 3; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(PumpUntil([this] { return !scheduler.IsRunning(); }));
}

TEST_F(IdleSchedulerTest, AModalDialogHoldsTheIdleCalls)
{
    AddTool(Step::TunerScan, "tuner", 2);
    {
        QDialog modal;
        modal.setModal(true);
        modal.show();
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        scheduler.Wake();
        EXPECT_FALSE(scheduler.IsRunning());
        QTest::qWait(20);
        EXPECT_EQ(log, "");
        modal.hide(); // the dialog closes: the idle calls resume
    }
    ASSERT_TRUE(PumpUntil([this] { return log == "tuner tuner"; }));
    EXPECT_TRUE(PumpUntil([this] { return !scheduler.IsRunning(); }));
}

TEST_F(IdleSchedulerTest, TheContinuousTestWaitsForQuietIdleCalls)
{
    std::vector<long> countsAtStep;
    scheduler.SetStep(
        Step::ContinuousI2CTest, [&countsAtStep] { return countsAtStep.size() < 2; },
        [&] { countsAtStep.push_back(scheduler.IdleCount()); });
    scheduler.Wake();
    ASSERT_TRUE(PumpUntil([&] { return countsAtStep.size() == 1; }));
    EXPECT_EQ(countsAtStep[0], CIdleScheduler::kContinuousTestIdleCount);

    // The user types: the count starts again, and the test waits anew.
    QWidget target;
    QTest::keyClick(&target, Qt::Key_A);
    EXPECT_LT(scheduler.IdleCount(), 10);
    ASSERT_TRUE(PumpUntil([&] { return countsAtStep.size() == 2; }));
    EXPECT_EQ(countsAtStep[1], CIdleScheduler::kContinuousTestIdleCount);
}

namespace {

// The scheduler over the simulated module: a tool whose every step writes
// one byte to a chip and goes on whatever became of it.
class IdleActionTest : public BusTest {
protected:
    void AddWriter(Step step, int steps)
    {
        m_left = steps;
        scheduler.SetStep(
            step, [this] { return m_left > 0; },
            [this] {
                --m_left;
                try {
                    bus.WriteReg(0x88, 0x10, 0x42, true);
                } catch (const CUserException& e) {
                    bus.ReportError(true, 0x88, 0x10, 0x42, e.GetCode());
                }
            });
    }
    // The messages sent; the STOP by which the next transaction frees a bus
    // a held clock left is not one.
    std::string Sent()
    {
        std::string events = Events();
        return events.rfind("P ", 0) == 0 ? events.substr(2) : events;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            scheduler.OnIdle(1);
    }

    CIdleScheduler scheduler;
    int m_left = 0;
};

} // namespace

// The tuner's scan is one action over many steps: a held clock met in one
// of them ends it there, and the steps it has left go no further onto the
// bus, without a dialog of their own. A new scan goes onto the bus again.
// A repeating task's next pass (the status watch) is a run of its own.
TEST_F(IdleActionTest, AHeldBusEndsAMultiStepActionButNotTheNextPass)
{
    AddChip(0x88);
    board.SetAccessCost(std::chrono::milliseconds(1));
    const std::string write = "S 88a 10a 42a P";
    const struct {
        Step step;
        const char* afterContinue;
    } cases[] = {
        {Step::TunerScan, ""},
        {Step::StatusWatch, "S 88a 10a 42a P S 88a 10a 42a P"},
    };
    std::size_t shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        AddWriter(c.step, 4);
        Steps(1);
        EXPECT_EQ(Sent(), write);
        board.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout + std::chrono::milliseconds(50));
        test.ui.AnswerErrorReport(kReportContinue);
        Steps(1);
        EXPECT_EQ(Sent(), "S 88a");
        test.clock.Advance(std::chrono::seconds(1)); // the slave has let go
        Steps(2);
        EXPECT_EQ(Sent(), c.afterContinue);
        EXPECT_EQ(test.ui.ShownSoFar().size(), shown + 1);
        shown = test.ui.ShownSoFar().size();
        scheduler.ClearStep(c.step);
    }
    // The held action has ended: the next one is sent.
    AddWriter(Step::TunerScan, 1);
    Steps(1);
    EXPECT_EQ(Sent(), write);
}
