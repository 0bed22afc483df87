/*
 * Builds a register chip from a module's map: each row sets its reset value, and rows without
 * kRegWritable become read-only.
 */
#include "sim/SimEncModule.h"

#include "device/RegRecord.h"

std::shared_ptr<CSimRegisterChip> MakeSimEncModule(std::span<const CEncModuleRegister> map)
{
    auto chip = std::make_shared<CSimRegisterChip>();
    for (const CEncModuleRegister& r : map) {
        chip->SetRegister(r.sub, r.reset);
        if (!(r.access & kRegWritable))
            chip->SetReadOnly(r.sub);
    }
    return chip;
}
