// The bus shared by the user-interface thread and the polling worker: one
// transaction at a time on the wire, and the pause handshake.
#include "support/BusFixture.h"
#include "support/TraceMessages.h"

#include "i2c/I2CReportRun.h"
#include "platform/UserException.h"
#include "vbi/Poller.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <regex>
#include <thread>

using namespace std::chrono_literals;

namespace {

} // namespace

class BusThreadsTest : public ::testing::Test {
protected:
    BusThreadsTest()
    {
        test.context.SetClock(&steady);
        test.context.SetPort(&board);
        test.context.SetBus(&bus);
        board.EnableTraces(true);
        bus.SetNoHardware(false);
        uiChip = board.AddRegisterChip(0x40);
        workerChip = board.AddRegisterChip(0x88);
    }
    void TearDown() override { test.ExpectScriptDone(); }

    CTestContext test;
    CSteadyClock steady;
    CSimBoard board{steady};
    CI2CBus bus{kTestLoopsPerUs};
    std::shared_ptr<CSimRegisterChip> uiChip;
    std::shared_ptr<CSimRegisterChip> workerChip;
};

TEST_F(BusThreadsTest, TwoThreadsNeverInterleaveOnTheWire)
{
    std::atomic<bool> workerInPass{false};
    std::atomic<int> readsDuringWorkerPass{0};
    std::atomic<int> workerPasses{0};
    uiChip->SetRegister(0x10, 0x5A);
    // A paused user transaction must never land inside a worker pass.
    uiChip->SetReadHook([&](BYTE) -> std::optional<BYTE> {
        if (workerInPass)
            ++readsDuringWorkerPass;
        return std::nullopt;
    });

    CDatasetPoller poller;
    ASSERT_EQ(bus.GetPoller(), &poller);
    const BYTE data[] = {0x01, 0x02, 0x03, 0x04};
    poller.Worker().StartPolling([&] {
        workerInPass = true;
        bus.WriteBlock(0x88, 0x20, data, 4, true, false, true);
        bus.WriteBlock(0x88, 0x20, data, 4, true, false, true);
        workerInPass = false;
        ++workerPasses;
    });
    ASSERT_TRUE(poller.IsRunning());

    for (int i = 0; i < 150; ++i) {
        BYTE value = 0;
        bus.ReadReg(0x40, 0x10, &value, /*pausePoller=*/true, true);
        EXPECT_EQ(value, 0x5A);
        bus.WriteReg(0x40, 0x11, static_cast<BYTE>(i), /*pausePoller=*/false);
    }
    while (workerPasses < 3)
        std::this_thread::yield();
    poller.StopWorker();
    EXPECT_FALSE(poller.IsRunning());

    EXPECT_EQ(readsDuringWorkerPass, 0);
    const std::regex uiRead("S 40a 10a Sr 41a 5An P");
    const std::regex uiWrite("S 40a 11a [0-9A-F]{2}a P");
    const std::regex workerWrite("S 88a 20a 01a 02a 03a 04a P");
    int ui = 0, worker = 0;
    for (const std::string& message : TraceMessages(board.Events())) {
        if (std::regex_match(message, uiRead) || std::regex_match(message, uiWrite))
            ++ui;
        else if (std::regex_match(message, workerWrite))
            ++worker;
        else
            ADD_FAILURE() << "garbled message on the wire: " << message;
    }
    EXPECT_EQ(ui, 300);
    EXPECT_GE(worker, 6);

    // The wire changes hands only between a STOP's end (SDA released after
    // the stretch wait's status read, then the look that it went high) and a
    // START's first change.
    const std::vector<CSimPortAccess> accesses = board.PortAccesses();
    int handovers = 0;
    for (std::size_t i = 1; i < accesses.size(); ++i) {
        if (accesses[i].thread == accesses[i - 1].thread)
            continue;
        ++handovers;
        ASSERT_GE(i, 3u);
        ASSERT_LT(i + 1, accesses.size());
        const bool stopEnded = !accesses[i - 1].write && accesses[i - 1].port == kLptStatus
                               && accesses[i - 2].write && accesses[i - 2].port == kLptData
                               && accesses[i - 2].value == 0x00 && !accesses[i - 3].write;
        const bool startBegins = accesses[i].write && accesses[i].port == kLptData && accesses[i].value == 0x00
                                 && accesses[i + 1].write && accesses[i + 1].port == kLptControl;
        EXPECT_TRUE(stopEnded && startBegins) << "hand-over at access " << i;
    }
    EXPECT_GT(handovers, 0);
}

