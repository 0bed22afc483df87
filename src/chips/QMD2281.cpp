/*
 * Runs a video decoder chip over I2C: it loads the register and field tables, converts between
 * control positions and field values, and changes registers and C-RAM. WriteOne and ReadOne carry
 * single-register accesses through the data transfer object, while the unlock writes go straight
 * to the bus. Every C-RAM access keeps one order: save and force the line modes, set the address,
 * move the data, restore the line modes. The device class name set by the constructors is shared
 * state that picks the behaviour differing between this chip and those derived from it.
 */
#include "chips/QMD2281.h"

#include "chips/OlderDecoderTables.h"
#include "chips/QMD2281Tables.h"
#include "chips/QMD2281Unlock.h"
#include "common/FileBuf.h"
#include "common/MessageDlg.h"
#include "device/DataXfer.h"
#include "device/RegDB.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "platform/WaitCursor.h"
#include "shell/LumbraDoc.h"

#include <cstdlib>

namespace {

CI2CBus& Bus()
{
    return *Ctx().Bus();
}

// Sync-page up-downs: the edit shows the position less the offset.
struct CSpinOffset {
    DWORD id;
    int offset;
};
// The offset is the position that reads as zero: for 1016, position 128 shows 0 and position 0
// shows -128.
constexpr CSpinOffset kSpins[] = {{1016, 128}, {1018, 128}, {1029, 127}, {1032, 512}, {1034, 512}};

const CSpinOffset* FindSpin(DWORD id)
{
    for (const CSpinOffset& spin : kSpins)
        if (spin.id == id)
            return &spin;
    return nullptr;
}

constexpr DWORD kLockPage = 0x200;

} // namespace

