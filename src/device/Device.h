#pragma once
// The base of every I2C device object: its identity, its two register banks
// with the tables derived from them (defined lists, reverse maps, runs,
// groups), its video-standard defaults, its two block-transfer objects and
// its register-map window, the changed-register scan and the register test,
// and the one virtual interface that family and chip classes override in
// part. The base behaviour of every virtual operation is harmless: nothing,
// 0, -1, false, an empty text or the argument.
#include "device/RegMapWindow.h"
#include "device/RegRecord.h"
#include "platform/WinTypes.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CDataXfer;
class CFileBuf;
class CDeviceManager;
class CRegDB;

// Family codes of the configuration.
constexpr DWORD kFamilyPrototype = 0;
constexpr DWORD kFamilyVidDec = 2;
constexpr DWORD kFamilyVidEnc = 4;
constexpr DWORD kFamilyQMD8804 = 6;
constexpr DWORD kFamilyQMV9902 = 8;
constexpr DWORD kFamilyQMA7720 = 10;
constexpr DWORD kFamilyGenericI2C = 12;

// The family key word of a family code ("VID_DEC", ...), "" for none.
const char* FamilyKeyWord(DWORD familyCode);

class CDevice {
public:
    static constexpr DWORD kMaxStdDefaultRows = 256;
    static constexpr DWORD kMaxIndStdDefaultRows = 1024;
    static constexpr const char* kStdDefaultsFullText = "CDevice::AddStdDefault()->Table is full.";
    static constexpr const char* kIndStdDefaultsFullText = "CDevice::AddIndStdDefault()->Table is full.";

    CDevice(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);
    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    // ----- set-up, run by the device manager after construction
    void CreateRegMapPage(CDeviceManager* manager, DWORD slot);
    void CreateDataXfers();
    void BuildRegLists();
    void BuildIndRegLists();

    // ----- register tables
    void ClearRegRecords(DWORD bank);
    // The record of register reg of a bank. Outside the bank a blank record
    // stands in that belongs to no register.
    CRegRecord& Record(DWORD reg, DWORD bank = kBankDirect);
    const CRegRecord& Record(DWORD reg, DWORD bank = kBankDirect) const;
    void GetRegName(std::string* out, DWORD reg, DWORD bank) const;
    BYTE GetRegAccess(DWORD reg, DWORD bank) const;
    BYTE GetRegMask(DWORD reg, DWORD bank) const;
    bool GetRegTestFlag(DWORD reg, DWORD bank) const;
    DWORD GetRegExtra(DWORD reg, DWORD bank) const;
    void SetRegAccess(DWORD reg, BYTE access);
    void ApplyRegMasks(DWORD n, const DWORD* registers, BYTE* values, DWORD bank) const;
    // The bits of a direct register that the register tests write and
    // compare, and the same for a list of values.
    BYTE GetRegTestMask(DWORD reg) const;
    void ApplyRegTestMasks(DWORD n, const DWORD* registers, BYTE* values) const;
    int GetRegListPos(DWORD subAddress) const;
    bool GetRegGroup(DWORD reg, DWORD* group) const;
    DWORD GetGroupCount() const { return static_cast<DWORD>(m_groupFirst.size()); }
    bool GetGroupRange(DWORD group, DWORD* first, DWORD* last) const;
    const CRunTable& GetRunTable() const { return m_runs; }
    const CRunTable& GetIndRunTable() const { return m_indRuns; }
    DWORD GetRunCount(DWORD bank = kBankDirect) const;
    const DWORD* GetDefinedList(DWORD bank = kBankDirect) const;
    DWORD GetDefinedCount(DWORD bank = kBankDirect) const;
    const int* GetReverseMap(DWORD bank = kBankDirect) const;
    const std::vector<DWORD>& GetTestRegList() const { return m_testRegs; }
    int FindRegRecord(DWORD reg) const;

    // ----- indirect addresses
    void SetIndRegAddr(DWORD index, DWORD address);
    DWORD GetIndRegAddr(DWORD index) const;
    void SetHasIndirect(bool has) { m_hasIndirect = has; }
    bool HasIndirect() const { return m_hasIndirect; }
    void SetDeferIndLists(bool defer) { m_deferIndLists = defer; }
    bool GetDeferIndLists() const { return m_deferIndLists; }

