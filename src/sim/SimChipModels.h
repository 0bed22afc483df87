#pragma once
// Which chip model the simulated module carries for a configured chip: one
// row per (family code, chip number) that has a model. A chip issue adds its
// model's row here.
#include "platform/WinTypes.h"

#include <memory>

class CConfigTable;
class CSimBoard;
class CSimSlave;
class IClock;
class IPortIo;

using SimModelFactory = std::shared_ptr<CSimSlave> (*)(IClock& clock);

struct CSimChipModel {
    int familyCode;
    int chipNumber;
    const char* chip;
    SimModelFactory create;
};

// The row of a family and chip, or null when the chip has no model.
const CSimChipModel* FindSimChipModel(int familyCode, int chipNumber);

// Rebuilds the board for a configuration: at each used row's address the
// model of that row's chip (a chip without a model leaves its address
// empty), the generic I2C device at 0xFC, the TV tuner module at 0xC6 and
// 0x86, and nothing elsewhere.
void FollowConfiguration(CSimBoard& board, const CConfigTable& config);

// The same for the program's port, when it is the simulated module that
// follows the configuration; any other port is left alone.
void FollowConfigurationOnPort(IPortIo& port, const CConfigTable& config);
