// The simulated tuner module: the PLL's lock after its settling time and its
// AGC bit, the demodulator's AFC code and lock from the tuned frequency the
// two devices' bytes select, and a module that is absent or taken away.
#include "platform/UserException.h"
#include "sim/SimTunerModule.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

class SimTunerModuleTest : public BusTest {
protected:
    SimTunerModuleTest() { module->AttachTo(board); }

    void Tune(int divider, BYTE ifSelect)
    {
        const BYTE pll[] = {static_cast<BYTE>(divider >> 8), static_cast<BYTE>(divider), 0xCE, 0x01, 0x40};
        bus.WriteBlock(0xC6, CI2CBus::kNoSubAddress, pll, 5, true, true, false);
        const BYTE demodulator[] = {0x16, 0x10, ifSelect};
        bus.WriteBlock(0x86, 0x00, demodulator, 3, true, true, true);
    }
    BYTE Status(BYTE address)
    {
        BYTE status = 0;
        bus.ReadBlock(address, CI2CBus::kNoSubAddress, &status, 1, true, true, false, true);
        return status;
    }

    std::shared_ptr<CSimTunerModule> module = std::make_shared<CSimTunerModule>(test.clock);
};

} // namespace

TEST(SimTunerAfc, TheCodeOfAnOffsetIsTheInverseOfTheTunersTable)
{
    struct Case {
        double offsetKHz;
        int code;
    };
    const Case cases[] = {
        {-12.5, 0}, {-37.5, 1}, {-62.5, 2}, {-87.5, 3}, {-187.5, 7}, {-250, 7}, {-5000, 7}, {-0.1, 0},
        {0, 15},    {12.5, 15}, {62.5, 13}, {87.5, 12}, {187.5, 8},  {250, 8},  {5000, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSimTunerModule::AfcCodeOf(c.offsetKHz), c.code) << c.offsetKHz;
}

TEST_F(SimTunerModuleTest, StatusFollowsTheTunedFrequency)
{
    module->SetCarriers({55.25, 112.25});
    module->SetSettlingTime(2ms);
    // 55.25 MHz through the 45.75 MHz IF: on the carrier.
    Tune(1616, 0x44);
    EXPECT_EQ(module->Divider(), 1616);
    EXPECT_EQ(module->TunedMHz(), 55.25);
    EXPECT_EQ(Status(0xC6), 0x08); // AGC, not yet locked
    test.clock.Advance(2ms);
    EXPECT_EQ(Status(0xC6), 0x48);
    EXPECT_EQ(Status(0x86), 0x40 | (15 << 1));

    // 112.225 MHz through 38.9 MHz: 25 kHz below S2's carrier.
    Tune(2418, 0x49);
    EXPECT_EQ(Status(0x86), 0x40 | (1 << 1));
    // 0.75 MHz below it: still captured, the AFC saturated.
    Tune(2406, 0x49);
    EXPECT_EQ(Status(0x86), 0x40 | (7 << 1));
    // 1.25 MHz above it: out of capture; the carrier is still in the channel.
    test.clock.Advance(2ms);
    Tune(2438, 0x49);
    EXPECT_EQ(Status(0x86), 8 << 1);
    EXPECT_EQ(Status(0xC6), 0x08);
    // Nothing within the channel.
    Tune(3000, 0x49);
    test.clock.Advance(2ms);
    EXPECT_EQ(Status(0xC6), 0x40);
    EXPECT_EQ(module->DividerWrites(), (std::vector<int>{1616, 2418, 2406, 2438, 3000}));
}

TEST_F(SimTunerModuleTest, AnUnknownIfOrNoCarrierNeverLocks)
{
    module->SetCarriers({});
    Tune(1616, 0x44);
    EXPECT_EQ(Status(0x86), 7 << 1);
    module->SetCarriers({55.25});
    Tune(1616, 0x55);
    EXPECT_FALSE(module->TunedMHz().has_value());
    EXPECT_EQ(Status(0x86), 7 << 1);
}

TEST_F(SimTunerModuleTest, AbsentOrRemovedItAnswersNeitherAddress)
{
    bus.SetReportErrors(false);
    module->RemoveAfter(1ms);
    Status(0xC6);
    Events();
    test.clock.Advance(1ms);
    EXPECT_THROW(Status(0xC6), CUserException);
    EXPECT_THROW(Status(0x86), CUserException);
    EXPECT_EQ(Events(), "S C7n P S 87n P");
    module->SetPresent(true);
    Status(0x86);
    module->SetPresent(false);
    const BYTE bytes[] = {0x16, 0x10, 0x44};
    EXPECT_THROW(bus.WriteBlock(0x86, 0x00, bytes, 3, true, true, true), CUserException);
    EXPECT_EQ(Events(), "S 87a 0En P S 86n P");
    EXPECT_EQ(CSimTunerModule::OnBoard(board), module);
}
