// A property page's read beside the polling worker running free: the read is
// the user's gesture and owns the bus from its first register to its last,
// so no worker pass lands between two of its transfers; the worker goes on
// afterwards.
#include "support/Eventually.h"
#include "regedit/BytesSheet.h"
#include "platform/Clock.h"
#include "platform/UserException.h"
#include "vbi/Poller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace page_read_threads_test {

using bytes_sheet::kChip;
using bytes_sheet::kRegisters;
using bytes_sheet::CBytesSheet;
using bytes_sheet::BytesFieldMap;
using bytes_sheet::BuildBytesDevice;

TEST(PageReadThreadsTest, NoWorkerPassLandsInsideAPageRead)
{
    CTestContext test;
    CSteadyClock steady;
    CSimBoard board{steady};
    CI2CBus bus{kTestLoopsPerUs};
    test.context.SetClock(&steady);
    test.context.SetPort(&board);
    test.context.SetBus(&bus);
    bus.SetNoHardware(false);
    auto chip = board.AddRegisterChip(kChip);
    board.AddRegisterChip(0x8A); // the worker's chip
    const std::vector<DWORD> fieldMap = BytesFieldMap();
    auto device = BuildBytesDevice(*chip, fieldMap);
    CBytesSheet sheet(device.get());
    sheet.CreateModeless();

    CDatasetPoller poller;
    std::atomic<int> passes{0};
    std::atomic<int> failedPasses{0};
    poller.Worker().StartPolling([&] {
        try {
            BYTE value = 0;
            bus.ReadReg(0x8A, 0x10, &value, true, false);
        } catch (const CUserException&) {
            ++failedPasses;
        }
        ++passes;
    });
    // Each register takes 2 ms of the chip's: time enough for many worker
    // passes between two of them, were the worker let in.
    int passesAtFirst = 0;
    int passesInside = 0;
    chip->SetReadHook([&](BYTE sub) -> std::optional<BYTE> {
        if (sub == 0)
            passesAtFirst = passes;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (sub == kRegisters - 1)
            passesInside += passes - passesAtFirst;
        return std::nullopt;
    });
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Eventually([&, from = passes.load()] { return passes >= from + 2; }));
        sheet.page0.ClickItem(IDC_READ_ALL);
        EXPECT_TRUE(device->GetDataXfer()->IsRegisterKnown(kRegisters - 1));
    }
    EXPECT_EQ(passesInside, 0);
    const int before = passes;
    EXPECT_TRUE(Eventually([&] { return passes >= before + 2; })); // the worker went on
    poller.StopWorker();
    EXPECT_EQ(failedPasses, 0);
    sheet.DestroyWindow();
    test.ExpectScriptDone();
}

} // namespace page_read_threads_test
