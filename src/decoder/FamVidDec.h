#pragma once
// The family layer of every video decoder: it owns the family's two
// bit-field databases (direct and indirect bank) and the property sheet,
// keeps the sub-addresses of the registers that its shared operations use
// (so that one implementation serves chips whose maps differ), reaches the
// internal registers of the decoders that have the family's indirect port
// (sub-addresses 0x21 to 0x24), and implements the decoder operations of
// the device interface: VBI FIFO, interrupts, standard and lock status,
// line count, the chroma-control pulse and the video encoder's output
// format.
#include "device/Device.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class CMyPage;
class CMySheet;
class CRegDB;

class CDeviceManager;

class CFamVidDec : public CDevice {
public:
    static constexpr const char* kFamilyName = "VID_DEC";

    // The family's indirect port.
    static constexpr BYTE kIndHighPort = 0x21;    // high data byte
    static constexpr BYTE kIndLowPort = 0x22;     // low data byte
    static constexpr BYTE kIndAddressPort = 0x23; // low byte of the internal address
    static constexpr BYTE kIndCommandPort = 0x24; // access code: page and direction
    // The lock word of the microcontroller, reached without unlocking.
    static constexpr DWORD kLockWordAddress = 0x2FF;
    static constexpr const char* kInvalidIndirectFormat =
        "Write to indirect register: Invalid indirect address ( 0x%lX )";

    // VBI registers that EnableVbiFifo saves and forces.
    static constexpr BYTE kVbiRegFirst = 0xD0;
    static constexpr DWORD kVbiRegCount = 45;

    // byteSelect of the indirect access.
    static constexpr DWORD kLowByte = 0;
    static constexpr DWORD kHighByte = 1;
    static constexpr DWORD kBothBytes = 2;

    CFamVidDec(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);
    ~CFamVidDec() override;

    // ----- set-up by the device manager, in this order
    void AttachRegDBs();
    void LoadFamilyRegDB();
    void SetupPropSheet(DWORD chipNumber);

    CMySheet* GetPropSheet() const { return m_sheet.get(); }
    // Page n of the sheet; null without a sheet or past its pages.
    CMyPage* GetPropPage(DWORD n) const;
    // Why the device has no sheet, as the user is told when asking for
    // it; empty when it has one.
    const std::string& GetSheetMissingText() const { return m_sheetMissingText; }
    CRegDB* GetRegDB1() const { return m_regDB1.get(); }
    CRegDB* GetRegDB2() override { return m_regDB2.get(); }

    // The low byte of the address into *low; the address without it.
    static DWORD SplitIndirectAddress(DWORD address, BYTE* low);
    // The access code of an indirect page (the address with its low byte
    // cleared): 1, 3, 5, 7 read pages 0x000, 0x200, 0x300, 0x400, one more
    // writes them. Any other page is shown as invalid and gives 0 (or 1).
    static BYTE GetIndirectAccessCode(DWORD page, bool isWrite);
    // The family's indirect access: internal address base + low byte of
    // `address`, with the microcontroller unlocked around it (except at
    // the lock word itself). byteSelect 0 or 1 changes or reads only the
    // low or high byte of the 16-bit word; any other value both. An
    // address on an invalid page is shown and nothing is sent; a failed
    // transfer is reported once (the bracket is one report). A refused
    // unlock sends no access; after a refused message of the access the
    // relock is still sent, unless the bus is held, when nothing more is
    // sent. True when the word was written or read and the unlock and
    // relock around it went through. A
    // read stores at most `count` bytes, and nothing when it returns false.
    [[nodiscard]] bool WriteIndirectReg(BYTE address, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                                        bool unused, DWORD byteSelect);
    [[nodiscard]] bool ReadIndirectReg(BYTE address, WORD count, BYTE* data, BYTE i2cAddress, DWORD base,
                                       bool unused, DWORD byteSelect);

