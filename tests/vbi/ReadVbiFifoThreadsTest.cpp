// The configuration RAM dump of the Read VBI FIFO window while the polling
// worker's report of the decoder (or its notice of a held clock) is queued:
// the dump's failure is that report's, which says the dump was not made.
#include "res/VbiIds.h"
#include "vbi/ReadVbiFifoDlg.h"
#include "vbi/ReadVbiFifoWindowFixture.h"

#include "i2c/I2CBus.h"
#include "i2c/I2CReportRun.h"
#include "platform/UserException.h"
#include "sim/SimFaults.h"

#include <QDir>
#include <chrono>
#include <fstream>
#include <thread>

// A namespace of its own: the file compiles in a batch with others.
namespace read_vbi_fifo_threads_test {

namespace {

class ReadVbiFifoThreadsTest : public ReadVbiFifoWindowTest {
protected:
    // The window, open over the dump an earlier session left.
    bool OpenOverAnEarlierDump()
    {
        std::ofstream(test.Path("CRAM_OUT.BIN"), std::ios::binary) << old;
        dialog = std::make_unique<CReadVbiFifoDlg>(manager.get());
        return dialog->CreateModeless();
    }
    const std::string old = std::string(128, '\x5A');

    // A pass of the polling worker that meets the decoder gone: its report
    // is queued to the user interface.
    void WorkerMeetsTheDecoderGone()
    {
        std::thread worker([&] {
            const CI2CReportRun pass{CI2CReportRun::Gesture{}};
            try {
                BYTE status = 0;
                bus.ReadReg(kDecoder, 0x3A, &status, true, true);
            } catch (const CUserException& e) {
                bus.ReportError(false, kDecoder, 0x3A, 0, e.GetCode());
            }
        });
        worker.join();
    }
};

} // namespace

TEST_F(ReadVbiFifoThreadsTest, ADumpWhoseFailureTheWorkersReportStandsForSaysItWasNotMade)
{
    ASSERT_TRUE(OpenOverAnEarlierDump());
    board.Faults().NackAt(kDecoder, SimPhase::AddressWrite);
    board.Faults().NackAt(kDecoder, SimPhase::AddressRead);
    WorkerMeetsTheDecoderGone();
    ASSERT_EQ(test.ui.PostedCount(), 1u);
    Events();

    dialog->ClickItem(IDC_FIFO_DUMP_CRAM);
    // The dump's first message met the gone decoder, and nothing came after it.
    EXPECT_EQ(Events(), "S B8n P");
    EXPECT_EQ(ReadWholeFile(test.Path("CRAM_OUT.BIN")), old);
    EXPECT_TRUE(test.ui.ShownSoFar().empty());

    // The worker's report, when the user interface gets to it, is the one
    // dialog: it says the dump was not made.
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].kind, CScriptedUiServices::Kind::ErrorReport);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text,
              "Read,  Dev=0xB8, Addr=0x3A, Data=??\t - NO ACKN: RD1-DEV\n\nC-RAM not dumped: CRAM_OUT.BIN was left as it was.");
}

// The same with the worker meeting a clock held past its time-out: the dump
// sends nothing, and the worker's notice says the dump was not made.
TEST_F(ReadVbiFifoThreadsTest, ADumpOnABusTheWorkerFoundHeldIsToldNotMadeInTheOneNotice)
{
    ASSERT_TRUE(OpenOverAnEarlierDump());
    board.SetAccessCost(std::chrono::milliseconds(1));
    board.Faults().StretchAfterByte(0, std::chrono::milliseconds(3500));
    WorkerMeetsTheDecoderGone();
    ASSERT_EQ(test.ui.PostedCount(), 1u);
    test.clock.Advance(std::chrono::seconds(1));
    Events();

    dialog->ClickItem(IDC_FIFO_DUMP_CRAM);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(ReadWholeFile(test.Path("CRAM_OUT.BIN")), old);
    EXPECT_TRUE(test.ui.ShownSoFar().empty());

    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text, std::string(CI2CBus::kClockStuckText)
                                                + "\n\nC-RAM not dumped: CRAM_OUT.BIN was left as it was.");
}

} // namespace read_vbi_fifo_threads_test
