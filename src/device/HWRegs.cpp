/*
 * Holds the shadow bytes of one register bank and the values of its bit fields, and folds each
 * into the other through a field map. FieldsToRegisters turns dirty fields into dirty register
 * bytes and RegistersToFields goes the other way; each clears the flags it has used up. The run
 * iterator then hands out stretches of registers, such as the dirty ones. For page stores,
 * RecordUnchangedStore notes what the pages store with nothing changed, and RestoreUnmovedFields
 * later puts the loaded values back into fields that did not move from that.
 */
#include "device/HWRegs.h"

#include "device/Device.h"
#include "device/RegDB.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

constexpr DWORD kFadrEnd = 0xFFFFFFFF; // FADR of the row that ends a field map
// A blank row is left out when registers are folded into fields. Only a written row carries field
// bits into registers; a row with another value is folded into fields only.
constexpr DWORD kRdwrBlank = 0xFFFFFFFF;
constexpr DWORD kRdwrWritten = 1;

// The `width` low bits set. Shifts of 32 or more give 0 rather than
// undefined results, so a malformed row cannot do harm.
DWORD LowBits(DWORD width)
{
    // Width 3 gives 8 - 1 = 0x07 and width 0 gives 0.
    return width >= 32 ? 0xFFFFFFFF : (DWORD{1} << width) - 1;
}

DWORD ShiftRight(DWORD value, DWORD n)
{
    return n >= 32 ? 0 : value >> n;
}

DWORD ShiftLeft(DWORD value, DWORD n)
{
    return n >= 32 ? 0 : value << n;
}

} // namespace

// A bank other than the direct one is taken as the indirect bank.
CHWRegs::CHWRegs(CDevice* owner, DWORD bank)
    : m_regCount(bank == kBankDirect ? kDirectRegCount : kIndirectRegCount),
      m_owner(owner),
      m_bank(bank == kBankDirect ? kBankDirect : kBankIndirect)
{
    // -1 stands for a field that no page has stored.
    m_fieldPage.fill(-1);
}

// ----- fields

void CHWRegs::SetField(DWORD field, DWORD value)
{
    if (field >= kFieldCount)
        return;
    // Noted even when the value stays the same, because RestoreUnmovedFields needs to know which
    // page a field belongs to.
    if (m_storingPage >= 0)
        m_fieldPage[field] = m_storingPage;
    // Storing an equal value neither raises the dirty flag nor clears one already up.
    if (m_fieldValues[field] != value) {
        m_fieldValues[field] = value;
        m_fieldDirty[field] = 1;
    }
}

DWORD CHWRegs::GetField(DWORD field) const
{
    return field < kFieldCount ? m_fieldValues[field] : 0;
}

bool CHWRegs::IsFieldDirty(DWORD field) const
{
    return field < kFieldCount && m_fieldDirty[field] != 0;
}

void CHWRegs::ClearFieldDirtyFlags()
{
    m_fieldDirty.fill(0);
}

// Without a database, or with a name it does not hold, nothing is stored. The lookup also gives
// the entry's position, which the width is then taken from.
void CHWRegs::SetFieldByName(CRegDB* db, const std::string& name, DWORD value)
{
    if (!db)
        return;
    DWORD position = 0;
    const int field = db->FindFieldByName(name, &position);
    if (field < 0)
        return;
    // A field of several rows takes as many bits as its rows together.
    const DWORD width = db->GetFieldWidth(position);
    if (width > 1)
        value = CRegDB::MaskToWidth(value, width);
    SetField(static_cast<DWORD>(field), value);
}

// An unknown name gives 0, the same as a field whose value is 0.
DWORD CHWRegs::GetFieldByName(CRegDB* db, const std::string& name)
{
    if (!db)
        return 0;
    DWORD position = 0;
    const int field = db->FindFieldByName(name, &position);
    return field < 0 ? 0 : GetField(static_cast<DWORD>(field));
}

// ----- what the pages store with nothing changed

void CHWRegs::ForceField(DWORD field)
{
    if (field >= kFieldCount)
        return;
    m_forced.set(field);
    // Outside a page store this is -1, which marks the field as forced by the device's own rules.
    m_fieldPage[field] = m_storingPage;
}

