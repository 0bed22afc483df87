/*
 * Runs the chip through its direct registers and, for internal addresses, through the host port,
 * where four address writes come before the data. Bus failures arrive as CUserException; each
 * transfer catches them, reports them once and turns them into a result the caller can test. The
 * VBI part keeps state between calls: the saved line modes and the flag that says they are still
 * to be put back. The two databases and the sheet built on the first one are set up separately
 * from these transfers.
 */
#include "families/FamQMD8804.h"

#include "device/DataXfer.h"
#include "device/RegDB.h"
#include "families/QMD8804Fields.h"
#include "families/QMD8804Sheet.h"
#include "i2c/I2CBus.h"
#include "i2c/RefusedByte.h"
#include "platform/AppContext.h"
#include "platform/UserException.h"
#include "regedit/MyPage.h"
#include "vbi/ReadVbiFifoDlg.h"

#include <algorithm>
#include <cstdio>

namespace {

// Host port sub-addresses.
constexpr BYTE kHostData = 0x00;
constexpr BYTE kHostBlock = 0x01;
constexpr BYTE kHostFifo = 0x03;
constexpr BYTE kHostAddr0 = 0x08;

// Direct registers.
constexpr BYTE kIntRawStatus0 = 0x20;
constexpr BYTE kIntClear0 = 0x26;
constexpr BYTE kChromaControl1 = 0xCE;
constexpr BYTE kOutputRateControl = 0xD0;
constexpr BYTE kStatus1 = 0xE3;
constexpr BYTE kStatus5 = 0xE7;
constexpr BYTE kVertCountLsb = 0xE8;
constexpr BYTE kVertCountMsb = 0xE9;
constexpr BYTE kFifoWordCount = 0xF6;
constexpr BYTE kFifoReset = 0xF8;

// Set in register 0xCE for the length of a pulse and then masked out, while the register's other
// bits are kept.
constexpr BYTE kPulseBit = 0x10;
constexpr DWORD kPulseMs = 500;
// Item numbers in the FIFO window: when an upload ends the first is enabled and the second
// disabled.
constexpr int kStartButton = 3;
constexpr int kStopButton = 4;

// Needs a context that already has a bus: the pointer is dereferenced as it comes.
CI2CBus& Bus()
{
    return *Ctx().Bus();
}

// The order matters: go to the first entry, add the rows in catalogue order, then set the end
// marker behind the last row.
void Load(CRegDB* db, const std::vector<CQMD8804FieldRow>& rows)
{
    if (db == nullptr)
        return;
    db->SeekEntry(CRegDB::kSeekFirst);
    for (const CQMD8804FieldRow& row : rows)
        db->SetField(row.rdwr, row.field, row.fieldBit, row.width, row.reg, row.regBit, "");
    db->SetEndMarker();
}

} // namespace

CFamQMD8804::CFamQMD8804(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                         const std::string& partName)
    : CDevice(deviceIndex, familyCode, chipNumber, i2cAddress, partName), m_regDB(std::make_unique<CRegDB>()),
      m_regDB2(std::make_unique<CRegDB>())
{
    // No observer can have been set yet, so this reaches the view's own window, if there is one.
    if (IReadVbiFifoObserver* window = FifoWindow())
        window->SetWaitingForFifo(false);
}

// May return null, so callers test the result before use.
IReadVbiFifoObserver* CFamQMD8804::FifoWindow() const
{
    if (m_fifoWindow != nullptr)
        return m_fifoWindow;
    return CReadVbiFifoDlg::OfView();
}

// Without the explicit reset the sheet would be destroyed last, as it is declared before both
// databases.
CFamQMD8804::~CFamQMD8804()
{
    // The sheet's pages use the databases and the shadows: it goes first.
    m_sheet.reset();
}

void CFamQMD8804::SetupPropSheet()
{
    char address[16];
    std::snprintf(address, sizeof address, "(0x%2.2X)", GetI2CAddress());
    char caption[96];
    std::snprintf(caption, sizeof caption, "%s %s Property Sheets", GetPartName().c_str(), address);
    m_sheet = std::make_unique<CQMD8804Sheet>(this, caption, m_regDB.get());
}

// Null until SetupPropSheet has run, and for a negative index, which the cast would turn into a
// huge one.
CMyPage* CFamQMD8804::GetPropPage(int index) const
{
    return m_sheet && index >= 0 ? m_sheet->GetPageByIndex(static_cast<DWORD>(index)) : nullptr;
}

void CFamQMD8804::AttachRegDBs()
{
    // Either shadow may be absent and is then skipped.
    if (CDataXfer* direct = GetDataXfer())
        direct->SetFieldMap(m_regDB->GetFieldTable());
    if (CDataXfer* indirect = GetIndDataXfer())
        indirect->SetFieldMap(m_regDB2->GetFieldTable());
}