    // ----- video-standard defaults
    // The standard of a scan when the decoder's could not be read: it
    // chooses no standard-dependent default.
    static constexpr BYTE kStandardUnknown = 0xFF;
    void AddStdDefault(BYTE reg, BYTE a, BYTE b, BYTE c, BYTE d);
    void AddIndStdDefault(BYTE reg, BYTE a, BYTE b, BYTE c, BYTE d);
    BYTE GetStdDefault(DWORD reg, BYTE standard, BYTE flag, DWORD bank) const;

    // ----- saving settings and testing
    // Reads the bank's read/write registers and marks those to save (all
    // of them, or those off their default); returns 1 when the direct bank
    // of a device with indirect registers was asked for. When a read fails
    // nothing is marked and *readFailed (may be null) becomes true, so that
    // no byte the chip never sent is saved. With kStandardUnknown every
    // register whose default depends on the standard is marked.
    DWORD GetChangedRegs(DWORD* count, BYTE* values, BYTE* changed, DWORD bank, BYTE standard, BYTE flag,
                         bool* readFailed = nullptr);
    // The report text of a register test the user stopped before it ended.
    static constexpr const char* kTestStoppedText = "...NOT TESTED (test stopped)";
    void TestRegisters(std::string* report, DWORD* passed);

    // ----- identity and options
    std::string GetPartName() const { return m_partName; }
    std::string GetLabel() const { return m_label; }
    void SetLabel(const std::string& label) { m_label = label; }
    std::string GetFamilyName() const { return m_familyName; }
    DWORD GetDeviceIndex() const { return m_deviceIndex; }
    DWORD GetFamily() const { return m_familyCode; }
    DWORD GetChipNumber() const { return m_chipNumber; }
    BYTE GetI2CAddress() const { return m_i2cAddress; }
    void SetRomVersion(int version) { m_romVersion = version; }
    int GetRomVersion() const { return m_romVersion; }
    void SetSheetType(DWORD type) { m_sheetType = type; }
    DWORD GetSheetType() const { return m_sheetType; }
    void SetRepeatedStart(bool on) { m_repeatedStart = on; }
    bool GetRepeatedStart() const { return m_repeatedStart; }
    void SetGenericI2C(bool on) { m_generic = on; }
    bool IsGenericI2C() const { return m_generic; }
    void SetCompareAll(bool on) { m_compareAll = on; }
    bool GetCompareAll() const { return m_compareAll; }
    DWORD GetDeviceFlag() const { return m_deviceFlag; }
    DWORD GetAddrMode() const { return m_addrMode; }
    void SetAddrMode(DWORD mode) { m_addrMode = mode; }

    IRegMapWindow* GetRegMapPage() const { return m_regMapWindow.get(); }
    CDataXfer* GetDataXfer() const { return m_directXfer.get(); }
    CDataXfer* GetIndDataXfer() const { return m_indirectXfer.get(); }
    DWORD CountXferRegs(DWORD op, DWORD mode, DWORD flagged) const;
    void ListXferRegs(DWORD op, DWORD flagged, DWORD* out) const;
    void SetShadowReg(DWORD reg, BYTE value, DWORD mode);
    BYTE GetShadowReg(DWORD reg) const;

