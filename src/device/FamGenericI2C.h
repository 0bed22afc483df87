#pragma once
// The family of the generic I2C device: any slave the system has no chip
// class for.
#include "device/Device.h"

class CFamGenericI2C : public CDevice {
public:
    using CDevice::CDevice;
    ~CFamGenericI2C() override = default;
};
