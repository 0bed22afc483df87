/*
 * Drives a decoder whose internal memory is reached through a host port: three address registers,
 * then a data or a burst register. HostWrite and HostRead carry out these transfers and turn bus
 * exceptions into a result; indirect access, the handshake, the configuration RAM and the VBI line
 * table are built on them. The steps of one action share a CReportOnce, so a chain of failures is
 * reported once. Actions that change chip state to get their work done, such as DumpCRam and
 * IndirectHandshake, read the old value first and put it back at the end.
 */
#include "chips/QMD6634.h"

#include "chips/QMD6634Tables.h"
#include "common/FileBuf.h"
#include "common/MessageDlg.h"
#include "device/DataXfer.h"
#include "i2c/I2CBus.h"
#include "i2c/I2CReportRun.h"
#include "i2c/RefusedByte.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "platform/WaitCursor.h"
#include "shell/ConfigTable.h"
#include "shell/LumbraDoc.h"
#include "shell/LumbraView.h"

#include <algorithm>
#include <vector>

namespace {

// The up-down controls of the Synchronization page.
constexpr DWORD kSyncSpinIds[] = {1016, 1018, 1029, 1032, 1034, 1036, 1038, 1040};

// Direct registers.
constexpr BYTE kRomVersion = 0x70;
constexpr BYTE kRamVersion = 0x71;
constexpr BYTE kTestVersion = 0x82;
constexpr BYTE kVdpOffset = 0xAD;
constexpr BYTE kVdpLineInt = 0xC1;
constexpr BYTE kGlobalLineMode = 0xD8;
constexpr BYTE kFullFieldMode = 0xDA;
constexpr BYTE kIntRawStatus0 = 0xF0;
constexpr BYTE kIntRawStatus1 = 0xF1;
constexpr BYTE kIntMask1 = 0xF5;
constexpr BYTE kIntClear0 = 0xF6;
constexpr BYTE kIntClear1 = 0xF7;
constexpr BYTE kMacrovisionIntBit = 0x04;

constexpr DWORD kSliceLevelBase = 0x902050;
constexpr BYTE kSliceLevelOffset = 0x0C;

// SetInputCode writes entry n for list position n and StdCodeToIndex searches for it, so the
// entries must stay distinct. IndexToStdCode uses the second table in the same way, by position.
constexpr BYTE kInputCodes[] = {0x01, 0x05, 0x09, 0x0C, 0x46, 0x85, 0x95, 0xCD};
constexpr BYTE kInputKinds[] = {0x01, 0x02, 0x03, 0x04, 0x11, 0x21, 0x31, 0x41};

constexpr BYTE kHostAccessBit = 0x01;
constexpr BYTE kStartCrcTest = 0x04;
// The state of the internal test in the handshake byte.
constexpr BYTE kHandshakeStateBits = 0x03;

// The bus is dereferenced unchecked, so it must exist before any host port call.
CI2CBus& Bus()
{
    return *Ctx().Bus();
}

int BytesPerBlock()
{
    CLumbraView* view = CLumbraView::Get();
    // No view or a negative setting gives 0, which HostWrite takes as "do not split".
    return view != nullptr ? std::max(view->GetBytesPerBlock(), 0) : 0;
}

} // namespace

