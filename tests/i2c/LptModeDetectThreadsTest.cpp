// The port-mode probe while the polling worker runs: the worker is held at
// its wait point for the whole probe, so no probe access lands inside a
// worker pass, and it goes on afterwards.
#include "support/Eventually.h"
#include "i2c/LptModeDetect.h"
#include "support/BusFixture.h"
#include "platform/UserException.h"
#include "vbi/Poller.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The simulated module, with a count of accesses from the user-interface
// thread made while a worker pass is under way.
class CWatchedPort final : public IPortIo {
public:
    CWatchedPort(IPortIo& inner, std::atomic<bool>& workerInPass) : m_inner(inner), m_workerInPass(workerInPass) {}

    BYTE Read(WORD port) override
    {
        Watch();
        return m_inner.Read(port);
    }
    void Write(WORD port, BYTE value) override
    {
        Watch();
        m_inner.Write(port, value);
    }
    bool CanReach(WORD port) const override { return m_inner.CanReach(port); }
    const char* Describe() const override { return m_inner.Describe(); }

    std::atomic<int> uiAccessesInPass{0};

private:
    void Watch()
    {
        if (std::this_thread::get_id() == m_ui && m_workerInPass)
            ++uiAccessesInPass;
    }

    IPortIo& m_inner;
    std::atomic<bool>& m_workerInPass;
    const std::thread::id m_ui = std::this_thread::get_id();
};

} // namespace

TEST(LptModeDetectThreadsTest, TheProbeNeverLandsInsideAWorkerPass)
{
    CTestContext test;
    CSteadyClock steady;
    CSimBoard board{steady};
    CI2CBus bus{kTestLoopsPerUs};
    std::atomic<bool> workerInPass{false};
    CWatchedPort port(board, workerInPass);
    test.context.SetClock(&steady);
    test.context.SetPort(&port);
    test.context.SetBus(&bus);
    bus.SetNoHardware(false);
    board.AddRegisterChip(0x88);

    CDatasetPoller poller;
    std::atomic<int> passes{0};
    std::atomic<int> failedPasses{0};
    const BYTE data[] = {0x01, 0x02, 0x03, 0x04};
    poller.Worker().StartPolling([&] {
        workerInPass = true;
        try {
            for (int i = 0; i < 100; ++i)
                bus.WriteBlock(0x88, 0x20, data, 4, true, false, true);
        } catch (const CUserException&) {
            ++failedPasses; // a probe that moved the lines under the pass
        }
        workerInPass = false;
        ++passes;
    });
    // Each probe starts while a pass is under way and waits for its end.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Eventually([&] { return workerInPass.load(); }));
        CLptModeDetect detect;
        EXPECT_EQ(detect.GetReport().rfind("The following parallel port modes were found to be functional: SPP.", 0),
                  0u);
    }
    const int before = passes;
    EXPECT_TRUE(Eventually([&] { return passes >= before + 2; })); // the worker went on
    poller.StopWorker();
    EXPECT_EQ(port.uiAccessesInPass, 0);
    EXPECT_EQ(failedPasses, 0);
    test.ExpectScriptDone();
}