TEST_F(BusThreadsTest, APauseAskedOnTheWorkerItselfDoesNothing)
{
    CDatasetPoller poller;
    std::atomic<int> passes{0};
    poller.Worker().StartPolling([&] {
        bus.WriteReg(0x88, 0x01, 0x02, /*pausePoller=*/true);
        ++passes;
    });
    while (passes < 5)
        std::this_thread::yield();
    poller.StopWorker();
    for (const std::string& message : TraceMessages(board.Events()))
        EXPECT_EQ(message, "S 88a 01a 02a P");
}

TEST_F(BusThreadsTest, APauseTheWorkerNeverGrantsIsGivenUp)
{
    CManualClock& clock = test.clock;
    clock.SetAutoStep(1ms);
    test.context.SetClock(&clock);

    CDatasetPoller poller;
    std::atomic<bool> release{false};
    std::atomic<bool> inPass{false};
    poller.Worker().StartPolling([&] {
        inPass = true;
        while (!release)
            std::this_thread::yield();
    });
    while (!inPass)
        std::this_thread::yield();

    test.ui.AnswerMessage();
    EXPECT_THROW(bus.WriteReg(0x40, 0x10, 0x01, true), CUserException);
    EXPECT_EQ(bus.GetLastError(), CI2CBus::kPauseFailed);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text,
              "CI2CBus::PausePoller()->The polling worker did not pause within 3000 ms.");
    EXPECT_EQ(board.Events(), ""); // nothing went on the wire

    // The hold was given back: the worker goes round again.
    release = true;
    inPass = false;
    while (!inPass)
        std::this_thread::yield();
    poller.StopWorker();
}

