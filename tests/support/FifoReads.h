#pragma once
// The FIFO's overflow flag and count of a device whose read is expected to
// work.
#include "device/Device.h"

#include <gtest/gtest.h>

inline bool FifoOverflow(CDevice& device)
{
    bool overflow = false;
    EXPECT_TRUE(device.GetFifoOverflow(&overflow));
    return overflow;
}

inline DWORD FifoCount(CDevice& device)
{
    DWORD count = 0;
    EXPECT_TRUE(device.GetVbiFifoCount(&count));
    return count;
}
