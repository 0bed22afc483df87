#pragma once
// The parallel port through Linux ppdev (/dev/parportN): the data, status
// and control registers of the port, without root. Other port addresses
// (the ECP registers) are out of its reach.
#include "platform/PortIo.h"

#include <atomic>
#include <memory>
#include <string>

class CPpdevPort final : public IPortIo {
public:
    // Opens and claims the device; throws CPortChoiceError naming the reason.
    static std::unique_ptr<CPpdevPort> Open(const std::string& path);
    ~CPpdevPort() override;

    BYTE Read(WORD port) override;
    void Write(WORD port, BYTE value) override;
    bool CanReach(WORD port) const override;
    const char* Describe() const override { return m_description.c_str(); }

private:
    CPpdevPort(int fd, std::string path);
    void ReportFailure(const char* what, int errnoValue);
    void SetDataDirection(bool input);

    static constexpr BYTE kControlDirection = 0x20;

    int m_fd;
    std::string m_path;
    std::string m_description;
    std::atomic<bool> m_reported{false};
    std::atomic<bool> m_input{false}; // Open() turns the data lines to output
};
