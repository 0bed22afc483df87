// The polling worker following the QMD6634 model on the simulated module: a
// pass reads the lock (0x3A), the standard (0x3F) and the output format
// (0x33), runs the encoder's built-in dataset for a new standard and pulses
// bit 4 of 0x0D; later passes only read; a change of the detected standard,
// scripted on the model, is followed; once stopped the worker makes no more
// traffic.
#include "chips/QMD6634PollingFixture.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The trace is taken while the worker runs, so a take may split a START
// from its address: the texts looked for start after the first START.
const char* const kReadPass = "B8a 3Aa P S B9a %02Xn P S B8a 3Fa P S B9a %02Xn P S B8a 33a P S B9a 40n P";
const char* const kPulse = "B8a 0Da P S B9a 02n P S B8a 0Da 12a P S B8a 0Da 02a P";

// Status 1: H, V and colour lock, plus 625 lines (0x20) and line
// alternation (0x40) for PAL.
std::string ReadPass(BYTE status1, BYTE standard)
{
    char text[128];
    std::snprintf(text, sizeof text, kReadPass, status1, standard);
    return text;
}

TEST_F(QMD6634PollingTest, WorkerFollowsTheLockedDecoderAndItsStandardChange)
{
    CVbiFifoData& poller = *manager->GetVbiFifoData();
    ASSERT_TRUE(dialog->IsPollingEnabled(1));
    ASSERT_TRUE(dialog->IsPollingEnabled(2));
    manager->PollingAllowed(true, 0, true);
    ASSERT_TRUE(manager->EnablePolling(kFamilyVidDec, true, false));
    ASSERT_TRUE(Eventually([&] {
        return poller.IsStandardApplied() && poller.IsLineCountApplied() && poller.GetOutputLineCount() == 625;
    }));
    std::string events = Events();
    // The first pass: the reads, the encoder's dataset, the pulse.
    EXPECT_EQ(events.rfind("S " + ReadPass(0x6E, 0x82) + " S 40a", 0), 0u) << events.substr(0, 300);
    const std::size_t pulse = events.find(kPulse);
    ASSERT_NE(pulse, std::string::npos);
    EXPECT_EQ(events.find("S 40a", pulse), std::string::npos); // the dataset came before the pulse
    EXPECT_EQ(poller.GetLastStandard(), 2u);
    EXPECT_EQ(poller.GetLastSampling(), 1u);
    // Line count: lock, then MSB and LSB.
    EXPECT_NE(events.find("B8a 3Aa P S B9a 6En P S B8a 43a P S B9a 02n P S B8a 42a P S B9a 71n P"),
              std::string::npos);
    EXPECT_NE(log.Take().find("write lines 625 p0"), std::string::npos);

    // Later passes only read.
    ASSERT_TRUE(Eventually([&] { return board.Events().find(ReadPass(0x6E, 0x82)) != std::string::npos; }));
    EXPECT_EQ(Events().find("0Da 12a"), std::string::npos);

    // 20 ms on, the decoder detects (M) NTSC.
    decoder->Script({{.at = 20ms, .standard = 1}});
    test.clock.Advance(20ms);
    ASSERT_TRUE(Eventually([&] { return poller.GetLastStandard() == 1u; }));
    ASSERT_TRUE(Eventually([&] { return board.Events().find(kPulse) != std::string::npos; }));
    events = Events();
    // The standard read, the output format, the dataset. (The change may
    // come while the pass runs, even inside the transaction that reads it,
    // and a take of the trace may fall there too: the text starts at the
    // byte read.)
    EXPECT_NE(events.find("81n P S B8a 33a P S B9a 40n P S 40a"), std::string::npos);

    manager->StopPollWorker();
    EXPECT_FALSE(poller.Worker().HasThread());
    Events();
    EXPECT_EQ(Events(), ""); // the worker's thread has ended: nothing more can come
}

} // namespace