CQMD6634::CQMD6634(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CDecoderChip(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    // These calls tell the shared decoder code where this chip keeps its registers; a wrong
    // address here would misdirect inherited operations.
    SetAddrMode(4);
    SetStatus1Addr(0x3A);
    SetStdStatusAddr(0x3F);
    SetLineCountLsbAddr(0x42);
    SetLineCountMsbAddr(0x43);
    SetChromaCtlAddr(0x0D);
    SetVbiFifoResetAddr(0xBF);
    SetVbiFifoCountAddr(0xBC);
    SetVbiFifoDataAddr(0xE2);
    SetOutputFormatAddr(0x33);
    SetSheetType(2);
    SetAgcInvertCount(7);
    SetDeviceClassName(kClassName);
    SetPageDefaults(153, 64);
    SetSyncSpinIds(kSyncSpinIds);
}

// ---------------------------------------------------------------- maps

void CQMD6634::BuildRegMap()
{
    LoadRegMap(qmd6634::RegisterMap());
    LoadRegTests(qmd6634::RegisterTests());
}

void CQMD6634::AddStdDefaults()
{
    AddStdDefaultRows(qmd6634::StdDefaults());
}

void CQMD6634::AddIndStdDefaults()
{
    AddIndStdDefaultRows(qmd6634::IndStdDefaults());
}

void CQMD6634::BuildIndRegMap()
{
    LoadIndRegMap(qmd6634::IndirectRegisters(), 25);
}

void CQMD6634::LoadIndRegAddrs()
{
    // The second table adds addresses for registers that BuildIndRegMap does not put in the map.
    CDecoderChip::LoadIndRegAddrs(qmd6634::IndirectRegisters());
    CDecoderChip::LoadIndRegAddrs(qmd6634::IndirectAddressesOnly());
}

void CQMD6634::LoadDeviceRegDB()
{
    if (CRegDB* db = GetRegDB1())
        ApplyFieldEdits(*db, qmd6634::DirectFieldEdits());
    // The first database is edited on top of the family's rows, while the second is loaded from
    // this chip's own rows.
    if (CRegDB* db = GetRegDB2())
        LoadFieldRows(*db, qmd6634::IndirectFields());
}

int CQMD6634::ReadRomVersion()
{
    // -1 marks a version that could not be read, the same value AdaptToRomVersion leaves alone.
    BYTE rom = 0;
    if (!ReadDirect(kRomVersion, &rom)) {
        SetRomVersion(-1);
        return 1;
    }
    SetRomVersion(rom);
    return 0;
}

void CQMD6634::AdaptToRomVersion(int version)
{
    // An unknown version keeps the full register set; only a version known to be below 5 takes
    // registers away.
    if (version == -1 || version >= 5)
        return;
    // Access 0 takes the register out of use, and the lists are rebuilt afterwards because they
    // depend on the access values.
    for (BYTE reg : qmd6634::RegistersBeforeRom5())
        SetRegAccess(reg, 0);
    BuildRegLists();
    // The edits are made again on the family's rows, never on edited ones.
    ResetRegDBs();
    // The family's rows have to be in place before LoadDeviceRegDB, whose edits search for them.
    LoadFamilyRegDB();
    LoadDeviceRegDB();
}

// ---------------------------------------------------------------- versions

bool CQMD6634::ReadDirect(BYTE sub, BYTE* value)
{
    *value = 0;
    // The value is zeroed beforehand, so it is set even when there is no transfer object and
    // nothing is read.
    CDataXfer* transfer = GetDataXfer();
    return transfer != nullptr && transfer->ReadBlock(sub, 1, value, -1, GetRepeatedStart()) == 0;
}

// Level 1 starts at ROM 3, RAM 14, test 9. So 3/14/8 gives 0, 3/14/9 and 3/15/0 give 1, and any
// later ROM gives 1. A failed read also gives 0, the same as old firmware.
DWORD CQMD6634::GetFirmwareLevel()
{
    BYTE rom = 0;
    BYTE ram = 0;
    BYTE test = 0;
    if (!ReadDirect(kRomVersion, &rom) || !ReadDirect(kRamVersion, &ram) || !ReadDirect(kTestVersion, &test))
        return 0;
    if (rom < 3)
        return 0;
    if (rom == 3)
        return ram > 14 || (ram == 14 && test >= 9) ? 1 : 0;
    return 1;
}

// Works on the field values already held, without reading the chip, so they have to be loaded
// first. ROM 4 needs RAM 7, or RAM 6 with test 10: 4/6/9 fails and 4/6/10 passes. ROM 5 and later
// pass regardless.
bool CQMD6634::CheckFirmwareVersion()
{
    const CDataXfer* shadow = GetDataXfer();
    const DWORD rom = shadow->GetField(kFieldRom) & 0xFF;
    const DWORD ram = shadow->GetField(kFieldRam) & 0xFF;
    const DWORD test = shadow->GetField(kFieldTest) & 0xFF;
    if (rom == 4 && (ram >= 7 || (ram == 6 && test >= 10)))
        return true;
    return rom >= 5;
}

bool CQMD6634::IsFeatureSupported()
{
    // The required ROM version depends on the class name, so derived chips share this method; a
    // name not listed here has no support.
    const DWORD rom = GetDataXfer()->GetField(kFieldRom);
    const std::string name = GetDeviceClassName();
    return (name == "CQMD6634" && rom >= 5) || (name == "CQMD6637" && rom >= 4) || (name == "CQMD6650" && rom >= 3);
}

void CQMD6634::ReadVersionFields(CDataXfer* directXfer, DWORD* rom, DWORD* ram, DWORD* deviceId)
{
    *rom = directXfer->GetField(kFieldRom);
    *ram = directXfer->GetField(kFieldRam);
    *deviceId = directXfer->GetField(kFieldDeviceId);
}

int CQMD6634::IndexToStdCode(DWORD listIndex)
{
    // Index 4 gives 0x11. An index past the table is returned unchanged, so 8 gives 8.
    return listIndex < std::size(kInputKinds) ? kInputKinds[listIndex] : static_cast<int>(listIndex);
}

void CQMD6634::SetInputCode(CDataXfer* directXfer, int position)
{
    // A position of -1 or one past the table leaves the input field as it is.
    if (position >= 0 && position < static_cast<int>(std::size(kInputCodes)))
        directXfer->SetField(kFieldInput, kInputCodes[position]);
}

int CQMD6634::StdCodeToIndex(CDataXfer* directXfer)
{
    const DWORD code = directXfer->GetField(kFieldInput);
    for (std::size_t i = 0; i < std::size(kInputCodes); ++i)
        if (kInputCodes[i] == code)
            return static_cast<int>(i);
    // A code outside the table shows as no selection, and SetInputCode then ignores the -1.
    return -1;
}

// ---------------------------------------------------------------- host port

void CQMD6634::CReportOnce::Fail(const HostStep& step, BYTE dev, int code)
{
    // Later failures are usually consequences of the first, so they are recorded but not shown.
    // The flag stays set for the life of the object.
    if (!m_failed)
        Bus().ReportError(step.write, dev, step.sub, step.data, code);
    m_failed = true;
}

// Sends the address low byte first: 0x902050 goes out as 0x50, 0x20, 0x90. Bits above 24 are
// dropped.
void CQMD6634::SendHostAddress(DWORD address, BYTE dev, bool pausePoller, HostStep& step)
{
    for (const BYTE sub : {kHostAddr0, kHostAddr1, kHostAddr2}) {
        // Filled in before the write, so that if it throws, the caller's handler reports this
        // register and byte.
        step = {sub, static_cast<BYTE>(address), true};
        Bus().WriteReg(dev, sub, step.data, pausePoller);
        address >>= 8;
    }
}

// Writes bytes through the host port and returns false after reporting a failure. With memory set,
// data goes out in blocks through the burst register and the poller is paused whatever pausePoller
// says; otherwise one byte uses the data register and several use a single burst. After a failure,
// part of the data may already be in the chip.
bool CQMD6634::HostWrite(DWORD address, const BYTE* data, WORD count, BYTE dev, bool pausePoller,
                         CReportOnce& report, bool memory)
{
    // Nothing to send counts as success, and it keeps data[0] below from being read out of an
    // empty buffer.
    if (count == 0)
        return true;
    CWaitCursor wait;
    HostStep step;
    // The burst being sent, if any: its report names the byte refused.
    const BYTE* burst = nullptr;
    int burstCount = 0;
    try {
        if (memory) {
            // The patch memory: the address once, then the data in blocks.
            SendHostAddress(address, dev, true, step);
            // With a block size of 32, 100 bytes go out as 32, 32, 32 and 4. A block size of 0
            // sends everything in one go.
            const DWORD block = BytesPerBlock() > 0 ? static_cast<DWORD>(BytesPerBlock()) : count;
            for (DWORD sent = 0; sent < count;) {
                const DWORD n = std::min<DWORD>(block, count - sent);
                step = {kHostBurst, data[sent], true};
                burst = data + sent;
                burstCount = static_cast<int>(n);
                Bus().WriteBlock(dev, kHostBurst, burst, burstCount, true, true, false);
                sent += n;
            }
            return true;
        }
        // Each call sets the address anew, so it does not depend on where an earlier transfer left
        // it.
        SendHostAddress(address, dev, pausePoller, step);
        if (count == 1) {
            step = {kHostData, data[0], true};
            Bus().WriteReg(dev, kHostData, data[0], pausePoller);
        } else {
            step = {kHostBurst, data[0], true};
            burst = data;
            burstCount = count;
            Bus().WriteBlock(dev, kHostBurst, burst, burstCount, true, pausePoller, false);
        }
        return true;
    } catch (const CUserException& e) {
        // While the address is being sent, burst is still null and step already names the failing
        // byte. In a burst, step holds just the first byte, so the refused one is worked out from
        // the exception.
        if (burst != nullptr)
            step.data = RefusedByteOf(e, kHostBurst, burst, burstCount, false).data;
        report.Fail(step, dev, e.GetCode());
        return false;
    }
}

bool CQMD6634::HostRead(DWORD address, BYTE* data, WORD count, BYTE dev, bool pausePoller, CReportOnce& report,
                        bool memory)
{
    if (count == 0)
        return true;
    CWaitCursor wait;
    // Read aside: the caller's bytes change only when every byte came.
    std::vector<BYTE> read(count);
    HostStep step;
    try {
        // The address has to be written for a read too, so a failure here is reported as a write,
        // not as a read.
        SendHostAddress(address, dev, memory || pausePoller, step);
        // Patch memory is read through the burst register even for a single byte.
        if (count == 1 && !memory) {
            step = {kHostData, 0, false};
            Bus().ReadReg(dev, kHostData, read.data(), pausePoller, GetRepeatedStart());
        } else {
            step = {kHostBurst, 0, false};
            Bus().ReadBlock(dev, kHostBurst, read.data(), count, true, memory || pausePoller, false,
                            GetRepeatedStart());
        }
    } catch (const CUserException& e) {
        report.Fail(step, dev, e.GetCode());
        return false;
    }
    std::copy(read.begin(), read.end(), data);
    return true;
}

bool CQMD6634::HostWriteByte(DWORD address, BYTE value, BYTE dev, CReportOnce& report)
{
    // The byte helpers pause the poller and take the caller's report, so a sequence of them shows
    // one error at most.
    return HostWrite(address, &value, 1, dev, true, report);
}

bool CQMD6634::HostReadByte(DWORD address, BYTE* value, BYTE dev, CReportOnce& report)
{
    return HostRead(address, value, 1, dev, true, report);
}

bool CQMD6634::WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                             bool pausePoller, DWORD)
{
    CReportOnce report;
    // Only a base equal to kPatchMemory selects the block mode. The test is on base alone, before
    // the offset is added, and the last parameter is not used.
    return HostWrite(base + offset, data, count, i2cAddress, pausePoller, report, base == kPatchMemory);
}