void CFamQMD8804::LoadFamilyRegDB()
{
    Load(m_regDB.get(), QMD8804DirectCatalogue());
    Load(m_regDB2.get(), QMD8804IndirectCatalogue());
}

const DWORD* CFamQMD8804::GetFieldTable() const
{
    return m_regDB->GetFieldTable();
}

// 0x80000612 stores 0x12 and returns 0x80000600, the offset and base that the indirect byte
// transfers take.
DWORD CFamQMD8804::SplitIndirectAddress(DWORD address, BYTE* low)
{
    *low = static_cast<BYTE>(address & 0xFF);
    return address & ~DWORD{0xFF};
}

// ---------------------------------------------------------------- host port

namespace {

// Sends the internal address, low byte first; `sub` follows the step.
void SendAddress(BYTE dev, DWORD address, bool pausePoller, BYTE* sub)
{
    // 0x80000605 goes out as 0x05 to 0x08, 0x06 to 0x09, 0x00 to 0x0A and 0x80 to 0x0B. The
    // caller's `sub` is set before each write, so after an exception it still names the register
    // that failed.
    for (BYTE k = 0; k < 4; ++k) {
        *sub = static_cast<BYTE>(kHostAddr0 + k);
        Bus().WriteReg(dev, *sub, static_cast<BYTE>(address >> (8 * k)), pausePoller);
    }
}

// The byte of the internal address that went to host-address register `sub`.
BYTE AddressByteAt(DWORD address, BYTE sub)
{
    // Only meaningful for sub 0x08 to 0x0B: 0x09 shifts by 8 and gives the second-lowest byte.
    return static_cast<BYTE>(address >> (8 * (sub - kHostAddr0)));
}

} // namespace

// Sends the address once and then moves the whole block through the block port, in either
// direction. The address writes always ask for the poller to be paused, whatever the caller of the
// indirect transfer chose.
bool CFamQMD8804::BlockTransfer(bool write, BYTE offset, WORD count, BYTE* data, BYTE i2cAddress)
{
    // Tracks how far the transfer got; the handler tells an address failure from a block failure
    // by it.
    BYTE sub = kHostAddr0;
    try {
        SendAddress(i2cAddress, kBlockBase + offset, true, &sub);
        sub = kHostBlock;
        if (write)
            Bus().WriteBlock(i2cAddress, kHostBlock, data, count, true, true, false);
        else
            Bus().ReadBlock(i2cAddress, kHostBlock, data, count, true, true, false, GetRepeatedStart());
        return true;
    } catch (const CUserException& e) {
        // A write's report names the byte the chip refused: one of the
        // address, or of the block, whose bytes all go to the one port.
        CRefusedByte refused{sub, 0};
        // With offset 0x10 a failure at 0x0B reports 0x40, the top byte of 0x40000010. A read
        // reports data 0, since no byte was being written.
        if (write)
            refused = sub == kHostBlock ? RefusedByteOf(e, sub, data, count, false)
                                        : CRefusedByte{sub, AddressByteAt(kBlockBase + offset, sub)};
        Bus().ReportError(write, i2cAddress, refused.sub, refused.data, e.GetCode());
        return false;
    }
}

bool CFamQMD8804::WriteIndirectBytes(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                                     bool pausePoller)
{
    // An empty transfer succeeds without touching the bus.
    if (count == 0)
        return true;
    // BlockTransfer takes a plain pointer because it serves reads too; with `write` set it hands
    // the data only to WriteBlock and RefusedByteOf.
    if (base == kBlockBase)
        return BlockTransfer(true, offset, count, const_cast<BYTE*>(data), i2cAddress);
    // The sum is 32 bits wide, so a run may cross the offset's range: base 0x80000600, offset 0xFE
    // and four bytes end at 0x80000701. The address is sent anew for each byte, which makes five
    // register writes a byte.
    DWORD address = base + offset;
    for (WORD i = 0; i < count; ++i, ++address) {
        BYTE sub = kHostAddr0;
        try {
            SendAddress(i2cAddress, address, pausePoller, &sub);
            sub = kHostData;
            Bus().WriteReg(i2cAddress, kHostData, data[i], pausePoller);
        } catch (const CUserException& e) {
            const BYTE refused = sub == kHostData ? data[i] : AddressByteAt(address, sub);
            Bus().ReportError(true, i2cAddress, sub, refused, e.GetCode());
            return false;
        }
    }
    return true;
}

