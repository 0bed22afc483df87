#pragma once
// The shadow of one register bank of one device: the values of up to 1024
// bit fields, the bytes of the bank's registers, a dirty flag for every field
// and every register, the map from fields to register bits (a CRegDB entry
// table) and an iterator over the bank's runs that finds stretches of
// registers to transfer.
//
// Pages write field values; FieldsToRegisters folds changed fields into
// register bytes and marks only registers whose byte changed; the block
// transfer (CDataXfer, derived from this class) sends only dirty registers.
// After a read, RegistersToFields spreads the bytes back into the fields.
//
// The shadow also knows, register by register, whether its byte is the
// chip's: a register is known once the chip sent its byte in a read that
// completed or took it in a write that was acknowledged, and unknown again
// when a read or write of it failed. Nothing unknown may be written.
//
// Every index is checked: field numbers outside 0-1023 and register numbers
// outside the bank are ignored by the setters and read as 0; map rows that
// point outside either are skipped.
#include "device/RegRecord.h"
#include "platform/WinTypes.h"

#include <array>
#include <bitset>
#include <initializer_list>
#include <vector>
#include <span>
#include <string>

class CDevice;
class CRegDB;

class CHWRegs {
public:
    static constexpr DWORD kFieldCount = 1024;
    static constexpr DWORD kMaxRegisters = kIndirectRegCount;
    static constexpr DWORD kTestFlagCount = kDirectRegCount;
    static constexpr DWORD kRowStride = 6;
    static constexpr DWORD kMaxMapRows = 1024; // read even when no end marker comes

    // SetRegister modes. A byte stored to be sent (the first two) counts as
    // known: the caller chose all of it.
    static constexpr DWORD kSetIfChanged = 0; // store; dirty only when the byte changed
    static constexpr DWORD kSetDirty = 1;     // store and mark dirty
    static constexpr DWORD kSetQuiet = 2;     // store, leave the flag alone

    // Run selection of the iterator.
    static constexpr DWORD kRunsContaining = 0; // every filter bit set in the run's access
    static constexpr DWORD kRunsEqual = 1;      // run access equals the filter (any mode but 0 and 2)
    static constexpr DWORD kRunsAll = 2;        // every run; flagged selects by test flag

    // One mark per register of a bank.
    using RegisterMarks = std::bitset<kMaxRegisters>;

    CHWRegs() : CHWRegs(nullptr, kBankDirect) {}
    // Bank 0 has 256 registers, bank 1 has 1024. A null owner has no groups.
    CHWRegs(CDevice* owner, DWORD bank);
    virtual ~CHWRegs() = default;
    CHWRegs(const CHWRegs&) = delete;
    CHWRegs& operator=(const CHWRegs&) = delete;

    // Rows of six words ending at FADR -1 (at most kMaxMapRows); null for none.
    void SetFieldMap(const DWORD* rows) { m_fieldMap = rows; }
    const DWORD* GetFieldMap() const { return m_fieldMap; }
    // The bank's run table, owned by the device, which may rebuild it in
    // place; it is read afresh at every step of the iterator.
    void SetRunTable(const CRunTable* runs) { m_runs = runs; }
    const CRunTable* GetRunTable() const { return m_runs; }

    // ----- fields
    // Stores the value; the field turns dirty only when the value changes.
    void SetField(DWORD field, DWORD value);
    DWORD GetField(DWORD field) const;
    const std::array<DWORD, kFieldCount>& GetFields() const { return m_fieldValues; }
    bool IsFieldDirty(DWORD field) const;
    void ClearFieldDirtyFlags();
    // Finds the field by name in db; a name that is not there has been
    // reported by db, and nothing is stored (GetFieldByName gives 0).
    void SetFieldByName(CRegDB* db, const std::string& name, DWORD value);
    DWORD GetFieldByName(CRegDB* db, const std::string& name);