bool CQMD6634::ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool pausePoller,
                            DWORD)
{
    CReportOnce report;
    return HostRead(base + offset, data, count, i2cAddress, pausePoller, report, base == kPatchMemory);
}

BYTE CQMD6634::ConfiguredDecoderAddress()
{
    const CConfigTable* config = Ctx().ConfigTable();
    // Without a configuration table the result is 0, not the address of this device object.
    return config != nullptr ? static_cast<BYTE>(config->GetI2CAddress(CConfigTable::kVidDec)) : BYTE{0};
}

// ---------------------------------------------------------------- handshake

bool CQMD6634::IndirectHandshake()
{
    CReportOnce report;
    const BYTE dev = GetI2CAddress();
    BYTE config = 0;
    // Nothing has been changed at this point, so there is nothing to undo.
    if (!HostReadByte(kInterruptConfig, &config, dev, report))
        return false;
    // The bit is added to the value just read, so the register's other settings survive.
    if (!HostWriteByte(kInterruptConfig, config | kHostAccessBit, dev, report))
        return false;
    const bool started = HostWriteByte(kHandshakeStatus, kStartCrcTest, dev, report);
    // The host access ends whether or not the test could be started. A
    // release the chip refused is reported by `report`; a test the chip took
    // runs all the same, and its outcome is read as any other's.
    // A held bus ends the action there: the start did not complete, and
    // nothing polls a test nobody can reach. A refused release does not
    // mean that a test the chip took was not started.
    {
        CI2CReportRun release;
        if (started)
            release.SetLine("");
        HostWriteByte(kInterruptConfig, static_cast<BYTE>(config & ~kHostAccessBit), dev, report);
    }
    return started && !CI2CReportRun::ThreadBusHeld();
}

