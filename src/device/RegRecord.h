#pragma once
// One register of a device, and one run of consecutive registers of equal
// access. Every device describes its registers in two banks of records: 256
// direct registers at 8-bit sub-addresses and 1024 indirect registers reached
// through the chip's indirect access.
#include "platform/WinTypes.h"

#include <string>
#include <vector>

// Access flags of a register.
constexpr BYTE kRegWritable = 0x01;
constexpr BYTE kRegReadable = 0x02;
constexpr BYTE kRegAlwaysChanged = 0x04; // always counted by the changed-register scan
constexpr BYTE kRegTested = 0x80;        // takes part in the register tests

constexpr DWORD kDirectRegCount = 256;
constexpr DWORD kIndirectRegCount = 1024;
constexpr DWORD kBankDirect = 0;
constexpr DWORD kBankIndirect = 1;

class CRegRecord {
public:
    static constexpr std::size_t kNameSize = 64;      // name, with its terminator
    static constexpr std::size_t kFieldNameSize = 32; // field-table name, with its terminator

    CRegRecord();
    // Names longer than the record holds are cut to 63 and 31 characters.
    void Init(DWORD number, const char* name, const char* fieldTableName, BYTE access, BYTE mask, int group,
              BYTE defaultValue, DWORD extra);

    DWORD GetNumber() const { return m_number; }
    std::string GetName() const { return m_name; }
    std::string GetFieldTableName() const { return m_fieldTableName; }
    void SetAccess(BYTE access) { m_access = access; }
    BYTE GetAccess() const { return m_access; }
    BYTE GetMask() const { return m_mask; }
    BYTE GetDefault() const { return m_default; }
    bool GetTestFlag() const { return m_testFlag; }
    void SetGroup(int group) { m_group = group; }
    int GetGroup() const { return m_group; }
    void SetExtra(DWORD extra) { m_extra = extra; }
    DWORD GetExtra() const { return m_extra; }
    // Readable or writable.
    bool IsDefined() const { return (m_access & (kRegWritable | kRegReadable)) != 0; }

private:
    DWORD m_number = 0;
    std::string m_name;
    std::string m_fieldTableName;
    BYTE m_access = 0;
    BYTE m_mask = 0;
    BYTE m_default = 0;
    bool m_testFlag = false;
    int m_group = -1;
    DWORD m_extra = 0xFFFFFFFF;
};

// A run: count registers from first, all of one access (bits 0 and 1).
// The count is a full word, so the 256 registers of one bank fit one run.
class CRegDescriptor {
public:
    virtual ~CRegDescriptor() = default;
    void Set(DWORD first, DWORD count, BYTE access)
    {
        m_first = first;
        m_count = count;
        m_access = access;
    }
    DWORD GetFirst() const { return m_first; }
    DWORD GetCount() const { return m_count; }
    BYTE GetAccess() const { return m_access & 3; }
    DWORD GetLast() const { return m_first + m_count - 1; }

private:
    DWORD m_first = 0;
    DWORD m_count = 0;
    BYTE m_access = 0;
};

// The runs of one bank: `count` runs are valid, walked by count.
struct CRunTable {
    std::vector<CRegDescriptor> runs;
    DWORD count = 0;
};