void CHWRegs::RecordUnchangedStore()
{
    m_forced.reset();
    // The stored values must be copied before the next line overwrites them with the loaded ones.
    m_unchangedStore = m_fieldValues;
    m_fieldValues = m_loadedValues;
    ClearFieldDirtyFlags();
}

// Compares with the unchanged store, not with the loaded values. If a page turns a loaded 7 into 6
// even when nothing is changed, a later 6 does not count as moved.
CHWRegs::FieldMarks CHWRegs::FieldsMovedFromUnchanged() const
{
    FieldMarks moved;
    for (DWORD field = 0; field < kFieldCount; ++field)
        moved[field] = m_fieldValues[field] != m_unchangedStore[field];
    return moved;
}

void CHWRegs::RestoreUnmovedFields()
{
    std::array<bool, kFieldCount> moved{};
    const FieldMarks storeMoved = FieldsMovedFromUnchanged();
    for (DWORD field = 0; field < kFieldCount; ++field)
        moved[field] = storeMoved[field];
    // One moved field takes its whole group along. The groups are gone through once in order, so a
    // field moved by one group can carry a later group with it, but not an earlier one.
    for (const std::vector<DWORD>& group : m_coupled) {
        const auto inside = [](DWORD field) { return field < kFieldCount; };
        const bool any = std::any_of(group.begin(), group.end(), [&](DWORD f) { return inside(f) && moved[f]; });
        for (DWORD field : group)
            if (any && inside(field))
                moved[field] = true;
    }
    // A page that writes anything writes what its rules force as well; what
    // the device's own rules force goes with anything written.
    std::set<int> writing;
    // A moved field of page 2 puts -1 and 2 into the set. Fields forced on page 2 or by the device
    // then count as moved, while page 3 does not join in. A forced field never makes its own page
    // a writing one.
    for (DWORD field = 0; field < kFieldCount; ++field)
        if (moved[field] && !m_forced[field])
            writing.insert({-1, m_fieldPage[field]});
    for (DWORD field = 0; field < kFieldCount; ++field)
        if (m_forced[field] && writing.contains(m_fieldPage[field]))
            moved[field] = true;
    // The marks last for one store; the next one has to force its fields again.
    m_forced.reset();
    // With its flag down, an unmoved field is passed over by FieldsToRegisters, so its bits in the
    // shadow stay as they are.
    for (DWORD field = 0; field < kFieldCount; ++field) {
        if (!moved[field]) {
            m_fieldValues[field] = m_loadedValues[field];
            m_fieldDirty[field] = 0;
        }
    }
}

// ----- registers

void CHWRegs::SetRegister(DWORD reg, BYTE value, DWORD mode)
{
    if (reg >= m_regCount)
        return;
    // A byte put whole into the shadow to be sent is the caller's choice.
    if (mode == kSetIfChanged || mode == kSetDirty)
        m_known[reg] = true;
    // The quiet mode changes the shadow without making the byte dirty or known. An unlisted mode
    // changes nothing.
    switch (mode) {
    case kSetIfChanged:
        if (m_regBytes[reg] != value) {
            m_regBytes[reg] = value;
            m_regDirty[reg] = 1;
        }
        break;
    case kSetDirty:
        m_regBytes[reg] = value;
        m_regDirty[reg] = 1;
        break;
    case kSetQuiet:
        m_regBytes[reg] = value;
        break;
    default:
        break;
    }
}

BYTE CHWRegs::GetRegister(DWORD reg) const
{
    return reg < m_regCount ? m_regBytes[reg] : 0;
}

void CHWRegs::SetRegisterDirty(DWORD reg, DWORD flag)
{
    if (reg < m_regCount)
        m_regDirty[reg] = flag;
}

bool CHWRegs::IsRegisterDirty(DWORD reg) const
{
    return reg < m_regCount && m_regDirty[reg] != 0;
}

void CHWRegs::SetAllRegistersDirty()
{
    // Only the bank's own registers are marked, since the array may be longer than the bank.
    std::fill_n(m_regDirty.begin(), m_regCount, 1);
}

void CHWRegs::ClearRegisterDirtyFlags()
{
    std::fill_n(m_regDirty.begin(), m_regCount, 0);
}