bool CQMD6634::IsIndirectBusy()
{
    CReportOnce report;
    BYTE status = 0;
    // A status that cannot be read ends the wait. The state is in the low
    // two bits; the command bit (0x04) may still be set beside it.
    if (!HostReadByte(kHandshakeStatus, &status, GetI2CAddress(), report))
        return true;
    // Despite the name, true means that the state bits are no longer zero. A status of 0x04 gives
    // false, and 0x05 gives true.
    return (status & kHandshakeStateBits) != 0;
}

BYTE CQMD6634::GetIndirectStatus()
{
    CReportOnce report;
    BYTE status = 0;
    // A failed read has its own return code here, where IsIndirectBusy folds it into true.
    if (!HostReadByte(kHandshakeStatus, &status, GetI2CAddress(), report))
        return kIndirectStatusUnread;
    return static_cast<BYTE>(status & kHandshakeStateBits);
}

// Reads a block with host access open and returns its byte count, or 0 on failure. The caller's
// buffer is filled only when both the read and the closing of host access succeeded.
int CQMD6634::ReadIndirectHandshake(DWORD count, BYTE* data, DWORD base)
{
    CReportOnce report;
    const BYTE dev = ConfiguredDecoderAddress();
    BYTE config = 0;
    if (!HostReadByte(kInterruptConfig, &config, dev, report))
        return 0;
    if (!HostWriteByte(kInterruptConfig, config | kHostAccessBit, dev, report))
        return 0;
    std::vector<BYTE> bytes(count);
    const bool read = HostRead(base, bytes.data(), static_cast<WORD>(count), dev, true, report, base == kPatchMemory);
    // Done even after a failed read, so that host access does not stay open.
    const bool released =
        HostWriteByte(kInterruptConfig, static_cast<BYTE>(config & ~kHostAccessBit), dev, report);
    if (!read || !released)
        return 0;
    std::copy(bytes.begin(), bytes.end(), data);
    return static_cast<int>(count);
}

