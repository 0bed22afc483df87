#pragma once
// The QMD8804 family (family code 6): its two bit-field databases (direct
// registers, and indirect registers by record index), byte access to the
// chip's 32-bit internal address space through its host port, and the VBI,
// standard, lock, line-count and pulse operations that the VBI tools and
// the polling jobs call on a device.
//
// Host port: the internal address goes to 0x08-0x0B, low byte first, the
// data byte to 0x00; internal memory at 0x40000000 takes a whole block
// through 0x01 after one address. The VBI FIFO is read a byte at a time at
// 0x03.
#include "device/Device.h"

#include <array>
#include <memory>

class CMyPage;
class CQMD8804Sheet;
class IReadVbiFifoObserver;

class CFamQMD8804 : public CDevice {
public:
    static constexpr DWORD kBlockBase = 0x40000000;   // internal memory: block transfers
    static constexpr DWORD kLineModeBase = 0x80000600; // the 44 VBI line modes
    static constexpr WORD kLineModeCount = 44;
    static constexpr DWORD kVbiFifoSize = 512;
    static constexpr const char* kUploadingText = "Uploading...";
    static constexpr const char* kReadyText = "Ready";

    CFamQMD8804(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);
    ~CFamQMD8804() override;

    // ----- family set-up
    void AttachRegDBs();
    void LoadFamilyRegDB();
    // Builds the sheet, captioned "<part> (0xNN) Property Sheets".
    void SetupPropSheet();
    CQMD8804Sheet* GetPropSheet() const { return m_sheet.get(); }
    CMyPage* GetPropPage(int index) const;
    const DWORD* GetFieldTable() const;
    CRegDB* GetRegDB() const { return m_regDB.get(); }
    CRegDB* GetRegDB2() override { return m_regDB2.get(); }

    // Stores the address's low byte through `low` and returns the rest.
    static DWORD SplitIndirectAddress(DWORD address, BYTE* low);

    // Byte access from base + offset onward. The first failure is reported
    // once through the bus's error report and ends the transfer; false then.
    [[nodiscard]] bool WriteIndirectBytes(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                                          bool pausePoller);
    [[nodiscard]] bool ReadIndirectBytes(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base,
                                         bool pausePoller);

    // 2 when the output format register's square-pixel bit is set, else 1;
    // a flag the chip could not be asked for stays as it was.
    BYTE* ReadOutputFormatFlag(BYTE* out, bool pausePoller);

    // The window the FIFO upload reports to; without one set here, the
    // view's Read VBI FIFO window, looked up at each use.
    void SetReadVbiFifoObserver(IReadVbiFifoObserver* observer) { m_fifoWindow = observer; }

    // ----- the device interface
    DWORD GetVbiFifoSize() override { return m_vbiFifoSize; }
    void EnableVbiFifo(bool on) override;
    [[nodiscard]] bool ClearInterrupts() override;
    [[nodiscard]] bool ResetVbiFifo() override;
    int GetVbiFifoResetRegister() const override;
    [[nodiscard]] bool GetFifoOverflow(bool* overflow) override;
    [[nodiscard]] bool GetVbiFifoCount(DWORD* count) override;
    [[nodiscard]] int ReadVbiFifo(BYTE* buffer, DWORD count) override;
    [[nodiscard]] bool GetDetectedStandard(BYTE* result3, DWORD pausePoller) override;
    // Condition: low byte = the locks asked for (bit 2 colour, bit 1
    // vertical, bit 0 horizontal), next byte = whether they should hold.
    [[nodiscard]] bool GetLockStatus(DWORD condition, BYTE* result3, DWORD pausePoller) override;
    [[nodiscard]] bool ReadLineCount(WORD* count, DWORD pausePoller) override;
    void PulseControlBit(DWORD pausePoller) override;
    void SetOutputFormat(DWORD, DWORD, DWORD, DWORD, DWORD) override {}
    [[nodiscard]] bool DecodeStandardStatus(BYTE statusCode, BYTE* result3) override;

protected:
    bool ReadReg(BYTE sub, BYTE* value, bool pausePoller);
    // taken (when given): whether the chip took the data byte, also of a
    // write that failed after it.
    bool WriteReg(BYTE sub, BYTE value, bool pausePoller, bool* taken = nullptr);

private:
    IReadVbiFifoObserver* FifoWindow() const;
    bool BlockTransfer(bool write, BYTE offset, WORD count, BYTE* data, BYTE i2cAddress);

    std::unique_ptr<CQMD8804Sheet> m_sheet;
    std::unique_ptr<CRegDB> m_regDB;
    std::unique_ptr<CRegDB> m_regDB2;
    IReadVbiFifoObserver* m_fifoWindow = nullptr;
    std::array<BYTE, kLineModeCount> m_lineModes{};
    // The line modes are saved and overwritten; off again only once the chip
    // took the saved ones back.
    bool m_captureOn = false;
    DWORD m_vbiFifoSize = kVbiFifoSize;
};
