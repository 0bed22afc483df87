// The decoder model used from two threads at once, as the polling worker
// and a test (or the VBI generator) do: the worker drains the FIFO over the
// bus while the other thread fills it and scripts the input.
#include "SimDecoderFixture.h"

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

TEST_F(DecoderTest, AWorkerDrainsTheFifoWhileAnotherThreadFillsIt)
{
    constexpr int kRecords = 120;
    constexpr int kRecordBytes = 4;
    std::vector<BYTE> received;
    std::thread worker([&] {
        for (int pass = 0; pass < 1000000 && received.size() < kRecords * kRecordBytes; ++pass) {
            BYTE words = 0;
            bus.ReadReg(kDecoder, 0xBC, &words, true, true);
            if (words == 0) {
                std::this_thread::yield();
                continue;
            }
            std::vector<BYTE> bytes(words * 2);
            bus.ReadBlock(kDecoder, 0xE2, bytes.data(), static_cast<int>(bytes.size()), true, true, false, true);
            received.insert(received.end(), bytes.begin(), bytes.end());
        }
    });

    std::vector<BYTE> sent;
    for (int record = 0; record < kRecords;) {
        if (decoder->FifoBytes() > 500) {
            std::this_thread::yield();
            continue;
        }
        const std::vector<BYTE> bytes = {static_cast<BYTE>(record), 0xA5, static_cast<BYTE>(~record), 0x5A};
        if (!decoder->PushVbiRecord(bytes)) {
            ADD_FAILURE() << "record " << record << " dropped";
            break;
        }
        sent.insert(sent.end(), bytes.begin(), bytes.end());
        decoder->Script({{.at = 1ms, .standard = 1 + record % 7}});
        ++record;
    }
    worker.join();
    EXPECT_EQ(received, sent);
    EXPECT_EQ(decoder->FifoBytes(), 0);
}