CQMD2281::CQMD2281(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CDecoderChip(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    SetAddrMode(2);
    SetLineCountMsbAddr(0x84);
    SetLineCountLsbAddr(0x85);
    SetStatus1Addr(0x88);
    SetStdStatusAddr(0x8C);
    // A derived constructor runs later and puts its own name here, so the name tests in
    // LoadDeviceRegDB and ClampStdIndex see the most derived class.
    SetDeviceClassName(kClassName);
}

// ---------------------------------------------------------------- maps

void CQMD2281::BuildRegMap()
{
    LoadRegMap(qmd2281::Registers());
    LoadRegTests(qmd2281::RegisterTests());
}

void CQMD2281::AddStdDefaults()
{
    AddStdDefaultRows(qmd2281::StdDefaults());
}

void CQMD2281::BuildIndRegMap()
{
    LoadIndRegMap(qmd2281::IndirectRegisters(), qmd2281::kIndNameWidth);
}

void CQMD2281::LoadIndRegAddrs()
{
    // The qualifier is needed: this override hides the base overload that takes a table, so a
    // plain call would not compile.
    CDecoderChip::LoadIndRegAddrs(qmd2281::IndirectRegisters());
}

// Edits the family's rows, clears field 64 and only then appends this chip's rows. The coupling
// test compares with this class's own name, so derived chips running this code go without it;
// CQMD2281A writes fields 13 and 14 separately. A database or transfer object that does not exist
// is skipped.
void CQMD2281::LoadDeviceRegDB()
{
    if (CRegDB* db = GetRegDB1()) {
        ApplyFieldEdits(*db, qmd2281::FieldEdits());
        // The family's device-id row goes only where it is found.
        if (db->FindField(64, 0))
            db->ClearField();
        ApplyFieldEdits(*db, qmd2281::AppendedFields());
    }
    // The comb-filter list writes its entry's whole code: a choice that
    // moves one of the three fields writes all three.
    if (GetDeviceClassName() == kClassName)
        if (CDataXfer* xfer = GetDataXfer())
            xfer->CoupleFields({13, 14, 15});
    if (CRegDB* db = GetRegDB2())
        LoadFieldRows(*db, qmd2281::IndirectFields());
}

// ---------------------------------------------------------------- tables

DWORD CQMD2281::GetVbiServiceType(DWORD headerByte)
{
    // Only the low nibble counts, and from 6 to 11 two neighbours share a type: 0x5D has nibble 13
    // and gives 5, while 6 and 7 both give 1.
    static constexpr DWORD kByNibble[16] = {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 7};
    return kByNibble[headerByte & 0x0F];
}

DWORD CQMD2281::GetServiceDataSize(DWORD serviceCode)
{
    switch (serviceCode) {
    case 1: return 16;
    case 4: return 44;
    case 5: return 52;
    default: return 12;
    }
}

std::string CQMD2281::SpinToEdit(DWORD controlId, int value)
{
    if (const CSpinOffset* spin = FindSpin(controlId))
        return std::to_string(value - spin->offset);
    Ctx().Ui().MessageBox("CQMD2281::SpinToEdit()->No matching ID.", MsgIcon::Exclamation);
    return std::to_string(value);
}

int CQMD2281::EditToSpin(DWORD controlId, const std::string& text)
{
    // Text that does not start with a number gives 0, which lands on the offset itself: an empty
    // edit for 1032 gives position 512.
    const int value = std::atoi(text.c_str());
    if (const CSpinOffset* spin = FindSpin(controlId))
        return value + spin->offset;
    Ctx().Ui().MessageBox("CQMD2281::EditToSpin()->No matching ID.", MsgIcon::Exclamation);
    return value;
}

int CQMD2281::StdCodeToIndex(CDataXfer* directXfer)
{
    // Field 2 is tested first and wins, so both fields set still give 2. For the three pairs
    // SetInputFields writes, this is the exact inverse.
    if (directXfer->GetField(2) != 0)
        return 2;
    return directXfer->GetField(0) != 0 ? 1 : 0;
}

void CQMD2281::SetInputFields(int index, CDataXfer* directXfer)
{
    static constexpr DWORD kFields[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    if (index < 0 || index > 2)
        return;
    directXfer->SetField(0, kFields[index][0]);
    directXfer->SetField(2, kFields[index][1]);
}

int CQMD2281::ClampStdIndex(int index) const
{
    // This is the highest valid position, not the number of entries, because position 0 counts
    // too: with 6, positions 0 to 6 pass and 7 becomes -1. A negative index passes through
    // unchanged.
    const int count = GetDeviceClassName() == kClassName ? 5 : 6;
    return index <= count ? index : -1;
}

void CQMD2281::SetCombFields(int index, CDataXfer* directXfer)
{
    const auto codes = older_decoder::Comb14();
    if (index < 0 || static_cast<std::size_t>(index) >= codes.size())
        return;
    const older_decoder::CCombCode& code = codes[static_cast<std::size_t>(index)];
    directXfer->SetField(13, code.field13);
    directXfer->SetField(14, code.field14);
    directXfer->SetField(15, code.field15);
}

int CQMD2281::GetCombIndex(CDataXfer* directXfer)
{
    return older_decoder::Comb14CodeToIndex(directXfer->GetField(13), directXfer->GetField(14),
                                            directXfer->GetField(15));
}

// ---------------------------------------------------------------- registers

bool CQMD2281::WriteOne(BYTE sub, BYTE value)
{
    CDataXfer* transfer = GetDataXfer();
    return transfer != nullptr && transfer->WriteBlock(sub, 1, &value, -1) >= 0;
}

// Clears the value first, so a caller without a transfer object gets 0 along with false.
bool CQMD2281::ReadOne(BYTE sub, BYTE* value)
{
    *value = 0;
    CDataXfer* transfer = GetDataXfer();
    return transfer != nullptr && transfer->ReadBlock(sub, 1, value, -1, GetRepeatedStart()) >= 0;
}

void CQMD2281::ResetDevice(DWORD milliseconds)
{
    // A failed write is reported by the transfer; the wait is kept.
    WriteOne(kSoftwareReset, 0x01);
    CLumbraDoc::Hold(milliseconds & 0xFFFF);
}

bool CQMD2281::WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                             bool pausePoller, DWORD extra)
{
    return WriteIndirectReg(offset, count, data, i2cAddress, base, pausePoller, extra);
}

bool CQMD2281::ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool pausePoller,
                            DWORD extra)
{
    return ReadIndirectReg(offset, count, data, i2cAddress, base, pausePoller, extra);
}

bool CQMD2281::SetVbiOffset(DWORD offset)
{
    CWaitCursor wait;
    return WriteReg(kVdpOffset, static_cast<BYTE>(offset), true);
}

