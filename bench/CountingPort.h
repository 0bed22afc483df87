#pragma once
// A port back-end that counts the accesses passing through to another one:
// what a transfer costs on the wire, in port reads and writes.
#include "platform/PortIo.h"

#include <atomic>

class CCountingPort final : public IPortIo {
public:
    explicit CCountingPort(IPortIo& inner) : m_inner(inner) {}
    BYTE Read(WORD port) override
    {
        ++accesses;
        return m_inner.Read(port);
    }
    void Write(WORD port, BYTE value) override
    {
        ++accesses;
        m_inner.Write(port, value);
    }
    bool CanReach(WORD port) const override { return m_inner.CanReach(port); }
    const char* Describe() const override { return m_inner.Describe(); }

    // Atomic: a polling worker may make accesses beside the benchmark's.
    std::atomic<long long> accesses{0};

private:
    IPortIo& m_inner;
};
