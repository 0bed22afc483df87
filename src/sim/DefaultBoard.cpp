/*
 * Builds a simulated board with one register chip, marks it as following the configuration and
 * hands ownership to the caller.
 */
#include "sim/DefaultBoard.h"

#include "sim/SimRegisterChip.h"

namespace {
constexpr BYTE kGenericI2CAddress = 0xFC; // the generic I2C device, always configured
} // namespace

std::unique_ptr<CSimBoard> CreateDefaultBoard(IClock& clock)
{
    auto board = std::make_unique<CSimBoard>(clock);
    board->AddRegisterChip(kGenericI2CAddress);
    board->SetFollowsConfiguration(true);
    return board;
}