bool CQMD2281::ClearInterrupts()
{
    CWaitCursor wait;
    // The second write is made only when the first succeeded. 0x07 takes in bit 1, the one
    // PollIntBit01 watches.
    return WriteReg(kVbiStatus, 0xFF, true) && WriteReg(kInterruptStatusA, 0x07, true);
}

bool CQMD2281::GetFifoOverflow(bool* overflow)
{
    CWaitCursor wait;
    // Qualified to reach the family's version; a plain call would enter this override again
    // without end.
    return CFamVidDec::GetFifoOverflow(overflow);
}

bool CQMD2281::AckInterrupt()
{
    return WriteOne(kInterruptResetB, 0x40);
}

// Reads the enable register and changes bit 6 alone, so the other enables survive: on turns 0x01
// into 0x41, off turns 0x41 into 0x01. With a transfer object, each attempted transfer is noted
// whether it succeeds or not.
bool CQMD2281::EnableInterrupt(bool on)
{
    CDataXfer* transfer = GetDataXfer();
    BYTE value = 0;
    // A register that could not be read is not written back.
    const bool read = ReadOne(kInterruptEnableB, &value);
    if (transfer != nullptr)
        transfer->NoteTransfer(kInterruptEnableB, value, read);
    if (!read)
        return false;
    value = static_cast<BYTE>(on ? value | 0x40 : value & ~0x40);
    const bool written = WriteOne(kInterruptEnableB, value);
    if (transfer != nullptr)
        transfer->NoteTransfer(kInterruptEnableB, value, written);
    return written;
}

int CQMD2281::PollIntBit01(DWORD* result, DWORD pausePoller)
{
    CWaitCursor wait;
    return PollIntBits(kInterruptStatusA, 0x02, result, pausePoller != 0);
}

int CQMD2281::ClearIntBit01(DWORD pausePoller)
{
    CWaitCursor wait;
    return WriteReg(kInterruptStatusA, 0x02, pausePoller != 0) ? 0 : -1;
}

int CQMD2281::WriteLineIntReg(DWORD enable, DWORD secondField, DWORD line, DWORD pausePoller)
{
    CWaitCursor wait;
    return CFamVidDec::WriteLineIntReg(enable, secondField, line, pausePoller);
}

// A failed read gives the same 1 as a wrong version, so the result alone cannot tell a silent chip
// from a different one.
int CQMD2281::CheckVersionPair(BYTE rom, BYTE ram)
{
    BYTE romRead = 0;
    BYTE ramRead = 0;
    if (!ReadOne(kRomVersion, &romRead) || !ReadOne(kRamVersion, &ramRead))
        return 1;
    return romRead == rom && ramRead == ram ? 0 : 1;
}

int CQMD2281::CheckSiliconRev()
{
    return CheckVersionPair(0x02, 0x10);
}

void CQMD2281::SetIndirectUnlock(bool on)
{
    WriteUnlock(on, kQMD2281UnlockByte1, kQMD2281UnlockByte2);
}

// The data and address ports are filled before the command port, whose code then applies them to
// the lock word. Locking runs the same four writes with zeros for the pair.
void CQMD2281::WriteUnlock(bool on, BYTE first, BYTE second)
{
    CWaitCursor wait;
    const BYTE address = GetI2CAddress();
    const BYTE values[4] = {on ? first : BYTE{0x00}, on ? second : BYTE{0x00}, 0xFF,
                            GetIndirectAccessCode(kLockPage, true)};
    const BYTE subs[4] = {kIndHighPort, kIndLowPort, kIndAddressPort, kIndCommandPort};
    // Declared outside the try so that the handler can report the write that failed; the writes
    // after it are not sent.
    int n = 0;
    try {
        for (; n < 4; ++n)
            Bus().WriteReg(address, subs[n], values[n], true);
    } catch (const CUserException& e) {
        Bus().ReportError(true, address, subs[n], values[n], e.GetCode());
    }
}

// ---------------------------------------------------------------- C-RAM

