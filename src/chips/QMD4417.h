#pragma once
// The QMD4417 video decoder: the QMD4402's frame with its own tables.
#include "chips/QMD4402.h"

class CQMD4417 : public CQMD4402 {
public:
    CQMD4417(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);
};