int CQMD6634::CheckSiliconRev()
{
    CReportOnce report;
    BYTE config = 0;
    // A failed read gives 0, the same result as a clear bit 0x02.
    if (!HostReadByte(kInterruptConfig, &config, ConfiguredDecoderAddress(), report))
        return 0;
    return (config & 0x02) != 0 ? 1 : 0;
}

// ---------------------------------------------------------------- configuration RAM

void CQMD6634::LoadCRam(CFileBuf* file)
{
    if (file == nullptr)
        return;
    // The whole image is read before the chip is touched, so an unreadable or short file changes
    // nothing there.
    std::array<BYTE, kCRamBytes> bytes{};
    DWORD got = 0;
    try {
        got = file->Read(bytes.data(), kCRamBytes);
    } catch (const CFileException& e) {
        ReportMessage(e.what());
        return;
    }
    if (got != kCRamBytes) {
        Ctx().Ui().MessageBox(kCRamReadFailedText, MsgIcon::Exclamation);
        return;
    }
    CReportOnce report;
    const BYTE dev = ConfiguredDecoderAddress();
    // Stops at the first refused byte; the bytes before it stay written.
    for (DWORD i = 0; i < kCRamBytes; ++i)
        if (!HostWriteByte(kCRam + i, bytes[i], dev, report))
            return;
}

