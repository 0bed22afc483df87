#pragma once
// One I2C slave on the simulated module, seen byte by byte. The protocol
// engine does the bit work (sampling on SCL rising edges, driving SDA after
// falling edges) and calls these at byte boundaries.
#include "platform/WinTypes.h"

class CSimSlave {
public:
    virtual ~CSimSlave() = default;
    // The slave's address went out with the R/W bit `read`; true acknowledges.
    virtual bool OnAddress(bool read) = 0;
    // A byte written after the address; index 0 is the first byte after it
    // in this message. true acknowledges.
    virtual bool OnWrite(BYTE value, int index) = 0;
    // The next byte the master clocks out of the slave.
    virtual BYTE OnRead() = 0;
    // STOP ended the message.
    virtual void OnStop() {}
};
