#include "device/DataXfer.h"

#include "common/MessageDlg.h"
#include "device/Device.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

class CWaitCursor {
public:
    CWaitCursor() { Ctx().Ui().BeginWaitCursor(); }
    ~CWaitCursor() { Ctx().Ui().EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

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

// Reports a failed transfer once and gives back its (negative) code. A
// failure that left no code of its own (the clock stuck low) still fails.
int CDataXfer::Failed(bool isWrite, BYTE address, DWORD first, BYTE data)
{
    const int code = Bus().GetLastError();
    Bus().ReportError(isWrite, address, first, data, code);
    return code < 0 ? code : -1;
}

int CDataXfer::WriteBlock(DWORD first, WORD count, const BYTE* data, int i2cAddress)
{
    const BYTE address = Address(i2cAddress);
    const bool burst = GetOwner() && GetOwner()->GetMultiByteXfer();
    CWaitCursor wait;
    try {
        return Bus().WriteBlock(address, first, data, count, burst, true, true);
    } catch (const CUserException&) {
        return Failed(true, address, first, count ? data[0] : 0);
    }
}

int CDataXfer::ReadBlock(DWORD first, WORD count, BYTE* buffer, int i2cAddress, bool repeatedStart)
{
    const BYTE address = Address(i2cAddress);
    const bool burst = GetOwner() && GetOwner()->GetMultiByteXfer();
    CWaitCursor wait;
    try {
        return Bus().ReadBlock(address, first, buffer, count, burst, true, true, repeatedStart);
    } catch (const CUserException&) {
        return Failed(false, address, first, count ? buffer[0] : 0);
    }
}

int CDataXfer::WriteBlockCounted(DWORD first, WORD count, const BYTE* data, WORD* written, int i2cAddress)
{
    const BYTE address = Address(i2cAddress);
    const bool burst = GetOwner() && GetOwner()->GetMultiByteXfer();
    CWaitCursor wait;
    try {
        return Bus().WriteBlockCounted(address, first, data, count, burst, written, true);
    } catch (const CUserException&) {
        return Failed(true, address, first, count ? data[0] : 0);
    }
}

int CDataXfer::ReadBlockCounted(DWORD first, WORD count, BYTE* buffer, WORD* read, int i2cAddress,
                                bool repeatedStart)
{
    const BYTE address = Address(i2cAddress);
    const bool burst = GetOwner() && GetOwner()->GetMultiByteXfer();
    SetRegister(first, 0x5A, kSetQuiet);
    CWaitCursor wait;
    try {
        return Bus().ReadBlockCounted(address, first, buffer, count, burst, read, true, repeatedStart);
    } catch (const CUserException&) {
        return Failed(false, address, first, count ? buffer[0] : 0);
    }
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
    CDevice* owner = GetOwner();
    if (!owner)
        return 0;
    DWORD filter = 0, mode = 0;
    GetRunFilter(op, &filter, &mode);
    int result = 0;
    std::span<BYTE> bytes = RegisterBytes();
    ForEachStretch(filter, mode, flagged, [&](DWORD first, DWORD count) {
        if (bank == kBankDirect) {
            Keep(result, ReadBlock(first, static_cast<WORD>(count), &bytes[first], -1, repeatedStart));
            return;
        }
        for (DWORD reg = first; reg < first + count; ++reg)
            owner->ReadIndirect(0, 1, &bytes[reg], owner->GetI2CAddress(), owner->GetIndRegAddr(reg), true,
                                IndirectExtra(reg));
    });
    return result;
}

int CDataXfer::WriteRegisters(DWORD bank, DWORD op, DWORD flagged)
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
    ForEachStretch(filter, mode, flagged, [&](DWORD first, DWORD count) {
        std::copy_n(bytes.begin() + first, count, buffer.begin());
        if (bank == kBankDirect) {
            Keep(result, WriteBlock(first, static_cast<WORD>(count), buffer.data(), -1));
            return;
        }
        for (DWORD i = 0; i < count; ++i)
            owner->WriteIndirect(0, 1, &buffer[i], owner->GetI2CAddress(), owner->GetIndRegAddr(first + i), true,
                                 IndirectExtra(first + i));
    });
    ClearRegisterDirtyFlags();
    return result;
}

void CDataXfer::ReadRegsToBuffer(DWORD bank, BYTE* out, DWORD op, bool repeatedStart)
{
    ReadRegisters(bank, op, 0, repeatedStart);
    CopyShadowBytes(out);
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
    CDevice* owner = GetOwner();
    if (!owner)
        return 0;
    int result = 0;
    std::span<const BYTE> bytes = RegisterBytes();
    std::array<BYTE, kMaxRegisters> buffer{};
    ForEachStretch(0, kRunsAll, flagged, [&](DWORD first, DWORD count) {
        std::copy_n(bytes.begin() + first, count, buffer.begin());
        const DWORD ok = 0, notReached = 1;
        if (owner->GetMultiByteXfer()) {
            WORD written = 0;
            const int code = WriteBlockCounted(first, static_cast<WORD>(count), buffer.data(), &written, -1);
            Keep(result, code);
            const DWORD failure = static_cast<DWORD>(code);
            for (DWORD i = 0; i < count; ++i) {
                const DWORD* value = code >= 0 || i < written ? &ok : (i == written ? &failure : &notReached);
                if (record)
                    record(static_cast<BYTE>(first + i), false, value);
            }
            return;
        }
        for (DWORD i = 0; i < count; ++i) {
            const int code = WriteBlock(first + i, 1, &buffer[i], -1);
            Keep(result, code);
            const DWORD failure = static_cast<DWORD>(code);
            if (record)
                record(static_cast<BYTE>(first + i), false, code < 0 ? &failure : &ok);
        }
    });
    ClearRegisterDirtyFlags();
    return result;
}

int CDataXfer::ReadRegisters(DWORD, DWORD flagged, bool repeatedStart, const TestRecorder& record)
{
    CDevice* owner = GetOwner();
    if (!owner)
        return 0;
    int result = 0;
    std::span<BYTE> bytes = RegisterBytes();
    ForEachStretch(0, kRunsAll, flagged, [&](DWORD first, DWORD count) {
        const DWORD ok = 0, notReached = 1;
        if (owner->GetMultiByteXfer()) {
            WORD read = 0;
            const int code =
                ReadBlockCounted(first, static_cast<WORD>(count), &bytes[first], &read, -1, repeatedStart);
            Keep(result, code);
            const DWORD failure = static_cast<DWORD>(code);
            for (DWORD i = 0; i < count; ++i) {
                const DWORD* value = code >= 0 || i < read ? &ok : (i == read ? &failure : &notReached);
                if (record)
                    record(static_cast<BYTE>(first + i), true, value);
            }
            return;
        }
        for (DWORD i = 0; i < count; ++i) {
            const int code = ReadBlock(first + i, 1, &bytes[first + i], -1, repeatedStart);
            Keep(result, code);
            const DWORD failure = static_cast<DWORD>(code);
            if (record)
                record(static_cast<BYTE>(first + i), true, code < 0 ? &failure : &ok);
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