    // ----- what the pages store with nothing changed
    // After a load the fields hold the chip's values: remembers them.
    void KeepLoadedFields() { m_loadedValues = m_fieldValues; }
    void RestoreLoadedFields() { m_fieldValues = m_loadedValues; }
    // The pages have stored their members with nothing changed: remembers
    // where that puts every field, and gives the fields the chip's values
    // back.
    void RecordUnchangedStore();
    // One mark per field.
    using FieldMarks = std::bitset<kFieldCount>;
    // The pages have stored their members for an apply: a field they put
    // where a store with nothing changed puts it was not moved by the user
    // and keeps the chip's value (also when no control can show it).
    void RestoreUnmovedFields();
    // The fields the last store put elsewhere than a store with nothing
    // changed puts them.
    FieldMarks FieldsMovedFromUnchanged() const;
    // Fields one control stores together: when one of them moves, all of
    // them are written as the page stored them.
    void CoupleFields(std::initializer_list<DWORD> fields) { m_coupled.emplace_back(fields); }
    // Pages store one after another; the fields each stores are its own.
    // -1: no page is storing.
    void SetStoringPage(int page) { m_storingPage = page; }
    int GetStoringPage() const { return m_storingPage; }
    // A field the storing page's own rules set whatever the user moved: it
    // is written with anything else that page writes (stored by no page: with
    // anything written at all).
    void ForceField(DWORD field);

    // ----- which register bytes are the chip's
    bool IsRegisterKnown(DWORD reg) const { return reg < m_regCount && m_known[reg]; }
    // Known or not as the caller found it (a dry run puts back what it
    // found). A register known from now on is no longer one a Stop left.
    void SetRegisterKnown(DWORD reg, bool known);
    // A transfer of the register went through (known) or failed (not
    // known, and not for a Stop).
    void SetRegisterTransferred(DWORD reg, bool succeeded);
    // A read the user stopped did not reach the register: its byte is not
    // known, and nothing refused it. It stays so until the register is
    // known again or a transfer of it fails.
    void LeaveUnreadByStop(DWORD reg);
    bool IsRegisterUnreadByStop(DWORD reg) const { return reg < m_regCount && !m_known[reg] && m_unreadByStop[reg]; }
    // A register read or written on its own, outside the banks' walks: when
    // the transfer went through the shadow holds `value` as the chip's,
    // otherwise its byte is not known.
    void NoteTransfer(DWORD reg, BYTE value, bool succeeded)
    {
        if (succeeded)
            SetRegister(reg, value, kSetQuiet);
        SetRegisterTransferred(reg, succeeded);
    }
    const RegisterMarks& KnownRegisters() const { return m_known; }
    // Registers of writable runs whose old bits the moved fields leave
    // standing (a register every bit of which the moved fields set needs
    // none), together with every register of a group written whole.
    RegisterMarks RegistersMovedFieldsKeep() const;
    // True when every register of the runs that have every filter bit is
    // known.
    bool AllKnown(DWORD filter) const;

    // ----- registers
    void SetRegister(DWORD reg, BYTE value, DWORD mode);
    BYTE GetRegister(DWORD reg) const;
    void SetRegisterDirty(DWORD reg, DWORD flag);
    void ClearRegisterDirty(DWORD reg) { SetRegisterDirty(reg, 0); }
    bool IsRegisterDirty(DWORD reg) const;
    void SetAllRegistersDirty();
    void ClearRegisterDirtyFlags();
    // Direct registers only: 1 when the register takes part in the tests.
    void SetTestFlag(DWORD reg, DWORD flag);
    DWORD GetTestFlag(DWORD reg) const;

    // ----- folding
    void FieldsToRegisters();
    void RegistersToFields();
    // Bank 0: a group with any dirty register becomes dirty whole.
    void MarkRegisterGroupsDirty();

    // ----- the run iterator
    // A stretch is a maximal row of consecutive registers of one run that
    // count (see Counts); it never crosses a run. Returns its first register
    // and its length in *count, or -1 and 0 when nothing is left.
    int FindFirstDirtyRun(DWORD* count, DWORD filter, DWORD mode, DWORD flagged);
    int FindNextDirtyRun(DWORD* count, DWORD filter, DWORD mode, DWORD flagged);
    // True when reg lies in a run that has every access bit of the filter.
    // The iterator's position is not disturbed.
    bool IsRegisterAccessible(DWORD reg, DWORD filter) const;

