#pragma once
// A skeleton family for a new chip family to start from.
#include "device/Device.h"

class CFamTemplate : public CDevice {
public:
    using CDevice::CDevice;
    ~CFamTemplate() override = default;
};
