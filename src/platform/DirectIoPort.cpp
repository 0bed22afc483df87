/*
 * Obtains the processor's permission for port I/O and then reaches the registers with inb and
 * outb. Open asks once and records how far the permission goes; Read and Write check each port
 * against that through CanReach, because an access without permission would fault and end the
 * process.
 */
#include "platform/DirectIoPort.h"

#include "platform/PortChoice.h"

#include <cerrno>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define LUMBRA_HAVE_PORT_IO 1
#else
#define LUMBRA_HAVE_PORT_IO 0
#endif

namespace {
constexpr WORD kFirstPort = kLptData;
constexpr int kPortCount = 8;

bool InBaseRange(WORD port)
{
    return port >= kFirstPort && port < kFirstPort + kPortCount;
}
} // namespace

std::unique_ptr<CDirectIoPort> CDirectIoPort::Open()
{
#if LUMBRA_HAVE_PORT_IO
    if (::ioperm(kFirstPort, kPortCount, 1) != 0)
        throw CPortChoiceError("LUMBRA_PORT=io: " + DescribePortError(errno) + " (direct port I/O needs root).");
    // A refusal here is no error: the object then reaches only the eight registers granted above.
    const bool allPorts = ::iopl(3) == 0;
    return std::unique_ptr<CDirectIoPort>(new CDirectIoPort(allPorts));
#else
    throw CPortChoiceError("LUMBRA_PORT=io: this processor has no I/O ports; use a ppdev device such as /dev/parport0.");
#endif
}

bool CDirectIoPort::CanReach(WORD port) const
{
    return InBaseRange(port) || m_allPorts;
}

BYTE CDirectIoPort::Read(WORD port)
{
#if LUMBRA_HAVE_PORT_IO
    if (CanReach(port))
        return ::inb(port);
#else
    (void)port;
#endif
    // An unreachable register reads as all ones, and a write to one is dropped.
    return 0xFF;
}

void CDirectIoPort::Write(WORD port, BYTE value)
{
#if LUMBRA_HAVE_PORT_IO
    if (CanReach(port))
        ::outb(value, port);
#else
    (void)port;
    (void)value;
#endif
}