    // ----- the register sub-address table
    void SetStatus1Addr(BYTE sub) { m_status1Addr = sub; }
    void SetStdStatusAddr(BYTE sub) { m_stdStatusAddr = sub; }
    void SetLineCountLsbAddr(BYTE sub) { m_lineCountLsbAddr = sub; }
    void SetLineCountMsbAddr(BYTE sub) { m_lineCountMsbAddr = sub; }
    void SetChromaCtlAddr(BYTE sub) { m_chromaCtlAddr = sub; }
    void SetVbiFifoResetAddr(BYTE sub) { m_vbiFifoResetAddr = sub; }
    void SetVbiFifoCountAddr(BYTE sub) { m_vbiFifoCountAddr = sub; }
    void SetVbiFifoDataAddr(BYTE sub) { m_vbiFifoDataAddr = sub; }
    void SetOutputFormatAddr(BYTE sub) { m_outputFormatAddr = sub; }
    void SetAgcInvertCount(DWORD count) { m_agcInvertCount = count; }
    BYTE GetStatus1Addr() const { return m_status1Addr; }
    BYTE GetStdStatusAddr() const { return m_stdStatusAddr; }
    BYTE GetLineCountLsbAddr() const { return m_lineCountLsbAddr; }
    BYTE GetLineCountMsbAddr() const { return m_lineCountMsbAddr; }
    BYTE GetChromaCtlAddr() const { return m_chromaCtlAddr; }
    BYTE GetVbiFifoResetAddr() const { return m_vbiFifoResetAddr; }
    BYTE GetVbiFifoCountAddr() const { return m_vbiFifoCountAddr; }
    BYTE GetVbiFifoDataAddr() const { return m_vbiFifoDataAddr; }
    BYTE GetOutputFormatAddr() const { return m_outputFormatAddr; }
    DWORD GetAgcInvertCount() const { return m_agcInvertCount; }

    // The colour-subcarrier frequency word of the encoder's output format,
    // low byte first.
    static void BuildOutputSequence(BYTE out[4], DWORD a, DWORD b, DWORD c, DWORD d);
    // 2 into *out when bit 7 of the output-format register is set, else 1.
    // False, and *out unchanged, when the register could not be read.
    bool ReadOutputFormatFlag(BYTE* out, DWORD pausePoller);

    // ----- the decoder operations of the device interface
    DWORD GetVbiFifoSize() override { return m_vbiFifoSize; }
    void EnableVbiFifo(bool on) override;
    [[nodiscard]] bool ClearInterrupts() override;
    [[nodiscard]] bool ResetVbiFifo() override;
    int GetVbiFifoResetRegister() const override { return m_vbiFifoResetAddr; }
    [[nodiscard]] bool GetFifoOverflow(bool* overflow) override;
    [[nodiscard]] bool GetVbiFifoCount(DWORD* count) override;
    [[nodiscard]] int ReadVbiFifo(BYTE* buffer, DWORD count) override;
    [[nodiscard]] bool GetDetectedStandard(BYTE* result3, DWORD pausePoller) override;
    // condition: the two condition bytes, the first in the low byte.
    [[nodiscard]] bool GetLockStatus(DWORD condition, BYTE* result3, DWORD pausePoller) override;
    [[nodiscard]] bool ReadLineCount(WORD* count, DWORD pausePoller) override;
    void PulseControlBit(DWORD pausePoller) override;
    void SetOutputFormat(DWORD unused, DWORD a, DWORD b, DWORD c, DWORD d) override;
    void SetOutputFormatEx(DWORD unused, DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f) override;
    [[nodiscard]] bool DecodeStandardStatus(BYTE statusCode, BYTE* result3) override;
    [[nodiscard]] int PollIntBit01(DWORD* result, DWORD pausePoller) override;
    [[nodiscard]] int PollIntBit40(DWORD* result, DWORD pausePoller) override;
    [[nodiscard]] int PollIntBit10(DWORD* result, DWORD pausePoller) override;
    [[nodiscard]] int ClearIntBit01(DWORD pausePoller) override;
    [[nodiscard]] int ClearIntBit40(DWORD pausePoller) override;
    [[nodiscard]] int ClearIntBit10(DWORD pausePoller) override;
    // 0, or the negative I2C code of a read that failed (reported).
    [[nodiscard]] int ReadVdpFifo(BYTE* buffer, DWORD pausePoller) override;
    // The VPS block from the chip's memory: 0, or -1 when it was not read
    // (reported); the buffer then holds no reading.
    [[nodiscard]] int AccessIndirectViaList(BYTE* buffer, DWORD pausePoller) override;
    [[nodiscard]] int WriteLineIntReg(DWORD enableA, DWORD enableB, DWORD line, DWORD pausePoller) override;
    int CheckSiliconRev() override;
    // count, or 0 when the bytes were not all read (reported): the buffer
    // then holds no reading.
    [[nodiscard]] int ReadIndirectHandshake(DWORD count, BYTE* buffer, DWORD unused) override;

protected:
    // One byte of the chip's indirect space, as ReadIndirect reads it; false
    // when it was not read.
    bool ReadIndirectByte(DWORD base, BYTE offset, BYTE* value, bool pausePoller);
    // The first video encoder (the configuration's encoder row) that the
    // output-format steps program: its address, and the mode select of the
    // first encoder device (0 without one).
    static BYTE EncoderAddress();
    static DWORD EncoderModeSelect();
    // The device manager holding a video encoder, with the first one's slot,
    // or null.
    static CDeviceManager* FindEncoder(DWORD* slot);
    // From the polling worker, without the pause: one encoder register, or
    // the four sequence bytes as one block of single transfers. A failure is
    // reported and the caller goes on.
    static void WriteEncoderReg(BYTE encoder, BYTE sub, BYTE value);
    static void WriteEncoderSequence(BYTE encoder, BYTE first, const BYTE sequence[4]);

