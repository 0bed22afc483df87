#include "decoder/FamVidDec.h"

#include "decoder/VidDecFieldTable.h"
#include "decoder/VidDecSheetFactory.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "device/RegDB.h"
#include "i2c/I2CBus.h"
#include "i2c/I2CFailureWatch.h"
#include "i2c/I2CReportRun.h"
#include "i2c/RefusedByte.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "shell/ConfigTable.h"
#include "shell/LumbraView.h"
#include "vbi/ReadVbiFifoDlg.h"

#include <cstdio>

namespace {

// The chip whose indirect accesses need no unlocking.
constexpr DWORD kChipWithoutUnlock = 4;
// The chip that can read its standard status through its indirect port.
constexpr DWORD kChipIndirectStatus = 11;
constexpr DWORD kIndirectStatusBase = 0x407D00;
constexpr BYTE kIndirectStatusOffset = 0x70;

// Interrupt and VBI registers at fixed sub-addresses.
constexpr BYTE kIntStatus = 0xC6;
constexpr BYTE kIntRawStatus = 0xF0;
constexpr BYTE kIntClear = 0xF6;
constexpr BYTE kLineIntReg = 0xCA;
constexpr BYTE kVdpFifoData = 0xE2;
constexpr int kVdpFifoBytes = 52;
constexpr DWORD kVpsBase = 0x800700;
constexpr WORD kVpsBytes = 13;
constexpr BYTE kHandshakeData = 0x8E;
constexpr BYTE kHandshakeDone = 0x7F;

// Bit 4 of the chroma-control register and how long it is held.
constexpr BYTE kControlPulseBit = 0x10;
constexpr DWORD kControlPulseMs = 500;

// Configuration rows the encoder set-up and the handshake address.
constexpr int kEncoderRow = CConfigTable::kVidEnc;
constexpr int kDecoderRow = CConfigTable::kVidDec;

CI2CBus& Bus()
{
    return *Ctx().Bus();
}

BYTE ConfiguredAddress(int row)
{
    const CConfigTable* config = Ctx().ConfigTable();
    return config != nullptr ? static_cast<BYTE>(config->GetI2CAddress(row)) : BYTE{0};
}

CDeviceManager* ViewManager()
{
    CLumbraView* view = CLumbraView::Get();
    return view != nullptr ? view->GetDeviceManager() : nullptr;
}

bool IsValidIndirectPage(DWORD page)
{
    return page < 0x80 || (page >= 0x200 && page <= 0x4FF);
}

std::string AddressLabel(BYTE address)
{
    char text[16];
    std::snprintf(text, sizeof text, "(0x%2.2X)", address);
    return text;
}

// Reads one encoder register, changes it and writes it back; a register
// that could not be read is left alone.
void ReadModifyWrite(BYTE encoder, BYTE sub, BYTE clear, BYTE set)
{
    BYTE value = 0;
    try {
        Bus().ReadReg(encoder, sub, &value, false, true);
    } catch (const CUserException& e) {
        Bus().ReportError(false, encoder, sub, 0, e.GetCode());
        return;
    }
    value = static_cast<BYTE>((value & clear) | set);
    try {
        Bus().WriteReg(encoder, sub, value, false);
    } catch (const CUserException& e) {
        Bus().ReportError(true, encoder, sub, value, e.GetCode());
    }
}

} // namespace

CFamVidDec::CFamVidDec(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                       const std::string& partName)
    : CDevice(deviceIndex, familyCode, chipNumber, i2cAddress, partName),
      m_regDB1(std::make_unique<CRegDB>()),
      m_regDB2(std::make_unique<CRegDB>()),
      m_fieldTable1(m_regDB1->GetFieldTable()),
      m_fieldTable2(m_regDB2->GetFieldTable())
{
    if (CReadVbiFifoDlg* window = CReadVbiFifoDlg::OfView())
        window->SetWaitingForFifo(false);
}

