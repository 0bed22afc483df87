#pragma once
// The QMD6634 video decoder (decoder chip 5). Its internal registers and
// memories lie in a 24-bit address space behind its host port: the address
// goes low byte first to sub-addresses 0xE8 to 0xEA, single bytes through
// 0xE0 and runs through 0xE1, where the chip advances the address itself.
// The patch memory at 0x400000 is written in blocks of the size the System
// Initialization dialog sets. A handshake on the interrupt configuration
// register starts the chip's patch-code check, and the VBI data processor's
// configuration RAM is loaded from and dumped to a file.
#include "chips/DecoderChip.h"

#include <array>

class CQMD6634 : public CDecoderChip {
public:
    static constexpr const char* kPartName = "QMD6634PFP";
    static constexpr const char* kClassName = "CQMD6634";

    // Host port.
    static constexpr BYTE kHostAddr0 = 0xE8;
    static constexpr BYTE kHostAddr1 = 0xE9;
    static constexpr BYTE kHostAddr2 = 0xEA;
    static constexpr BYTE kHostData = 0xE0;
    static constexpr BYTE kHostBurst = 0xE1;
    static constexpr DWORD kPatchMemory = 0x400000;
    static constexpr DWORD kLineTable = 0x800600;
    static constexpr DWORD kLineTableBytes = 18;
    static constexpr DWORD kCRam = 0x902000;
    static constexpr DWORD kCRamBytes = 128;
    static constexpr DWORD kInterruptConfig = 0xB00060;
    static constexpr DWORD kHandshakeStatus = 0xB00063;
    static constexpr const char* kCRamReadFailedText = "QMD6634: Failed to read CRAM_IN.BIN";

    // The standard lists of the Mode Selection page, by the input chosen.
    enum class StdListKind { Standards, LineStandards, Scart };

    CQMD6634(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);

    // ----- the decoder pages (QMD6634Pages.cpp)
    void InitPropPage(DWORD pageIndex) override;
    void UpdateRegsFromPage(CDataXfer* directXfer) override;
    void UpdatePageFromRegs(CDataXfer* directXfer) override;
    // The list the selected input calls for.
    StdListKind GetStdListKind();
    // The standard value when the list in force has it, else 0.
    int ClampStdSelection(int value);
    // The name of the detected standard (field 62) for the input in use.
    std::string GetStdText(DWORD value);
    // Field 0 takes the input code of a position of the input list; a
    // position outside the list writes nothing.
    void SetInputCode(CDataXfer* directXfer, int position);

    // Version tests of the shadow (no bus access).
    bool CheckFirmwareVersion();
    bool IsFeatureSupported();

    [[nodiscard]] bool SetVbiOption(DWORD value) override;
    [[nodiscard]] bool SetVbiSliceLevel(DWORD level) override;
    [[nodiscard]] bool SetVbiOffset(DWORD offset) override;
    void LoadDeviceRegDB() override;
    void BuildRegMap() override;
    void AddStdDefaults() override;
    void AddIndStdDefaults() override;
    bool GetDefaultPolling() override { return true; }
    bool HasWideIndirect() override { return true; }
    DWORD GetFirmwareLevel() override;
    void ResetDevice(DWORD milliseconds) override;
    void SetDeviceFlag(DWORD flag) override { SetDeviceFlagValue(flag); }
    [[nodiscard]] bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                                     bool pausePoller, DWORD extra) override;
    [[nodiscard]] bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool pausePoller,
                                    DWORD extra) override;
    void BuildIndRegMap() override;
    void LoadIndRegAddrs() override;
    int ReadRomVersion() override;
    void AdaptToRomVersion(int version) override;
    DWORD GetVbiServiceType(DWORD headerByte) override { return headerByte & 7; }
    void EnableVbiFifo(bool on) override;
    [[nodiscard]] bool ClearInterrupts() override;
    [[nodiscard]] bool GetFifoOverflow(bool* overflow) override;
    DWORD GetServiceDataSize(DWORD serviceCode) override;
    [[nodiscard]] bool DecodeStandardStatus(BYTE statusCode, BYTE* result3) override;
    int IndexToStdCode(DWORD listIndex) override;
    int StdCodeToIndex(CDataXfer* directXfer) override;
    void ReadVersionFields(CDataXfer* directXfer, DWORD* rom, DWORD* ram, DWORD* deviceId) override;
    bool AckInterrupt() override;
    bool EnableInterrupt(bool on) override;
    void LoadCRam(CFileBuf* file) override;
    [[nodiscard]] bool DumpCRam(CFileBuf* file) override;
    [[nodiscard]] int PollIntBit01(DWORD* result, DWORD pausePoller) override;
    [[nodiscard]] int PollIntBit40(DWORD* result, DWORD pausePoller) override;
    [[nodiscard]] int PollIntBit10(DWORD* result, DWORD pausePoller) override;
    [[nodiscard]] int ClearIntBit01(DWORD pausePoller) override;
    [[nodiscard]] int ClearIntBit40(DWORD pausePoller) override;
    [[nodiscard]] int ClearIntBit10(DWORD pausePoller) override;
    [[nodiscard]] int WriteLineIntReg(DWORD enable, DWORD fieldFlag, DWORD line, DWORD pausePoller) override;
    int CheckSiliconRev() override;
    // Reads count bytes of the chip's memory from `base` with the host
    // access requested; count, or 0 when the read failed.
    [[nodiscard]] int ReadIndirectHandshake(DWORD count, BYTE* data, DWORD base) override;
    // False when the test was not started (reported).
    [[nodiscard]] bool IndirectHandshake() override;
    bool IsIndirectBusy() override;
    BYTE GetIndirectStatus() override;

protected:
    // Fields of the direct bank.
    static constexpr DWORD kFieldInput = 0;
    static constexpr DWORD kFieldRom = 426;
    static constexpr DWORD kFieldRam = 80;
    static constexpr DWORD kFieldTest = 503;
    static constexpr DWORD kFieldDeviceId = 64;

    // The host-port access under way: the register, the byte sent to it (0
    // for a read) and whether it is a write. A failure is reported with it.
    struct HostStep {
        BYTE sub = kHostAddr0;
        BYTE data = 0;
        bool write = true;
    };

    // One failure report per operation: the first failure of a host-port
    // operation is reported, later ones of the same operation are not.
    class CReportOnce {
    public:
        void Fail(const HostStep& step, BYTE dev, int code);
        bool Failed() const { return m_failed; }

    private:
        bool m_failed = false;
    };

    // The host-port accesses: false after a failure, which stops the
    // access (the rest is not sent). `memory`: the patch memory, whose
    // address always pauses the poller and whose data go in blocks of the
    // bytes-per-block setting.
    bool HostWrite(DWORD address, const BYTE* data, WORD count, BYTE dev, bool pausePoller, CReportOnce& report,
                   bool memory = false);
    bool HostRead(DWORD address, BYTE* data, WORD count, BYTE dev, bool pausePoller, CReportOnce& report,
                  bool memory = false);
    bool HostWriteByte(DWORD address, BYTE value, BYTE dev, CReportOnce& report);
    bool HostReadByte(DWORD address, BYTE* value, BYTE dev, CReportOnce& report);
    // The address configured for the video-decoder row.
    static BYTE ConfiguredDecoderAddress();

private:
    // The three address bytes, low byte first; `step` follows each write.
    void SendHostAddress(DWORD address, BYTE dev, bool pausePoller, HostStep& step);
    bool ReadDirect(BYTE sub, BYTE* value);

    std::array<BYTE, kLineTableBytes> m_lineTableSave{};
};
