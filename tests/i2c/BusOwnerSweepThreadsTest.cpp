// The polling worker running free beside a gesture, with one fault placed
// at each message of a clean run on whichever thread reaches the bus then,
// every placement made several times, plainly and with the worker's start
// of each pass delayed at seeded random points. The gesture reads a
// register, keeps its other bits and writes the user's choice into it; the
// worker's pass reads a status of its own chip and pulses a bit of the same
// register (read, write with the bit, write it back). Held to the rules:
// one failure is at most one dialog, nothing reaches the wire after a clock
// time-out, the worker never comes between the gesture's read and write,
// and a run that told the user nothing leaves the choice in the chip.
#include "support/BusFixture.h"

#include "i2c/I2CReportRun.h"
#include "platform/UserException.h"
#include "vbi/Poller.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <random>
#include <thread>

using namespace std::chrono_literals;

namespace busownersweep {

constexpr BYTE kGestureChip = 0x40;
constexpr BYTE kWorkerChip = 0x88;
constexpr BYTE kShared = 0x10;
constexpr BYTE kStatus = 0x01;
constexpr BYTE kPulseBit = 0x80;
constexpr BYTE kChoice = 0x03;

// Messages (each opened by a START or repeated START) in an event trace.
int MessageCount(const std::string& events)
{
    int messages = 0;
    for (std::size_t at = events.find('S'); at != std::string::npos; at = events.find('S', at + 1))
        if ((at == 0 || events[at - 1] == ' ') && (at + 1 == events.size() || events[at + 1] == ' '
                                                   || events[at + 1] == 'r'))
            ++messages;
    return messages;
}

struct Placement {
    int message;
    SimMessageFault kind;
};

class BusOwnerSweepThreadsTest : public ::testing::Test {
protected:
    // One run: the worker free, the gesture made once after `delay`.
    struct Outcome {
        std::string events;
        int dialogs = 0;
        bool struck = false;
        BYTE shared = 0;
        bool interleaved = false;
    };