CFamVidDec::~CFamVidDec()
{
    // The sheet's pages refer to the databases.
    m_sheet.reset();
    m_regDB1.reset();
    m_regDB2.reset();
}

void CFamVidDec::AttachRegDBs()
{
    if (CDataXfer* direct = GetDataXfer())
        direct->SetFieldMap(m_fieldTable1);
    if (CDataXfer* indirect = GetIndDataXfer())
        indirect->SetFieldMap(m_fieldTable2);
}

void CFamVidDec::LoadFamilyRegDB()
{
    if (!m_regDB1)
        return;
    m_regDB1->SeekEntry(CRegDB::kSeekFirst);
    for (const CFieldRow& row : VidDecFamilyFields())
        m_regDB1->SetField(row.rdwr, row.fadr, row.fpos, row.width, row.radr, row.rpos, "");
    m_regDB1->SetEndMarker();
}

void CFamVidDec::ResetRegDBs()
{
    // In place: the shadows hold the tables' addresses.
    if (m_regDB1)
        *m_regDB1 = CRegDB();
    if (m_regDB2)
        *m_regDB2 = CRegDB();
}

void CFamVidDec::SetupPropSheet(DWORD)
{
    const std::string name = GetPartName() + " " + AddressLabel(GetI2CAddress());
    m_sheet = CreateVidDecSheet(GetSheetType(), this, name + " Property Sheets", m_regDB1.get());
    if (m_sheet)
        m_sheetMissingText.clear();
    else if (FindVidDecSheetKind(GetSheetType()) != nullptr)
        m_sheetMissingText = "The property sheets of the " + name + " are not part of this version of the program.";
    else
        m_sheetMissingText = "The " + name + " has no property sheets.";
}

CMyPage* CFamVidDec::GetPropPage(DWORD n) const
{
    if (!m_sheet || n >= m_sheet->GetPageCount())
        return nullptr;
    return m_sheet->GetPageByIndex(n);
}

// ---------------------------------------------------------------- indirect port

DWORD CFamVidDec::SplitIndirectAddress(DWORD address, BYTE* low)
{
    *low = static_cast<BYTE>(address & 0xFF);
    return address & ~DWORD{0xFF};
}

BYTE CFamVidDec::GetIndirectAccessCode(DWORD page, bool isWrite)
{
    BYTE code = 0;
    if (page < 0x80)
        code = 1;
    else if (page >= 0x200 && page <= 0x2FF)
        code = 3;
    else if (page >= 0x300 && page <= 0x3FF)
        code = 5;
    else if (page >= 0x400 && page <= 0x4FF)
        code = 7;
    else {
        char text[96];
        std::snprintf(text, sizeof text, kInvalidIndirectFormat, static_cast<unsigned long>(page));
        Ctx().Ui().MessageBox(text, MsgIcon::Exclamation);
    }
    return isWrite ? static_cast<BYTE>(code + 1) : code;
}

bool CFamVidDec::UnlockIndirect(bool on)
{
    if (GetChipNumber() == kChipWithoutUnlock)
        return true;
    // The chip's unlock reports its own failure and tells nothing back.
    const CI2CFailureWatch failures;
    SetIndirectUnlock(on);
    return !failures.Failed();
}

bool CFamVidDec::ReadIndirectWord(BYTE low, BYTE code, BYTE i2cAddress, BYTE* high, BYTE* lowByte)
{
    try {
        Bus().WriteReg(i2cAddress, kIndAddressPort, low, true);
        Bus().WriteReg(i2cAddress, kIndCommandPort, code, true);
        Bus().ReadReg(i2cAddress, kIndHighPort, high, true, GetRepeatedStart());
        Bus().ReadReg(i2cAddress, kIndLowPort, lowByte, true, GetRepeatedStart());
        return true;
    } catch (const CUserException& e) {
        Bus().ReportError(false, i2cAddress, low, *lowByte, e.GetCode());
        return false;
    }
}