// Saves the configuration RAM to a file. The line table and two mode registers are read first,
// switched off while the RAM is read, and then written back. The result tells whether the file was
// written, whatever becomes of the restore.
bool CQMD6634::DumpCRam(CFileBuf* file)
{
    CReportOnce report;
    const BYTE dev = ConfiguredDecoderAddress();
    std::array<BYTE, kLineTableBytes> lineTable{};
    for (DWORD i = 0; i < kLineTableBytes; ++i)
        if (!HostReadByte(kLineTable + i, &lineTable[i], dev, report))
            return false; // nothing changed yet, nothing to restore
    BYTE globalMode = 0;
    BYTE fullFieldMode = 0;
    // These two go straight to the bus at the configured address and share the report with the
    // host port calls, so the whole dump shows one error at most.
    const auto readDirect = [&](BYTE sub, BYTE* value) {
        try {
            Bus().ReadReg(dev, sub, value, true, GetRepeatedStart());
            return true;
        } catch (const CUserException& e) {
            report.Fail({sub, 0, false}, dev, e.GetCode());
            return false;
        }
    };
    // Returns nothing: the switching-off step asks report.Failed() afterwards, and the restore
    // goes on regardless.
    const auto writeDirect = [&](BYTE sub, BYTE value) {
        try {
            Bus().WriteReg(dev, sub, value, true);
        } catch (const CUserException& e) {
            report.Fail({sub, value, true}, dev, e.GetCode());
        }
    };
    // The last exit before the chip is changed; from here on every path has to go through the
    // restore below.
    if (!readDirect(kGlobalLineMode, &globalMode) || !readDirect(kFullFieldMode, &fullFieldMode))
        return false;

    // The line table off while the RAM is read.
    bool ok = true;
    // Writes the table in pairs of 0x00 and 0xFF, the same "off" pattern EnableVbiFifo uses.
    for (DWORD i = 0; ok && i < kLineTableBytes; i += 2)
        ok = HostWriteByte(kLineTable + i, 0x00, dev, report) && HostWriteByte(kLineTable + i + 1, 0xFF, dev, report);
    if (ok) {
        writeDirect(kGlobalLineMode, 0x00);
        writeDirect(kFullFieldMode, 0xFF);
        // An earlier failure would have left ok false, so a failure recorded here comes from the
        // two writes above.
        ok = !report.Failed();
    }
    std::array<BYTE, kCRamBytes> bytes{};
    for (DWORD i = 0; ok && i < kCRamBytes; ++i)
        ok = HostReadByte(kCRam + i, &bytes[i], dev, report);
    bool dumped = false;
    // Without a file the chip goes through the same steps, but the result is false.
    if (ok && file != nullptr) {
        try {
            file->Write(bytes.data(), kCRamBytes);
            dumped = true;
        } catch (const CFileException& e) {
            ReportMessage(e.what());
        }
    }

    // Restored in any case, but not into a held bus: the action ended there.
    if (CI2CReportRun::ThreadBusHeld())
        return dumped;
    // A refused restore does not undo a dump that was made.
    CI2CReportRun restore;
    if (dumped)
        restore.SetLine("");
    // A refused byte does not end the loop, so the remaining registers still get their old values
    // if the chip takes them.
    for (DWORD i = 0; i < kLineTableBytes; ++i)
        HostWriteByte(kLineTable + i, lineTable[i], dev, report);
    writeDirect(kGlobalLineMode, globalMode);
    writeDirect(kFullFieldMode, fullFieldMode);
    return dumped;
}

// ---------------------------------------------------------------- VBI, status and interrupts

bool CQMD6634::SetVbiOption(DWORD)
{
    // Accepts any option without touching the chip.
    return true;
}

bool CQMD6634::SetVbiSliceLevel(DWORD level)
{
    // Only the low byte of the level is used. It goes to 0x902050 + 0x0C = 0x90205C.
    const BYTE value = static_cast<BYTE>(level);
    return WriteIndirect(kSliceLevelOffset, 1, &value, GetI2CAddress(), kSliceLevelBase, true, 0xFFFFFFFF);
}

bool CQMD6634::SetVbiOffset(DWORD offset)
{
    return WriteReg(kVdpOffset, static_cast<BYTE>(offset), true);
}

void CQMD6634::ResetDevice(DWORD milliseconds)
{
    // Writes no register; it only waits, for the low 16 bits of the given time.
    CLumbraDoc::Hold(milliseconds & 0xFFFF);
}

// Switching on saves the line table and replaces it with the "off" pattern; switching off writes
// the saved table back. The saved flag links the two calls, so an "off" without an earlier "on"
// does nothing.
void CQMD6634::EnableVbiFifo(bool on)
{
    CReportOnce report;
    const BYTE dev = GetI2CAddress();
    if (on) {
        // A second "on" keeps what the first one saved.
        if (!IsVbiSaved()) {
            std::array<BYTE, kLineTableBytes> saved{};
            // Read into a local copy, so a failed read leaves the member and the saved flag as
            // they were.
            if (!HostRead(kLineTable, saved.data(), kLineTableBytes, dev, true, report))
                return; // nothing saved: the line table stays as it is
            m_lineTableSave = saved;
            SetVbiSaved(true);
        }
        std::array<BYTE, kLineTableBytes> off{};
        // Even bytes stay 0x00 and odd ones become 0xFF.
        for (DWORD i = 1; i < kLineTableBytes; i += 2)
            off[i] = 0xFF;
        HostWrite(kLineTable, off.data(), kLineTableBytes, dev, true, report);
        return;
    }
    // The flag is cleared only after a successful write, so a refused restore can be tried again
    // with the same saved table.
    if (IsVbiSaved() && HostWrite(kLineTable, m_lineTableSave.data(), kLineTableBytes, dev, true, report))
        SetVbiSaved(false);
}

bool CQMD6634::ClearInterrupts()
{
    // The second register is written only if the first write succeeded.
    return WriteReg(kIntClear0, 0xFF, true) && WriteReg(kIntClear1, 0x01, true);
}