// Mirrors the write: one block for internal memory, else address and data byte by byte. Bytes read
// before a failure stay in `data`.
bool CFamQMD8804::ReadIndirectBytes(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base,
                                    bool pausePoller)
{
    if (count == 0)
        return true;
    if (base == kBlockBase)
        return BlockTransfer(false, offset, count, data, i2cAddress);
    DWORD address = base + offset;
    for (WORD i = 0; i < count; ++i, ++address) {
        BYTE sub = kHostAddr0;
        try {
            SendAddress(i2cAddress, address, pausePoller, &sub);
            sub = kHostData;
            Bus().ReadReg(i2cAddress, kHostData, &data[i], pausePoller, GetRepeatedStart());
        } catch (const CUserException& e) {
            Bus().ReportError(false, i2cAddress, sub, data[i], e.GetCode());
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- registers

bool CFamQMD8804::ReadReg(BYTE sub, BYTE* value, bool pausePoller)
{
    // `value` must point to an initialised byte, because a failed read passes it on to the error
    // report.
    try {
        Bus().ReadReg(GetI2CAddress(), sub, value, pausePoller, GetRepeatedStart());
        return true;
    } catch (const CUserException& e) {
        Bus().ReportError(false, GetI2CAddress(), sub, *value, e.GetCode());
        return false;
    }
}

bool CFamQMD8804::WriteReg(BYTE sub, BYTE value, bool pausePoller, bool* taken)
{
    try {
        Bus().WriteReg(GetI2CAddress(), sub, value, pausePoller);
        if (taken)
            *taken = true;
        return true;
    } catch (const CUserException& e) {
        // An index above 0 counts as the data byte having been taken, though the write as a whole
        // failed.
        if (taken)
            *taken = e.GetByteIndex() > 0;
        Bus().ReportError(true, GetI2CAddress(), sub, value, e.GetCode());
        return false;
    }
}

BYTE* CFamQMD8804::ReadOutputFormatFlag(BYTE* out, bool pausePoller)
{
    // Only bit 7 counts: 0x80 gives 2 and 0x7F gives 1. The caller's pointer comes back in either
    // case.
    BYTE value = 0;
    // A flag the chip did not send stays as it was.
    if (ReadReg(kOutputRateControl, &value, pausePoller))
        *out = (value & 0x80) != 0 ? 2 : 1;
    return out;
}

// ---------------------------------------------------------------- VBI

void CFamQMD8804::EnableVbiFifo(bool on)
{
    std::array<BYTE, kLineModeCount> all{};
    all.fill(0xFF);
    const BYTE dev = GetI2CAddress();
    if (on) {
        // The line modes are saved only as capture goes on: a second
        // switch-on must not save the 0xFF written by the first. A save
        // that could not be read whole keeps what was saved before.
        if (!m_captureOn) {
            std::array<BYTE, kLineModeCount> saved = m_lineModes;
            // A failed read returns before anything is overwritten, and capture stays off.
            if (!ReadIndirectBytes(0, kLineModeCount, saved.data(), dev, kLineModeBase, true))
                return;
            m_lineModes = saved;
            m_captureOn = true;
        }
        // The result can be dropped: m_captureOn is already set, so switching off restores the
        // saved modes even if this write stopped halfway.
        static_cast<void>(WriteIndirectBytes(0, kLineModeCount, all.data(), dev, kLineModeBase, true));
        return;
    }
    // Capture stays on, with the saved line modes, until the chip took them
    // back: a refused restore is tried again at the next switch-off.
    if (m_captureOn && WriteIndirectBytes(0, kLineModeCount, m_lineModes.data(), dev, kLineModeBase, true))
        m_captureOn = false;
}

bool CFamQMD8804::ClearInterrupts()
{
    return WriteReg(kIntClear0, 0x01, true);
}

bool CFamQMD8804::ResetVbiFifo()
{
    // A reset whose byte the chip took is made, also when the message's
    // STOP then failed (reported): it is not owed, nor made twice.
    bool taken = false;
    return WriteReg(kFifoReset, 0x00, true, &taken) || taken;
}

int CFamQMD8804::GetVbiFifoResetRegister() const
{
    return kFifoReset;
}

// A failed read also sets `overflow` to false, so only the return value tells "no overflow" from
// "not known".
bool CFamQMD8804::GetFifoOverflow(bool* overflow)
{
    BYTE value = 0;
    const bool read = ReadReg(kIntRawStatus0, &value, true);
    *overflow = read && (value & 0x01) != 0;
    return read;
}

// The register counts two-byte words: 0x80 means 256 bytes. Its highest value, 255, gives 510,
// just under the 512 of kVbiFifoSize.
bool CFamQMD8804::GetVbiFifoCount(DWORD* count)
{
    BYTE words = 0;
    const bool read = ReadReg(kFifoWordCount, &words, true);
    *count = read ? DWORD{words} * 2 : 0;
    return read;
}

// Returns the number of bytes read, or a negative code when the very first read failed. A failure
// after ten good bytes returns 10, and a count of 0 returns 0. The window's text and buttons are
// set back in every case.
int CFamQMD8804::ReadVbiFifo(BYTE* buffer, DWORD count)
{
    IReadVbiFifoObserver* window = FifoWindow();
    if (window != nullptr)
        window->SetStatusText(kUploadingText);
    DWORD i = 0;
    int failure = 0;
    try {
        for (; i < count; ++i)
            Bus().ReadReg(GetI2CAddress(), kHostFifo, &buffer[i], true, GetRepeatedStart());
    } catch (const CUserException& e) {
        Bus().ReportError(false, GetI2CAddress(), kHostFifo, buffer[i], e.GetCode());
        // A code that is not negative becomes -1, so that it cannot pass for a byte count.
        failure = e.GetCode() < 0 ? e.GetCode() : -1;
    }
    if (window != nullptr) {
        window->SetStatusText(kReadyText);
        window->EnableItem(kStartButton, true);
        window->EnableItem(kStopButton, false);
    }
    return i == 0 && failure != 0 ? failure : static_cast<int>(i);
}

// ---------------------------------------------------------------- status

bool CFamQMD8804::GetDetectedStandard(BYTE* result3, DWORD pausePoller)
{
    // Decoding never fails, so false means that the status register could not be read.
    BYTE status = 0;
    return ReadReg(kStatus5, &status, pausePoller != 0) && DecodeStandardStatus(status, result3);
}

// Fills three bytes. Codes 1 to 14 form pairs: 5 gives 3, 2, 1 and 6 gives 3, 1, 1. Code 0 and
// codes above 14 give 0, 0, 1.
bool CFamQMD8804::DecodeStandardStatus(BYTE statusCode, BYTE* result3)
{
    if (statusCode == 0 || statusCode > 14) {
        result3[0] = 0;
        result3[1] = 0;
        result3[2] = 1;
        return true;
    }
    const BYTE n = statusCode & 0x0F;
    result3[0] = static_cast<BYTE>((n + 1) / 2);
    result3[1] = (statusCode & 0x01) != 0 ? 2 : 1;
    result3[2] = 1;
    return true;
}

bool CFamQMD8804::GetLockStatus(DWORD condition, BYTE* result3, DWORD pausePoller)
{
    BYTE status = 0;
    if (!ReadReg(kStatus1, &status, pausePoller != 0))
        return false;
    // Condition 0x0105 asks for colour and horizontal lock to hold: 0x05 becomes mask 0x0A, and
    // status 0x0E satisfies it, so the result is 1. With 0x0005 the same status gives 0. When
    // locks are expected not to hold, one missing lock is enough for a 1. Only result3[0] is
    // written.
    const BYTE want = static_cast<BYTE>(condition & 0xFF);
    const bool expected = ((condition >> 8) & 0xFF) != 0;
    // Asked bit 2: colour lock (bit 3); bit 1: vertical (bit 2); bit 0: horizontal (bit 1).
    const BYTE asked = static_cast<BYTE>((want & 0x07) << 1);
    const bool holds = (status & asked) == asked;
    result3[0] = holds == expected ? 1 : 0;
    return true;
}

// Only the low four bits of the high byte count: 0x12 and 0x0D give 0x20D, or 525 lines. `count`
// is left alone on failure.
bool CFamQMD8804::ReadLineCount(WORD* count, DWORD pausePoller)
{
    BYTE msb = 0;
    BYTE lsb = 0;
    // The low byte alone is no count: a failed high byte ends the read.
    if (!ReadReg(kVertCountMsb, &msb, pausePoller != 0) || !ReadReg(kVertCountLsb, &lsb, pausePoller != 0))
        return false;
    *count = static_cast<WORD>(((msb & 0x0F) << 8) | lsb);
    return true;
}

void CFamQMD8804::PulseControlBit(DWORD pausePoller)
{
    BYTE value = 0;
    // Without the register's value the pulse would clear its other bits.
    if (!ReadReg(kChromaControl1, &value, pausePoller != 0))
        return;
    if (!WriteReg(kChromaControl1, static_cast<BYTE>(value | kPulseBit), pausePoller != 0))
        return;
    WaitClockMs(kPulseMs);
    // Starts from the value read before the pulse, so the other bits return to what they were. Bit
    // 4 ends clear even if it was set at the start.
    WriteReg(kChromaControl1, static_cast<BYTE>(value & ~kPulseBit), pausePoller != 0);
}