// One access to the word at an internal address: the page is checked
// (an invalid one is reported and sends nothing) and, unless the address is
// the lock word itself, the access is bracketed by the unlock and relock.
// The whole bracket is one report, whichever of its messages the chip
// refuses. A refused unlock ends it there: nothing goes to a port the chip
// did not unlock. Once unlocked, the pair completes: a refused message of
// the access is followed by the relock all the same, unless the bus is held
// (a clock time-out or a busy bus), after which nothing more is sent. True
// when the access and its bracket all went through.
bool CFamVidDec::AccessIndirectWord(DWORD full, bool write, const std::function<bool(BYTE low, BYTE code)>& access)
{
    const BYTE low = static_cast<BYTE>(full & 0xFF);
    const DWORD page = full - low;
    const BYTE code = GetIndirectAccessCode(page, write);
    if (!IsValidIndirectPage(page))
        return false;
    if (full == kLockWordAddress)
        return access(low, code);
    // The action this access serves has met a held bus already.
    if (CI2CReportRun::ThreadBusHeld())
        return false;
    const CI2CReportRun reports{CI2CReportRun::Merge::Device};
    if (!UnlockIndirect(true))
        return false;
    const bool accessed = access(low, code);
    if (reports.BusHeld())
        return false;
    const bool relocked = UnlockIndirect(false);
    return accessed && relocked;
}

bool CFamVidDec::WriteIndirectReg(BYTE address, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base, bool,
                                  DWORD byteSelect)
{
    return AccessIndirectWord(base + address, true, [&](BYTE low, BYTE writeCode) {
        BYTE high = 0;
        BYTE lowByte = 0;
        bool haveWord = true;
        if (byteSelect == kLowByte || byteSelect == kHighByte)
            haveWord = ReadIndirectWord(low, static_cast<BYTE>(writeCode - 1), i2cAddress, &high, &lowByte);
        // A byte of the word that could not be read is never overwritten.
        if (!haveWord)
            return false;
        if (byteSelect == kLowByte)
            lowByte = data[0];
        else if (byteSelect == kHighByte)
            high = data[0];
        else {
            high = count == 1 ? BYTE{0} : data[1];
            lowByte = data[0];
        }
        try {
            Bus().WriteReg(i2cAddress, kIndHighPort, high, true);
            Bus().WriteReg(i2cAddress, kIndLowPort, lowByte, true);
            Bus().WriteReg(i2cAddress, kIndAddressPort, low, true);
            Bus().WriteReg(i2cAddress, kIndCommandPort, writeCode, true);
            return true;
        } catch (const CUserException& e) {
            Bus().ReportError(true, i2cAddress, low, lowByte, e.GetCode());
            return false;
        }
    });
}

bool CFamVidDec::ReadIndirectReg(BYTE address, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool,
                                 DWORD byteSelect)
{
    BYTE high = 0;
    BYTE lowByte = 0;
    const bool read = AccessIndirectWord(base + address, false, [&](BYTE low, BYTE readCode) {
        return ReadIndirectWord(low, readCode, i2cAddress, &high, &lowByte);
    });
    if (!read)
        return false;
    if (count == 0)
        return true;
    if (byteSelect == kLowByte)
        data[0] = lowByte;
    else if (byteSelect == kHighByte)
        data[0] = high;
    else {
        data[0] = lowByte;
        if (count >= 2)
            data[1] = high;
    }
    return true;
}

// ---------------------------------------------------------------- registers

bool CFamVidDec::ReadReg(BYTE sub, BYTE* value, bool pausePoller)
{
    *value = 0;
    try {
        Bus().ReadReg(GetI2CAddress(), sub, value, pausePoller, GetRepeatedStart());
        return true;
    } catch (const CUserException& e) {
        *value = 0;
        Bus().ReportError(false, GetI2CAddress(), sub, 0, e.GetCode());
        return false;
    }
}

