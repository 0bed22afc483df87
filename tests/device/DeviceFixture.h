#pragma once
// A device whose register map a test writes down, on the simulated module.
#include "device/DataXfer.h"
#include "device/Device.h"
#include "support/BusFixture.h"

#include <functional>
#include <memory>
#include <vector>

class CTestDevice : public CDevice {
public:
    using MapFn = std::function<void(CTestDevice&)>;
    struct IndirectCall {
        bool write;
        DWORD internalAddress;
        DWORD extra;
        BYTE value;
    };

    CTestDevice(DWORD family, BYTE address, MapFn directMap, MapFn indirectMap = {})
        : CDevice(0, family, 1, address, "TESTCHIP"), m_directMap(std::move(directMap)),
          m_indirectMap(std::move(indirectMap))
    {
    }

    // Defines registers first..last of a bank with one access.
    void Define(DWORD first, DWORD last, BYTE access, DWORD bank = kBankDirect, BYTE mask = 0xFF, int group = -1)
    {
        for (DWORD reg = first; reg <= last; ++reg)
            Record(reg, bank).Init(reg, "", "", access, mask, group, 0, 0xFFFFFFFF);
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
        for (DWORD i = 0; i < kIndirectRegCount; ++i)
            SetIndRegAddr(i, 0x1000 + i);
        SetHasIndirect(static_cast<bool>(m_indirectMap));
    }
    void WriteIndirect(BYTE, WORD, const BYTE* data, BYTE, DWORD internalAddress, bool, DWORD extra) override
    {
        indirectCalls.push_back({true, internalAddress, extra, data[0]});
    }
    void ReadIndirect(BYTE, WORD, BYTE* data, BYTE, DWORD internalAddress, bool, DWORD extra) override
    {
        data[0] = static_cast<BYTE>(internalAddress);
        indirectCalls.push_back({false, internalAddress, extra, data[0]});
    }

    bool multiByte = true;
    bool wideIndirect = false;
    std::vector<IndirectCall> indirectCalls;

private:
    MapFn m_directMap;
    MapFn m_indirectMap;
};

// Builds a device the way the device manager does: map, lists, transfers.
template <typename T, typename... Args>
std::unique_ptr<T> BuildDevice(Args&&... args)
{
    auto device = std::make_unique<T>(std::forward<Args>(args)...);
    device->CreateRegMapPage(nullptr, device->GetDeviceIndex());
    device->CreateDataXfers();
    return device;
}
