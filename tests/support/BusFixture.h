#pragma once
// The rig of every bus test: a simulated module with both traces on, a bus
// with zero delays and port access on, the scripted user and a manual clock.
#include "i2c/I2CBus.h"
#include "sim/SimBoard.h"
#include "sim/SimRegisterChip.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// A loop rate for zero delays: no calibration run in tests.
constexpr double kTestLoopsPerUs = 100.0;

class BusTest : public ::testing::Test {
protected:
    BusTest();
    void TearDown() override;

    std::shared_ptr<CSimRegisterChip> AddChip(BYTE address) { return board.AddRegisterChip(address); }
    // The decoded bus events since the last call, e.g. "S 88a 1Fa 00a P".
    std::string Events() { return board.TakeEvents(); }
    // Makes the first video-decoder row the four-channel decoder at address.
    void ConfigureQuadDecoder(BYTE address);

    CTestContext test;
    CSimBoard board{test.clock};
    CI2CBus bus{kTestLoopsPerUs};
};