    // One register access on the device's own address; a failure is
    // reported and answers false (a read leaves *value 0).
    bool ReadReg(BYTE sub, BYTE* value, bool pausePoller);
    // taken (when given): whether the chip took the data byte, also of a
    // write that failed after it.
    bool WriteReg(BYTE sub, BYTE value, bool pausePoller, bool* taken = nullptr);
    // The bits of `mask` of one interrupt status register into *result: 0,
    // or -1 when the register could not be read (reported; *result 0).
    int PollIntBits(BYTE sub, BYTE mask, DWORD* result, bool pausePoller);
    void SetVbiFifoSize(DWORD size) { m_vbiFifoSize = size; }
    // Whether the registers EnableVbiFifo forces are saved (capture on).
    bool IsVbiSaved() const { return m_vbiSaved; }
    void SetVbiSaved(bool saved) { m_vbiSaved = saved; }
    // Empties both databases, as before LoadFamilyRegDB.
    void ResetRegDBs();

private:
    // False when the unlock (or relock) was refused (reported).
    bool UnlockIndirect(bool on);
    bool AccessIndirectWord(DWORD full, bool write, const std::function<bool(BYTE low, BYTE code)>& access);
    // Sends the address and access code of one indirect access and reads
    // the 16-bit word back; false after a reported failure.
    bool ReadIndirectWord(BYTE low, BYTE code, BYTE i2cAddress, BYTE* high, BYTE* lowByte);

    std::unique_ptr<CMySheet> m_sheet;
    std::unique_ptr<CRegDB> m_regDB1;
    std::unique_ptr<CRegDB> m_regDB2;
    std::array<BYTE, kVbiRegCount> m_vbiRegSave{};
    bool m_vbiSaved = false;
    std::string m_sheetMissingText;
    BYTE m_outputFormatAddr = 0x0D;
    DWORD m_agcInvertCount = 0;
    DWORD m_vbiFifoSize = 512;
    const DWORD* m_fieldTable1 = nullptr;
    const DWORD* m_fieldTable2 = nullptr;
    BYTE m_status1Addr = 0x81;
    BYTE m_stdStatusAddr = 0x88;
    BYTE m_lineCountLsbAddr = 0x8A;
    BYTE m_lineCountMsbAddr = 0x89;
    BYTE m_chromaCtlAddr = 0x1A;
    BYTE m_vbiFifoResetAddr = 0xC9;
    BYTE m_vbiFifoCountAddr = 0xC7;
    BYTE m_vbiFifoDataAddr = 0xB0;
};
