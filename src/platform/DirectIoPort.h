#pragma once
// Direct port I/O through ioperm (root only): the eight registers from the
// parallel port's base and, when the process may raise its I/O privilege
// level, every other port address as well (the ECP registers above 0x3FF).
#include "platform/PortIo.h"

#include <memory>

class CDirectIoPort final : public IPortIo {
public:
    // Throws CPortChoiceError naming the reason when access is refused or the
    // processor has no I/O ports.
    static std::unique_ptr<CDirectIoPort> Open();

    BYTE Read(WORD port) override;
    void Write(WORD port, BYTE value) override;
    bool CanReach(WORD port) const override;
    const char* Describe() const override { return "direct port I/O"; }

private:
    explicit CDirectIoPort(bool allPorts) : m_allPorts(allPorts) {}
    bool m_allPorts;
};