bool CFamVidDec::WriteReg(BYTE sub, BYTE value, bool pausePoller, bool* taken)
{
    try {
        Bus().WriteReg(GetI2CAddress(), sub, value, pausePoller);
        if (taken)
            *taken = true;
        return true;
    } catch (const CUserException& e) {
        if (taken)
            *taken = e.GetByteIndex() > 0;
        Bus().ReportError(true, GetI2CAddress(), sub, value, e.GetCode());
        return false;
    }
}

// ---------------------------------------------------------------- VBI FIFO

void CFamVidDec::EnableVbiFifo(bool on)
{
    const BYTE address = GetI2CAddress();
    const bool burst = GetMultiByteXfer();
    if (on) {
        // A second "on" keeps what the first one saved.
        if (!m_vbiSaved) {
            std::array<BYTE, kVbiRegCount> saved{};
            try {
                Bus().ReadBlock(address, kVbiRegFirst, saved.data(), kVbiRegCount, burst, true, true,
                                GetRepeatedStart());
            } catch (const CUserException& e) {
                Bus().ReportError(false, address, kVbiRegFirst, 0, e.GetCode());
                return; // nothing saved: the registers stay as they are
            }
            m_vbiRegSave = saved;
            m_vbiSaved = true;
        }
        std::array<BYTE, kVbiRegCount> forced;
        forced.fill(0xFF);
        try {
            Bus().WriteBlock(address, kVbiRegFirst, forced.data(), kVbiRegCount, burst, true, true);
        } catch (const CUserException& e) {
            const CRefusedByte refused = RefusedByteOf(e, kVbiRegFirst, forced.data(), kVbiRegCount, true);
            Bus().ReportError(true, address, refused.sub, refused.data, e.GetCode());
        }
        return;
    }
    if (!m_vbiSaved)
        return;
    try {
        Bus().WriteBlock(address, kVbiRegFirst, m_vbiRegSave.data(), kVbiRegCount, burst, true, true);
        m_vbiSaved = false;
    } catch (const CUserException& e) {
        const CRefusedByte refused = RefusedByteOf(e, kVbiRegFirst, m_vbiRegSave.data(), kVbiRegCount, true);
        Bus().ReportError(true, address, refused.sub, refused.data, e.GetCode());
    }
}

bool CFamVidDec::ClearInterrupts()
{
    return WriteReg(kIntStatus, 0xFF, true);
}

bool CFamVidDec::ResetVbiFifo()
{
    // A reset whose byte the chip took is made, also when the message's
    // STOP then failed (reported): it is not owed, nor made twice.
    bool taken = false;
    return WriteReg(m_vbiFifoResetAddr, 0x00, true, &taken) || taken;
}

bool CFamVidDec::GetFifoOverflow(bool* overflow)
{
    BYTE value = 0;
    const bool read = ReadReg(kIntStatus, &value, true);
    *overflow = (value & 0x80) != 0;
    return read;
}

bool CFamVidDec::GetVbiFifoCount(DWORD* count)
{
    BYTE words = 0;
    const bool read = ReadReg(m_vbiFifoCountAddr, &words, true);
    *count = DWORD{words} * 2;
    return read;
}

int CFamVidDec::ReadVbiFifo(BYTE* buffer, DWORD count)
{
    try {
        Bus().ReadBlock(GetI2CAddress(), m_vbiFifoDataAddr, buffer, static_cast<int>(count), true, true, true,
                        GetRepeatedStart());
        return static_cast<int>(count);
    } catch (const CUserException& e) {
        Bus().ReportError(false, GetI2CAddress(), m_vbiFifoDataAddr, 0, e.GetCode());
        return e.GetCode() < 0 ? e.GetCode() : -1;
    }
}

// ---------------------------------------------------------------- status