// A paused transaction that fails by a missing acknowledge lets the worker
// go on; a clock stuck low past its time-out ends polling (nothing goes on
// the wire after it), the hold given back all the same.
TEST_F(BusThreadsTest, AFailedPausedTransactionLetsTheWorkerGoOn)
{
    CManualClock& clock = test.clock; // moves only with the stuck board's accesses
    CSimBoard stuckBoard(clock);
    stuckBoard.SetAccessCost(1ms);
    stuckBoard.AddRegisterChip(0x50);
    stuckBoard.Faults().StretchAfterByte(0, 1h);

    struct Case {
        const char* name;
        IPortIo* port;
        int lastError;
        bool pollingGoesOn;
    };
    const Case cases[] = {
        {"nothing at the address", &board, CI2CBus::kWrDev, true},
        {"clock stuck low", &stuckBoard, CI2CBus::kSclStuck, false},
    };
    CDatasetPoller poller;
    std::atomic<int> passes{0};
    poller.Worker().StartPolling([&] { ++passes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test.context.SetPort(c.port);
        test.context.SetClock(c.port == &board ? static_cast<IClock*>(&steady) : &clock);
        if (c.port == &stuckBoard) // the user powers the module again and clicks Continue
            test.ui.AnswerErrorReport(kReportContinue, false, [&] { clock.Advance(1h); });
        EXPECT_THROW(bus.WriteReg(0x50, 0x10, 0x01, /*pausePoller=*/true), CUserException);
        EXPECT_EQ(bus.GetLastError(), c.lastError);
        if (!c.pollingGoesOn) {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (poller.Worker().HasThread() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            EXPECT_FALSE(poller.Worker().HasThread()) << "polling went on after a held clock";
            continue;
        }

        const int before = passes;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (passes < before + 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_GE(passes, before + 3) << "the worker was left on hold";
    }
    poller.StopWorker();
}

TEST_F(BusThreadsTest, AFailingPassEndsTheWorkerAndTellsTheUser)
{
    CDatasetPoller poller;
    poller.Worker().StartPolling([&] { bus.WriteReg(0x50, 0x01, 0x02, false); }); // nothing at 0x50
    while (poller.Worker().HasThread())
        std::this_thread::yield();
    EXPECT_FALSE(poller.IsRunning());
    EXPECT_EQ(TraceMessages(board.Events()).front(), "S 50n P");

    test.ui.AnswerMessage();
    EXPECT_EQ(test.ui.RunPosted(), 1);
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{"Real-time polling will now be disabled."});
    poller.StopWorker();
}

TEST_F(BusThreadsTest, AStuckClockOnTheWorkerIsShownByTheUserInterface)
{
    CManualClock& clock = test.clock;
    CSimBoard stuckBoard(clock);
    stuckBoard.SetAccessCost(1ms);
    stuckBoard.AddRegisterChip(0x88);
    stuckBoard.Faults().StretchAfterByte(0, 1h);
    test.context.SetPort(&stuckBoard);
    test.context.SetClock(&clock);

    std::atomic<int> failures{0};
    std::thread worker([&] {
        try {
            bus.WriteReg(0x88, 0x01, 0x02, false);
        } catch (const CUserException&) {
            ++failures;
        }
    });
    worker.join();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(test.ui.ShownSoFar().empty());

    test.ui.AnswerErrorReport(kReportContinue, false, [&] { clock.Advance(1h); });
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text, CI2CBus::kClockStuckText);
}

// A clock still held when the user clicks Continue: the same notice again,
// and only once the clock is free does the bus take a transaction.
TEST_F(BusThreadsTest, AClockStillHeldAtContinueShowsTheNoticeAgain)
{
    CManualClock& clock = test.clock;
    CSimBoard stuckBoard(clock);
    stuckBoard.SetAccessCost(1ms);
    stuckBoard.EnableTraces(true);
    stuckBoard.AddRegisterChip(0x40);
    stuckBoard.Faults().StretchAfterByte(0, 1h);
    test.context.SetPort(&stuckBoard);
    test.context.SetClock(&clock);

    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.AnswerErrorReport(kReportContinue, false, [&] { clock.Advance(1h); });
    EXPECT_THROW(bus.WriteReg(0x40, 0x01, 0x02, false), CUserException);
    EXPECT_EQ(bus.GetLastError(), CI2CBus::kSclStuck);
    EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{CI2CBus::kClockStuckText, CI2CBus::kClockStuckText}));
    EXPECT_FALSE(bus.IsClockHeld());
    stuckBoard.TakeEvents();
    bus.WriteReg(0x40, 0x01, 0x02, false);
    EXPECT_EQ(TraceMessages(stuckBoard.Events()).back(), "S 40a 01a 02a P"); // after the clear's STOP
}

