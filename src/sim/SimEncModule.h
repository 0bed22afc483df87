#pragma once
// An external encoder module on the simulated module: a register file that
// resets to the module's map and whose read-only registers (the brightness
// detect register) ignore writes.
#include "families/EncModuleMaps.h"
#include "sim/SimRegisterChip.h"

#include <memory>
#include <span>

std::shared_ptr<CSimRegisterChip> MakeSimEncModule(std::span<const CEncModuleRegister> map);
