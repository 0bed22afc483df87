#pragma once
// Byte access to the PC's I/O ports. Only the I2C bus and the parallel-port
// mode probe use it. The two free functions keep the names the code has always
// called; they forward to the back-end installed in the application context
// (the simulated module, Linux ppdev, or direct I/O).
#include "platform/WinTypes.h"

class IPortIo {
public:
    virtual ~IPortIo() = default;
    virtual BYTE Read(WORD port) = 0;
    virtual void Write(WORD port, BYTE value) = 0;
    // Whether this back-end reaches the port at all; a port it does not reach
    // reads 0xFF (an empty ISA bus) and ignores writes.
    virtual bool CanReach(WORD port) const = 0;
    // One line naming the back-end, for start-up reports.
    virtual const char* Describe() const = 0;
};

// Base of the first parallel port and its three registers.
constexpr WORD kLptData = 0x378;
constexpr WORD kLptStatus = 0x379;
constexpr WORD kLptControl = 0x37A;

BYTE DlPortReadPortUchar(WORD port);
void DlPortWritePortUchar(WORD port, BYTE value);
