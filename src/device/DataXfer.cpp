#include "device/DataXfer.h"

#include "common/LongTask.h"
#include "device/Device.h"
#include "i2c/DryRunScope.h"
#include "i2c/I2CBus.h"
#include "i2c/I2CFailureWatch.h"
#include "i2c/I2CReportRun.h"
#include "i2c/RefusedByte.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "platform/WaitCursor.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace {

CI2CBus& Bus()
{
    CI2CBus* bus = Ctx().Bus();
    if (!bus)
        throw std::logic_error("CDataXfer->No I2C bus.");
    return *bus;
}

// The first failure of a walk is its result; later successes do not hide it.
void Keep(int& result, int code)
{
    if (code < 0 && result >= 0)
        result = code;
}

} // namespace

CDataXfer::CDataXfer(CDevice* owner, IRegMapWindow* window, DWORD bank) : CHWRegs(owner, bank), m_window(window) {}

void CDataXfer::GetRunFilter(DWORD op, DWORD* filter, DWORD* mode)
{
    switch (op) {
    case kOpReadable: *filter = kRegReadable, *mode = kRunsContaining; break;
    case kOpReadOnly: *filter = kRegReadable, *mode = kRunsEqual; break;
    case kOpWritable: *filter = kRegWritable, *mode = kRunsContaining; break;
    case kOpReadWrite: *filter = kRegReadable | kRegWritable, *mode = kRunsEqual; break;
    default: *filter = kRegWritable, *mode = kRunsEqual; break;
    }
}

BYTE CDataXfer::Address(int i2cAddress) const
{
    return i2cAddress == -1 && GetOwner() ? GetOwner()->GetI2CAddress() : static_cast<BYTE>(i2cAddress);
}

// Reports a failed transfer once and gives back its (negative) code. The
// code comes with the exception, so a transaction of the polling worker in
// between cannot change it. A failure that left no code of its own (the
// clock stuck low) still fails.
int CDataXfer::Failed(bool isWrite, BYTE address, DWORD first, BYTE data, int code)
{
    if (code == 0)
        code = Bus().GetLastError();
    Bus().ReportError(isWrite, address, first, data, code);
    return code < 0 ? code : -1;
}

// One bus transaction under a wait cursor; a failure is reported with the
// register and byte of the block it belongs to (the byte as it stands then)
// and its code comes back.
template <typename Body>
int CDataXfer::Guarded(bool isWrite, DWORD first, WORD count, const BYTE* bytes, int i2cAddress, Body body)
{
    const BYTE address = Address(i2cAddress);
    const bool burst = GetOwner() && GetOwner()->GetMultiByteXfer();
    CWaitCursor wait;
    try {
        return body(Bus(), address, burst);
    } catch (const CUserException& e) {
        const CRefusedByte refused = RefusedByteOf(e, first, bytes, count, true);
        return Failed(isWrite, address, refused.sub, refused.data, e.GetCode());
    }
}

int CDataXfer::WriteBlock(DWORD first, WORD count, const BYTE* data, int i2cAddress)
{
    return Guarded(true, first, count, data, i2cAddress, [&](CI2CBus& bus, BYTE address, bool burst) {
        return bus.WriteBlock(address, first, data, count, burst, true, true);
    });
}

int CDataXfer::ReadBlock(DWORD first, WORD count, BYTE* buffer, int i2cAddress, bool repeatedStart)
{
    return Guarded(false, first, count, buffer, i2cAddress, [&](CI2CBus& bus, BYTE address, bool burst) {
        return bus.ReadBlock(address, first, buffer, count, burst, true, true, repeatedStart);
    });
}

int CDataXfer::WriteBlockCounted(DWORD first, WORD count, const BYTE* data, WORD* written, int i2cAddress)
{
    return Guarded(true, first, count, data, i2cAddress, [&](CI2CBus& bus, BYTE address, bool burst) {
        return bus.WriteBlockCounted(address, first, data, count, burst, written, true);
    });
}

int CDataXfer::ReadBlockCounted(DWORD first, WORD count, BYTE* buffer, WORD* read, int i2cAddress,
                                bool repeatedStart)
{
    SetRegister(first, 0x5A, kSetQuiet);
    return Guarded(false, first, count, buffer, i2cAddress, [&](CI2CBus& bus, BYTE address, bool burst) {
        return bus.ReadBlockCounted(address, first, buffer, count, burst, read, true, repeatedStart);
    });
}

