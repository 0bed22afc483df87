/*
 * Keeps the register model of one I2C device and runs its bulk operations on the chip.
 * Construction sizes the tables; CreateRegMapPage then lets virtual hooks fill the register
 * records and derives the lists, reverse maps, runs, groups and test list from them.
 * CreateDataXfers comes after it, because it needs the window and the finished records. The
 * changed-register scan compares values read through a transfer object with the standard defaults,
 * while the register test talks to the bus directly and writes the old values back. The virtual
 * operations at the end have neutral base behaviour, so a derived class overrides just what its
 * chip has.
 */
#include "device/Device.h"

#include "common/LongTask.h"
#include "common/MessageDlg.h"
#include "device/DataXfer.h"
#include "device/FamilyWords.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "platform/WaitCursor.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {


// Standards 1, 3 and 5 are the 525-line standards.
bool Is525Line(BYTE standard)
{
    return standard == 1 || standard == 3 || standard == 5;
}

// The format must consume three values in the order a, b, c. A result longer than 95 characters is
// cut off, since snprintf keeps the terminator inside the buffer.
std::string Hex2(const char* format, DWORD a, DWORD b, DWORD c)
{
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

// The family code is the index into the word table. A code past its end gives an empty text, so
// the result can be used as a string without a null check.
const char* FamilyKeyWord(DWORD familyCode)
{
    return familyCode < kDeviceFamilyWords.size() ? kDeviceFamilyWords[familyCode].data() : "";
}

CDevice::CDevice(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName)
    : m_partName(partName),
      m_familyName(familyCode == kFamilyGenericI2C ? "0x54" : FamilyKeyWord(familyCode)),
      m_familyCode(familyCode),
      m_chipNumber(chipNumber),
      m_i2cAddress(i2cAddress),
      m_deviceIndex(deviceIndex)
{
    // Each table gets its full bank size once, here. The builders later fill them by index without
    // growing them: a bank has at most one list entry per record and at most one run per list
    // entry. A reverse-map entry of -1 means the register is not in the defined list.
    m_direct.records.resize(kDirectRegCount);
    m_direct.definedList.assign(kDirectRegCount, 0);
    m_direct.reverseMap.assign(kDirectRegCount, -1);
    m_direct.definedAccess.assign(kDirectRegCount, 0);
    m_indirect.records.resize(kIndirectRegCount);
    m_indirect.definedList.assign(kIndirectRegCount, 0);
    m_indirect.reverseMap.assign(kIndirectRegCount, -1);
    m_indirect.definedAccess.assign(kIndirectRegCount, 0);
    m_runs.runs.resize(kDirectRegCount);
    m_indRuns.runs.resize(kIndirectRegCount);
}

CDevice::~CDevice()
{
    // The window refers to the direct transfer, so it goes first.
    m_regMapWindow.reset();
    m_directXfer.reset();
    m_indirectXfer.reset();
}

// ---------------------------------------------------------------- set-up

void CDevice::CreateRegMapPage(CDeviceManager*, DWORD)
{
    // The factory may be empty. The device then works without a window, which is why the later
    // uses of m_regMapWindow are guarded.
    if (const RegMapWindowFactory& factory = GetRegMapWindowFactory())
        m_regMapWindow = factory(*this);
    // The records are blanked before the hooks run, so a register that BuildRegMap does not
    // describe stays undefined. The hooks are virtual and must reach the derived class, so this
    // sequence cannot move into the constructor.
    ClearRegRecords(kBankDirect);
    BuildRegMap();
    AddStdDefaults();
    AddIndStdDefaults();
    BuildIndRegMap();
    // The window gets a raw pointer into the record vector. It stays valid because the vector is
    // sized in the constructor and not resized afterwards.
    if (m_regMapWindow)
        m_regMapWindow->SetRegisterRecords(m_direct.records.data());
    LoadIndRegAddrs();
    // The lists are derived from the records, so this has to follow both map-building hooks.
    BuildRegLists();
    if (m_regMapWindow)
        m_regMapWindow->SetTitle(GetRegMapTitle());
}

// Run this after CreateRegMapPage: the direct transfer is given the window pointer, and the test
// flags are copied from the finished records. The indirect transfer has no window and gets no test
// flags.
void CDevice::CreateDataXfers()
{
    m_directXfer = std::make_unique<CDataXfer>(this, m_regMapWindow.get(), kBankDirect);
    m_directXfer->SetRunTable(&m_runs);
    if (m_regMapWindow)
        m_regMapWindow->SetDataXfer(m_directXfer.get());
    for (DWORD reg = 0; reg < kDirectRegCount; ++reg)
        m_directXfer->SetTestFlag(reg, m_direct.records[reg].GetTestFlag());
    m_indirectXfer = std::make_unique<CDataXfer>(this, nullptr, kBankIndirect);
    m_indirectXfer->SetRunTable(&m_indRuns);
}

void CDevice::BuildRegLists()
{
    FreeGroups();
    BuildDefinedList(m_direct, m_runs, kBankDirect);
    // With deferral on, the indirect list, reverse map and runs keep their earlier state until
    // BuildIndRegLists is called.
    if (!m_deferIndLists)
        BuildDefinedList(m_indirect, m_indRuns, kBankIndirect);
    // Repeating the build is harmless to the group numbers: records already numbered 0, 0, -1, 1
    // come out with the same numbers again.
    BuildGroups();
    if (m_regMapWindow) {
        m_regMapWindow->SetRegisterCount(m_direct.definedCount);
        m_regMapWindow->SetRegisterLists(m_direct.definedList.data(), m_direct.reverseMap.data());
    }
    BuildTestRegList();
}

void CDevice::BuildIndRegLists()
{
    BuildDefinedList(m_indirect, m_indRuns, kBankIndirect);
}

// Only the records are blanked. The lists, maps and runs derived from them keep their old content
// until they are rebuilt.
void CDevice::ClearRegRecords(DWORD bank)
{
    for (CRegRecord& record : BankOf(bank).records)
        record.Init(0, "", "", 0, 0, -1, 0, 0xFFFFFFFF);
}

// Collects the numbers of the defined records in record order, then derives the reverse map and
// the runs from that list. Both depend on definedCount and on the list being complete, so they
// come last.
void CDevice::BuildDefinedList(Bank& bank, CRunTable& runs, DWORD bankNumber)
{
    const DWORD size = static_cast<DWORD>(bank.records.size());
    bank.definedCount = 0;
    for (const CRegRecord& record : bank.records) {
        if (!record.IsDefined() || record.GetNumber() >= size) // a number outside the bank has no place
            continue;
        // Entry i of definedAccess belongs to entry i of definedList. Dropping the other access
        // bits keeps them from splitting a run of registers that are equally readable and
        // writable.
        bank.definedAccess[bank.definedCount] = static_cast<BYTE>(record.GetAccess() & (kRegReadable | kRegWritable));
        bank.definedList[bank.definedCount++] = record.GetNumber();
    }
    // Clears what a longer earlier list may have left. Zero is also a valid register number, so
    // readers must stop at definedCount and not look for a zero.
    for (DWORD i = bank.definedCount; i < size; ++i)
        bank.definedList[i] = 0;
    BuildReverseMap(bank);
    BuildRunTable(bank, runs, bankNumber);
}

void CDevice::BuildReverseMap(Bank& bank)
{
    // The old positions go first, because a register that has left the list would otherwise keep
    // its former one. For the list 0, 2, 5 the map gets 0 at index 0, 1 at index 2 and 2 at index
    // 5, with -1 elsewhere. If two records carry the same number, the later position stands. The
    // indexing relies on BuildDefinedList having dropped numbers outside the bank.
    std::fill(bank.reverseMap.begin(), bank.reverseMap.end(), -1);
    for (DWORD pos = 0; pos < bank.definedCount; ++pos)
        bank.reverseMap[bank.definedList[pos]] = static_cast<int>(pos);
}

// Runs of consecutive registers of equal access. Only direct registers are
// moved in blocks; every indirect register is a run of its own.
void CDevice::BuildRunTable(const Bank& bank, CRunTable& runs, DWORD bankNumber)
{
    runs.count = 0;
    for (CRegDescriptor& run : runs.runs)
        run.Set(0, 0, 0);
    // An empty list leaves a run count of 0. The code below reads entry 0 and would otherwise
    // produce a run for a register that is not defined.
    if (bank.definedCount == 0)
        return;
    DWORD first = bank.definedList[0];
    DWORD last = first;
    DWORD count = 1;
    BYTE access = bank.definedAccess[0];
    for (DWORD i = 1; i < bank.definedCount; ++i) {
        const DWORD reg = bank.definedList[i];
        const BYTE a = bank.definedAccess[i];
        // A direct run grows while the number rises by exactly one and the access stays the same.
        // Registers 0, 1, 2, 5 and 6, of which 6 alone differs in access, give three runs: 0 with
        // count 3, 5 with count 1 and 6 with count 1.
        if (reg == last + 1 && a == access && bankNumber == kBankDirect) {
            ++count;
            last = reg;
            continue;
        }
        runs.runs[runs.count++].Set(first, count, access);
        first = last = reg;
        count = 1;
        access = a;
    }
    // The loop stores a run when the next one begins, so the last run is still open here and must
    // be stored separately.
    runs.runs[runs.count++].Set(first, count, access);
}

// Replaces the group keys in the direct records by consecutive numbers from 0 and notes the first
// and last register of each group. Keys 7, 7, -1, 7, 9 become 0, 0, -1, 1, 2.
void CDevice::BuildGroups()
{
    // Pass 1: number the groups in register order; a change of key ends one.
    DWORD groups = 0;
    int previousKey = -1;
    for (CRegRecord& record : m_direct.records) {
        const int key = record.GetGroup();
        if (key == -1) {
            // Forgetting the key makes an ungrouped register a separator: the same key after it
            // opens a new group. It also ensures that groups is at least 1 whenever a number is
            // assigned below.
            previousKey = -1;
            continue;
        }
        if (key != previousKey)
            ++groups;
        previousKey = key;
        record.SetGroup(static_cast<int>(groups - 1));
    }
    // Pass 2: the range of each group.
    m_groupFirst.assign(groups, 0);
    m_groupLast.assign(groups, 0);
    std::vector<bool> seen(groups, false);
    for (DWORD reg = 0; reg < kDirectRegCount; ++reg) {
        const int group = m_direct.records[reg].GetGroup();
        if (group < 0)
            continue;
        // A separate flag is needed because 0 is a valid first register and so cannot mean that no
        // first one has been noted.
        if (!seen[group]) {
            seen[group] = true;
            m_groupFirst[group] = reg;
        }
        // Overwritten by each member in rising order, so the last one stands. Pass 1 made each
        // group contiguous, so the range holds no foreign register.
        m_groupLast[group] = reg;
    }
}

void CDevice::FreeGroups()
{
    m_groupFirst.clear();
    m_groupLast.clear();
}

// The order of this list matters to the register test, which derives each register's pattern from
// its position here.
void CDevice::BuildTestRegList()
{
    m_testRegs.clear();
    for (DWORD reg = 0; reg < kDirectRegCount; ++reg)
        if (m_direct.records[reg].GetTestFlag())
            m_testRegs.push_back(m_direct.records[reg].GetNumber());
}

// ------------------------------------------------------------- records

bool CDevice::ValidReg(DWORD reg, DWORD bank)
{
    // Any bank value other than kBankIndirect counts as direct, the same choice BankOf makes.
    return reg < (bank == kBankIndirect ? kIndirectRegCount : kDirectRegCount);
}

CRegRecord& CDevice::Record(DWORD reg, DWORD bank)
{
    if (ValidReg(reg, bank))
        return BankOf(bank).records[reg];
    // A register outside the bank has no record: what is written to this
    // one is thrown away at the next such access.
    m_outside = CRegRecord();
    return m_outside;
}

const CRegRecord& CDevice::Record(DWORD reg, DWORD bank) const
{
    // The read-only form hands out one constant blank, so it needs no change to the object and
    // does not disturb m_outside.
    static const CRegRecord blank;
    return ValidReg(reg, bank) ? BankOf(bank).records[reg] : blank;
}

void CDevice::GetRegName(std::string* out, DWORD reg, DWORD bank) const
{
    *out = ValidReg(reg, bank) ? Record(reg, bank).GetName() : std::string();
}

BYTE CDevice::GetRegAccess(DWORD reg, DWORD bank) const
{
    // Access 0 outside the bank means neither readable nor writable, so callers skip such a
    // register without a check of their own.
    return ValidReg(reg, bank) ? Record(reg, bank).GetAccess() : 0;
}

BYTE CDevice::GetRegMask(DWORD reg, DWORD bank) const
{
    return ValidReg(reg, bank) ? Record(reg, bank).GetMask() : 0;
}

bool CDevice::GetRegTestFlag(DWORD reg, DWORD bank) const
{
    return ValidReg(reg, bank) && Record(reg, bank).GetTestFlag();
}

DWORD CDevice::GetRegExtra(DWORD reg, DWORD bank) const
{
    return ValidReg(reg, bank) ? Record(reg, bank).GetExtra() : 0xFFFFFFFF;
}

// Changes the record alone. The access copied into the defined list and the runs stays as it was
// until BuildRegLists runs again.
void CDevice::SetRegAccess(DWORD reg, BYTE access)
{
    if (ValidReg(reg, kBankDirect))
        m_direct.records[reg].SetAccess(access);
}

void CDevice::ApplyRegMasks(DWORD n, const DWORD* registers, BYTE* values, DWORD bank) const
{
    // values[i] belongs to registers[i], not to register i. A register outside the bank has mask
    // 0, so its value becomes 0.
    for (DWORD i = 0; i < n; ++i)
        values[i] = static_cast<BYTE>(values[i] & GetRegMask(registers[i], bank));
}

BYTE CDevice::GetRegTestMask(DWORD reg) const
{
    return ValidReg(reg, kBankDirect) ? Record(reg, kBankDirect).GetTestMask() : 0;
}

void CDevice::ApplyRegTestMasks(DWORD n, const DWORD* registers, BYTE* values) const
{
    for (DWORD i = 0; i < n; ++i)
        values[i] = static_cast<BYTE>(values[i] & GetRegTestMask(registers[i]));
}

void CDevice::LoadRegTests(std::span<const CRegTestRow> rows)
{
    for (const CRegTestRow& row : rows)
        Record(row.sub, kBankDirect).SetTestRow(row);
}

int CDevice::GetRegListPos(DWORD subAddress) const
{
    return subAddress < kDirectRegCount ? m_direct.reverseMap[subAddress] : -1;
}

bool CDevice::GetRegGroup(DWORD reg, DWORD* group) const
{
    if (!ValidReg(reg, kBankDirect))
        return false;
    // A register without a group returns false but still stores the converted -1, 0xFFFFFFFF, in
    // *group. One outside the bank leaves *group untouched.
    const int g = m_direct.records[reg].GetGroup();
    *group = static_cast<DWORD>(g);
    return g != -1;
}

// Takes the numbers BuildGroups assigned, 0 to GetGroupCount() - 1. Both ends of the range are
// inclusive.
bool CDevice::GetGroupRange(DWORD group, DWORD* first, DWORD* last) const
{
    if (group >= m_groupFirst.size())
        return false;
    *first = m_groupFirst[group];
    *last = m_groupLast[group];
    return true;
}

DWORD CDevice::GetRunCount(DWORD bank) const
{
    return bank == kBankIndirect ? m_indRuns.count : m_runs.count;
}

const DWORD* CDevice::GetDefinedList(DWORD bank) const
{
    return BankOf(bank).definedList.data();
}

DWORD CDevice::GetDefinedCount(DWORD bank) const
{
    return BankOf(bank).definedCount;
}

const int* CDevice::GetReverseMap(DWORD bank) const
{
    return BankOf(bank).reverseMap.data();
}

// Returns the index of the record, not the register number. A record with mask 0 ends the search,
// so a match behind it is not found: with a zero mask at index 10, a register held in record 12
// gives -1.
int CDevice::FindRegRecord(DWORD reg) const
{
    for (DWORD i = 0; i < kDirectRegCount; ++i) {
        if (m_direct.records[i].GetMask() == 0)
            return -1;
        if (m_direct.records[i].GetNumber() == reg)
            return static_cast<int>(i);
    }
    return -1;
}

void CDevice::SetIndRegAddr(DWORD index, DWORD address)
{
    if (index < kIndirectRegCount)
        m_indAddrs[index] = address;
}

// An index out of range reads as 0, the same as an entry that was not set, so 0 alone does not
// tell the two apart.
DWORD CDevice::GetIndRegAddr(DWORD index) const
{
    return index < kIndirectRegCount ? m_indAddrs[index] : 0;
}

// --------------------------------------------------- standard defaults

void CDevice::AddStdDefault(BYTE reg, BYTE a, BYTE b, BYTE c, BYTE d)
{
    // A row beyond the limit is reported and dropped; the rows already stored stay in use. A
    // second row for the same register is stored but has no effect, since the lookup takes the
    // first match.
    if (m_stdDefaults.size() >= kMaxStdDefaultRows) {
        ReportMessage(kStdDefaultsFullText);
        return;
    }
    m_stdDefaults.push_back({reg, a, b, c, d});
}

void CDevice::AddIndStdDefault(BYTE reg, BYTE a, BYTE b, BYTE c, BYTE d)
{
    if (m_indStdDefaults.size() >= kMaxIndStdDefaultRows) {
        ReportMessage(kIndStdDefaultsFullText);
        return;
    }
    m_indStdDefaults.push_back({reg, a, b, c, d});
}

bool CDevice::HasStdDefault(DWORD reg, DWORD bank) const
{
    const std::vector<StdDefaultRow>& rows = bank == kBankIndirect ? m_indStdDefaults : m_stdDefaults;
    return std::any_of(rows.begin(), rows.end(), [&](const StdDefaultRow& row) { return row.reg == reg; });
}

// The flag picks the pair, a and b for 1 or c and d otherwise, and the standard picks within it,
// with the 525-line value first. For a row with 1, 2, 3, 4, standard 3 with flag 1 gives 1, and
// standard 2 with flag 0 gives 4. A register without a row falls back to the default in its
// record, and one outside the bank to 0.
BYTE CDevice::GetStdDefault(DWORD reg, BYTE standard, BYTE flag, DWORD bank) const
{
    const std::vector<StdDefaultRow>& rows = bank == kBankIndirect ? m_indStdDefaults : m_stdDefaults;
    for (const StdDefaultRow& row : rows) {
        if (row.reg != reg)
            continue;
        if (flag == 1)
            return Is525Line(standard) ? row.a : row.b;
        return Is525Line(standard) ? row.c : row.d;
    }
    return ValidReg(reg, bank) ? Record(reg, bank).GetDefault() : 0;
}

// --------------------------------------------------- settings and tests

DWORD CDevice::GetChangedRegs(DWORD* count, BYTE* values, BYTE* changed, DWORD bank, BYTE standard, BYTE flag,
                              bool* readFailed)
{
    const DWORD result = bank == kBankDirect && m_hasIndirect ? 1 : 0;
    CDataXfer* transfer = bank == kBankIndirect ? m_indirectXfer.get() : m_directXfer.get();
    const DWORD size = bank == kBankIndirect ? kIndirectRegCount : kDirectRegCount;
    // The buffers values and changed must hold a whole bank, as they are indexed by register
    // number. Without a transfer object nothing is read, and the scan works on what the caller put
    // into values.
    const bool read = transfer == nullptr ||
                      transfer->ReadRegsToBuffer(bank, values, CDataXfer::kOpReadWrite, m_repeatedStart);
    if (readFailed)
        *readFailed = !read;
    *count = 0;
    if (!read) {
        std::fill_n(values, size, BYTE{0});
        std::fill_n(changed, size, BYTE{0});
        return result;
    }
    for (DWORD reg = 0; reg < size; ++reg) {
        const CRegRecord& record = Record(reg, bank);
        const BYTE access = record.GetAccess();
        const BYTE mask = record.GetMask();
        // A strobe's write is an action, which a dataset must not repeat;
        // nor may it replay a RAM test no page writes.
        if (!(access & kRegReadable) || !(access & kRegWritable) || mask == 0 || !record.IsSaved()) {
            changed[reg] = 0;
            values[reg] = 0;
            continue;
        }
        // This test precedes the comparison because kStandardUnknown is not a 525-line code and
        // GetStdDefault would silently choose the other value. Registers without a standard row
        // are still compared, since their default does not depend on the standard. The value is
        // kept here as read, without the mask.
        if ((access & kRegAlwaysChanged) || (standard == kStandardUnknown && HasStdDefault(reg, bank))) {
            changed[reg] = 1;
        } else {
            values[reg] = static_cast<BYTE>(values[reg] & mask);
            // Both sides are masked, so bits outside the mask cannot make a difference. With mask
            // 0x0F, a reading of 0x8F equals a default of 0x0F and the register is not marked.
            const BYTE standardValue = static_cast<BYTE>(GetStdDefault(reg, standard, flag, bank) & mask);
            // With m_compareAll set, a register at its default is marked too, so the result covers
            // every register that can be saved.
            if (values[reg] == standardValue && !m_compareAll) {
                changed[reg] = 0;
                values[reg] = 0;
            } else {
                changed[reg] = 1;
            }
        }
        *count += changed[reg];
    }
    return result;
}

void CDevice::TestRegisters(std::string* report, DWORD* passed)
{
    // The second pass runs only after a clean first one. Each pass overwrites the report, so the
    // text comes from the last pass that ran.
    if (!RunRegisterTestPass(1, report)) {
        *passed = 0;
        return;
    }
    *passed = RunRegisterTestPass(2, report) ? 1 : 0;
}

// One pass writes a pattern to every test register, reads it back and
// compares under the register's test mask. A bus failure ends the pass with its text. The
// registers that may hold a pattern get the values they had before the pass
// back on every way out: after a miscompare and a bus failure as well.
bool CDevice::RunRegisterTestPass(int pass, std::string* report)
{
    const std::string failedText = m_partName + "..." + "FAILED";
    const std::string readLabel = std::string(" - ") + "Read" + ",  ";
    const std::string writeLabel = std::string(" - ") + "Write" + ", ";
    // With nothing to test the pass counts as successful, so TestRegisters sets *passed to 1
    // although the report says NOT TESTED.
    if (m_testRegs.empty()) {
        *report = m_partName + "..." + "NOT TESTED";
        return true;
    }
    CI2CBus* bus = Ctx().Bus();
    // Thrown before any register is touched, so there is nothing to restore on this way out.
    if (!bus)
        throw std::logic_error("CDevice::TestRegisters()->No I2C bus.");
    const std::size_t n = m_testRegs.size();
    // The three buffers run parallel to m_testRegs: index i is the position in that list, not the
    // register number.
    std::vector<BYTE> saved(n, 0), pattern(n, 0), readBack(n, 0);
    CWaitCursor wait;

    std::string failure; // the first failure of the pass
    auto fail = [&](bool isWrite, DWORD reg, BYTE data, const std::string& reason) {
        // A later failure, such as one during the restore, must not replace the first, which tells
        // where the trouble began. The result is false in every case, so callers can pass it
        // straight on.
        if (failure.empty())
            failure = failedText + (isWrite ? writeLabel : readLabel)
                      + Hex2("Dev=0x%2.2X, Addr=0x%2.2X, Data=0x%2.2X - ", m_i2cAddress, reg, data) + reason;
        return false;
    };
    // One transaction; a bus failure is recorded with the byte of the
    // register's buffer as it stands then. Within a long task (the system
    // test) the windows go on painting between transactions.
    auto transact = [&](bool isWrite, DWORD reg, const BYTE& data, auto body) {
        LongTask::Pulse();
        try {
            body();
            return true;
        } catch (const CUserException& e) {
            std::string reason;
            // An exception that carries code 0 names no cause, so the bus's last error is used for
            // the text instead.
            CI2CBus::GetErrorText(reason, m_i2cAddress, reg, e.GetCode() ? e.GetCode() : bus->GetLastError(), false);
            return fail(isWrite, reg, data, reason);
        }
    };

    // Within a long task the user's stop is taken between register tests,
    // never inside one: a register's pattern write follows its save, and
    // the registers that may hold a pattern get their values back.
    bool stopped = false;
    // The answer is latched: after one stop request the later checks stay true without asking
    // again.
    const auto stopHere = [&] { return stopped = stopped || LongTask::StopAsked(); };
    bool ok = true;
    std::size_t touched = 0; // registers that may hold a pattern now
    // The failure check comes first, so that a pass that has already failed is not also treated as
    // stopped by the user.
    for (std::size_t i = 0; ok && i < n && !stopHere(); ++i) {
        const DWORD reg = m_testRegs[i];
        const BYTE mask = GetRegTestMask(reg);
        // The old value is read before the pattern is written. If this read fails, touched does
        // not yet include the register and the restore leaves it alone.
        ok = transact(false, reg, saved[i], [&] { bus->ReadReg(m_i2cAddress, reg, &saved[i], true, m_repeatedStart); });
        if (!ok)
            break;
        const BYTE index = static_cast<BYTE>(i);
        // The second pass writes the inverse, so each masked bit takes both values over the two
        // passes and a stuck bit shows in one of them. Position 5 with mask 0x3C gives 0x04 in
        // pass 1 and 0x38 in pass 2. The position is cut to a byte, so 256 repeats the pattern of
        // 0.
        pattern[i] = static_cast<BYTE>((pass == 1 ? index : static_cast<BYTE>(~index)) & mask);
        touched = i + 1; // a write that fails at its data byte may still have changed the register
        ok = transact(true, reg, pattern[i], [&] { bus->WriteReg(m_i2cAddress, reg, pattern[i], true); });
    }
    // Reading back starts after all patterns are written, so a write that disturbed another test
    // register can show up as a miscompare there.
    for (std::size_t i = 0; ok && !stopped && i < n && !stopHere(); ++i) {
        const DWORD reg = m_testRegs[i];
        ok = transact(false, reg, readBack[i],
                      [&] { bus->ReadReg(m_i2cAddress, reg, &readBack[i], true, m_repeatedStart); });
        if (!ok)
            break;
        // The pattern was masked when it was made, so the reading needs the same mask. Bits
        // outside it may read as anything.
        readBack[i] = static_cast<BYTE>(readBack[i] & GetRegTestMask(reg));
        if (readBack[i] != pattern[i]) {
            char wrote[32];
            std::snprintf(wrote, sizeof wrote, "Miscompare (Wrote 0x%2.2X)", pattern[i]);
            // The report shows the masked reading as Data and the written pattern in the reason,
            // for example Data=0x04 with Wrote 0x05.
            ok = fail(false, reg, readBack[i], wrote);
        }
    }
    // The restore goes on after a failure of the test itself, but stops at its
    // own first failed write: a bus that refuses one write (a clock held low,
    // say) would refuse, and report, every further one.
    for (std::size_t i = 0; i < touched; ++i) {
        const DWORD reg = m_testRegs[i];
        if (!transact(true, reg, saved[i], [&] { bus->WriteReg(m_i2cAddress, reg, saved[i], true); })) {
            // A failed restore fails the pass even when every comparison matched.
            ok = false;
            break;
        }
    }
    if (!failure.empty())
        *report = failure;
    else
        *report = stopped ? m_partName + kTestStoppedText : m_partName + "..." + "PASSED";
    // A stopped pass counts as not passed, so TestRegisters does not start the second one.
    return ok && !stopped;
}

// -------------------------------------------------- transfer forwarders

DWORD CDevice::CountXferRegs(DWORD op, DWORD mode, DWORD flagged) const
{
    // This and the next three methods serve the direct bank. Before CreateDataXfers they do
    // nothing or return 0, and ListXferRegs leaves its output as it was.
    return m_directXfer ? m_directXfer->CountRegs(op, mode, flagged) : 0;
}

void CDevice::ListXferRegs(DWORD op, DWORD flagged, DWORD* out) const
{
    if (m_directXfer)
        m_directXfer->ListRegs(op, flagged, out);
}

void CDevice::SetShadowReg(DWORD reg, BYTE value, DWORD mode)
{
    if (m_directXfer)
        m_directXfer->SetRegister(reg, value, mode);
}

BYTE CDevice::GetShadowReg(DWORD reg) const
{
    return m_directXfer ? m_directXfer->GetRegister(reg) : 0;
}

// --------------------------------------------- the virtual interface

void CDevice::SetModeSelect(DWORD) {}
DWORD CDevice::GetModeSelect() { return 0; }
int CDevice::GetPageDefault1() { return -1; }
int CDevice::GetPageDefault2() { return -1; }
bool CDevice::SetVbiOption(DWORD) { return true; }
bool CDevice::SetVbiSliceLevel(DWORD) { return true; }
bool CDevice::SetVbiOffset(DWORD) { return true; }
void CDevice::LoadDeviceRegDB() {}
void CDevice::InitPropPage(DWORD) {}
void CDevice::UpdateRegsFromPage(CDataXfer*) {}
void CDevice::UpdatePageFromRegs(CDataXfer*) {}
void CDevice::RefreshRegMap() {}
void CDevice::SpareVirtual12() {}
bool CDevice::GetMultiByteXfer() { return false; }
void CDevice::ToggleMultiByteXfer() {}
// One of the hooks that CreateRegMapPage calls. If a device overrides none of the map hooks, its
// direct records stay blank and its direct list is empty.
void CDevice::BuildRegMap() {}
void CDevice::AddStdDefaults() {}
void CDevice::AddIndStdDefaults() {}
std::string CDevice::GetRegMapTitle() { return {}; }
bool CDevice::GetDefaultPolling() { return false; }
bool CDevice::HasWideIndirect() { return false; }
DWORD CDevice::GetFirmwareLevel() { return 0; }
void CDevice::ResetDevice(DWORD) {}
void CDevice::SetDeviceFlag(DWORD) {}
bool CDevice::WriteIndirect(BYTE, WORD, const BYTE*, BYTE, DWORD, bool, DWORD) { return false; }
bool CDevice::ReadIndirect(BYTE, WORD, BYTE*, BYTE, DWORD, bool, DWORD) { return false; }
void CDevice::BuildIndRegMap() {}
void CDevice::LoadIndRegAddrs() {}
int CDevice::ReadRomVersion() { return 0; }
void CDevice::AdaptToRomVersion(int) {}
// The header byte comes back unchanged as the service type, so a device without a mapping of its
// own passes it through.
DWORD CDevice::GetVbiServiceType(DWORD headerByte) { return headerByte; }
DWORD CDevice::GetVbiFifoSize() { return 0; }
void CDevice::EnableVbiFifo(bool) {}
bool CDevice::ClearInterrupts() { return true; }
bool CDevice::ResetVbiFifo() { return true; }
int CDevice::GetVbiFifoResetRegister() const { return -1; }
// Reports a successful read with no overflow, and sets the out value so that the caller does not
// act on an uninitialised one.
bool CDevice::GetFifoOverflow(bool* overflow)
{
    *overflow = false;
    return true;
}
// Like the overflow flag, a device without a FIFO answers with a valid count, here 0.
bool CDevice::GetVbiFifoCount(DWORD* count)
{
    *count = 0;
    return true;
}
int CDevice::ReadVbiFifo(BYTE*, DWORD) { return 0; }
DWORD CDevice::GetServiceDataSize(DWORD) { return 0; }
bool CDevice::GetDetectedStandard(BYTE*, DWORD) { return false; }
bool CDevice::GetLockStatus(DWORD, BYTE*, DWORD) { return false; }
bool CDevice::ReadLineCount(WORD*, DWORD) { return false; }
bool CDevice::WriteLineCount(WORD, DWORD) { return true; }
void CDevice::PulseControlBit(DWORD) {}
void CDevice::SetOutputFormat(DWORD, DWORD, DWORD, DWORD, DWORD) {}
void CDevice::SetOutputFormatEx(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) {}
// Returns true but leaves result3 as it was, so a caller that may meet a device without this
// override must fill it beforehand.
bool CDevice::DecodeStandardStatus(BYTE, BYTE*) { return true; }
std::string CDevice::SpinToEdit(DWORD, int) { return {}; }
int CDevice::EditToSpin(DWORD, const std::string&) { return 0; }
int CDevice::IndexToStdCode(DWORD) { return -1; }
int CDevice::StdCodeToIndex(CDataXfer*) { return -1; }
// The three out values stay untouched, so the caller has to initialise them.
void CDevice::ReadVersionFields(CDataXfer*, DWORD*, DWORD*, DWORD*) {}
bool CDevice::AckInterrupt() { return true; }
bool CDevice::EnableInterrupt(bool) { return true; }
void CDevice::LoadCRam(CFileBuf*) {}
bool CDevice::DumpCRam(CFileBuf*) { return false; }
CRegDB* CDevice::GetRegDB2() { return nullptr; }
void CDevice::SetIndirectUnlock(bool) {}
// The three polls return 0, which means success, without writing *result. The caller must set it
// before the call.
int CDevice::PollIntBit01(DWORD*, DWORD) { return 0; }
int CDevice::PollIntBit40(DWORD*, DWORD) { return 0; }
int CDevice::PollIntBit10(DWORD*, DWORD) { return 0; }
int CDevice::ClearIntBit01(DWORD) { return 0; }
int CDevice::ClearIntBit40(DWORD) { return 0; }
int CDevice::ClearIntBit10(DWORD) { return 0; }
int CDevice::ReadVdpFifo(BYTE*, DWORD) { return 0; }
int CDevice::AccessIndirectViaList(BYTE*, DWORD) { return 0; }
int CDevice::WriteLineIntReg(DWORD, DWORD, DWORD, DWORD) { return 0; }
int CDevice::CheckSiliconRev() { return 0; }
int CDevice::ReadIndirectHandshake(DWORD, BYTE*, DWORD) { return 0; }
bool CDevice::IndirectHandshake() { return false; }
bool CDevice::IsIndirectBusy() { return false; }
// Answers with state 0, not kIndirectStatusUnread, so a device without the internal test does not
// look like one whose status could not be read.
BYTE CDevice::GetIndirectStatus() { return 0; }
