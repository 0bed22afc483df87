/*
 * Maps the three parallel-port registers to ppdev requests on a claimed device. Open undoes its
 * earlier steps when a later one fails, so an object exists only with the port claimed and the
 * data lines turned to output. Read and Write then choose a request by address, and a failed
 * request goes through ReportFailure, which speaks only once per object.
 */
#include "platform/PpdevPort.h"

#include "platform/AppContext.h"
#include "platform/PortChoice.h"
#include "platform/UiServices.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

std::unique_ptr<CPpdevPort> CPpdevPort::Open(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw CPortChoiceError("LUMBRA_PORT=" + path + ": " + DescribePortError(errno) + ".");
    if (::ioctl(fd, PPCLAIM) != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        throw CPortChoiceError("LUMBRA_PORT=" + path + ": " + DescribePortError(err) + ".");
    }
    int forward = 0;
    // Zero asks for output, which agrees with m_input starting false.
    if (::ioctl(fd, PPDATADIR, &forward) != 0) {
        const int err = errno;
        ::ioctl(fd, PPRELEASE);
        ::close(fd);
        throw CPortChoiceError("LUMBRA_PORT=" + path + ": cannot drive the data lines: " + DescribePortError(err) + ".");
    }
    return std::unique_ptr<CPpdevPort>(new CPpdevPort(fd, path));
}

CPpdevPort::CPpdevPort(int fd, std::string path)
    : m_fd(fd), m_path(std::move(path)), m_description("parallel port " + m_path + " (ppdev)")
{
}

CPpdevPort::~CPpdevPort()
{
    ::ioctl(m_fd, PPRELEASE);
    ::close(m_fd);
}

void CPpdevPort::ReportFailure(const char* what, int errnoValue)
{
    // Said once: a port that fails once fails on every access that follows.
    if (m_reported.exchange(true))
        return;
    Ctx().Ui().MessageBox("Parallel port " + m_path + ": " + what + " failed: " + DescribePortError(errnoValue) + ".",
                          MsgIcon::Stop);
}

BYTE CPpdevPort::Read(WORD port)
{
    unsigned long request = 0;
    switch (port) {
    case kLptData: request = PPRDATA; break;
    case kLptStatus: request = PPRSTATUS; break;
    case kLptControl: request = PPRCONTROL; break;
    // An address outside the three registers never reaches the device and is no failure.
    default: return 0xFF;
    }
    unsigned char value = 0xFF;
    if (::ioctl(m_fd, request, &value) != 0) {
        ReportFailure("reading a port register", errno);
        return 0xFF;
    }
    return value;
}

void CPpdevPort::Write(WORD port, BYTE value)
{
    unsigned long request = 0;
    switch (port) {
    case kLptData: request = PPWDATA; break;
    case kLptControl:
        // ppdev keeps the direction of the data lines (bit 5 of the control
        // register) out of its control request and turns them with a request
        // of its own, made only when the direction changes.
        SetDataDirection((value & kControlDirection) != 0);
        // The direction bit is cleared for the control request: 0x2C asks for input and goes out
        // as 0x0C.
        value = static_cast<BYTE>(value & ~kControlDirection);
        request = PPWCONTROL;
        break;
    // The status register is not written: it lands here with the unknown addresses.
    default: return;
    }
    unsigned char byte = value;
    if (::ioctl(m_fd, request, &byte) != 0)
        ReportFailure("writing a port register", errno);
}

void CPpdevPort::SetDataDirection(bool input)
{
    if (m_input.load() == input)
        return;
    int reverse = input ? 1 : 0;
    if (::ioctl(m_fd, PPDATADIR, &reverse) != 0) {
        ReportFailure("turning the data lines", errno);
        return;
    }
    // Stored only after success, so a failed turn is tried again at the next control write that
    // asks for it.
    m_input = input;
}

bool CPpdevPort::CanReach(WORD port) const
{
    return port == kLptData || port == kLptStatus || port == kLptControl;
}