// The rig of the held-clock tests: a module whose clock runs only with its
// port accesses, so that a stretch past the time-out passes in virtual time,
// with a chip of the user interface's at 0x40 and one of the worker's at
// 0x88.
class HeldClockThreadsTest : public BusThreadsTest {
protected:
    HeldClockThreadsTest()
    {
        stuckBoard.SetAccessCost(1ms);
        stuckBoard.EnableTraces(true);
        stuckBoard.AddRegisterChip(0x40);
        stuckBoard.AddRegisterChip(0x88);
        test.context.SetPort(&stuckBoard);
        test.context.SetClock(&clock);
    }
    // A transaction that fails is reported, as every device operation does.
    void Read(BYTE dev, int& code)
    {
        BYTE value = 0;
        try {
            bus.ReadReg(dev, 0x10, &value, /*pausePoller=*/true, false);
        } catch (const CUserException& e) {
            code = e.GetCode();
            bus.ReportError(false, dev, 0x10, 0, code);
        }
    }
    void WorkerMeetsItWhileAWindowWaitsForThePause(bool passGoesOn);
    // The messages to one chip.
    std::vector<std::string> MessagesTo(BYTE dev) const
    {
        char address[4];
        std::snprintf(address, sizeof address, "%02X", dev);
        std::vector<std::string> to;
        for (const std::string& message : TraceMessages(stuckBoard.Events()))
            if (message.compare(2, 2, address) == 0)
                to.push_back(message);
        return to;
    }
    void WaitUntilEnded(CDatasetPoller& poller)
    {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (poller.Worker().HasThread() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_FALSE(poller.Worker().HasThread()) << "polling went on after a held clock";
    }

    CManualClock& clock = test.clock;
    CSimBoard stuckBoard{test.clock};
};

// The user interface meets the held clock while a worker transaction waits
// for the wire: the notice is the one dialog, and neither thread puts
// anything on the wire after the time-out (no bus clear, no message, no
// BUS BUSY report of the worker's).
TEST_F(HeldClockThreadsTest, TheUserInterfaceMeetsIt)
{
    stuckBoard.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout + 50ms, 1, 0x40);
    const auto start = clock.Now();
    std::atomic<bool> inPass{false};
    std::atomic<bool> workerWaits{false};
    CDatasetPoller poller;
    poller.Worker().StartPolling([&] {
        inPass = true;
        // Well inside the user interface's stretch: the wire is taken.
        while (clock.Now() < start + 100ms)
            std::this_thread::yield();
        workerWaits = true;
        int code = 0;
        Read(0x88, code);
    });
    std::size_t accessesAtNotice = 0;
    test.ui.AnswerErrorReport(kReportContinue, false, [&] {
        while (!workerWaits)
            std::this_thread::yield();
        std::this_thread::sleep_for(50ms); // the worker waits for the wire meanwhile
        accessesAtNotice = stuckBoard.PortAccesses().size();
    });
    while (!inPass)
        std::this_thread::yield();
    int code = 0;
    {
        // Not a gesture: the worker is not held for it.
        BYTE value = 0;
        try {
            bus.ReadReg(0x40, 0x10, &value, /*pausePoller=*/false, false);
        } catch (const CUserException& e) {
            code = e.GetCode();
            bus.ReportError(false, 0x40, 0x10, 0, code);
        }
    }
    EXPECT_EQ(code, CI2CBus::kSclStuck);
    WaitUntilEnded(poller);
    test.ui.RunPosted();
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{CI2CBus::kClockStuckText});
    EXPECT_EQ(MessagesTo(0x88), std::vector<std::string>{});
    // After the notice only the status reads of the look at the clock.
    const std::vector<CSimPortAccess> accesses = stuckBoard.PortAccesses();
    for (std::size_t i = accessesAtNotice; i < accesses.size(); ++i)
        EXPECT_FALSE(accesses[i].write) << "access " << i << " after the notice";
}

// The worker meets the held clock while the user interface waits for it to
// pause: a worker inside a stretch is not one that will not pause. The
// notice is the one dialog: no "did not pause" message, no report of the
// user interface's transaction, which never reaches the wire. With
// `passGoesOn` the worker's pass goes on a while after its time-out without
// the wire (its job works on): the window's transaction does not wait for
// it to end and is never taken for one the worker would not grant.
void HeldClockThreadsTest::WorkerMeetsItWhileAWindowWaitsForThePause(bool passGoesOn)
{
    stuckBoard.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout + 50ms, 1, 0x88);
    std::atomic<bool> inPass{false};
    std::atomic<bool> pausing{false};
    std::atomic<bool> windowDone{false};
    CDatasetPoller poller;
    poller.Worker().StartPolling([&] {
        inPass = true;
        while (!pausing)
            std::this_thread::yield();
        std::this_thread::sleep_for(50ms); // the user interface waits for the pause meanwhile
        int code = 0;
        Read(0x88, code);
        for (int step = 0; passGoesOn && step < 1000 && !windowDone; ++step) {
            clock.Advance(10ms);
            std::this_thread::sleep_for(1ms);
        }
    });
    while (!inPass)
        std::this_thread::yield();
    pausing = true;
    int code = 0;
    Read(0x40, code);
    windowDone = true;
    EXPECT_EQ(code, CI2CBus::kBusBusy); // refused at once: the notice tells it
    WaitUntilEnded(poller);
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.RunPosted();
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{CI2CBus::kClockStuckText});
    EXPECT_EQ(MessagesTo(0x40), std::vector<std::string>{});
    if (!passGoesOn) {
        EXPECT_FALSE(bus.IsClockHeld());
    }
}

