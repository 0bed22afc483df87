/*
 * Binds the shared decoder code to the Qmd4425 table through the protected constructor.
 */
#include "chips/QMD4425.h"

CQMD4425::CQMD4425(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName)
    : CQMD4402(deviceIndex, familyCode, chipNumber, i2cAddress, partName, older_decoder::Qmd4425())
{
}
