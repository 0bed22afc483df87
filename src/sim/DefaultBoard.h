#pragma once
// The module the program runs on when no hardware is chosen: a model at
// every address the configuration can name, for the chips modelled so far.
#include "sim/SimBoard.h"

#include <memory>

std::unique_ptr<CSimBoard> CreateDefaultBoard(IClock& clock);