TEST_F(HeldClockThreadsTest, TheWorkerMeetsItWhileAWindowWaitsForThePause)
{
    WorkerMeetsItWhileAWindowWaitsForThePause(/*passGoesOn=*/false);
}

TEST_F(HeldClockThreadsTest, AWorkerBusyAfterItsTimeOutIsNoPauseRefused)
{
    WorkerMeetsItWhileAWindowWaitsForThePause(/*passGoesOn=*/true);
}

// A worker in one long message (longer than the pause's deadline at this
// bit rate) is a worker on the wire, not one that will not pause: the
// window's transaction follows it, with no message of its own.
TEST_F(HeldClockThreadsTest, AWorkerInALongMessageIsWaitedFor)
{
    std::atomic<bool> inPass{false};
    std::atomic<bool> pausing{false};
    std::atomic<bool> sent{false};
    std::atomic<int> code{0};
    CDatasetPoller poller;
    poller.Worker().StartPolling([&] {
        inPass = true;
        while (!pausing)
            std::this_thread::yield();
        if (sent.exchange(true))
            return;
        std::this_thread::sleep_for(50ms); // the user interface waits for the pause meanwhile
        std::vector<BYTE> block(200, 0);
        try {
            bus.ReadBlock(0x88, 0x00, block.data(), static_cast<int>(block.size()), true, false, true, false);
        } catch (const CUserException& e) {
            code = e.GetCode();
        }
    });
    while (!inPass)
        std::this_thread::yield();
    pausing = true;
    const auto before = clock.Now();
    bus.WriteReg(0x40, 0x10, 0x01, true);
    const auto waited = clock.Now() - before;
    poller.StopWorker();
    EXPECT_EQ(code, 0);
    EXPECT_GT(waited, CI2CBus::kPauseTimeout); // the worker's message took that long
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
    const std::vector<std::string> messages = TraceMessages(stuckBoard.Events());
    // The worker's sub-address, its read of every byte, then the window's.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "S 88a 00a P");
    EXPECT_EQ(messages[1].substr(0, 6), "S 89a ");
    EXPECT_EQ(messages[1].size(), std::string("S 89a P").size() + 4 * 200);
    EXPECT_EQ(messages[2], "S 40a 10a 01a P");
}

// A gesture's transactions belong together: the worker, running free, makes
// no pass between them, and goes on once the gesture is done.
TEST_F(BusThreadsTest, AGesturesTransactionsAndAWorkerPassNeverInterleave)
{
    CDatasetPoller poller;
    std::atomic<int> passes{0};
    poller.Worker().StartPolling([&] {
        bus.WriteReg(0x88, 0x01, 0x02, false);
        ++passes;
    });
    while (passes < 2)
        std::this_thread::yield();
    {
        const CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        bus.WriteReg(0x40, 0x10, 0x01, true);
        std::this_thread::sleep_for(30ms); // the gesture works on between its messages
        bus.WriteReg(0x40, 0x11, 0x02, false);
    }
    const int after = passes;
    while (passes < after + 2)
        std::this_thread::yield();
    poller.StopWorker();
    const std::vector<std::string> messages = TraceMessages(board.Events());
    const auto first = std::find(messages.begin(), messages.end(), "S 40a 10a 01a P");
    ASSERT_NE(first, messages.end());
    ASSERT_NE(first + 1, messages.end());
    EXPECT_EQ(first[1], "S 40a 11a 02a P");
}