bool CFamVidDec::GetDetectedStandard(BYTE* result3, DWORD pausePoller)
{
    BYTE status = 0;
    CLumbraView* view = CLumbraView::Get();
    const bool read = GetChipNumber() == kChipIndirectStatus && view != nullptr && view->GetPollAccessMode() == 1
                          ? ReadIndirectByte(kIndirectStatusBase, kIndirectStatusOffset, &status, pausePoller != 0)
                          : ReadReg(m_stdStatusAddr, &status, pausePoller != 0);
    // A status the chip did not send is no standard.
    return read && DecodeStandardStatus(status, result3);
}

bool CFamVidDec::ReadIndirectByte(DWORD base, BYTE offset, BYTE* value, bool pausePoller)
{
    return ReadIndirect(offset, 1, value, GetI2CAddress(), base, pausePoller, 0);
}

bool CFamVidDec::DecodeStandardStatus(BYTE statusCode, BYTE* result3)
{
    result3[2] = (statusCode & 0x80) != 0 ? 1 : 0;
    const BYTE nibble = statusCode & 0x0F;
    if (nibble < 14)
        result3[0] = static_cast<BYTE>(nibble / 2 + 1);
    result3[1] = (nibble & 1) != 0 ? 1 : 2;
    return true;
}

bool CFamVidDec::GetLockStatus(DWORD condition, BYTE* result3, DWORD pausePoller)
{
    BYTE status = 0;
    if (!ReadReg(m_status1Addr, &status, pausePoller != 0))
        return false;
    const DWORD wanted = condition & 0x07;
    const bool expected = ((condition >> 8) & 0xFF) != 0;
    // Condition bit k asks for Status 1 bit k + 1 (H lock, V lock, colour lock).
    bool met = true;
    for (int k = 0; k < 3; ++k)
        if ((wanted & (1u << k)) != 0 && (status & (2u << k)) == 0)
            met = false;
    result3[0] = met == expected ? 1 : 0;
    return true;
}

bool CFamVidDec::ReadLineCount(WORD* count, DWORD pausePoller)
{
    BYTE msb = 0;
    BYTE lsb = 0;
    // Reported like every other read (polling then holds); the low byte
    // alone is no count, so a failed high byte ends the read.
    if (!ReadReg(m_lineCountMsbAddr, &msb, pausePoller != 0) || !ReadReg(m_lineCountLsbAddr, &lsb, pausePoller != 0))
        return false;
    *count = static_cast<WORD>(msb * 256 + lsb);
    return true;
}

void CFamVidDec::PulseControlBit(DWORD pausePoller)
{
    BYTE value = 0;
    // A register that could not be read is not pulsed: writing would lose
    // its other bits.
    if (!ReadReg(m_chromaCtlAddr, &value, pausePoller != 0))
        return;
    // A refused set has been told. Whether the clear follows depends on what
    // the chip took of it: no byte (its address, sub-address or the byte
    // itself refused), and the bit is as it was, so there is nothing to
    // clear and the action ends; the set byte, and the bit stands though the
    // message failed after it (its STOP), so the clear is owed. That failure
    // held the bus, though, and after a held bus the action ends: only a bus
    // let go again (outside a run) takes the clear.
    bool taken = false;
    if (!WriteReg(m_chromaCtlAddr, static_cast<BYTE>(value | kControlPulseBit), pausePoller != 0, &taken)
        && (!taken || CI2CReportRun::ThreadBusHeld()))
        return;
    WaitClockMs(kControlPulseMs);
    WriteReg(m_chromaCtlAddr, static_cast<BYTE>(value & ~kControlPulseBit), pausePoller != 0);
}

bool CFamVidDec::ReadOutputFormatFlag(BYTE* out, DWORD pausePoller)
{
    BYTE value = 0;
    // Reported like every other read: polling then holds.
    if (!ReadReg(m_outputFormatAddr, &value, pausePoller != 0))
        return false;
    *out = (value & 0x80) != 0 ? 2 : 1;
    return true;
}

