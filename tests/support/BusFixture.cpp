/*
 * Connects the simulated board and bus to the test context before each test, and checks at the end
 * that the script is done.
 */
#include "support/BusFixture.h"

BusTest::BusTest()
{
    board.EnableTraces(true);
    test.context.SetPort(&board);
    test.context.SetBus(&bus);
    bus.SetNoHardware(false);
}

void BusTest::TearDown()
{
    test.ExpectScriptDone();
}

void BusTest::ConfigureQuadDecoder(BYTE address)
{
    constexpr int kFirstDecoderRow = 2;
    constexpr int kDecoderFamily = 2;
    constexpr int kQuadDecoderChip = 10;
    test.config.SetRow(kFirstDecoderRow, kDecoderFamily, kQuadDecoderChip, address);
}
