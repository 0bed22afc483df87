// The encoders on the simulated module: the QME1205's ids, its status with
// a field sequence that runs at the programmed field rate, plain registers
// elsewhere; the encoder modules' reset values and read-only register.
#include "families/EncModuleMaps.h"
#include "sim/SimEncModule.h"
#include "sim/SimQme1205.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>

namespace {

using namespace std::chrono_literals;

class SimEncoderTest : public BusTest {
protected:
    BYTE Read(BYTE address, BYTE sub)
    {
        BYTE value = 0;
        bus.ReadReg(address, sub, &value, true, false);
        return value;
    }
};

TEST_F(SimEncoderTest, TheQme1205sIdsAndStatusAreReadOnly)
{
    auto chip = std::make_shared<CSimQme1205>(test.clock);
    board.Attach(0x40, chip);
    BYTE burst[3] = {0xAA, 0xAA, 0xAA};
    bus.WriteBlock(0x40, 0x00, burst, 3, true, true, true);
    EXPECT_EQ(Read(0x40, 0x00), CSimQme1205::kDeviceId);
    EXPECT_EQ(Read(0x40, 0x01), CSimQme1205::kRevisionId);
    chip->RestartFieldSequence();
    EXPECT_EQ(Read(0x40, 0x02), 0x20); // composite connected, field 0
    chip->SetConnections(true, false);
    chip->SetCaptionsSent(true, true);
    EXPECT_EQ(Read(0x40, 0x02), 0x58);
}

TEST_F(SimEncoderTest, TheFieldSequenceRunsAtTheFieldRateOf0x61)
{
    auto chip = std::make_shared<CSimQme1205>(test.clock);
    board.Attach(0x40, chip);
    chip->RestartFieldSequence();
    test.clock.Advance(20ms * 9 + 1ms); // 50 Hz after reset: nine fields on
    EXPECT_EQ(Read(0x40, 0x02) & 0x07, 1);
    bus.WriteReg(0x40, 0x61, 0x01, true); // 60 Hz from here
    chip->RestartFieldSequence();
    test.clock.Advance(16683us * 3 + 1ms); // at 50 Hz this would still be field 2
    EXPECT_EQ(chip->FieldSequence(), 3);
}

TEST_F(SimEncoderTest, AHundredByteBurstLandsOnTheQme1205)
{
    auto chip = std::make_shared<CSimQme1205>(test.clock);
    board.Attach(0x40, chip);
    std::vector<BYTE> bytes(100);
    std::iota(bytes.begin(), bytes.end(), BYTE{1});
    bus.WriteBlock(0x40, 0x3A, bytes.data(), 100, true, true, true);
    for (BYTE i = 0; i < 100; ++i)
        EXPECT_EQ(chip->GetRegister(static_cast<BYTE>(0x3A + i)), i + 1) << int(i);
}

TEST_F(SimEncoderTest, ModulesResetToTheirMapAndKeepBrightnessDetect)
{
    const struct {
        std::span<const CEncModuleRegister> map;
        BYTE readOnly, reset, resetValue;
    } modules[] = {{Q447EncModuleMap(), 0x34, 0x1D, 0x80}, {Q449EncModuleMap(), 0x7A, 0x00, 0xFC}};
    for (const auto& m : modules) {
        auto chip = MakeSimEncModule(m.map);
        board.Attach(0x54, chip);
        EXPECT_EQ(Read(0x54, m.reset), m.resetValue);
        chip->SetRegister(m.readOnly, 0x33);
        bus.WriteReg(0x54, m.readOnly, 0x99, true);
        EXPECT_EQ(Read(0x54, m.readOnly), 0x33);
        board.DetachAll();
    }
}

} // namespace
