#pragma once
// Owns every device object, one per used configuration row, by slot, and is
// the one road from the rest of the system to a device: each per-slot
// forwarder calls the device's operation of the same name and answers with
// a fixed fallback when the slot is empty.
#include "device/Device.h"
#include "platform/WinTypes.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CConfigTable;
class CContI2CTestDlg;
class CDataXfer;
class CEvmCheck;
class CFileBuf;
class CMySheet;
class CRegDB;
class CVbiFifoData;

class CDeviceManager {
public:
    static constexpr DWORD kMaxSlots = 14;

    // Builds one device per used row of the configuration table.
    explicit CDeviceManager(const CConfigTable& config);
    virtual ~CDeviceManager();
    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    // ----- slotList and devices
    CDevice* GetDevice(DWORD slot) const;
    bool IsSlotUsed(DWORD slot) const { return GetDevice(slot) != nullptr; }
    DWORD GetDeviceCount() const { return m_deviceCount; }
    DWORD GetSlotCount() const { return m_rowCount; }
    DWORD GetUserSlotCount() const { return m_rowCount - 2; }
    const std::array<std::string, kMaxSlots>& GetDeviceLabels() const { return m_labels; }
    DWORD GetFamily(DWORD slot) const;
    std::string GetFamilyName(DWORD slot) const;
    std::string GetRegName(DWORD slot, DWORD reg, DWORD bank) const;
    DWORD GetIndRegAddr(DWORD slot, DWORD index) const;
    IRegMapWindow* GetRegMapPage(DWORD slot) const;
    bool FindFamily(DWORD familyCode, DWORD* slot) const;
    int FindDecoderSlot() const;
    int FindEncoderSlot() const;
    DWORD GetVbiSlot() const { return m_vbiSlot; }
    void SetVbiSlot(DWORD slot) { m_vbiSlot = slot; }
    CMySheet* GetPropSheet(DWORD slot, DWORD* familyCode, DWORD* chipNumber) const;
    // Why a device that should have a property sheet has none (empty when
    // it has one, or is not meant to).
    std::string GetPropSheetMissingText(DWORD slot) const;
    DWORD SplitIndirectAddress(DWORD slot, DWORD address, BYTE* low) const;
    void BuildRegMaps(DWORD slot);
    DWORD GetChangedRegs(DWORD slot, DWORD* count, BYTE* values, BYTE* changed, DWORD bank, BYTE standard,
                         BYTE flag, bool compareAll, bool* readFailed = nullptr);
    void TestRegisters(DWORD slot, std::string* report, DWORD* passed);
    int GetRomVersion(DWORD slot) const;
    // Start-up passes: read every device's ROM version, then adapt the
    // devices whose version is known.
    void ReadRomVersions();
    void AdaptToRomVersions();

    // ----- polling and the VBI FIFO poller
    CVbiFifoData* GetVbiFifoData() const { return m_vbiFifoData.get(); }
    int PollingAllowed(bool set, DWORD slot, bool value);
    void SetStandardApplied(bool value);
    bool IsPollingRunning(DWORD familyCode) const;
    // Stores the re-apply option, then starts or stops the poller when a
    // device of the family exists; returns whether it runs.
    bool EnablePolling(DWORD familyCode, bool on, bool reapplyOption);
    void ReadCurrentStandard();
    // One job of the polling worker's pass (1 auto-switch, 2 line-count
    // correction, 3 nothing), run only when every listed slot holds a device
    // and the job's feature is active.
    void RunPollJobs(DWORD job, const DWORD* slotList, DWORD count);
    void StopPollWorker();

    // ----- the I2C link tests
    // The system I2C test: showMode 1 always shows its report, 2 only after a
    // failure; nothing happens unless run is true.
    int RunSystemI2CTest(int showMode, bool run);
    // Sets the continuous test's device and asks the view to open its window.
    void RunContI2CTest(DWORD slot);
    CContI2CTestDlg* GetContI2CTestDlg() const { return m_contI2CTestDlg.get(); }

    // ----- messages to the view, which opens the tool windows they name
    void SetViewMessageSink(std::function<void(int message)> sink) { m_sendToView = std::move(sink); }
    void SendToView(int message) const;
    void StartVbiCapture();