template <typename Visit>
void CDataXfer::ForEachStretch(DWORD filter, DWORD mode, DWORD flagged, Visit visit)
{
    DWORD count = 0;
    for (int first = FindFirstDirtyRun(&count, filter, mode, flagged); first >= 0;
         first = FindNextDirtyRun(&count, filter, mode, flagged))
        visit(static_cast<DWORD>(first), count);
}

// The extra word an indirect transfer hands on: a decoder without wide
// indirect addresses passes the low byte of the register's own, others -1.
DWORD CDataXfer::IndirectExtra(DWORD reg) const
{
    CDevice* owner = GetOwner();
    if (owner->GetFamily() == kFamilyVidDec && !owner->HasWideIndirect())
        return owner->GetRegExtra(reg, kBankIndirect) & 0xFF;
    return 0xFFFFFFFF;
}

int CDataXfer::ReadRegisters(DWORD bank, DWORD op, DWORD flagged, bool repeatedStart)
{
    DWORD filter = 0, mode = 0;
    GetRunFilter(op, &filter, &mode);
    return ReadMarked(bank, filter, mode, flagged, repeatedStart, Walk::PastRefusals, nullptr, true);
}

int CDataXfer::ReadStretch(DWORD bank, DWORD first, DWORD count, bool repeatedStart)
{
    CDevice* owner = GetOwner();
    std::array<BYTE, kMaxRegisters> buffer{};
    std::span<BYTE> bytes = RegisterBytes();
    std::copy_n(bytes.begin() + first, count, buffer.begin());
    int code = 0;
    if (bank == kBankDirect) {
        code = ReadBlock(first, static_cast<WORD>(count), buffer.data(), -1, repeatedStart);
    } else {
        // An indirect read reports its own failure.
        for (DWORD reg = first; reg < first + count && code >= 0; ++reg)
            if (!owner->ReadIndirect(0, 1, &buffer[reg - first], owner->GetI2CAddress(), owner->GetIndRegAddr(reg),
                                     true, IndirectExtra(reg)))
                code = -1;
    }
    for (DWORD reg = first; reg < first + count; ++reg)
        SetRegisterTransferred(reg, code >= 0);
    if (code >= 0)
        std::copy_n(buffer.begin(), count, bytes.begin() + first);
    return code;
}

bool CDataXfer::BusHeldAfter(int code) const
{
    // An indirect read tells no code of its own: the bus's last one, or the
    // report run's mark, says whether the bus was held.
    const auto held = [](int c) { return c == CI2CBus::kSclStuck || c == CI2CBus::kBusBusy; };
    return held(code) || CI2CReportRun::ThreadBusHeld() || (code == -1 && held(Bus().GetLastError()));
}

int CDataXfer::ReadMarked(DWORD bank, DWORD filter, DWORD mode, DWORD flagged, bool repeatedStart, Walk walk,
                          ReadMarks* read, bool stoppable)
{
    if (!GetOwner())
        return 0;
    int result = 0;
    bool stopped = false;
    bool held = false;
    // One block read into the shadow, or nothing more once the walk has
    // ended: then the block is not known.
    const auto readPart = [&](DWORD first, DWORD count) {
        // A dry run reads nothing into the shadow, a move tried over it
        // included (it would take bytes nobody read as the chip's): the read
        // is refused as its first transfer would be.
        if (CDryRunScope::RefusesBus())
            throw CDryRunRefusal{};
        // A slow bus takes seconds over a whole map: between two transfers
        // the windows paint and the user's Stop is taken.
        LongTask::Pulse();
        stopped = stopped || (stoppable && LongTask::StopAsked());
        const bool ended = stopped || held || (walk == Walk::StopAtFailure && result < 0);
        if (ended) {
            // What the user's Stop alone left unread was not refused.
            const bool byStop = stopped && !held && !(walk == Walk::StopAtFailure && result < 0);
            for (DWORD reg = first; walk != Walk::EveryRun && reg < first + count; ++reg) {
                if (byStop)
                    LeaveUnreadByStop(reg);
                else
                    SetRegisterTransferred(reg, false);
            }
            return;
        }
        const int code = ReadStretch(bank, first, count, repeatedStart);
        Keep(result, code);
        held = walk == Walk::PastRefusals && code < 0 && BusHeldAfter(code);
        for (DWORD reg = first; read && code >= 0 && reg < first + count; ++reg)
            read->set(reg);
    };
    // Past a refusal the read goes on register by register where every
    // register is a transfer of its own anyway (the indirect bank, or a
    // device without the multi-byte option): one that never answers costs
    // only itself, and a Stop ends the read between two of them.
    const bool byRegister =
        walk == Walk::PastRefusals && (bank != kBankDirect || !GetOwner()->GetMultiByteXfer());
    ForEachStretch(filter, mode, flagged, [&](DWORD first, DWORD count) {
        if (!byRegister) {
            readPart(first, count);
            return;
        }
        for (DWORD reg = first; reg < first + count; ++reg)
            readPart(reg, 1);
    });
    return stopped && result >= 0 ? kStopped : result;
}