bool CQMD2281::SaveAndForceLineModes(LineModes& saved)
{
    // All registers are read before the first is changed, so a failed read can return without
    // restoring anything. The range ends at 0xD0 + 44 = 0xFC.
    for (DWORD i = 0; i < kLineModeCount; ++i)
        if (!ReadOne(static_cast<BYTE>(kLineModeFirst + i), &saved[i]))
            return false;
    // A failed force ends the operation: the line modes tried so far are
    // put back, so a dead bus brings one report, not one per register.
    for (DWORD i = 0; i < kLineModeCount; ++i) {
        if (!WriteOne(static_cast<BYTE>(kLineModeFirst + i), 0xFF)) {
            // The count takes in the register whose write just failed, as it may have changed all
            // the same: a failure at i = 3 puts back 0xD0 to 0xD3.
            RestoreLineModes(saved, i + 1);
            return false;
        }
    }
    return true;
}

void CQMD2281::RestoreLineModes(const LineModes& saved, DWORD count)
{
    // The first failure is reported; the rest would fail alike.
    for (DWORD i = 0; i < count && i < kLineModeCount; ++i)
        if (!WriteOne(static_cast<BYTE>(kLineModeFirst + i), saved[i]))
            return;
}

bool CQMD2281::SetCRamAddress(DWORD address)
{
    // The address has nine bits: 0x13C goes out as 0x3C and 0x01. Higher bits are dropped, so 512
    // would select byte 0.
    return WriteOne(kCRamAddressLow, static_cast<BYTE>(address & 0xFF))
        && WriteOne(kCRamAddressHigh, static_cast<BYTE>((address >> 8) & 0x01));
}

// Once the line modes are forced, each way out must pass RestoreLineModes, or they would stay at
// 0xFF. The file is read whole before the C-RAM is addressed, so a short or unreadable file leaves
// the C-RAM as it was.
void CQMD2281::LoadCRam(CFileBuf* file)
{
    LineModes saved{};
    if (file == nullptr || !SaveAndForceLineModes(saved))
        return;
    std::array<BYTE, kCRamBytes> bytes{};
    DWORD got = 0;
    try {
        got = file->Read(bytes.data(), kCRamBytes);
    } catch (const CFileException& e) {
        ReportMessage(e.what());
        RestoreLineModes(saved);
        return;
    }
    if (got != kCRamBytes)
        Ctx().Ui().MessageBox(kCRamReadFailedText, MsgIcon::Exclamation);
    else if (SetCRamAddress(0)) {
        // The first failure is reported; the rest of the bytes are not sent.
        for (DWORD i = 0; i < kCRamBytes && WriteOne(kCRamData, bytes[i]); ++i) {
        }
    }
    RestoreLineModes(saved);
}

bool CQMD2281::DumpCRam(CFileBuf* file)
{
    LineModes saved{};
    if (!SaveAndForceLineModes(saved))
        return false;
    std::array<BYTE, kCRamBytes> bytes{};
    // The address is set once for all 512 reads: the loop relies on the chip stepping it with each
    // access to the data register, as LoadCRam does when writing.
    bool ok = SetCRamAddress(0);
    for (DWORD i = 0; ok && i < kCRamBytes; ++i)
        ok = ReadOne(kCRamData, &bytes[i]);
    bool dumped = false;
    // The file is written only after all 512 reads succeeded; a null file gives false, still with
    // the line modes restored.
    if (ok && file != nullptr) {
        try {
            file->Write(bytes.data(), kCRamBytes);
            dumped = true;
        } catch (const CFileException& e) {
            ReportMessage(e.what());
        }
    }
    RestoreLineModes(saved);
    return dumped;
}

bool CQMD2281::WriteCRamByte(DWORD address, BYTE value)
{
    LineModes saved{};
    if (!SaveAndForceLineModes(saved))
        return false;
    BYTE current = 0;
    // The read moves the address on, so it is set again, or the write would land in the next byte.
    // The merge keeps bits 7:6: a current 0xA5 with value 0x7F gives 0xBF.
    const bool written = SetCRamAddress(address) && ReadOne(kCRamData, &current) && SetCRamAddress(address)
                         && WriteOne(kCRamData, static_cast<BYTE>((current & 0xC0) | (value & 0x3F)));
    RestoreLineModes(saved);
    return written;
}

bool CQMD2281::SetVbiSliceLevel(DWORD level)
{
    // Only bits 5:0 of the level are stored, so 0x3F is the highest; 0x45 would be taken as 0x05.
    return WriteCRamByte(kSliceLevelAddress, static_cast<BYTE>(level));
}