    // ----- the virtual interface, in its fixed order
    virtual void SetModeSelect(DWORD mode);
    virtual DWORD GetModeSelect();
    virtual int GetPageDefault1();
    virtual int GetPageDefault2();
    // The VBI slicer's settings: false when the chip refused one (reported);
    // a device without the setting has nothing to refuse.
    [[nodiscard]] virtual bool SetVbiOption(DWORD value);
    [[nodiscard]] virtual bool SetVbiSliceLevel(DWORD level);
    [[nodiscard]] virtual bool SetVbiOffset(DWORD offset);
    virtual void LoadDeviceRegDB();
    virtual void InitPropPage(DWORD pageIndex);
    virtual void UpdateRegsFromPage(CDataXfer* directXfer);
    virtual void UpdatePageFromRegs(CDataXfer* directXfer);
    virtual void RefreshRegMap();
    virtual void SpareVirtual12();
    virtual bool GetMultiByteXfer();
    virtual void ToggleMultiByteXfer();
    virtual void BuildRegMap();
    virtual void AddStdDefaults();
    virtual void AddIndStdDefaults();
    virtual std::string GetRegMapTitle();
    virtual bool GetDefaultPolling();
    virtual bool HasWideIndirect();
    virtual DWORD GetFirmwareLevel();
    virtual void ResetDevice(DWORD milliseconds);
    virtual void SetDeviceFlag(DWORD flag);
    // The device's indirect (internal) registers: true when the chip took
    // every byte written, or sent every byte read. A failure has been
    // reported; a read that failed leaves `data` as it was. A device without
    // indirect registers takes and sends nothing: false. `extra` is kNoExtra
    // for an access that names none.
    [[nodiscard]] virtual bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress,
                                             DWORD internalAddress, bool pausePoller, DWORD extra);
    [[nodiscard]] virtual bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress,
                                            DWORD internalAddress, bool pausePoller, DWORD extra);
    virtual void BuildIndRegMap();
    virtual void LoadIndRegAddrs();
    virtual int ReadRomVersion();
    virtual void AdaptToRomVersion(int version);
    virtual DWORD GetVbiServiceType(DWORD headerByte);
    virtual DWORD GetVbiFifoSize();
    virtual void EnableVbiFifo(bool on);
    // Clear the VBI interrupts, empty the VBI FIFO: false when the chip
    // refused a write (reported); a device without them has nothing to refuse.
    [[nodiscard]] virtual bool ClearInterrupts();
    [[nodiscard]] virtual bool ResetVbiFifo();
    // The sub-address whose write resets the VBI FIFO; -1 for a device
    // without one.
    virtual int GetVbiFifoResetRegister() const;
    // The FIFO's overflow flag and its count in bytes: false when the
    // register could not be read (reported; the out value then holds no
    // reading).
    [[nodiscard]] virtual bool GetFifoOverflow(bool* overflow);
    [[nodiscard]] virtual bool GetVbiFifoCount(DWORD* count);
    // count when every byte came; when the read failed, how many bytes
    // came before it (their place in the FIFO is gone), or, when none did,
    // the failure's negative I2C code.
    [[nodiscard]] virtual int ReadVbiFifo(BYTE* buffer, DWORD count);
    virtual DWORD GetServiceDataSize(DWORD serviceCode);
    // The decoder's status reads: false when a register could not be read
    // (the result then holds no reading and must not be acted on).
    [[nodiscard]] virtual bool GetDetectedStandard(BYTE* result3, DWORD value);
    [[nodiscard]] virtual bool GetLockStatus(DWORD value, BYTE* result3, DWORD value2);
    [[nodiscard]] virtual bool ReadLineCount(WORD* count, DWORD value);
    // False when the chip refused a byte of the line count (the failure has
    // been reported); a device without a line count has nothing to refuse.
    [[nodiscard]] virtual bool WriteLineCount(WORD count, DWORD value);
    virtual void PulseControlBit(DWORD value);
    virtual void SetOutputFormat(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e);
    virtual void SetOutputFormatEx(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD g);
    // False when a register the decoding reads besides the code could not
    // be read.
    [[nodiscard]] virtual bool DecodeStandardStatus(BYTE statusCode, BYTE* result3);
    // The edit text of an up-down position, and back.
    virtual std::string SpinToEdit(DWORD controlId, int value);
    virtual int EditToSpin(DWORD controlId, const std::string& text);
    virtual int IndexToStdCode(DWORD listIndex);
    virtual int StdCodeToIndex(CDataXfer* directXfer);
    virtual void ReadVersionFields(CDataXfer* directXfer, DWORD* a, DWORD* b, DWORD* c);
    // True when the chip took the acknowledgement (a failure has been told).
    virtual bool AckInterrupt();
    // True when the chip took the interrupt mask (a failure has been told).
    virtual bool EnableInterrupt(bool on);
    // The VBI configuration RAM from and to an open file. DumpCRam: true
    // when the whole RAM was read and written into the file (a device
    // without one dumps nothing).
    virtual void LoadCRam(CFileBuf* file);
    [[nodiscard]] virtual bool DumpCRam(CFileBuf* file);
    virtual CRegDB* GetRegDB2();
    virtual void SetIndirectUnlock(bool on);
    // 0, or a negative code when the status could not be read or the chip
    // refused the clear (reported; a poll's result then holds no reading).
    [[nodiscard]] virtual int PollIntBit01(DWORD* result, DWORD value);
    [[nodiscard]] virtual int PollIntBit40(DWORD* result, DWORD value);
    [[nodiscard]] virtual int PollIntBit10(DWORD* result, DWORD value);
    [[nodiscard]] virtual int ClearIntBit01(DWORD value);
    [[nodiscard]] virtual int ClearIntBit40(DWORD value);
    [[nodiscard]] virtual int ClearIntBit10(DWORD value);
    [[nodiscard]] virtual int ReadVdpFifo(BYTE* buffer, DWORD pausePoller);
    [[nodiscard]] virtual int AccessIndirectViaList(BYTE* buffer, DWORD pausePoller);
    // 0, or a negative code when the chip refused the line (reported).
    [[nodiscard]] virtual int WriteLineIntReg(DWORD a, DWORD b, DWORD c, DWORD d);
    virtual int CheckSiliconRev();
    // size, or 0 when the bytes were not read (the buffer holds no reading).
    [[nodiscard]] virtual int ReadIndirectHandshake(DWORD size, BYTE* buffer, DWORD startAddress);
    // Starts the chip's internal test; false when it was not started.
    [[nodiscard]] virtual bool IndirectHandshake();
    virtual bool IsIndirectBusy();
    // The state of the chip's internal test, 0 to 3, or kIndirectStatusUnread
    // when it could not be read.
    virtual BYTE GetIndirectStatus();
    static constexpr BYTE kIndirectStatusUnread = 0xFF;
    static constexpr DWORD kNoExtra = 0xFFFFFFFF;
    virtual ~CDevice();