void CHWRegs::SetRegisterKnown(DWORD reg, bool known)
{
    if (reg < m_regCount) {
        m_known[reg] = known;
        // A known byte can no longer count as left unread; making a byte unknown leaves that mark
        // alone.
        if (known)
            m_unreadByStop[reg] = false;
    }
}

// A finished attempt settles both marks: after a failure the byte is unknown, but not because of a
// stop.
void CHWRegs::SetRegisterTransferred(DWORD reg, bool succeeded)
{
    if (reg < m_regCount) {
        m_known[reg] = succeeded;
        m_unreadByStop[reg] = false;
    }
}

void CHWRegs::LeaveUnreadByStop(DWORD reg)
{
    if (reg < m_regCount) {
        m_known[reg] = false;
        m_unreadByStop[reg] = true;
    }
}

// Looks only at runs whose access includes all the filter's bits. With no such run the answer is
// true.
bool CHWRegs::AllKnown(DWORD filter) const
{
    const DWORD runs = RunCount();
    for (DWORD i = 0; i < runs; ++i) {
        const CRegDescriptor& run = m_runs->runs[i];
        if (!RunTaken(run, filter, kRunsContaining))
            continue;
        // The sum is taken in 64 bits so that it cannot wrap around before it is cut to the bank.
        const DWORD end = static_cast<DWORD>(std::min<std::uint64_t>(std::uint64_t{run.GetFirst()} + run.GetCount(), m_regCount));
        for (DWORD reg = run.GetFirst(); reg < end; ++reg)
            if (!m_known[reg])
                return false;
    }
    return true;
}

std::array<DWORD, CHWRegs::kMaxRegisters> CHWRegs::BitsMovedFieldsSet(RegisterMarks* written) const
{
    std::array<DWORD, kMaxRegisters> chosen{};
    ForEachMapRow([&](const MapRow& row) {
        if (row.rdwr != kRdwrWritten || m_fieldDirty[row.fadr] == 0)
            return;
        if (written)
            written->set(row.radr);
        // A row of width 3 at bit 4 adds 0x07 << 4 = 0x70. Rows add up, so two rows of width 4 at
        // bits 0 and 4 give 0xFF.
        chosen[row.radr] |= row.width >= 8 ? 0xFF : ShiftLeft(LowBits(row.width), row.rpos) & 0xFF;
    });
    return chosen;
}

// Finds the registers that would go to the chip with some old bits still in them, whose shadow
// byte therefore matters. It relies on the field dirty flags, so it has to run before
// FieldsToRegisters clears them.
CHWRegs::RegisterMarks CHWRegs::RegistersMovedFieldsKeep() const
{
    RegisterMarks written;
    const std::array<DWORD, kMaxRegisters> chosen = BitsMovedFieldsSet(&written);
    RegisterMarks keep;
    for (DWORD reg = 0; reg < m_regCount; ++reg)
        if (written[reg] && chosen[reg] != 0xFF)
            keep.set(reg);
    // A group with a written register goes to the chip whole.
    if (m_owner && m_bank == kBankDirect) {
        for (DWORD g = 0; g < m_owner->GetGroupCount(); ++g) {
            DWORD first = 0;
            DWORD last = 0;
            if (!m_owner->GetGroupRange(g, &first, &last))
                continue;
            // If the group starts beyond the bank, first is now above last and both loops are
            // passed over.
            last = std::min(last, m_regCount - 1);
            bool any = false;
            for (DWORD reg = first; reg <= last; ++reg)
                any = any || written[reg];
            // A register of the group that no moved field writes is sent with its old byte, so it
            // is kept too.
            for (DWORD reg = first; any && reg <= last; ++reg)
                if (!written[reg] || chosen[reg] != 0xFF)
                    keep.set(reg);
        }
    }
    // Only what goes to the chip matters: registers of writable runs.
    for (DWORD reg = 0; reg < m_regCount; ++reg)
        if (keep[reg] && !IsRegisterAccessible(reg, kRegWritable))
            keep.reset(reg);
    return keep;
}

void CHWRegs::SetTestFlag(DWORD reg, DWORD flag)
{
    if (reg < kTestFlagCount)
        m_testFlags[reg] = flag;
}

DWORD CHWRegs::GetTestFlag(DWORD reg) const
{
    return reg < kTestFlagCount ? m_testFlags[reg] : 0;
}

// ----- folding

