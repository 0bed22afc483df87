#pragma once
// The module the program runs on when no hardware is chosen. Until the
// configuration is confirmed it carries the generic I2C device at 0xFC;
// from then on it follows the configuration (FollowConfiguration).
#include "sim/SimBoard.h"

#include <memory>

std::unique_ptr<CSimBoard> CreateDefaultBoard(IClock& clock);
