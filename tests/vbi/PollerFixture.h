#pragma once
// A decoder and an encoder that play their part in real-time polling
// without chip classes: the decoder answers lock, standard and line count
// from fields the test sets and logs every operation it is asked for; the
// encoder logs its line-count writes. They sit in a device manager on the
// simulated module, with the polling dialog the poller asks.
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "support/BusFixture.h"
#include "vbi/RealTimePollingDlg.h"
#include "vbi/VbiFifoData.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

constexpr int kDecoderRow = 2;
constexpr int kEncoderRow = 4;
constexpr int kQmd8804Row = 6;
constexpr int kDacRow = 8;
constexpr BYTE kEncoderAddress = 0x40;

class CPollLog {
public:
    void Add(const std::string& entry)
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(entry);
    }
    // The entries since the last call, joined by "; ".
    std::string Take()
    {
        std::lock_guard lock(m_mutex);
        std::string out;
        for (const std::string& entry : m_entries)
            out += (out.empty() ? "" : "; ") + entry;
        m_entries.clear();
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

class CPollDecoder : public CDevice {
public:
    CPollDecoder(DWORD slot, DWORD family, DWORD chip, CPollLog& log)
        : CDevice(slot, family, chip, 0xB8, "DECODER"), m_log(log)
    {
    }
    bool GetLockStatus(DWORD condition, BYTE* result3, DWORD pause) override
    {
        if (failLock)
            throw std::runtime_error("lock status unreadable");
        m_log.Add("lock " + std::to_string(condition) + " p" + std::to_string(pause) +
                  Unread(lockUnread || lockReported));
        if (lockReported) // as the decoder family does with a failed read
            Ctx().Bus()->ReportError(false, 0xB8, 0x3A, 0, CI2CBus::kRd1Dev);
        if (lockUnread || lockReported)
            return false;
        result3[0] = locked ? 1 : 0;
        return true;
    }
    bool GetDetectedStandard(BYTE* result3, DWORD pause) override
    {
        m_log.Add("std p" + std::to_string(pause) + Unread(standardUnread));
        if (standardUnread)
            return false;
        result3[0] = standard;
        result3[1] = sampling;
        result3[2] = flag;
        return true;
    }
    bool ReadLineCount(WORD* count, DWORD pause) override
    {
        m_log.Add("lines p" + std::to_string(pause) + Unread(linesUnread));
        if (linesUnread)
            return false;
        *count = lineCount;
        return true;
    }
    void PulseControlBit(DWORD pause) override { m_log.Add("pulse p" + std::to_string(pause)); }
    void SetOutputFormat(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e) override
    {
        m_log.Add("format " + Join({a, b, c, d, e}));
    }
    void SetOutputFormatEx(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD g) override
    {
        m_log.Add("formatEx " + Join({a, b, c, d, e, f, g}));
    }
    bool GetDefaultPolling() override { return defaultPolling; }

    std::atomic<bool> locked{true};
    std::atomic<BYTE> standard{1};
    std::atomic<BYTE> sampling{1};
    std::atomic<BYTE> flag{0};
    std::atomic<WORD> lineCount{525};
    std::atomic<bool> failLock{false};
    // Reads that fail on the bus: the operation tells, and gives nothing.
    std::atomic<bool> lockUnread{false};
    std::atomic<bool> standardUnread{false};
    std::atomic<bool> linesUnread{false};
    // The lock read fails and reports it, as the decoder family's does.
    std::atomic<bool> lockReported{false};
    bool defaultPolling = true;

private:
    static std::string Unread(bool unread) { return unread ? " failed" : ""; }
    static std::string Join(std::initializer_list<DWORD> values)
    {
        std::string out;
        for (DWORD v : values) {
            if (!out.empty())
                out += ',';
            out += std::to_string(v);
        }
        return out;
    }
    CPollLog& m_log;
};

class CPollEncoder : public CDevice {
public:
    CPollEncoder(DWORD slot, DWORD family, DWORD chip, CPollLog& log)
        : CDevice(slot, family, chip, kEncoderAddress, "ENCODER"), m_log(log)
    {
    }
    bool WriteLineCount(WORD count, DWORD pause) override
    {
        m_log.Add("write lines " + std::to_string(count) + " p" + std::to_string(pause) +
                  (refuseLines ? " refused" : ""));
        return !refuseLines;
    }

    // The chip does not take the count: the write tells so.
    std::atomic<bool> refuseLines{false};

private:
    CPollLog& m_log;
};

class CPollManager : public CDeviceManager {
public:
    using CDeviceManager::CDeviceManager;
    template <typename Device>
    Device* Place(DWORD slot, DWORD family, DWORD chip, CPollLog& log)
    {
        auto device = std::make_unique<Device>(slot, family, chip, log);
        Device* placed = device.get();
        PlaceDevice(slot, std::move(device));
        return placed;
    }
};

// A decoder of chip `decoderChip` in slot 0 and, unless encoderChip is 0, an
// encoder in slot 1, which the configuration table also lists at
// kEncoderAddress so that dataset records reach it on the wire.
class PollerTest : public BusTest {
protected:
    void Build(DWORD decoderChip, DWORD encoderChip)
    {
        test.ClearConfigRows();
        manager = std::make_unique<CPollManager>(test.config);
        if (encoderChip != 0) {
            test.config.SetRow(kEncoderRow, kFamilyVidEnc, static_cast<int>(encoderChip), kEncoderAddress);
            encoderChipSim = AddChip(kEncoderAddress);
        }
        decoder = manager->Place<CPollDecoder>(0, kFamilyVidDec, decoderChip, log);
        if (encoderChip != 0)
            encoder = manager->Place<CPollEncoder>(1, kFamilyVidEnc, encoderChip, log);
        test.config.SetFamilySlotLookup([this](int familyCode) {
            DWORD slot = 0;
            return manager->FindFamily(static_cast<DWORD>(familyCode), &slot) ? static_cast<int>(slot) : -1;
        });
        dialog = std::make_unique<CRealTimePollingDlg>(manager.get());
        poller().SetPollingDlg(dialog.get());
        Events();
    }
    void TearDown() override
    {
        if (manager)
            poller().StopWorker();
        test.config.SetFamilySlotLookup({});
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    CVbiFifoData& poller() { return *manager->GetVbiFifoData(); }

    CPollLog log;
    std::unique_ptr<CPollManager> manager;
    std::unique_ptr<CRealTimePollingDlg> dialog;
    std::shared_ptr<CSimRegisterChip> encoderChipSim;
    CPollDecoder* decoder = nullptr;
    CPollEncoder* encoder = nullptr;
};