int CDataXfer::ReadUnknown(const RegisterMarks& wanted, bool repeatedStart, RegisterMarks* unreadable)
{
    RegisterMarks unknown;
    for (DWORD reg = 0; reg < GetRegisterCount(); ++reg)
        unknown[reg] = wanted[reg] && !IsRegisterKnown(reg);
    if (unknown.none())
        return 0;
    // The dirty flags pick the registers to read, as they pick those to write.
    std::span<DWORD> dirty = RegisterDirtyFlags();
    const std::vector<DWORD> kept(dirty.begin(), dirty.end());
    for (DWORD reg = 0; reg < GetRegisterCount(); ++reg)
        dirty[reg] = unknown[reg] ? 1 : 0;
    const int result =
        ReadMarked(GetBank(), kRegReadable, kRunsContaining, 1, repeatedStart, Walk::StopAtFailure, nullptr);
    std::copy(kept.begin(), kept.end(), dirty.begin());
    if (unreadable)
        for (DWORD reg = 0; reg < GetRegisterCount(); ++reg)
            (*unreadable)[reg] = unknown[reg] && !IsRegisterAccessible(reg, kRegReadable);
    return result;
}

int CDataXfer::WriteRegisters(DWORD bank, DWORD op, DWORD flagged, RegisterMarks* sent)
{
    CDevice* owner = GetOwner();
    if (!owner)
        return 0;
    DWORD filter = 0, mode = 0;
    GetRunFilter(op, &filter, &mode);
    int result = 0;
    std::span<const BYTE> bytes = RegisterBytes();
    // A stretch never holds more than the bank, so one fixed buffer serves
    // every stretch and nothing is allocated on the way.
    std::array<BYTE, kMaxRegisters> buffer{};
    // A byte that is not the chip's (or wholly chosen) goes nowhere: then
    // nothing is sent.
    bool known = true;
    ForEachStretch(filter, mode, flagged, [&](DWORD first, DWORD count) {
        for (DWORD reg = first; reg < first + count; ++reg)
            known = known && IsRegisterKnown(reg);
    });
    if (!known) {
        ClearRegisterDirtyFlags();
        return kUnknownBytes;
    }
    ForEachStretch(filter, mode, flagged, [&](DWORD first, DWORD count) {
        if (result < 0)
            return;
        std::copy_n(bytes.begin() + first, count, buffer.begin());
        if (bank == kBankDirect) {
            result = WriteBlock(first, static_cast<WORD>(count), buffer.data(), -1);
        } else {
            for (DWORD i = 0; i < count && result >= 0; ++i)
                if (!owner->WriteIndirect(0, 1, &buffer[i], owner->GetI2CAddress(), owner->GetIndRegAddr(first + i),
                                          true, IndirectExtra(first + i)))
                    result = -1;
        }
        // The chip may have taken part of a block it refused.
        for (DWORD reg = first; reg < first + count; ++reg) {
            SetRegisterTransferred(reg, result >= 0);
            if (sent && result >= 0)
                sent->set(reg);
        }
    });
    ClearRegisterDirtyFlags();
    return result;
}

bool CDataXfer::ReadRegsToBuffer(DWORD bank, BYTE* out, DWORD op, bool repeatedStart, ReadMarks* read,
                                 bool stoppable)
{
    // Any report made meanwhile on this thread belongs to this bank.
    const CI2CFailureWatch failures;
    DWORD filter = 0, mode = 0;
    GetRunFilter(op, &filter, &mode);
    // The register map reads every run whatever failed before it.
    const int result = ReadMarked(bank, filter, mode, 0, repeatedStart, Walk::EveryRun, read, stoppable);
    CopyShadowBytes(out);
    return result >= 0 && !failures.Failed();
}

