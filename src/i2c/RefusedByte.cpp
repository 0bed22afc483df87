/*
 * Turns a failed block write's exception into the register and data byte to report, clamping its
 * byte index into the block.
 */
#include "i2c/RefusedByte.h"

#include "i2c/I2CBus.h"

CRefusedByte RefusedByteOf(const CUserException& e, DWORD first, const BYTE* data, int count, bool incrementSub)
{
    if (count <= 0 || data == nullptr)
        return {first, 0};
    int at = e.GetByteIndex();
    if (at < 0)
        at = 0;
    if (at >= count)
        at = count - 1;
    // With first 0x10 and index 2 this gives 0x12 when stepping, otherwise 0x10.
    const bool steps = incrementSub && first != CI2CBus::kNoSubAddress;
    return {steps ? first + static_cast<DWORD>(at) : first, data[at]};
}