    DWORD GetBank() const { return m_bank; }
    DWORD GetRegisterCount() const { return m_regCount; }
    DWORD GetFieldCount() const { return kFieldCount; }
    CDevice* GetOwner() const { return m_owner; }

protected:
    // The bank's register bytes and dirty flags (GetRegisterCount() of
    // each), and the test flags of the direct registers, for the transfers.
    std::span<BYTE> RegisterBytes() { return {m_regBytes.data(), m_regCount}; }
    std::span<const BYTE> RegisterBytes() const { return {m_regBytes.data(), m_regCount}; }
    std::span<DWORD> RegisterDirtyFlags() { return {m_regDirty.data(), m_regCount}; }
    std::span<const DWORD> RegisterDirtyFlags() const { return {m_regDirty.data(), m_regCount}; }
    std::span<DWORD, kTestFlagCount> TestFlags() { return m_testFlags; }
    std::span<const DWORD, kTestFlagCount> TestFlags() const { return m_testFlags; }

private:
    // The bits of each register that the moved (dirty) fields set; written,
    // when given, marks the registers they set any bit of.
    std::array<DWORD, kMaxRegisters> BitsMovedFieldsSet(RegisterMarks* written) const;
    // One field-map row, read out of the map.
    struct MapRow {
        DWORD rdwr, fadr, fpos, width, radr, rpos;
    };
    // Calls visit(row) for every row before the end marker whose FADR and
    // RADR lie inside the arrays.
    template <class Visit>
    void ForEachMapRow(Visit visit) const;

    static bool RunTaken(const CRegDescriptor& run, DWORD filter, DWORD mode);
    bool Counts(DWORD reg, DWORD mode, DWORD flagged) const;
    // Puts the iterator on run `index` (its first register), or past the end.
    void EnterRun(DWORD index);
    DWORD RunCount() const;

    std::array<DWORD, kFieldCount> m_fieldValues{};
    std::array<DWORD, kFieldCount> m_fieldDirty{};
    std::array<DWORD, kFieldCount> m_loadedValues{};
    std::array<DWORD, kFieldCount> m_unchangedStore{};
    std::vector<std::vector<DWORD>> m_coupled;
    // The page that stored each field last (-1: none), and the fields pages
    // force.
    std::array<int, kFieldCount> m_fieldPage{};
    std::bitset<kFieldCount> m_forced;
    int m_storingPage = -1;
    RegisterMarks m_known;
    RegisterMarks m_unreadByStop;
    std::array<BYTE, kMaxRegisters> m_regBytes{};
    std::array<DWORD, kMaxRegisters> m_regDirty{};
    const DWORD* m_fieldMap = nullptr;
    const CRunTable* m_runs = nullptr;
    // Iterator: current run, the next register to look at, and one past the
    // run's last register inside the bank.
    DWORD m_runIndex = 0;
    DWORD m_regCursor = 0;
    DWORD m_runEnd = 0;
    DWORD m_regCount;
    CDevice* m_owner;
    std::array<DWORD, kTestFlagCount> m_testFlags{};
    DWORD m_bank;
};

// While it lives, what is stored into the bank is the given page's: a
// device's apply step that stores the fields of several pages says whose
// they are, so that what a page's rules force goes with that page's writes.
class CStoringPageScope {
public:
    CStoringPageScope(CHWRegs& bank, int page) : m_bank(bank), m_before(bank.GetStoringPage())
    {
        bank.SetStoringPage(page);
    }
    ~CStoringPageScope() { m_bank.SetStoringPage(m_before); }
    CStoringPageScope(const CStoringPageScope&) = delete;
    CStoringPageScope& operator=(const CStoringPageScope&) = delete;

private:
    CHWRegs& m_bank;
    int m_before;
};