void CDataXfer::CopyShadowBytes(BYTE* out) const
{
    std::span<const BYTE> bytes = RegisterBytes();
    std::copy(bytes.begin(), bytes.end(), out);
}

void CDataXfer::MarkAllDirty()
{
    ForEachStretch(0, kRunsContaining, 0, [&](DWORD first, DWORD count) {
        for (DWORD reg = first; reg < first + count; ++reg)
            SetRegisterDirty(reg, 1);
    });
}

DWORD CDataXfer::CountRegs(DWORD op, DWORD mode, DWORD flagged)
{
    DWORD filter = 0;
    if (mode != kRunsAll)
        GetRunFilter(op, &filter, &mode);
    DWORD total = 0;
    ForEachStretch(filter, mode, flagged, [&](DWORD, DWORD count) { total += count; });
    return total;
}

void CDataXfer::ListRegs(DWORD, DWORD flagged, DWORD* out)
{
    ForEachStretch(0, kRunsAll, flagged, [&](DWORD first, DWORD count) {
        for (DWORD reg = first; reg < first + count; ++reg)
            *out++ = reg;
    });
}

int CDataXfer::WriteRegisters(DWORD, DWORD flagged, const TestRecorder& record)
{
    return TestPass(false, flagged, false, record);
}

int CDataXfer::ReadRegisters(DWORD, DWORD flagged, bool repeatedStart, const TestRecorder& record)
{
    return TestPass(true, flagged, repeatedStart, record);
}

// With the multi-byte option a stretch is one counted block: the registers
// before the failure went through, the one that failed carries its code and
// the ones after it were never reached. Without it every register is a
// transaction of its own with a result of its own.
int CDataXfer::TestPass(bool isRead, DWORD flagged, bool repeatedStart, const TestRecorder& record)
{
    CDevice* owner = GetOwner();
    if (!owner)
        return 0;
    int result = 0;
    std::span<BYTE> bytes = RegisterBytes();
    std::array<BYTE, kMaxRegisters> buffer{};
    auto transfer = [&](DWORD first, WORD count, WORD* moved) {
        if (isRead)
            return moved ? ReadBlockCounted(first, count, &bytes[first], moved, -1, repeatedStart)
                         : ReadBlock(first, count, &bytes[first], -1, repeatedStart);
        std::copy_n(bytes.begin() + first, count, buffer.begin());
        return moved ? WriteBlockCounted(first, count, buffer.data(), moved, -1)
                     : WriteBlock(first, count, buffer.data(), -1);
    };
    auto tell = [&](DWORD reg, DWORD value) {
        if (record)
            record(static_cast<BYTE>(reg), isRead, &value);
    };
    constexpr DWORD kOk = 0;
    constexpr DWORD kNotReached = 1;
    // After a clock held past its time-out or a busy bus the pass goes no
    // further onto the bus: the registers after it are not reached.
    bool held = false;
    const auto holds = [&held](int code) {
        held = held || code == CI2CBus::kSclStuck || code == CI2CBus::kBusBusy;
    };
    ForEachStretch(0, kRunsAll, flagged, [&](DWORD first, DWORD count) {
        if (held) {
            for (DWORD i = 0; i < count; ++i)
                tell(first + i, kNotReached);
            return;
        }
        if (owner->GetMultiByteXfer()) {
            WORD moved = 0;
            const int code = transfer(first, static_cast<WORD>(count), &moved);
            Keep(result, code);
            holds(code);
            for (DWORD i = 0; i < count; ++i)
                tell(first + i, code >= 0 || i < moved ? kOk : i == moved ? static_cast<DWORD>(code) : kNotReached);
            return;
        }
        for (DWORD i = 0; i < count; ++i) {
            if (held) {
                tell(first + i, kNotReached);
                continue;
            }
            const int code = transfer(first + i, 1, nullptr);
            Keep(result, code);
            holds(code);
            tell(first + i, code < 0 ? static_cast<DWORD>(code) : kOk);
        }
    });
    ClearRegisterDirtyFlags();
    return result;
}

void CDataXfer::LoadShadowBytes(const BYTE* bytes)
{
    for (DWORD reg = 0; reg < kDirectRegCount; ++reg)
        SetRegister(reg, bytes[reg], kSetQuiet);
}

void CDataXfer::LoadDirtyFlags(const DWORD* flags)
{
    for (DWORD reg = 0; reg < kDirectRegCount; ++reg)
        SetRegisterDirty(reg, flags[reg]);
}
