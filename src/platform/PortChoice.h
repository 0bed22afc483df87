#pragma once
// Chooses the port back-end once at start from LUMBRA_PORT: "sim" or unset
// for the simulated module, a ppdev device path such as "/dev/parport0", or
// "io" for direct port I/O. A choice that cannot be used is an error naming
// the reason; there is no silent fallback to another back-end.
#include "platform/PortIo.h"

#include <memory>
#include <stdexcept>
#include <string>

class IClock;
class CSimBoard;

class CPortChoiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CPortChoice {
    std::unique_ptr<IPortIo> port;
    CSimBoard* board = nullptr; // set when the choice is the simulated module
};

// choice: the value of LUMBRA_PORT (null when unset); vcdPath: the value of
// LUMBRA_SIM_VCD (null when unset). Throws CPortChoiceError.
CPortChoice ChoosePortBackend(const char* choice, IClock& clock, const char* vcdPath);

// The reason part of a message for a failed system call on a port device.
std::string DescribePortError(int errnoValue);