// ---------------------------------------------------------------- encoder output format

void CFamVidDec::BuildOutputSequence(BYTE out[4], DWORD a, DWORD b, DWORD c, DWORD d)
{
    static constexpr BYTE kOff[4] = {0x00, 0x00, 0x00, 0x00};
    static constexpr BYTE kNtsc27[4] = {0x1F, 0x7C, 0xF0, 0x21};
    static constexpr BYTE kPal27[4] = {0xCB, 0x8A, 0x09, 0x2A};
    static constexpr BYTE kNtsc24[4] = {0x55, 0x55, 0x55, 0x25};
    static constexpr BYTE kPal29[4] = {0x0C, 0x8C, 0x79, 0x26};
    const BYTE* pick = kPal29;
    if (d != 0)
        pick = kOff;
    else if (a == 0 && b == 0 && c == 0)
        pick = kNtsc27;
    else if (b != 0 && c == 0)
        pick = kPal27;
    else if (b == 0 && c != 0)
        pick = kNtsc24;
    for (int i = 0; i < 4; ++i)
        out[i] = pick[i];
}

BYTE CFamVidDec::EncoderAddress()
{
    return ConfiguredAddress(kEncoderRow);
}

CDeviceManager* CFamVidDec::FindEncoder(DWORD* slot)
{
    CDeviceManager* manager = ViewManager();
    return manager != nullptr && manager->FindFamily(kFamilyVidEnc, slot) ? manager : nullptr;
}

DWORD CFamVidDec::EncoderModeSelect()
{
    DWORD slot = 0;
    CDeviceManager* manager = FindEncoder(&slot);
    return manager != nullptr ? manager->GetModeSelect(slot) : 0;
}

void CFamVidDec::WriteEncoderReg(BYTE encoder, BYTE sub, BYTE value)
{
    try {
        Bus().WriteReg(encoder, sub, value, false);
    } catch (const CUserException& e) {
        Bus().ReportError(true, encoder, sub, value, e.GetCode());
    }
}

void CFamVidDec::WriteEncoderSequence(BYTE encoder, BYTE first, const BYTE sequence[4])
{
    try {
        Bus().WriteBlock(encoder, first, sequence, 4, false, false, true);
    } catch (const CUserException& e) {
        const CRefusedByte refused = RefusedByteOf(e, first, sequence, 4, true);
        Bus().ReportError(true, encoder, refused.sub, refused.data, e.GetCode());
    }
}

void CFamVidDec::SetOutputFormat(DWORD, DWORD a, DWORD b, DWORD c, DWORD d)
{
    const BYTE encoder = EncoderAddress();
    const DWORD mode = EncoderModeSelect();
    BYTE sequence[4];
    BuildOutputSequence(sequence, a, b, c, d);
    ReadModifyWrite(encoder, 0x00, 0xFC, b != 0 ? 0x01 : 0x00);
    ReadModifyWrite(encoder, 0x02, 0xEF,
                    static_cast<BYTE>((c != 0 ? 0x10 : 0x00) | (mode != 0 ? 0x02 : 0x00)));
    ReadModifyWrite(encoder, 0x04, 0xF9, d != 0 ? 0x06 : 0x00);
    WriteEncoderSequence(encoder, 0x0C, sequence);
}

void CFamVidDec::SetOutputFormatEx(DWORD, DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f)
{
    const BYTE encoder = EncoderAddress();
    const DWORD mode = EncoderModeSelect();
    BYTE sequence[4];
    BuildOutputSequence(sequence, a, b, c, d);
    ReadModifyWrite(encoder, 0x01, 0xDF, (e != 0 || f != 0) ? 0x20 : 0x00);
    ReadModifyWrite(encoder, 0x10, 0xEF, f != 0 ? 0x10 : 0x00);
    ReadModifyWrite(encoder, 0x40, 0xFC, b != 0 ? 0x01 : 0x00);
    ReadModifyWrite(encoder, 0x42, 0xEF,
                    static_cast<BYTE>((c != 0 ? 0x10 : 0x00) | (mode != 0 ? 0x02 : 0x00)));
    ReadModifyWrite(encoder, 0x44, 0xF9, d != 0 ? 0x06 : 0x00);
    WriteEncoderSequence(encoder, 0x4C, sequence);
    WriteEncoderReg(encoder, 0x7C, 0x02);
}

