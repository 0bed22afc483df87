#pragma once
// A QMD6634 model at 0xB8 on the test board, and the bus moves a test
// needs to talk to it the way the program does.
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"
#include "support/BusFixture.h"

#include <cstdint>
#include <memory>
#include <vector>

class DecoderTest : public BusTest {
protected:
    static constexpr BYTE kDecoder = 0xB8;

    BYTE ReadOne(BYTE sub)
    {
        BYTE value = 0;
        bus.ReadReg(kDecoder, sub, &value, true, true);
        return value;
    }
    void WriteOne(BYTE sub, BYTE value) { bus.WriteReg(kDecoder, sub, value, true); }
    // The three host-port address registers, one write each, low byte first.
    void HostAddress(std::uint32_t address)
    {
        WriteOne(0xE8, static_cast<BYTE>(address));
        WriteOne(0xE9, static_cast<BYTE>(address >> 8));
        WriteOne(0xEA, static_cast<BYTE>(address >> 16));
    }
    // Bytes to internal memory: one through 0xE0, more as one burst to 0xE1.
    void HostWrite(std::uint32_t address, const std::vector<BYTE>& bytes)
    {
        HostAddress(address);
        if (bytes.size() == 1)
            WriteOne(0xE0, bytes[0]);
        else
            bus.WriteBlock(kDecoder, 0xE1, bytes.data(), static_cast<int>(bytes.size()), true, true, false);
    }
    std::vector<BYTE> HostRead(std::uint32_t address, int count)
    {
        HostAddress(address);
        std::vector<BYTE> bytes(count);
        if (count == 1)
            bus.ReadReg(kDecoder, 0xE0, bytes.data(), true, true);
        else
            bus.ReadBlock(kDecoder, 0xE1, bytes.data(), count, true, true, false, true);
        return bytes;
    }

    std::shared_ptr<CSimDecoder> decoder = [this] {
        auto model = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
        board.Attach(kDecoder, model);
        return model;
    }();
};
