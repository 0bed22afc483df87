/*
 * Turns the back-end's name into an opened port, or throws CPortChoiceError when the name or the
 * waveform file cannot be used. DescribePortError words a failed call's errno for such messages;
 * groups of related codes share one text.
 */
#include "platform/PortChoice.h"

#include "platform/DirectIoPort.h"
#include "platform/PpdevPort.h"
#include "sim/DefaultBoard.h"

#include <cerrno>
#include <cstring>

std::string DescribePortError(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
    case ENXIO:
    case ENODEV: return "no such device";
    case EACCES:
    case EPERM: return "permission denied";
    case ENOTTY:
    case EINVAL: return "not a parallel port";
    case EBUSY: return "the port is in use by another program";
    default: return std::strerror(errnoValue);
    }
}

CPortChoice ChoosePortBackend(const char* choice, IClock& clock, const char* vcdPath)
{
    const std::string value = choice ? choice : "";
    CPortChoice result;
    if (value.empty() || value == "sim") {
        auto board = CreateDefaultBoard(clock);
        if (vcdPath && *vcdPath) {
            try {
                board->WriteVcd(vcdPath);
            } catch (const std::exception& e) {
                // Rethrown as CPortChoiceError, the one type ChoosePortFromEnvironment catches.
                throw CPortChoiceError(std::string("LUMBRA_SIM_VCD=") + vcdPath + ": " + e.what());
            }
        }
        // Taken before the move empties board. The pointer owns nothing and holds only while port
        // keeps the object alive.
        result.board = board.get();
        result.port = std::move(board);
    } else if (value == "io") {
        result.port = CDirectIoPort::Open();
    } else if (value.front() == '/') { // a device path, wherever the device node is
        result.port = CPpdevPort::Open(value);
    } else {
        throw CPortChoiceError("LUMBRA_PORT=" + value
                               + ": not a port back-end; use sim, a ppdev device such as /dev/parport0, or io.");
    }
    return result;
}
