#pragma once
// The FIFO reader on a QMD6634 of the simulated module: a device manager
// built from a configuration with the decoder at 0xB8, the decoder model
// there, and a capture window stand-in that counts passes and keeps the run
// of packets between continuity errors.
#include "device/ChipClasses.h"
#include "device/DeviceManager.h"
#include "sim/SimDecoderFixture.h"
#include "sim/SimVbiRecord.h"
#include "vbi/VbiCaptureClient.h"
#include "vbi/VbiCaptureLog.h"
#include "vbi/VbiFifoData.h"

#include <memory>
#include <string>
#include <vector>

class CCaptureStandIn : public IVbiCaptureClient {
public:
    bool IsSweeping() const override { return sweeping; }
    int GetBitShift() const override { return bitShift; }
    void CountPass() override { ++passes; }
    void PublishCiRun() override
    {
        published.push_back(packetsSinceCiError);
        packetsSinceCiError = 0;
    }

    bool sweeping = false;
    int bitShift = 0;
    int passes = 0;
    DWORD packetsSinceCiError = 0;
    std::vector<DWORD> published;
};

class VbiReaderTest : public DecoderTest {
protected:
    static constexpr BYTE kTeletext = 5;
    static constexpr BYTE kVps = 4;

    VbiReaderTest()
    {
        test.ClearConfigRows();
        test.config.SetRow(2, kFamilyVidDec, 5, kDecoder);
        manager = std::make_unique<CDeviceManager>(test.config);
        reader().SetCaptureClient(&client);
        reader().SetPacketOffset(9);
        CVbiCaptureLog::Global().Clear();
    }
    void TearDown() override
    {
        CVbiCaptureLog::Global().Clear();
        DecoderTest::TearDown();
    }

    CVbiFifoData& reader() { return *manager->GetVbiFifoData(); }
    void Push(const std::vector<BYTE>& record) { ASSERT_TRUE(decoder->PushVbiRecord(record)); }
    // One call of the reader; the log text it wrote.
    std::string Read()
    {
        CVbiCaptureLog::Global().Clear();
        reader().ReadFifo(&client.packetsSinceCiError, set, 0, true);
        return CVbiCaptureLog::Global().Text();
    }
    std::vector<BYTE> IdlA(BYTE ci, bool frameCode = true)
    {
        std::array<BYTE, 32> data{};
        for (int i = 0; i < 32; ++i)
            data[i] = static_cast<BYTE>(0x40 + i);
        return CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::IdlA(2, ci, data), frameCode);
    }

    std::unique_ptr<CDeviceManager> manager;
    CCaptureStandIn client;
    CVbiReadSet set;
};