template <class Visit>
void CHWRegs::ForEachMapRow(Visit visit) const
{
    if (!m_fieldMap)
        return;
    // The walk ends at the end row or after kMaxMapRows rows, whichever comes first.
    for (DWORD i = 0; i < kMaxMapRows; ++i) {
        const DWORD* words = m_fieldMap + i * kRowStride;
        const MapRow row{words[0], words[1], words[2], words[3], words[4], words[5]};
        if (row.fadr == kFadrEnd)
            break;
        // A row pointing outside the fields or the bank is no row of ours.
        if (row.fadr >= kFieldCount || row.radr >= m_regCount)
            continue;
        // Visitors index the field and register arrays without checks of their own, relying on the
        // test above.
        visit(row);
    }
}

// Puts the bits of each dirty field into the shadow bytes. A field may span registers: for the
// value 0x2A5, a row of width 8 at field bit 0 gives 0xA5 and a row of width 2 at field bit 8
// gives 0x02.
void CHWRegs::FieldsToRegisters()
{
    // A register every bit of which the moved fields set holds nothing but
    // their bits: its old byte does not matter.
    const std::array<DWORD, kMaxRegisters> chosen = BitsMovedFieldsSet(nullptr);
    for (DWORD reg = 0; reg < m_regCount; ++reg)
        if (chosen[reg] == 0xFF)
            m_known[reg] = true;
    ForEachMapRow([this](const MapRow& row) {
        if (row.rdwr != kRdwrWritten || m_fieldDirty[row.fadr] == 0)
            return;
        const DWORD mask = LowBits(row.width);
        const DWORD bits = ShiftRight(m_fieldValues[row.fadr], row.fpos) & mask;
        // Taken from the shadow for each row, so that several fields sharing a register build on
        // each other. With old 0x8F, width 3, register bit 4 and bits 5, the new byte is 0x8F |
        // 0x50 = 0xDF.
        const BYTE old = m_regBytes[row.radr];
        BYTE now;
        if (row.width == 8)
            now = static_cast<BYTE>(bits);
        else
            now = static_cast<BYTE>((old & ~ShiftLeft(mask, row.rpos)) | ShiftLeft(bits, row.rpos));
        // Only a byte that really changes has to go to the chip.
        if (now != old) {
            m_regBytes[row.radr] = now;
            m_regDirty[row.radr] = 1;
        }
    });
    // Cleared only after the whole walk, because a field with several rows needs its flag at each
    // of them.
    ClearFieldDirtyFlags();
}

// The reverse fold, from dirty registers only. A field is marked dirty even when its value comes
// out the same.
void CHWRegs::RegistersToFields()
{
    ForEachMapRow([this](const MapRow& row) {
        if (row.rdwr == kRdwrBlank || m_regDirty[row.radr] == 0)
            return;
        const DWORD mask = row.width >= 8 ? 0xFF : LowBits(row.width);
        const DWORD bits = ShiftRight(m_regBytes[row.radr], row.rpos) & mask;
        DWORD& value = m_fieldValues[row.fadr];
        // Only this row's part of the field is replaced. For a field of 0x0A5, a byte of 0x02 with
        // width 2 at field bit 8 gives 0x2A5.
        value = (value & ~ShiftLeft(mask, row.fpos)) | ShiftLeft(bits, row.fpos);
        m_fieldDirty[row.fadr] = 1;
    });
    // Done after the walk, since one register may feed several fields.
    ClearRegisterDirtyFlags();
}

// Makes a group dirty as a whole once one of its registers is. For a group from 0x10 to 0x13 with
// only 0x12 dirty, all four end up dirty.
void CHWRegs::MarkRegisterGroupsDirty()
{
    // Groups are made of direct registers only.
    if (!m_owner || m_bank != kBankDirect)
        return;
    const DWORD groups = m_owner->GetGroupCount();
    for (DWORD g = 0; g < groups; ++g) {
        DWORD first = 0;
        DWORD last = 0;
        if (!m_owner->GetGroupRange(g, &first, &last))
            continue;
        last = std::min(last, m_regCount - 1);
        // A range beyond the bank or the wrong way round would make an invalid iterator pair
        // below.
        if (first > last)
            continue;
        const auto begin = m_regDirty.begin() + first;
        const auto end = m_regDirty.begin() + last + 1;
        if (std::any_of(begin, end, [](DWORD dirty) { return dirty != 0; }))
            std::fill(begin, end, 1);
    }
}

