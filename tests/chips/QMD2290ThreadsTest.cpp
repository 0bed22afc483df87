// The QMD2290's output format written from another thread, as the polling
// worker does: a write the encoder refuses is reported on the user's
// thread later, and the writes after it still go out.
#include "chips/QMD2290.h"
#include "decoder/DecoderTrace.h"
#include "device/ChipClasses.h"
#include "platform/UiServices.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr BYTE kEncoder = 0x40;

std::string E(BYTE sub, BYTE value)
{
    return Wr(kEncoder, sub, value);
}

class QMD2290ThreadsTest : public BusTest {
protected:
    QMD2290ThreadsTest() { test.config.SetRow(CQMD2290::kEncoderRow, kFamilyVidEnc, 3, kEncoder); }
    std::shared_ptr<CSimRegisterChip> encoder = AddChip(kEncoder);
    CQMD2290 device{0, kFamilyVidDec, 10, 0xB8, CQMD2290::kPartName};
};

TEST_F(QMD2290ThreadsTest, OnTheWorkerAFailureIsQueuedForTheUserAndTheNextWriteFollows)
{
    board.Faults().NackAt(kEncoder, SimPhase::Data, 0, 1); // the first data byte
    std::thread worker([this] { device.SetOutputFormat(0, 0, 0, 0, 0); });
    worker.join();
    EXPECT_EQ(Events(), Join({"S 40a 00a 10n P", E(0x02, 0x63), E(0x04, 0x00), E(0x0C, 0x1F), E(0x0D, 0x7C),
                              E(0x0E, 0xF0), E(0x0F, 0x21)}));
    EXPECT_EQ(test.ui.ShownSoFar().size(), 0u) << "nothing is shown from the worker";
    ASSERT_EQ(test.ui.PostedCount(), 1u);
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.RunPosted();
    ASSERT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(test.ui.TextsSoFar()[0].rfind("Write, Dev=0x40, Addr=0x00, Data=0x10", 0), 0u) << test.ui.TextsSoFar()[0];
}

} // namespace