    // ----- per-slot forwarders of the device interface
    void SetModeSelect(DWORD slot, DWORD mode);
    DWORD GetModeSelect(DWORD slot);
    int GetPageDefault1(DWORD slot);
    int GetPageDefault2(DWORD slot);
    [[nodiscard]] bool SetVbiOption(DWORD slot, DWORD value);
    [[nodiscard]] bool SetVbiSliceLevel(DWORD slot, DWORD level);
    [[nodiscard]] bool SetVbiOffset(DWORD slot, DWORD offset);
    void InitPropPage(DWORD slot, DWORD pageIndex);
    void UpdateRegsFromPage(DWORD slot);
    void UpdatePageFromRegs(DWORD slot);
    void RefreshRegMap(DWORD slot);
    void SpareVirtual12(DWORD slot);
    bool GetMultiByteXfer(DWORD slot);
    void ToggleMultiByteXfer(DWORD slot);
    std::string GetRegMapTitle(DWORD slot);
    bool GetDefaultPolling(DWORD slot);
    bool HasWideIndirect(DWORD slot);
    DWORD GetFirmwareLevel(DWORD slot);
    void ResetDevice(DWORD slot, WORD milliseconds);
    void SetDeviceFlag(DWORD slot, DWORD flag);
    // The device's indirect access (see CDevice); false for an empty slot.
    [[nodiscard]] bool WriteIndirect(DWORD slot, BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress,
                                     DWORD internalAddress, bool pausePoller, DWORD extra);
    [[nodiscard]] bool ReadIndirect(DWORD slot, BYTE offset, WORD count, BYTE* data, BYTE i2cAddress,
                                    DWORD internalAddress, bool pausePoller, DWORD extra);
    void LoadIndRegAddrs(DWORD slot);
    int ReadRomVersion(DWORD slot);
    DWORD GetVbiServiceType(DWORD slot, DWORD headerByte);
    DWORD GetVbiFifoSize(DWORD slot);
    void EnableVbiFifo(DWORD slot, bool on);
    // False when the chip refused (reported) or the slot is empty.
    [[nodiscard]] bool ClearInterrupts(DWORD slot);
    [[nodiscard]] bool ResetVbiFifo(DWORD slot);
    // False when the register was not read (reported; an empty slot reads
    // nothing): the out value then holds no reading.
    [[nodiscard]] bool GetFifoOverflow(DWORD slot, bool* overflow);
    [[nodiscard]] bool GetVbiFifoCount(DWORD slot, DWORD* count);
    [[nodiscard]] int ReadVbiFifo(DWORD slot, BYTE* buffer, DWORD count);
    DWORD GetServiceDataSize(DWORD slot, DWORD serviceCode);
    // False for an empty slot and for a read that failed.
    [[nodiscard]] bool GetDetectedStandard(DWORD slot, BYTE* result3, DWORD value);
    [[nodiscard]] bool GetLockStatus(DWORD slot, DWORD value, BYTE* result3, DWORD value2);
    [[nodiscard]] bool ReadLineCount(DWORD slot, WORD* count, DWORD value);
    [[nodiscard]] bool WriteLineCount(DWORD slot, WORD count, DWORD value);
    void PulseControlBit(DWORD slot, DWORD value);
    void SetOutputFormat(DWORD slot, DWORD a, DWORD b, DWORD c, DWORD d, DWORD e);
    void SetOutputFormatEx(DWORD slot, DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD g);
    bool DecodeStandardStatus(DWORD slot, BYTE statusCode, BYTE* result3);
    std::string SpinToEdit(DWORD slot, DWORD controlId, int value);
    int EditToSpin(DWORD slot, DWORD controlId, const std::string& text);
    int IndexToStdCode(DWORD slot, DWORD listIndex);
    int StdCodeToIndex(DWORD slot);
    void ReadVersionFields(DWORD slot, DWORD* a, DWORD* b, DWORD* c);
    void AckInterrupt(DWORD slot);
    void EnableInterrupt(DWORD slot, bool on);
    void LoadCRam(CFileBuf* file, DWORD slot);
    // False when nothing was dumped (an empty slot dumps nothing).
    [[nodiscard]] bool DumpCRam(CFileBuf* file, DWORD slot);
    CRegDB* GetRegDB2(DWORD slot);
    void SetIndirectUnlock(DWORD slot, bool on);
    // The interrupt bit into *result; false when it was not read.
    [[nodiscard]] bool PollIntBit01(DWORD slot, DWORD value, DWORD* result);
    [[nodiscard]] bool PollIntBit40(DWORD slot, DWORD value, DWORD* result);
    [[nodiscard]] bool PollIntBit10(DWORD slot, DWORD value, DWORD* result);
    [[nodiscard]] bool ClearIntBit01(DWORD slot, DWORD value);
    [[nodiscard]] bool ClearIntBit40(DWORD slot, DWORD value);
    [[nodiscard]] bool ClearIntBit10(DWORD slot, DWORD value);
    [[nodiscard]] int WriteLineIntReg(DWORD slot, DWORD a, DWORD b, DWORD c, DWORD d);
    int CheckSiliconRev(DWORD slot);
    [[nodiscard]] int ReadIndirectHandshake(DWORD slot, DWORD size, BYTE* buffer, DWORD startAddress);
    [[nodiscard]] bool IndirectHandshake(DWORD slot);
    bool IsIndirectBusy(DWORD slot);
    BYTE GetIndirectStatus(DWORD slot);

protected:
    // Puts a device into a slot as if a configuration row had built it.
    void PlaceDevice(DWORD slot, std::unique_ptr<CDevice> device);

private:
    // Calls `call` on the device in `slot`, or answers `fallback` for an
    // empty slot.
    template <typename Result, typename Call>
    Result Forward(DWORD slot, Result fallback, Call&& call) const
    {
        CDevice* device = GetDevice(slot);
        return device ? call(*device) : fallback;
    }
    template <typename Call>
    void Forward(DWORD slot, Call&& call) const
    {
        if (CDevice* device = GetDevice(slot))
            call(*device);
    }
    void BuildDevice(DWORD slot, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress);

    std::unique_ptr<CVbiFifoData> m_vbiFifoData;
    DWORD m_vbiSlot = 0;
    std::unique_ptr<CEvmCheck> m_evmCheck;
    std::unique_ptr<CContI2CTestDlg> m_contI2CTestDlg;
    std::array<std::string, kMaxSlots> m_labels;
    std::array<std::unique_ptr<CDevice>, kMaxSlots> m_devices;
    DWORD m_rowCount = 0;
    DWORD m_deviceCount = 0;
    std::function<void(int)> m_sendToView;
};
