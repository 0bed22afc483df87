#pragma once
// A device whose indirect access writes down every call and serves reads
// from a memory the test fills, without touching the bus; it stands in for
// chips whose classes are still to come. A read can be made to fail: the
// device then reports the failure as a chip class does and leaves the
// caller's bytes as they were.
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CRecordingDevice : public CDevice {
public:
    struct Call {
        bool write;
        BYTE offset;
        WORD count;
        DWORD base;
        std::vector<BYTE> bytes; // written, or read
        bool operator==(const Call&) const = default;
    };

    CRecordingDevice(DWORD family, DWORD chip, BYTE address, DWORD addrMode, bool wide, DWORD slot = 0)
        : CDevice(slot, family, chip, address, "RECCHIP"), m_wide(wide)
    {
        SetAddrMode(addrMode);
    }

    bool HasWideIndirect() override { return m_wide; }
    void SetDeviceFlag(DWORD flag) override { SetDeviceFlagValue(flag); }
    void ResetDevice(DWORD milliseconds) override { resets.push_back(milliseconds); }
    bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE, DWORD base, bool, DWORD) override
    {
        calls.push_back({true, offset, count, base, std::vector<BYTE>(data, data + count)});
        for (WORD i = 0; i < count; ++i)
            memory[base + offset + i] = data[i];
        return true;
    }
    bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool, DWORD) override
    {
        std::vector<BYTE> bytes(count, 0);
        const bool read = failReadsAfter != 0;
        if (!read) {
            Ctx().Bus()->ReportError(false, i2cAddress, 0xE0, 0, CI2CBus::kRd1Dev);
        } else {
            if (failReadsAfter > 0)
                --failReadsAfter;
            for (WORD i = 0; i < count; ++i)
                bytes[i] = memory.count(base + offset + i) ? memory[base + offset + i] : 0;
            std::copy(bytes.begin(), bytes.end(), data);
        }
        calls.push_back({false, offset, count, base, bytes});
        if (onRead)
            onRead();
        return read;
    }

    // The patch-code check's side of the device.
    DWORD GetFirmwareLevel() override
    {
        ++firmwareReads;
        return firmwareLevel;
    }
    bool IndirectHandshake() override
    {
        ++handshakes;
        return handshakeStarts;
    }
    bool IsIndirectBusy() override { return testDone; }
    BYTE GetIndirectStatus() override { return indirectStatus; }
    int ReadIndirectHandshake(DWORD size, BYTE* buffer, DWORD base) override
    {
        return ReadIndirect(0, static_cast<WORD>(size), buffer, GetI2CAddress(), base, true, 0xFFFFFFFF)
                   ? static_cast<int>(size)
                   : 0;
    }

    DWORD firmwareLevel = 1;
    int firmwareReads = 0;
    int handshakes = 0;
    bool handshakeStarts = true;
    bool testDone = true;
    BYTE indirectStatus = 1;

    std::map<DWORD, BYTE> memory;
    std::vector<Call> calls;
    std::vector<DWORD> resets;
    // Runs after every read (a value that changes, say).
    std::function<void()> onRead;
    // Reads that still succeed; 0: every read from now on fails; -1: none.
    int failReadsAfter = -1;

private:
    bool m_wide;
};

// Builds a device the way the device manager does.
inline std::unique_ptr<CRecordingDevice> BuildRecordingDevice(DWORD family, DWORD chip, BYTE address,
                                                              DWORD addrMode, bool wide, DWORD slot = 0)
{
    auto device = std::make_unique<CRecordingDevice>(family, chip, address, addrMode, wide, slot);
    device->CreateRegMapPage(nullptr, device->GetDeviceIndex());
    device->CreateDataXfers();
    return device;
}

// A device manager into whose slots a test puts its own devices.
class CPlacingManager : public CDeviceManager {
public:
    using CDeviceManager::CDeviceManager;
    void Place(DWORD slot, std::unique_ptr<CDevice> device) { PlaceDevice(slot, std::move(device)); }
};