// ---------------------------------------------------------------- interrupts and VDP

int CFamVidDec::PollIntBits(BYTE sub, BYTE mask, DWORD* result, bool pausePoller)
{
    BYTE value = 0;
    const bool read = ReadReg(sub, &value, pausePoller);
    *result = value & mask;
    return read ? 0 : -1;
}

int CFamVidDec::PollIntBit01(DWORD* result, DWORD)
{
    return PollIntBits(kIntRawStatus, 0x01, result, true);
}

int CFamVidDec::PollIntBit40(DWORD* result, DWORD)
{
    return PollIntBits(kIntRawStatus, 0x40, result, true);
}

int CFamVidDec::PollIntBit10(DWORD* result, DWORD)
{
    return PollIntBits(kIntRawStatus, 0x10, result, true);
}

int CFamVidDec::ClearIntBit01(DWORD)
{
    return WriteReg(kIntClear, 0x01, true) ? 0 : -1;
}

int CFamVidDec::ClearIntBit40(DWORD)
{
    return WriteReg(kIntClear, 0x40, true) ? 0 : -1;
}

int CFamVidDec::ClearIntBit10(DWORD)
{
    return WriteReg(kIntClear, 0x10, true) ? 0 : -1;
}

int CFamVidDec::ReadVdpFifo(BYTE* buffer, DWORD pausePoller)
{
    try {
        Bus().ReadBlock(GetI2CAddress(), kVdpFifoData, buffer, kVdpFifoBytes, true, pausePoller != 0, false,
                        GetRepeatedStart());
    } catch (const CUserException& e) {
        Bus().ReportError(false, GetI2CAddress(), kVdpFifoData, 0, e.GetCode());
        return e.GetCode() < 0 ? e.GetCode() : -1;
    }
    return 0;
}

int CFamVidDec::AccessIndirectViaList(BYTE* buffer, DWORD pausePoller)
{
    return ReadIndirect(0, kVpsBytes, buffer, GetI2CAddress(), kVpsBase, pausePoller != 0, 0) ? 0 : -1;
}

int CFamVidDec::WriteLineIntReg(DWORD enableA, DWORD enableB, DWORD line, DWORD pausePoller)
{
    const BYTE value = static_cast<BYTE>((enableA != 0 ? 0x80 : 0) + (enableB != 0 ? 0x40 : 0) + line);
    return WriteReg(kLineIntReg, value, pausePoller != 0) ? 0 : -1;
}

int CFamVidDec::CheckSiliconRev()
{
    return 0;
}

int CFamVidDec::ReadIndirectHandshake(DWORD count, BYTE* buffer, DWORD)
{
    const BYTE address = ConfiguredAddress(kDecoderRow);
    bool read = true;
    try {
        Bus().ReadBlock(address, kHandshakeData, buffer, static_cast<int>(count), true, true, false,
                        GetRepeatedStart());
    } catch (const CUserException& e) {
        Bus().ReportError(false, address, kHandshakeData, 0, e.GetCode());
        read = false;
    }
    // The handshake is ended even after a failed read.
    bool released = true;
    try {
        Bus().WriteReg(address, kHandshakeDone, 0x00, true);
    } catch (const CUserException& e) {
        Bus().ReportError(true, address, kHandshakeDone, 0x00, e.GetCode());
        released = false;
    }
    return read && released ? static_cast<int>(count) : 0;
}