protected:
    void SetDeviceFlagValue(DWORD flag) { m_deviceFlag = flag; }
    // The chip's table of direct registers whose test mask differs from
    // their mask, and of its strobes; after the records are built.
    void LoadRegTests(std::span<const CRegTestRow> rows);

private:
    struct StdDefaultRow {
        BYTE reg, a, b, c, d;
    };
    struct Bank {
        std::vector<CRegRecord> records;
        std::vector<DWORD> definedList;
        std::vector<int> reverseMap;
        std::vector<BYTE> definedAccess; // access bits 0 and 1 of each list entry's record
        DWORD definedCount = 0;
    };

    Bank& BankOf(DWORD bank) { return bank == kBankIndirect ? m_indirect : m_direct; }
    const Bank& BankOf(DWORD bank) const { return bank == kBankIndirect ? m_indirect : m_direct; }
    static bool ValidReg(DWORD reg, DWORD bank);
    bool HasStdDefault(DWORD reg, DWORD bank) const;
    void BuildDefinedList(Bank& bank, CRunTable& runs, DWORD bankNumber);
    static void BuildReverseMap(Bank& bank);
    static void BuildRunTable(const Bank& bank, CRunTable& runs, DWORD bankNumber);
    void BuildGroups();
    void FreeGroups();
    void BuildTestRegList();
    bool RunRegisterTestPass(int pass, std::string* report);

    DWORD m_deviceFlag = 0;
    bool m_repeatedStart = false;
    DWORD m_addrMode = 2;
    std::unique_ptr<IRegMapWindow> m_regMapWindow;
    Bank m_direct;
    Bank m_indirect;
    CRunTable m_runs;
    CRunTable m_indRuns;
    std::vector<DWORD> m_groupFirst;
    std::vector<DWORD> m_groupLast;
    std::vector<StdDefaultRow> m_stdDefaults;
    std::vector<StdDefaultRow> m_indStdDefaults;
    std::string m_partName;
    std::string m_label;
    std::string m_familyName;
    DWORD m_familyCode;
    DWORD m_chipNumber;
    BYTE m_i2cAddress;
    std::unique_ptr<CDataXfer> m_directXfer;
    std::unique_ptr<CDataXfer> m_indirectXfer;
    bool m_compareAll = false;
    DWORD m_sheetType = 1;
    int m_romVersion = -1;
    bool m_hasIndirect = false;
    bool m_deferIndLists = false;
    std::array<DWORD, kIndirectRegCount> m_indAddrs{};
    std::vector<DWORD> m_testRegs;
    bool m_generic = false;
    DWORD m_deviceIndex;
    CRegRecord m_outside; // stands in for registers outside a bank
};
