// The bus shared by the user-interface thread and the polling worker: one
// transaction at a time on the wire, and the pause handshake.
#include "support/BusFixture.h"

#include "platform/UserException.h"
#include "vbi/Poller.h"

#include <atomic>
#include <regex>
#include <sstream>

using namespace std::chrono_literals;

namespace {

// Splits the event trace into messages, each from S to P.
std::vector<std::string> Messages(const std::string& events)
{
    std::vector<std::string> messages;
    std::istringstream in(events);
    std::string token, message;
    while (in >> token) {
        message += message.empty() ? token : " " + token;
        if (token == "P") {
            messages.push_back(message);
            message.clear();
        }
    }
    if (!message.empty())
        messages.push_back(message);
    return messages;
}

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
    for (const std::string& message : Messages(board.Events())) {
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
    for (const std::string& message : Messages(board.Events()))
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

// A paused transaction that fails, by a missing acknowledge or by a clock
// stuck low past its time-out, lets the worker go on.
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
    };
    const Case cases[] = {
        {"nothing at the address", &board, CI2CBus::kWrDev},
        {"clock stuck low", &stuckBoard, CI2CBus::kSclStuck},
    };
    CDatasetPoller poller;
    std::atomic<int> passes{0};
    poller.Worker().StartPolling([&] { ++passes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test.context.SetPort(c.port);
        test.context.SetClock(c.port == &board ? static_cast<IClock*>(&steady) : &clock);
        if (c.port == &stuckBoard)
            test.ui.AnswerErrorReport(kReportContinue);
        EXPECT_THROW(bus.WriteReg(0x50, 0x10, 0x01, /*pausePoller=*/true), CUserException);
        EXPECT_EQ(bus.GetLastError(), c.lastError);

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
    EXPECT_EQ(Messages(board.Events()).front(), "S 50n P");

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

    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text, CI2CBus::kClockStuckText);
}