bool CQMD6634::GetFifoOverflow(bool* overflow)
{
    BYTE value = 0;
    // The overflow flag is set in either case, so the return value has to be checked before it is
    // used.
    const bool read = ReadReg(kIntRawStatus1, &value, true);
    *overflow = (value & 0x01) != 0;
    return read;
}

DWORD CQMD6634::GetServiceDataSize(DWORD serviceCode)
{
    // Codes other than 1 to 5 get 12.
    switch (serviceCode) {
    case 1:
        return 16;
    case 2:
        return 20;
    case 3:
        return 24;
    case 4:
        return 44;
    case 5:
        return 52;
    default:
        return 12;
    }
}

bool CQMD6634::DecodeStandardStatus(BYTE statusCode, BYTE* result3)
{
    // A status of 0x85 gives 1 in result3[2] and 5 in result3[0]. Those two are set even if
    // reading the output format, which fills result3[1] and decides the result, fails.
    result3[2] = (statusCode & 0x80) != 0 ? 1 : 0;
    result3[0] = statusCode & 0x07;
    return ReadOutputFormatFlag(&result3[1], 0);
}

bool CQMD6634::AckInterrupt()
{
    // A refused acknowledgement has been reported by the transfer; the
    // interrupt then stays raised, as the chip shows.
    CDataXfer* transfer = GetDataXfer();
    if (transfer == nullptr)
        return false;
    // Only this interrupt's bit is written, where ClearInterrupts writes 0x01 to the same
    // register.
    const BYTE value = kMacrovisionIntBit;
    return transfer->WriteBlock(kIntClear1, 1, &value, -1) == 0;
}

bool CQMD6634::EnableInterrupt(bool on)
{
    CDataXfer* transfer = GetDataXfer();
    if (transfer == nullptr)
        return false;
    // The mask is read first because it holds other interrupts' bits too. Switching on turns 0x01
    // into 0x05, and switching off turns it back into 0x01.
    BYTE mask = 0;
    const bool read = transfer->ReadBlock(kIntMask1, 1, &mask, -1, GetRepeatedStart()) == 0;
    transfer->NoteTransfer(kIntMask1, mask, read);
    if (!read)
        return false; // a mask that could not be read is not written
    mask = on ? static_cast<BYTE>(mask | kMacrovisionIntBit) : static_cast<BYTE>(mask & ~kMacrovisionIntBit);
    // A mask the chip refused has been reported by the transfer.
    const bool written = transfer->WriteBlock(kIntMask1, 1, &mask, -1) >= 0;
    transfer->NoteTransfer(kIntMask1, mask, written);
    return written;
}

int CQMD6634::PollIntBit01(DWORD* result, DWORD pausePoller)
{
    // The three polls read the same raw status register and differ only in the bit they test.
    return PollIntBits(kIntRawStatus0, 0x01, result, pausePoller != 0);
}

int CQMD6634::PollIntBit40(DWORD* result, DWORD pausePoller)
{
    return PollIntBits(kIntRawStatus0, 0x40, result, pausePoller != 0);
}

int CQMD6634::PollIntBit10(DWORD* result, DWORD pausePoller)
{
    return PollIntBits(kIntRawStatus0, 0x10, result, pausePoller != 0);
}

int CQMD6634::ClearIntBit01(DWORD pausePoller)
{
    // The clear register uses the same bit position as the raw status, so each clear matches one
    // poll. The result is 0, or -1 if the write failed.
    return WriteReg(kIntClear0, 0x01, pausePoller != 0) ? 0 : -1;
}

int CQMD6634::ClearIntBit40(DWORD pausePoller)
{
    return WriteReg(kIntClear0, 0x40, pausePoller != 0) ? 0 : -1;
}

int CQMD6634::ClearIntBit10(DWORD pausePoller)
{
    return WriteReg(kIntClear0, 0x10, pausePoller != 0) ? 0 : -1;
}

int CQMD6634::WriteLineIntReg(DWORD enable, DWORD fieldFlag, DWORD line, DWORD pausePoller)
{
    const BYTE value = static_cast<BYTE>((enable != 0 ? 0x80 : 0) + (fieldFlag != 0 ? 0x40 : 0) + line);
    return WriteReg(kVdpLineInt, value, pausePoller != 0) ? 0 : -1;
}
