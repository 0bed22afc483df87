/*
 * Binds the shared decoder code to the Qmd4417 table through the protected constructor.
 */
#include "chips/QMD4417.h"

CQMD4417::CQMD4417(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName)
    : CQMD4402(deviceIndex, familyCode, chipNumber, i2cAddress, partName, older_decoder::Qmd4417())
{
}