// ----- the run iterator

DWORD CHWRegs::RunCount() const
{
    if (!m_runs)
        return 0;
    // The smaller of the two counts, so that an index below it always lies inside the list.
    return static_cast<DWORD>(std::min<std::size_t>(m_runs->count, m_runs->runs.size()));
}

void CHWRegs::EnterRun(DWORD index)
{
    // Past the last run the cursor and end both stay 0, which leaves nothing to visit.
    m_runIndex = index;
    m_regCursor = 0;
    m_runEnd = 0;
    if (index >= RunCount())
        return;
    const CRegDescriptor& run = m_runs->runs[index];
    // Registers beyond the bank are cut off the run.
    const std::uint64_t end = std::uint64_t{run.GetFirst()} + run.GetCount();
    // In a bank of 256, a run of 10 registers from 250 gives cursor 250 and end 256, so six
    // registers are left.
    m_regCursor = std::min(run.GetFirst(), m_regCount);
    m_runEnd = static_cast<DWORD>(std::min<std::uint64_t>(end, m_regCount));
}

bool CHWRegs::RunTaken(const CRegDescriptor& run, DWORD filter, DWORD mode)
{
    const DWORD access = run.GetAccess();
    // A run without access describes no register.
    if (access == 0)
        return false;
    // With a filter of writable, the containing mode also takes a run that is both readable and
    // writable, while the default wants exactly that access. The mode for all runs ignores the
    // filter.
    switch (mode) {
    case kRunsContaining:
        return (access & filter) == filter;
    case kRunsAll:
        return true;
    default:
        return access == filter;
    }
}

bool CHWRegs::Counts(DWORD reg, DWORD mode, DWORD flagged) const
{
    if (reg >= m_regCount)
        return false;
    if (flagged == 0)
        return true;
    // In this mode the test flags choose the registers in place of the dirty flags.
    if (mode == kRunsAll)
        return GetTestFlag(reg) != 0;
    return m_regDirty[reg] != 0;
}

// Rewinds the iterator and starts a new scan. The calls to FindNextDirtyRun that follow carry on
// from the place it leaves.
int CHWRegs::FindFirstDirtyRun(DWORD* count, DWORD filter, DWORD mode, DWORD flagged)
{
    EnterRun(0);
    return FindNextDirtyRun(count, filter, mode, flagged);
}

// Returns the start of the next stretch and its length, or -1 and 0 at the end. In a run from 0 to
// 7 with 2, 3 and 6 dirty, flagged calls give 2 with length 2, then 6 with length 1. A stretch
// never crosses from one run into the next, even if they adjoin.
int CHWRegs::FindNextDirtyRun(DWORD* count, DWORD filter, DWORD mode, DWORD flagged)
{
    while (m_runIndex < RunCount()) {
        if (RunTaken(m_runs->runs[m_runIndex], filter, mode)) {
            while (m_regCursor < m_runEnd && !Counts(m_regCursor, mode, flagged))
                ++m_regCursor;
            if (m_regCursor < m_runEnd) {
                const DWORD start = m_regCursor;
                while (m_regCursor < m_runEnd && Counts(m_regCursor, mode, flagged))
                    ++m_regCursor;
                const DWORD length = m_regCursor - start;
                // A stretch that reaches the run's end leaves the iterator on
                // the next run; otherwise it stays on the register that ended it.
                if (m_regCursor >= m_runEnd)
                    EnterRun(m_runIndex + 1);
                if (count)
                    *count = length;
                return static_cast<int>(start);
            }
        }
        EnterRun(m_runIndex + 1);
    }
    if (count)
        *count = 0;
    return -1;
}

bool CHWRegs::IsRegisterAccessible(DWORD reg, DWORD filter) const
{
    const DWORD runs = RunCount();
    for (DWORD i = 0; i < runs; ++i) {
        const CRegDescriptor& run = m_runs->runs[i];
        // Subtracting after the lower bound is checked avoids a sum of first and count that could
        // overflow.
        if (RunTaken(run, filter, kRunsContaining) && reg >= run.GetFirst() && reg - run.GetFirst() < run.GetCount())
            return true;
    }
    return false;
}
