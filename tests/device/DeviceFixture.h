/*
 * Supplies a device whose register map comes from callbacks, a builder for devices, and hooks that
 * give a simulated chip an indirect register space. BuildDevice constructs the device, creates its
 * register-map page and then its transfers; the page step runs the virtual builders, which call
 * back into the test's map functions. An indirect access crosses the bus in two steps, address
 * port then data port, and AddIndirectSpace resolves the same two ports against a map on the
 * chip's side.
 */
#pragma once
// A device whose register map a test writes down, on the simulated module.
#include "device/DataXfer.h"
#include "device/Device.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/UserException.h"
#include "sim/SimRegisterChip.h"
#include "support/BusFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The indirect access of the test device: the low byte of the internal
// address goes to sub-address 0x21, the data byte to or from 0x22.
constexpr BYTE kIndAddrPort = 0x21;
constexpr BYTE kIndDataPort = 0x22;

class CTestDevice : public CDevice {
public:
    using MapFn = std::function<void(CTestDevice&)>;
    struct IndirectCall {
        bool write;
        DWORD internalAddress;
        DWORD extra;
        bool operator==(const IndirectCall&) const = default;
    };

    // Without an indirect map the device reports no indirect registers. Slot 0, chip 1 and the
    // part name are fixed; the name is what register-test reports begin with.
    CTestDevice(DWORD family, BYTE address, MapFn directMap, MapFn indirectMap = {})
        : CDevice(0, family, 1, address, "TESTCHIP"), m_directMap(std::move(directMap)),
          m_indirectMap(std::move(indirectMap))
    {
    }

    // Defines registers first..last of a bank with one access.
    void Define(DWORD first, DWORD last, BYTE access, DWORD bank = kBankDirect, BYTE mask = 0xFF, int group = -1,
                BYTE defaultValue = 0)
    {
        // Both ends are included: Define(0x12, 0x1F, ...) fills 14 records. With first above last
        // nothing is defined.
        for (DWORD reg = first; reg <= last; ++reg)
            Record(reg, bank).Init(reg, "", "", access, mask, group, defaultValue, 0xFFFFFFFF);
    }

    bool GetMultiByteXfer() override { return multiByte; }
    bool HasWideIndirect() override { return wideIndirect; }
    void BuildRegMap() override
    {
        if (m_directMap)
            m_directMap(*this);
    }
    void BuildIndRegMap() override
    {
        if (m_indirectMap)
            m_indirectMap(*this);
    }
    void LoadIndRegAddrs() override
    {
        // Index 3 gets internal address 0x43. From index 0xC0 on the address passes 0xFF, and the
        // indirect accesses below put only its low byte on the port.
        for (DWORD i = 0; i < kIndirectRegCount; ++i)
            SetIndRegAddr(i, 0x40 + i);
        // Tests whether a callback was given, not whether it defines anything: an empty lambda
        // still makes the device one with indirect registers.
        SetHasIndirect(static_cast<bool>(m_indirectMap));
    }
    bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD internalAddress,
                       bool pausePoller, DWORD extra) override
    {
        // Logged before any bus traffic, so a call that fails on the bus is in the log too.
        indirectCalls.push_back({true, internalAddress, extra});
        CI2CBus& bus = *Ctx().Bus();
        bool taken = true;
        for (WORD i = 0; i < count; ++i) {
            // The sum is cut to its low byte: address 0x1FE, offset 1 and i = 1 give port value
            // 0x00.
            const BYTE port = static_cast<BYTE>(internalAddress + offset + i);
            try {
                bus.WriteReg(i2cAddress, kIndAddrPort, port, pausePoller);
                bus.WriteReg(i2cAddress, kIndDataPort, data[i], pausePoller);
            } catch (const CUserException& e) {
                // The error carries the base address of the call, not that of the failing byte.
                // The loop goes on with the next byte, and one failure is enough to make the
                // result false.
                bus.ReportError(true, i2cAddress, internalAddress, data[i], e.GetCode());
                taken = false;
            }
        }
        return taken;
    }
    bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD internalAddress,
                      bool pausePoller, DWORD extra) override
    {
        indirectCalls.push_back({false, internalAddress, extra});
        CI2CBus& bus = *Ctx().Bus();
        bool read = true;
        for (WORD i = 0; i < count; ++i) {
            const BYTE port = static_cast<BYTE>(internalAddress + offset + i);
            try {
                // The address is set again for each byte, so nothing relies on the port advancing
                // by itself.
                bus.WriteReg(i2cAddress, kIndAddrPort, port, pausePoller);
                bus.ReadReg(i2cAddress, kIndDataPort, &data[i], pausePoller, GetRepeatedStart());
            } catch (const CUserException& e) {
                bus.ReportError(false, i2cAddress, internalAddress, 0, e.GetCode());
                read = false;
            }
        }
        return read;
    }

    bool multiByte = true;
    bool wideIndirect = false;
    std::vector<IndirectCall> indirectCalls;

private:
    MapFn m_directMap;
    MapFn m_indirectMap;
};

// Gives a simulated chip the indirect space the test device reaches through
// its two ports.
inline void AddIndirectSpace(CSimRegisterChip& chip, std::map<BYTE, BYTE>& space)
{
    // Both hooks hold references, so the map must live as long as the chip can still be accessed.
    chip.SetWriteHook([&chip, &space](BYTE sub, BYTE value) {
        if (sub == kIndDataPort)
            space[chip.GetRegister(kIndAddrPort)] = value;
    });
    chip.SetReadHook([&chip, &space](BYTE sub) -> std::optional<BYTE> {
        if (sub != kIndDataPort)
            return std::nullopt;
        // An address that was never written reads as 0, and the lookup adds it to the map.
        return space[chip.GetRegister(kIndAddrPort)];
    });
}

// Builds a device the way the device manager does: map, lists, transfers.
template <typename T, typename... Args>
std::unique_ptr<T> BuildDevice(Args&&... args)
{
    auto device = std::make_unique<T>(std::forward<Args>(args)...);
    // The page comes before the transfers because the transfers take over the test flags and
    // counts of the finished map.
    device->CreateRegMapPage(nullptr, device->GetDeviceIndex());
    device->CreateDataXfers();
    return device;
}