    Outcome RunOnce(const std::optional<Placement>& placement, unsigned seed)
    {
        CTestContext test;
        CManualClock& clock = test.clock;
        CSimBoard board(clock);
        CI2CBus bus(kTestLoopsPerUs);
        board.SetAccessCost(1ms); // a stretch past the time-out passes in virtual time
        board.EnableTraces(true);
        test.context.SetClock(&clock);
        test.context.SetPort(&board);
        test.context.SetBus(&bus);
        bus.SetNoHardware(false);
        test.ui.AnswerTheRestByDefault();
        const auto gestureChip = board.AddRegisterChip(kGestureChip);
        board.AddRegisterChip(kWorkerChip);
        gestureChip->SetRegister(kShared, 0x02);

        // The device operations report their own failures.
        const auto read = [&bus](BYTE dev, BYTE sub, BYTE& value, bool pause) {
            try {
                bus.ReadReg(dev, sub, &value, pause, true);
                return true;
            } catch (const CUserException& e) {
                bus.ReportError(false, dev, sub, 0, e.GetCode());
                return false;
            }
        };
        const auto write = [&bus](BYTE dev, BYTE sub, BYTE value, bool pause) {
            try {
                bus.WriteReg(dev, sub, value, pause);
                return true;
            } catch (const CUserException& e) {
                bus.ReportError(true, dev, sub, value, e.GetCode());
                return false;
            }
        };

        std::atomic<bool> gestureBetween{false};
        std::atomic<bool> interleaved{false};
        std::mt19937 random(seed);
        const unsigned passDelay = seed == 0 ? 0 : random() % 300;
        CDatasetPoller poller;
        poller.Worker().StartPolling([&] {
            if (passDelay != 0)
                std::this_thread::sleep_for(std::chrono::microseconds(passDelay));
            if (gestureBetween)
                interleaved = true;
            BYTE status = 0;
            BYTE value = 0;
            if (!read(kWorkerChip, kStatus, status, false) || !read(kGestureChip, kShared, value, false))
                return;
            if (write(kGestureChip, kShared, static_cast<BYTE>(value | kPulseBit), false))
                write(kGestureChip, kShared, value, false);
        });
        // The worker is well under way when the fault is placed (at a pass
        // boundary: no message is under way) and the gesture comes.
        while (MessageCount(board.Events()) < 4)
            std::this_thread::yield();
        if (bus.PausePoller()) {
            board.TakeEvents();
            if (placement)
                board.Faults().FaultAtMessage(placement->message, placement->kind, 0,
                                              CI2CBus::kClockStretchTimeout + 500ms);
            bus.ResumePoller();
        }
        if (seed != 0)
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
        {
            const CI2CReportRun gesture{CI2CReportRun::Gesture{}};
            BYTE value = 0;
            if (read(kGestureChip, kShared, value, true)) {
                gestureBetween = true;
                std::this_thread::sleep_for(200us); // the gesture works out what to write
                write(kGestureChip, kShared, static_cast<BYTE>((value & 0xF0) | kChoice), false);
                gestureBetween = false;
            }
        }
        // Two more passes at most, then the worker stops where it stands.
        const int messagesAfter = MessageCount(board.Events()) + 8;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (poller.Worker().HasThread() && MessageCount(board.Events()) < messagesAfter
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        poller.StopWorker();
        Outcome outcome;
        outcome.events = board.TakeEvents();
        test.ui.RunPosted();
        outcome.dialogs = static_cast<int>(test.ui.ShownSoFar().size());
        outcome.struck = board.Faults().MessageFaultStruck();
        outcome.shared = gestureChip->GetRegister(kShared);
        outcome.interleaved = interleaved;
        return outcome;
    }
};

TEST_F(BusOwnerSweepThreadsTest, OneFailureOneDialogNoChoiceLostNothingAfterATimeOut)
{
    // Sampled for the sanitizers' time: the placements of the first dozen
    // messages, each made twice plainly and twice delayed at random.
    const Outcome clean = RunOnce(std::nullopt, 0);
    EXPECT_EQ(clean.dialogs, 0) << clean.events;
    EXPECT_EQ(clean.shared & 0x0F, kChoice) << clean.events;
    EXPECT_FALSE(clean.interleaved);
    const int swept = std::min(MessageCount(clean.events), 12);
    ASSERT_GE(swept, 4) << clean.events;
    constexpr int kRepeats = 2;
    int runs = 0;
    int struck = 0;
    for (int message = 0; message < swept; ++message)
        for (const SimMessageFault kind : {SimMessageFault::NackAddress, SimMessageFault::HoldClock})
            for (int run = 0; run < 2 * kRepeats; ++run) {
                const unsigned seed = run < kRepeats ? 0 : static_cast<unsigned>(1000 * message + run);
                SCOPED_TRACE("message " + std::to_string(message)
                             + (kind == SimMessageFault::HoldClock ? ", clock held" : ", NACK") + ", seed "
                             + std::to_string(seed));
                const Outcome outcome = RunOnce(Placement{message, kind}, seed);
                ++runs;
                struck += outcome.struck ? 1 : 0;
                EXPECT_LE(outcome.dialogs, 1) << outcome.events;
                EXPECT_FALSE(outcome.interleaved) << "a worker pass between the gesture's read and write";
                if (outcome.struck && kind == SimMessageFault::HoldClock) {
                    EXPECT_LE(MessageCount(outcome.events), message + 1)
                        << "messages after a time-out: " << outcome.events;
                }
                if (outcome.dialogs == 0) {
                    EXPECT_EQ(outcome.shared & 0x0F, kChoice) << "a choice dropped in silence: " << outcome.events;
                }
            }
    EXPECT_GT(struck, runs / 4);
}

} // namespace busownersweep
