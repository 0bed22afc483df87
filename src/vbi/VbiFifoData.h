#pragma once
// The VBI FIFO reader of live capture, which is also the system's one
// real-time poller. The device manager makes and owns it; its construction
// registers it with the I2C bus for the pause handshake.
#include "vbi/Poller.h"

class CVbiFifoData : public CDatasetPoller {
public:
    CVbiFifoData() = default;
    ~CVbiFifoData() override = default;
};
