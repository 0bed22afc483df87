// The configuration RAM dump of the Read VBI FIFO window while the polling
// worker's report of the decoder stands: the dump's failure is that report's,
// and the window still says the dump was not made.
#include "res/VbiIds.h"
#include "vbi/ReadVbiFifoDlg.h"
#include "vbi/ReadVbiFifoWindowFixture.h"

#include "i2c/I2CReportRun.h"
#include "platform/UserException.h"
#include "sim/SimFaults.h"

#include <QDir>
#include <fstream>
#include <thread>

// A namespace of its own: the file compiles in a batch with others.
namespace read_vbi_fifo_threads_test {

namespace {

class ReadVbiFifoThreadsTest : public ReadVbiFifoWindowTest {
protected:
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
    dialog = std::make_unique<CReadVbiFifoDlg>(manager.get());
    ASSERT_TRUE(dialog->CreateModeless());
    const std::string old(128, '\x5A');
    {
        std::ofstream out(test.Path("CRAM_OUT.BIN"), std::ios::binary);
        out << old;
    }
    board.Faults().NackAt(kDecoder, SimPhase::AddressWrite);
    board.Faults().NackAt(kDecoder, SimPhase::AddressRead);
    WorkerMeetsTheDecoderGone();
    ASSERT_EQ(test.ui.PostedCount(), 1u);
    Events();

    test.ui.AnswerMessage();
    dialog->ClickItem(IDC_FIFO_DUMP_CRAM);
    // The dump's first message met the gone decoder, and nothing came after it.
    EXPECT_EQ(Events(), "S B8n P");
    EXPECT_EQ(ReadWholeFile(test.Path("CRAM_OUT.BIN")), old);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].kind, CScriptedUiServices::Kind::Message);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text, "C-RAM not dumped: CRAM_OUT.BIN was left as it was.");

    // The worker's report, when the user interface gets to it: one dialog.
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_EQ(test.ui.RunPosted(), 1);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 2u);
    EXPECT_EQ(test.ui.ShownSoFar()[1].kind, CScriptedUiServices::Kind::ErrorReport);
}

} // namespace read_vbi_fifo_threads_test
